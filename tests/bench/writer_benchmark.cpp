#include <benchmark/benchmark.h>

#include "generate/fleet.h"
#include "support/plans.h"
#include "support/temp_folder.h"
#include "writer/map_writer.h"

namespace kestrune {
namespace {

// Reuses the level folder each time, as a user answering Yes would.
class AlwaysOverwrite final : public FolderQuestions {
public:
    bool overwriteExisting(const std::string&) override { return true; }
    void folderRenamed(const std::string&) override {}
    bool createMapsFolder(const std::string&) override { return true; }
};

template <typename Pocket>
void fillSets(MapPlan& plan, OneBased<Pocket>& pockets, OneBased<Integer>& setGroups, Integer pocketCount)
{
    // 120 pockets for 8 players: 15 groups in 15 sets.
    const int sets = pocketCount / plan.numPlayers;
    pockets.makeAnew(static_cast<std::size_t>(sets));
    setGroups.makeAnew(static_cast<std::size_t>(sets));
    for (int i = 1; i <= sets; ++i) {
        setGroups.at(i) = 1;
        for (int p = 0; p < plan.numPlayers; ++p)
            pockets.at(i).positions.append({123456.7f + float(p), -98765.43f, 1234.5f});
        pockets.at(i).radius = 12345.67f;
    }
}

MapPlan largestPlan(const std::string& mapsRoot)
{
    MapPlan plan = test::planFor(8, 200000, "Largest Map Allowed");
    plan.mapsRoot = mapsRoot;
    plan.numAsteroidPockets = 120;
    plan.numAsteroidPocketSets = 15;
    fillSets(plan, plan.asteroidPockets, plan.asteroidSetGroups, 120);
    plan.numDustPockets = 120;
    plan.numDustPocketSets = 15;
    fillSets(plan, plan.dustPockets, plan.dustSetGroups, 120);
    plan.numLargeCrystals = plan.numSmallCrystals = 20;
    for (int i = 0; i < 20; ++i) {
        plan.largeCrystals.append({1000.25f * float(i), -2000.5f, 300});
        plan.smallCrystals.append({-1000.25f * float(i), 2000.5f, -300});
    }
    plan.numLargeGatePairs = plan.numMediumGatePairs = plan.numSmallGatePairs = 16;
    for (OneBased<GatePair>* gates : {&plan.largeGates, &plan.mediumGates, &plan.smallGates})
        for (int i = 0; i < 16; ++i)
            gates->append({{150000.5f, -1234.56f, 99.9f}, {-150000.5f, 1234.56f, -99.9f}});
    std::vector<FleetEntry> fleet;
    for (const ShipType& type : shipCatalogue())
        fleet.push_back({type.identifier, type.maximumCount});
    setFleet(plan, fleet);
    for (int k = 1; k <= 4; ++k)
        plan.startPatchRocks.at(k) = 99;
    plan.startPatchCenters.assign(8, {93000.5f, -0.25f, 0});
    plan.backgroundName = "Mission17";
    plan.musicName = "SongNumber 48";
    return plan;
}

void BM_WriteLargestMap(benchmark::State& state)
{
    test::TempFolder maps;
    const MapPlan largest = largestPlan(maps.path().string());
    AlwaysOverwrite questions;
    for (auto _ : state) {
        MapPlan plan = largest;
        const WriteResult result = writeMap(plan, "A long description\r\nwith two lines", questions);
        if (!result.written)
            state.SkipWithError(result.message.c_str());
    }
}
BENCHMARK(BM_WriteLargestMap)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kestrune
