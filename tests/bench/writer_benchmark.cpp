/*
 * Times writeMap() on two large plans, writing into the same temporary maps folder on each pass so
 * that later writes meet the level folder of earlier ones. The folder questions are answered
 * without a user.
 */
#include <benchmark/benchmark.h>

#include "support/largest_plan.h"
#include "support/temp_folder.h"
#include "writer/map_writer.h"

namespace kestrune {
namespace {

// Reuses the level folder each time, as a user answering Yes would.
class AlwaysOverwrite final : public FolderQuestions {
public:
    Answer overwriteExisting(const std::string&) override { return Answer::Yes; }
    void folderRenamed(const std::string&) override {}
    bool createMapsFolder(const std::string&) override { return true; }
};

void writeMapOver(benchmark::State& state, MapPlan (*makePlan)())
{
    test::TempFolder maps;
    // Made once before the loop, so building the plan is not timed.
    MapPlan planned = makePlan();
    planned.mapsRoot = maps.path().string();
    AlwaysOverwrite questions;
    for (auto _ : state) {
        // Each write starts from the same plan; this copy is part of the measured time.
        MapPlan plan = planned;
        const WriteResult result = writeMap(plan, "A long description\r\nwith two lines", questions);
        // A failed write ends the benchmark with the writer's message instead of a time.
        if (!result.written)
            state.SkipWithError(result.message.c_str());
    }
}
BENCHMARK_CAPTURE(writeMapOver, largest, test::largestPlan)->Name("BM_Write/largest")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(writeMapOver, auto240, test::automaticLargestPlan)
    ->Name("BM_Write/auto240")
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kestrune
