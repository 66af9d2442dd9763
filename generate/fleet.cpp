/*
 * Holds the table of ship types and fills a plan's start fleets. The random choice scores the
 * table's types, builds one list of entries and hands it to setFleet, which alone writes the plan
 * here. Identifiers are not checked on that way; findShipType is there for callers that need to.
 */
#include "generate/fleet.h"

#include "plan/random_source.h"

namespace kestrune {

// Built on the first call and constant after that, so the pointers findShipType returns stay valid
// while the program runs.
const std::vector<ShipType>& shipCatalogue()
{
    static const std::vector<ShipType> catalogue = {
        {"sRecon", 0.95f, 7},
        {"sWorker", 0.95f, 6},
        {"sProcessor", 0.65f, 1},
        {"sAcolyte", 0.75f, 5},
        {"sMimic", 0.5f, 4},
        {"sAcv", 0.75f, 5},
        {"sMcv", 0.5f, 4},
        {"sRammingFrigate", 0.4f, 2},
        {"sMultibeamFrigate", 0.4f, 2},
        {"sHiveFrigate", 0.4f, 2},
        {"sDestroyer", 0.25f, 1},
        {"sDreadnought", 0.1f, 1},
        {"sCarrier", 0.2f, 1},
        {"sLeech", 0.4f, 3},
        {"sSentinel", 0.6f, 5},
        {"bInterceptor", 0.4f, 5},
        {"bCloakedFighter", 0.4f, 5},
        {"bAttackBomber", 0.4f, 5},
        {"bMultigunCorvette", 0.4f, 5},
        {"bMissileCorvette", 0.4f, 5},
        {"bHeavyCorvette", 0.4f, 5},
        {"bIonArrayFrigate", 0.3f, 2},
        {"bHeavyCruiser", 0.1f, 1},
    };
    return catalogue;
}

const ShipType* findShipType(const std::string& identifier)
{
    for (const ShipType& type : shipCatalogue())
        if (identifier == type.identifier)
            return &type;
    return nullptr;
}

// Replaces any earlier fleet. The two lists run in parallel: entry i of shipCounts belongs to
// entry i of shipTypes.
void setFleet(MapPlan& plan, const std::vector<FleetEntry>& fleet)
{
    plan.numStartShipTypes = static_cast<Integer>(fleet.size());
    for (StartPosition& start : plan.startPositions) {
        start.shipTypes.clear();
        start.shipCounts.clear();
        for (const FleetEntry& entry : fleet) {
            start.shipTypes.push_back(entry.shipType);
            start.shipCounts.push_back(entry.count);
        }
    }
}

void chooseRandomFleet(MapPlan& plan)
{
    const auto& catalogue = shipCatalogue();
    const int n = static_cast<int>(floor(uniform() * 5.0)) + 1;
    std::vector<bool> chosen(catalogue.size(), false);
    std::vector<FleetEntry> fleet;
    for (int pick = 1; pick <= n; ++pick) {
        Single best = 0;
        int type = -1;
        for (std::size_t j = 0; j < catalogue.size(); ++j) {
            if (chosen[j])
                continue;
            // The highest score wins, so the common factor 3 changes no choice. Weight 0.95 with a
            // draw of 0.5 scores 1.425; weight 0.1 cannot pass 0.3.
            const Single score = static_cast<Single>(double(uniform()) * catalogue[j].weight * 3.0);
            if (score > best) {
                type = static_cast<int>(j);
                best = score;
            }
        }
        // Every remaining score was 0: take the lowest-numbered type not yet chosen.
        if (type < 0) {
            type = 0;
            // Ends in time: at most 4 of the 23 types are taken before the last pick.
            while (chosen[static_cast<std::size_t>(type)])
                ++type;
        }
        const ShipType& ship = catalogue[static_cast<std::size_t>(type)];
        chosen[static_cast<std::size_t>(type)] = true;
        // A maximum of 7 and a draw of 0.5 give floor(3.5) + 1 = 4.
        const auto count = static_cast<Integer>(floor(double(uniform()) * ship.maximumCount) + 1);
        fleet.push_back({ship.identifier, count});
    }
    setFleet(plan, fleet);
}

}  // namespace kestrune
