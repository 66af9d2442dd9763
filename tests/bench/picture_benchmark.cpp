#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include "app/map_picture.h"
#include "support/largest_plan.h"

namespace kestrune {
namespace {

void BM_DrawLargestMap(benchmark::State& state)
{
    const MapPlan plan = test::largestPlan();
    for (auto _ : state) {
        const QImage image = MapPicture(plan, static_cast<int>(state.range(0))).draw();
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_DrawLargestMap)->Arg(440)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kestrune

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
