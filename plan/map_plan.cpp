/*
 * Resets the plan to three depths: everything at program start, the name, players and starts for a
 * new map, and the map's remaining data for the wizard.
 */
#include "plan/map_plan.h"

#include <utility>

namespace kestrune {

MapData::MapData()
{
    startPatchRocks.makeAnew(kStartPatchClasses);
}

void resetForStartUp(MapPlan& plan, const std::string& mapsRoot)
{
    plan = MapPlan{};
    plan.mapsRoot = mapsRoot;
    plan.edgeMargin = kEdgeMargin;
}

void startNewMap(MapPlan& plan, const std::string& mapName, Integer numPlayers)
{
    plan.mapName = mapName;
    plan.numPlayers = numPlayers;
    // numPlayers must not be negative, as the cast would make it huge.
    plan.startPositions.assign(static_cast<std::size_t>(numPlayers), StartPosition{});
}

void resetForWizard(MapPlan& plan)
{
    MapData fresh;
    fresh.mapName = std::move(plan.mapName);
    fresh.numPlayers = plan.numPlayers;
    fresh.startPositions = std::move(plan.startPositions);
    // Assigning through the MapData base leaves the RunSettings part untouched.
    static_cast<MapData&>(plan) = std::move(fresh);
}

}  // namespace kestrune
