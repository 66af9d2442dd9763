#pragma once

#include <array>
#include <cstdint>

#include "generate/map_choices.h"
#include "plan/map_plan.h"

namespace kestrune {

// The wizard's steps as both programs take them: a dialog's OK, or the
// maker's option for that step, hands its values to one of these.

// Step 1: the map size dialog's values, the spread in percent; then the starts.
void setMapSize(MapPlan& plan, Single sizeX, Single sizeZ, Single spreadPercent);

// Step 2's None: nobody starts with ships.
void setNoShips(MapPlan& plan);

// Step 3, automatic: the budget shared out by the asteroids' percentage,
// then the pockets (a kind whose share is 0 % gets 0 pockets whatever its
// count says), then the pocket sets are generated.
void setAutomaticResources(MapPlan& plan, const AutomaticResources& automatic);

// Step 3, as the resource dialog opens: empty centre pockets of radius 1000.
void resetCenterPockets(MapPlan& plan);

// Step 3, manual: the hand-defined types become sets, then every pocket,
// the centre ones included, is placed.
void setManualPockets(MapPlan& plan);

// Step 3's start patch: rocks of asteroid classes 1 to 4, then the centres.
void setStartPatch(MapPlan& plan, const std::array<Integer, 4>& rocks);

// Step 4: the crystal counts given, drawn or none; the first two place them.
void setCrystalCounts(MapPlan& plan, Integer large, Integer small);
void randomizeCrystals(MapPlan& plan);
void setNoCrystals(MapPlan& plan);

// Step 5: the pair counts of the three sizes, then the gates.
void setGatePairs(MapPlan& plan, Integer large, Integer medium, Integer small);

// Steps 1 to 6 draw; step 7, the description, only takes a text.
inline constexpr int kDrawnSteps = 6;

// The map of the choices and the seed, as far as step `lastStep`: a fresh
// map of the choices' name and players, then each step as the choices say,
// in the wizard's order, every draw from a source started at the seed. The
// plan's run settings stay; the shared random source is put back after.
void buildMapPlan(MapPlan& plan, const MapChoices& choices, std::uint64_t seed, int lastStep = kDrawnSteps);

}  // namespace kestrune
