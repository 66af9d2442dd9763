#include "writer/sphere_files.h"

#include "plan/pocket_kinds.h"
#include "writer/level_file_names.h"
#include "writer/text_forms.h"

namespace kestrune {

namespace {

std::string position(const Vec3& p)
{
    return coordText(p.x) + "," + coordText(p.y) + "," + coordText(p.z) + ",";
}

// Every pocket of every set of one kind, when the kind has pockets at all.
// Set i holds its groups times the players, or the centre set its own entry.
template <typename Kind>
void pocketLines(std::vector<std::string>& lines, const MapPlan& plan, const Kind& kind, const std::string& object,
                 std::string (*distributionFileName)(int))
{
    if (kind.numPockets == 0)
        return;
    for (int i = 1; i <= kind.numSets; ++i) {
        const auto& set = kind.pockets.at(i);
        const bool centerSet = i == kind.numSets && kind.numCenterPockets != 0;
        const int pockets = centerSet ? kind.setGroups.at(i) : kind.setGroups.at(i) * plan.numPlayers;
        for (int j = 1; j <= pockets; ++j)
            lines.push_back("Resources    " + object + "," + position(set.positions.at(j)) + "Sphere," +
                            distributionFileName(i) + "," + integerText(countPerPocket(set)) + "," +
                            coordText(set.radius) + ",0,0,0,0,0");
    }
}

void crystalLines(std::vector<std::string>& lines, const OneBased<Vec3>& crystals, int count, const char* type)
{
    for (int i = 1; i <= count; ++i)
        lines.push_back("Ships     ," + position(crystals.at(i)) + "0,RACE_DERELICT," + type +
                        ",1,NULL_FORMATION|?|?,0,?");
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
    pocketLines(lines, plan, asteroidFields(plan), "Asteroid", asteroidDistributionFileName);
    pocketLines(lines, plan, dustFields(plan), "DustCloud", dustDistributionFileName);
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
            lines.push_back("Resources    Asteroid," +
                            position(plan.startPatchCenters.at(static_cast<std::size_t>(p))) + "Sphere," +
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
        lines.push_back(placed + "RACE_" + race + "," + type + "," +
                        integerText(start.shipCounts.at(static_cast<std::size_t>(j))) + ",PARADE_FORMATION|?|?,0,?");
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
