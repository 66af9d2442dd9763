#include "writer/sphere_files.h"

#include "writer/level_file_names.h"
#include "writer/text_forms.h"

namespace kestrune {

namespace {

std::string position(const Vec3& p)
{
    return coordText(p.x) + "," + coordText(p.y) + "," + coordText(p.z) + ",";
}

// The number of pockets of set i: its groups times the players, or for the
// centre set its own entry.
int pocketsInSet(const MapPlan& plan, int i, int sets, int centrePockets, const OneBased<Integer>& setGroups)
{
    if (i == sets && centrePockets != 0)
        return setGroups.at(i);
    return setGroups.at(i) * plan.numPlayers;
}

void crystalLines(std::vector<std::string>& lines, const OneBased<Vec3>& crystals, int count, const char* type)
{
    for (int i = 1; i <= count; ++i)
        lines.push_back("Ships     ," + position(crystals.at(i)) + "0,RACE_DERELICT," + type + ",1,NULL_FORMATION|?|?,0,?");
}

void gateLines(std::vector<std::string>& lines, const OneBased<GatePair>& gates, int count, const std::string& type)
{
    for (int i = 1; i <= count; ++i) {
        lines.push_back("Slipgate    ," + position(gates.at(i).endA) + "1/2,0," + type);
        lines.push_back("Slipgate    ," + position(gates.at(i).endB) + "2/2,0," + type);
    }
}

std::vector<std::string> resourceSphereLines(const MapPlan& plan)
{
    std::vector<std::string> lines;
    if (plan.numAsteroidPockets != 0) {
        for (int i = 1; i <= plan.numAsteroidPocketSets; ++i) {
            const AsteroidPocket& set = plan.asteroidPockets.at(i);
            const int pockets = pocketsInSet(plan, i, plan.numAsteroidPocketSets, plan.numCenterAsteroidPockets, plan.asteroidSetGroups);
            for (int j = 1; j <= pockets; ++j)
                lines.push_back("Resources    Asteroid," + position(set.positions.at(j)) + "Sphere," + asteroidDistributionFileName(i) + "," +
                                integerText(set.rocks) + "," + coordText(set.radius) + ",0,0,0,0,0");
        }
    }
    if (plan.numDustPockets != 0) {
        for (int i = 1; i <= plan.numDustPocketSets; ++i) {
            const DustPocket& set = plan.dustPockets.at(i);
            const int pockets = pocketsInSet(plan, i, plan.numDustPocketSets, plan.numCenterDustPockets, plan.dustSetGroups);
            for (int j = 1; j <= pockets; ++j)
                lines.push_back("Resources    DustCloud," + position(set.positions.at(j)) + "Sphere," + dustDistributionFileName(i) + "," +
                                integerText(set.clouds) + "," + coordText(set.radius) + ",0,0,0,0,0");
        }
    }
    crystalLines(lines, plan.largeCrystals, plan.numLargeCrystals, "dCrystal1");
    crystalLines(lines, plan.smallCrystals, plan.numSmallCrystals, "dCrystal0");
    gateLines(lines, plan.largeGates, plan.numLargeGatePairs, "dSlipgateLarge");
    gateLines(lines, plan.mediumGates, plan.numMediumGatePairs, "dSlipgateMedium");
    gateLines(lines, plan.smallGates, plan.numSmallGatePairs, "dSlipgateSmall");
    for (int k = 1; k <= kStartPatchClasses; ++k) {
        const Integer rocks = plan.startPatchRocks.at(k);
        if (rocks == 0)
            continue;
        for (int p = 0; p < plan.numPlayers; ++p)
            lines.push_back("Resources    Asteroid," + position(plan.startPatchCenters.at(static_cast<std::size_t>(p))) + "Sphere," +
                            startPatchDistributionFileName(k) + "," + integerText(rocks) + ",3000,0,0,0,0,0");
    }
    return lines;
}

std::vector<std::string> mothershipSphereLines(const MapPlan& plan, int player)
{
    const StartPosition& start = plan.startPositions.at(static_cast<std::size_t>(player));
    const std::string placed = "Ships     ," + position({start.x, start.y, start.z}) + coordText(start.heading) + ",";
    std::vector<std::string> lines{placed + "RACE_SECT,sMothership,1,NULL_FORMATION|?|?,0,?"};
    for (int j = 0; j < plan.numStartShipTypes; ++j) {
        const std::string& type = start.shipTypes.at(static_cast<std::size_t>(j));
        const char* race = !type.empty() && type.front() == 's' ? "SECT" : "BEAST";
        lines.push_back(placed + "RACE_" + race + "," + type + "," + integerText(start.shipCounts.at(static_cast<std::size_t>(j))) +
                        ",PARADE_FORMATION|?|?,0,?");
    }
    return lines;
}

}  // namespace

void writeResourceSphere(const MapPlan& plan, LevelFolder& folder)
{
    folder.addFile(kResourceSphereFileName, resourceSphereLines(plan));
}

void writeMothershipSpheres(const MapPlan& plan, LevelFolder& folder)
{
    for (int p = 0; p < plan.numPlayers; ++p)
        folder.addFile(mothershipFileName(p), mothershipSphereLines(plan, p));
}

}  // namespace kestrune
