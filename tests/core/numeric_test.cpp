/*
 * Checks the arithmetic that plans are built on: rounding, whole-number division, parsing of typed
 * numbers, the approximate pi, the random sources and the lists numbered from 1. Most expectations
 * are exact, because a map made again from its seed must come out the same to the last bit. The
 * random sources are tested for their range, for repeating a sequence from one seed, and for how a
 * reseed takes part in it.
 */
#include <cmath>
#include <set>
#include <stdexcept>

#include <gtest/gtest.h>

#include "plan/numeric.h"
#include "plan/one_based.h"
#include "plan/random_source.h"
#include "support/scripted_random_source.h"

namespace kestrune {
namespace {

TEST(RoundHalfEven, TiesGoToTheEvenNeighbour)
{
    // Exact halves go to the even side: 0.5 and 2.5 go down to 0 and 2, 1.5 and 3.5 up to 2 and 4.
    // The value just below one half catches rounding by adding 0.5 and taking the floor, since
    // that sum already rounds to 1.
    const std::pair<double, double> cases[] = {
        {0.5, 0},
        {1.5, 2},
        {2.5, 2},
        {3.5, 4},
        {-0.5, 0},
        {-1.5, -2},
        {-2.5, -2},
        {0.49, 0},
        {2.51, 3},
        {-2.51, -3},
        {7, 7},
        // The largest double below one half, the last ties below 2^52 and whole numbers past it.
        {0.49999999999999994, 0},
        {4503599627370495.5, 4503599627370496},
        {-4503599627370494.5, -4503599627370494},
        {4503599627370497.0, 4503599627370497.0},
        {-1e300, -1e300},
        {HUGE_VAL, HUGE_VAL},
    };
    for (const auto& [value, expected] : cases)
        EXPECT_EQ(roundHalfEven(value), expected) << value;
    // Comparison takes 0 and -0 as equal, so the sign is read apart: -0.4 gives a positive zero,
    // while -0.0 keeps its sign.
    EXPECT_FALSE(std::signbit(roundHalfEven(-0.4)));
    EXPECT_TRUE(std::signbit(roundHalfEven(-0.0)));
    EXPECT_TRUE(std::isnan(roundHalfEven(std::nan(""))));
}

TEST(Floor, GoesDownForNegativeValues)
{
    EXPECT_EQ(floor(-0.5), -1);
    EXPECT_EQ(floor(-2.0), -2);
    EXPECT_EQ(floor(2.999), 2);
    // Division cuts towards zero, unlike floor, and mod takes the sign of the dividend: -3 * 2 +
    // -1 = -7.
    EXPECT_EQ(integerDivide(-7, 2), -3);
    EXPECT_EQ(mod(-7, 2), -1);
    EXPECT_EQ(mod(7, -2), 1);
}

TEST(TextToNumber, ParsesDecimalsAndRefusesEverythingElse)
{
    EXPECT_EQ(textToInteger("07"), 7);
    EXPECT_EQ(textToInteger("-12"), -12);
    EXPECT_EQ(textToInteger("2.5"), 2);
    EXPECT_EQ(textToInteger("3.5"), 4);
    EXPECT_EQ(textToInteger("32767"), 32767);
    // One past the 16-bit range is refused, not wrapped round.
    EXPECT_EQ(textToInteger("32768"), std::nullopt);
    for (const char* refused : {"", "abc", "1,5", " 7", "7 ", "nan", "inf", "1e3", "--1"})
        EXPECT_EQ(textToInteger(refused), std::nullopt) << refused;

    EXPECT_EQ(textToSingle("135000"), 135000.0f);
    EXPECT_EQ(textToSingle("0.5"), 0.5f);
    EXPECT_EQ(textToSingle("-1000.25"), -1000.25f);
    EXPECT_EQ(textToSingle(""), std::nullopt);
    EXPECT_EQ(textToSingle("1e400"), std::nullopt);
}

TEST(PiApprox, TurnsRightAnglesSlightlyTooFar)
{
    EXPECT_EQ(kPiApprox, static_cast<float>(22.0 / 7.0));
    const double sine = std::sin(radians(90, kPiApprox));
    const double cosine = std::cos(radians(180, kPiApprox));
    EXPECT_LT(sine, 1.0);
    EXPECT_GT(sine, 0.99999);
    EXPECT_GT(cosine, -1.0);
    EXPECT_LT(cosine, -0.99999);
}

TEST(RandomSource, DrawsTwentyFourBitValuesBelowOne)
{
    MixingRandomSource source(42);
    for (int i = 0; i < 100000; ++i) {
        const float draw = source.uniform();
        ASSERT_GE(draw, 0.0f);
        ASSERT_LT(draw, 1.0f);
        // 16777216 is 2^24. Multiplying by a power of two is exact, so a whole product proves that
        // the draw is a multiple of 2^-24.
        ASSERT_EQ(draw * 16777216.0f, std::floor(draw * 16777216.0f));
    }
}

TEST(RandomSource, OneSeedGivesOneSequenceReseedsIncluded)
{
    MixingRandomSource first(2026);
    MixingRandomSource second(2026);
    MixingRandomSource other(2027);
    bool differs = false;
    for (int i = 0; i < 50; ++i) {
        if (i % 7 == 0) {
            first.reseed();
            second.reseed();
            other.reseed();
        }
        const float a = first.uniform();
        EXPECT_EQ(a, second.uniform());
        // Once a difference is found, the short circuit stops drawing from the third source; one
        // difference is enough.
        differs = differs || a != other.uniform();
    }
    EXPECT_TRUE(differs);
}

TEST(RandomSource, ReseedAtAFrozenClockStillGivesNewDraws)
{
    MixingRandomSource source(1, [] { return std::uint64_t{123456789}; });
    std::set<float> draws;
    for (int i = 0; i < 200; ++i) {
        source.reseed();
        draws.insert(source.uniform());
    }
    // A reseed that used the clock alone would give one value 200 times. The margin leaves room
    // for a few chance repeats.
    EXPECT_GT(draws.size(), 195u);
}

// The plan's lists are numbered from 1 whether the entry is a size or an Integer.
TEST(OneBased, FindsOneToSizeAndRefusesTheRest)
{
    OneBased<int> list;
    list.makeAnew(3);
    list.at(1) = 10;
    list.at(std::size_t(3)) = 30;
    EXPECT_EQ(list.at(Integer(1)), 10);
    EXPECT_EQ(list.at(3), 30);
    for (const int entry : {0, -1, 4})
        EXPECT_THROW(list.at(entry), std::out_of_range) << entry;
    for (const std::size_t entry : {std::size_t(0), std::size_t(4)})
        EXPECT_THROW(list.at(entry), std::out_of_range) << entry;
}

TEST(ScriptedRandomSource, HandsOutTheQueueAndCountsReseeds)
{
    test::ScriptedRandomSource source{0.25f, 0.5f};
    source.reseed();
    EXPECT_EQ(source.uniform(), 0.25f);
    EXPECT_EQ(source.uniform(), 0.5f);
    EXPECT_EQ(source.reseeds(), 1);
    // An empty queue throws, so a test that draws more than it scripted fails.
    EXPECT_THROW(source.uniform(), std::out_of_range);
}

}  // namespace
}  // namespace kestrune
