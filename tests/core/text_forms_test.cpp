/*
 * Pins down the exact text that numbers and names take in the written map. Singles are tested in
 * two ways: by tables of chosen values, and by comparing singleText with a second formatter built
 * on snprintf, over the numbers of 200 random maps and over a regular sample of the float bit
 * patterns. Coordinates have a table of their own because they are rounded to hundredths before
 * the seven digits apply. The last test covers the conversion of UTF-8 text to a single-byte code
 * page.
 */
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>

#include <gtest/gtest.h>

#include "generate/automatic_resources.h"
#include "generate/fleet.h"
#include "generate/slipgates.h"
#include "generate/start_positions.h"
#include "generate/steps.h"
#include "plan/pocket_kinds.h"
#include "support/scoped_draws.h"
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
    // Seven digits count from the first nonzero one, on both sides of the point: 123456.78 keeps
    // one decimal, 1234567.8 keeps none and is rounded to 1234568. Trailing zeros and a bare point
    // are dropped, and negative zero loses its sign.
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

TEST(SingleText, EdgeValues)
{
    const float tiniest = std::numeric_limits<float>::denorm_min();
    // Infinity and NaN have no digits to write and become 0. In the last group 1.0000005f is no
    // tie: it is stored as about 1.00000048 and so rounds down, while 1.0000006f is stored as
    // about 1.0000006 and rounds up.
    const std::pair<float, std::string> cases[] = {
        {0.0f, "0"},
        {-0.0f, "0"},
        {std::numeric_limits<float>::infinity(), "0"},
        {std::numeric_limits<float>::quiet_NaN(), "0"},
        // The smallest subnormal, 1.401298e-45, and the largest one.
        {tiniest, "0." + std::string(44, '0') + "1401298"},
        {-tiniest, "-0." + std::string(44, '0') + "1401298"},
        {std::numeric_limits<float>::min() - tiniest, "0." + std::string(37, '0') + "1175494"},
        {std::numeric_limits<float>::min(), "0." + std::string(37, '0') + "1175494"},
        // The largest Single, 3.402823e38, and its negative.
        {std::numeric_limits<float>::max(), "3402823" + std::string(32, '0')},
        {std::numeric_limits<float>::lowest(), "-3402823" + std::string(32, '0')},
        // Rounding that carries into the next power of ten: the Single
        // nearest 0.01 is 0.0099999998 and the one nearest 1e11 is 99999997952.
        {0.01f, "0.01"},
        {-0.01f, "-0.01"},
        {1e11f, "100000000000"},
        // The Singles just below 1, 10 and 100000 keep seven nines.
        {0.99999994f, "0.9999999"},
        {9.9999990f, "9.999999"},
        {99999.992f, "99999.99"},
        // Exact ties of the seventh digit go to the even one.
        {10000005.0f, "10000000"},
        {10000015.0f, "10000020"},
        {16777215.0f, "16777220"},
        {1.0000005f, "1"},
        {1.0000006f, "1.000001"},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(singleText(value), text) << value;
}

// The text that the writer gave before it formatted numbers itself: printf's
// rounding to seven significant digits, laid out without an exponent.
std::string printfSingleText(Single v)
{
    // The comparison with 0 also catches negative zero, so no "-0" can come out.
    if (v == 0 || !std::isfinite(v))
        return "0";
    char scientific[32];
    // The absolute value is printed so that the layout is fixed: a digit, the point, six digits,
    // the letter e, then the signed exponent from index 9 on. A minus sign would shift all the
    // offsets used below.
    std::snprintf(scientific, sizeof scientific, "%.6e", double(std::fabs(v)));
    std::string digits;
    digits += scientific[0];
    digits.append(scientific + 2, 6);
    const int exponent = std::atoi(scientific + 9);
    std::string whole;
    std::string fraction;
    // The exponent says where the point falls among the seven digits. 123456.78 prints as
    // 1.234568e+05, so six digits go before the point and the 8 after it. For 1e11 twelve are
    // needed and five zeros are added. For 0.01 the exponent -2 puts one zero between the point
    // and the digits.
    if (exponent >= 0) {
        const auto wholeDigits = static_cast<std::size_t>(exponent + 1);
        whole = digits.substr(0, std::min(wholeDigits, digits.size()));
        if (wholeDigits > digits.size())
            whole.append(wholeDigits - digits.size(), '0');
        else
            fraction = digits.substr(wholeDigits);
    } else {
        whole = "0";
        fraction = std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    }
    // Only the fraction is trimmed; zeros at the end of the whole part, as in 135000, carry its
    // magnitude.
    while (!fraction.empty() && fraction.back() == '0')
        fraction.pop_back();
    std::string text = v < 0 ? "-" : "";
    text += whole;
    if (!fraction.empty())
        text += "." + fraction;
    return text;
}

// Every Single that the writer formats: sizes, and coordinates, radii and
// headings as coordText rounds them.
void forEachWrittenSingle(const MapPlan& plan, const std::function<void(Single)>& check)
{
    // A coordinate is checked twice, as it stands and rounded to hundredths. The second form
    // repeats the rounding of coordText, so a change there has to be made here too.
    const auto coordinate = [&](Single v) {
        check(v);
        check(static_cast<Single>(roundHalfEven(double(v) * 100) / 100));
    };
    const auto point = [&](const Vec3& p) {
        coordinate(p.x);
        coordinate(p.y);
        coordinate(p.z);
    };
    for (const Single size : {plan.universeSizeX, plan.universeSizeY, plan.universeSizeZ})
        check(static_cast<Single>(floor(size)));
    for (const StartPosition& start : plan.startPositions) {
        point({start.x, start.y, start.z});
        coordinate(start.heading);
    }
    // The parameter is auto because asteroid and dust fields have mixes of different length and so
    // different types; just their radius and positions are used.
    const auto pockets = [&](const auto& kind) {
        for (const auto& set : kind.pockets) {
            coordinate(set.radius);
            for (const Vec3& p : set.positions)
                point(p);
        }
    };
    pockets(asteroidFields(plan));
    pockets(dustFields(plan));
    for (const Vec3& p : plan.startPatchCenters)
        point(p);
    for (const auto* crystals : {&plan.largeCrystals, &plan.smallCrystals})
        for (const Vec3& p : *crystals)
            point(p);
    for (const auto* gates : {&plan.largeGates, &plan.mediumGates, &plan.smallGates})
        for (const GatePair& pair : *gates) {
            point(pair.endA);
            point(pair.endB);
        }
}

TEST(SingleText, SameBytesAsPrintfForEveryNumberOfRandomMaps)
{
    int checked = 0;
    const auto same = [&](Single v) {
        ++checked;
        // ASSERT_EQ leaves the lambda alone, so after a mismatch the walk goes on with the next
        // number. The hexfloat output shows the exact value, which decimal text could hide.
        ASSERT_EQ(singleText(v), printfSingleText(v)) << std::hexfloat << v;
    };
    for (std::uint64_t seed = 1; seed <= 200; ++seed) {
        test::SeededDraws draws(seed);
        MapPlan plan;
        resetForStartUp(plan, "/nonexistent");
        // seed % 7 runs from 0 to 6, which gives maps for 2 to 8 players.
        startNewMap(plan, "Random", static_cast<Integer>(2 + seed % 7));
        resetForWizard(plan);
        randomizeMapSize(plan);
        chooseRandomFleet(plan);
        chooseRandomResources(plan);
        randomizeCrystals(plan);
        randomizeSlipgates(plan);
        forEachWrittenSingle(plan, same);
    }
    // Guards against a walk that finds next to nothing to compare: 200 maps must yield more than
    // 500 numbers each on average.
    EXPECT_GT(checked, 100000);
}

TEST(SingleText, SameBytesAsPrintfAcrossAllFloats)
{
    // Every 9973rd bit pattern of both signs, so that every exponent and many
    // mantissas of each are met; the edge values are in EdgeValues.
    for (std::uint64_t bits = 0; bits <= 0xFFFFFFFFu; bits += 9973) {
        float v = 0;
        const auto pattern = static_cast<std::uint32_t>(bits);
        // Copying the bytes reinterprets the pattern as a float; a cast would convert its numeric
        // value instead.
        std::memcpy(&v, &pattern, sizeof v);
        ASSERT_EQ(singleText(v), printfSingleText(v)) << std::hexfloat << v;
    }
}

TEST(CoordText, TwoDecimalsTiesToEven)
{
    // 0.125 and 0.375 are exact ties, 12.5 and 37.5 hundredths, and go to 12 and 38. 12.345f is
    // stored slightly above 12.345, so it must give 12.35; a product taken in float would round to
    // 1234.5 exactly and end at 12.34. -161608.94 first keeps its hundredths and then loses the
    // last one to the limit of seven digits.
    const std::pair<float, const char*> cases[] = {
        {0.125f, "0.12"},
        {0.375f, "0.38"},
        {-0.125f, "-0.12"},
        {2.5f, "2.5"},
        {-0.001f, "0"},
        {450, "450"},
        {100000, "100000"},
        {-161608.94f, "-161608.9"},
        {1.005f, "1"},
        {12.345f, "12.35"},
        // Hundredths below 10^7 are written as they are; from there on seven digits are left.
        {0.01f, "0.01"},
        {-0.006f, "-0.01"},
        {0.005f, "0"},
        {0.05f, "0.05"},
        {-1234.5f, "-1234.5"},
        {99999.99f, "99999.99"},
        {-99999.995f, "-99999.99"},
        {100000.01f, "100000"},
        {123456.78f, "123456.8"},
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
    // The mark stands for a character and not for a byte: the four bytes before the exclamation
    // mark give one question mark. In the next line a byte that cannot occur in UTF-8 gives one as
    // well, and the text before it is kept.
    EXPECT_EQ(toWindows1252("\xf0\x9f\x9a\x80!"), "?!");
    EXPECT_EQ(toWindows1252("a\xff"), "a?");
}

}  // namespace
}  // namespace kestrune
