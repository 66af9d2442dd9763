#pragma once

namespace kestrune {

// The whole values a setting takes: min to max, in steps of step from min.
struct Limit {
    int min;
    int max;
    int step = 1;

    constexpr bool holds(long long value) const { return value >= min && value <= max && (value - min) % step == 0; }
};

// One table for both programs: the wizard's sliders and boxes, the maker's
// parser and its usage text all read these.
inline constexpr Limit kMapSizeXLimit{50000, 200000};
inline constexpr Limit kMapSizeZLimit{10000, 100000};
inline constexpr Limit kSpreadPercentLimit{0, 100};
inline constexpr Limit kTotalRUsLimit{200000, 3000000};
inline constexpr Limit kAsteroidPercentLimit{0, 100};
inline constexpr Limit kAutomaticPocketsLimit{1, 120};
inline constexpr Limit kWeightLimit{0, 99};  // also rocks, clouds and groups of a pocket type
inline constexpr Limit kPocketRadiusLimit{1000, 20000, 1000};
inline constexpr Limit kCrystalLimit{0, 20};
inline constexpr Limit kGatePairLimit{0, 16};
inline constexpr Limit kBackgroundLimit{1, 17};
inline constexpr Limit kMusicLimit{0, 49};
inline constexpr Limit kPlayersLimit{2, 8};
inline constexpr Limit kShipCountLimit{0, 99};
inline constexpr Limit kPatchRocksLimit{0, 99};

inline constexpr int kMaxPocketTypes = 15;
inline constexpr int kMaxMapNameLength = 20;  // in characters (code points)

// How many digits the largest value of a limit has: a box's typing length.
constexpr int digitCount(int value)
{
    return value < 10 ? 1 : 1 + digitCount(value / 10);
}

}  // namespace kestrune
