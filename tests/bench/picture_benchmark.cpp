#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include "app/map_picture.h"
#include "support/largest_plan.h"

namespace kestrune {
namespace {

// A picture of its own each time, as --preview and "Save Picture..." draw it.
void BM_DrawLargestMap(benchmark::State& state)
{
    const MapPlan plan = test::largestPlan();
    for (auto _ : state) {
        const QImage image = MapPicture(plan, static_cast<int>(state.range(0))).draw();
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_DrawLargestMap)->Arg(440)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);

// Every object drawn again into the preview's kept image, as after a zoom, a
// drag or a step; the zoom alternates so that nothing could be reused.
void BM_RedrawLargestMap(benchmark::State& state)
{
    const MapPlan plan = test::largestPlan();
    const int width = static_cast<int>(state.range(0));
    QImage image(MapPicture(plan, width).size(), QImage::Format_RGB32);
    double zoom = 1;
    for (auto _ : state) {
        MapPicture(plan, width, {zoom, 0, 0}).render(image);
        benchmark::DoNotOptimize(image.constBits());
        zoom = zoom == 1 ? 1.25 : 1;
    }
}
BENCHMARK(BM_RedrawLargestMap)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);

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
