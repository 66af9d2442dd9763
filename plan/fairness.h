#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "plan/map_plan.h"
#include "plan/pocket_kinds.h"

namespace kestrune {

// The shares of the map's size within which a player's nearby RUs are counted.
inline constexpr double kNearShare = 0.2;
inline constexpr double kFarShare = 0.4;

// The RUs of one pocket of a set: its rocks (or clouds) shared out by the
// mix's weights; a mix of all zeros holds none.
double pocketRUs(const AsteroidPocket& set);
double pocketRUs(const DustPocket& set);

// What one player finds around their start. Distances are in metres, in
// three dimensions, from the start to the nearest object's centre or end;
// empty when the map has no such object.
struct PlayerFairness {
    int player = 0;
    double nearRUs = 0;
    double farRUs = 0;
    std::optional<double> nearestAsteroids;
    std::optional<double> nearestDust;
    std::optional<double> nearestCrystal;
    std::optional<double> nearestSlipgate;
};

// One row per player, in player order.
std::vector<PlayerFairness> fairnessTable(const MapPlan& plan);

// The table as plain text: a heading line, then one line per player, the
// columns aligned by blanks, whole numbers, "-" where there is no object.
std::string fairnessText(const std::vector<PlayerFairness>& table);

}  // namespace kestrune
