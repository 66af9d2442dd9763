#include <gtest/gtest.h>

#include "writer/text_forms.h"

namespace kestrune {
namespace {

TEST(IntegerText, PlainDecimal)
{
    EXPECT_EQ(integerText(0), "0");
    EXPECT_EQ(integerText(7), "7");
    EXPECT_EQ(integerText(-12), "-12");
}

TEST(SingleText, SevenSignificantDigitsWithoutExponent)
{
    const std::pair<float, const char*> cases[] = {
        {135000, "135000"},
        {0.5f, "0.5"},
        {0.25f, "0.25"},
        {-0.25f, "-0.25"},
        {2.5f, "2.5"},
        {-94080, "-94080"},
        {123456.7f, "123456.7"},
        {123456.78f, "123456.8"},
        {1234567.8f, "1234568"},
        {9999999, "9999999"},
        {0.01f, "0.01"},
        {-0.0f, "0"},
        {0, "0"},
        {1e-8f, "0.00000001"},
        {30000, "30000"},
        {100, "100"},
        {18927.88f, "18927.88"},
        {0.1f, "0.1"},
        {3.1428571f, "3.142857"},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(singleText(value), text) << value;
}

TEST(CoordText, TwoDecimalsTiesToEven)
{
    const std::pair<float, const char*> cases[] = {
        {0.125f, "0.12"}, {0.375f, "0.38"},   {-0.125f, "-0.12"},         {2.5f, "2.5"}, {-0.001f, "0"},
        {450, "450"},     {100000, "100000"}, {-161608.94f, "-161608.9"}, {1.005f, "1"}, {12.345f, "12.35"},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(coordText(value), text) << value;
}

TEST(Windows1252, MapsTheCodePageAndMarksTheRest)
{
    EXPECT_EQ(toWindows1252("Deep Space"), "Deep Space");
    EXPECT_EQ(toWindows1252("Caf\xc3\xa9"), "Caf\xe9");
    EXPECT_EQ(toWindows1252("\xe2\x82\xac 5"), "\x80 5");
    EXPECT_EQ(toWindows1252("\xc5\x93"), "\x9c");
    EXPECT_EQ(toWindows1252("\xe4\xb8\xad"), "?");
    EXPECT_EQ(toWindows1252("\xf0\x9f\x9a\x80!"), "?!");
    EXPECT_EQ(toWindows1252("a\xff"), "a?");
}

}  // namespace
}  // namespace kestrune
