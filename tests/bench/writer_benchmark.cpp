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

void BM_WriteLargestMap(benchmark::State& state)
{
    test::TempFolder maps;
    MapPlan largest = test::largestPlan();
    largest.mapsRoot = maps.path().string();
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
