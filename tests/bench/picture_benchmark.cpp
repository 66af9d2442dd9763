#include <algorithm>
#include <cmath>
#include <ctime>

#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include "generate/steps.h"
#include "picture/map_picture.h"
#include "picture/picture_tiles.h"
#include "picture/side_by_side.h"
#include "plan/fairness.h"
#include "support/largest_plan.h"

namespace kestrune {
namespace {

// The picture draws on several threads, and a benchmark's CPU time counts
// only its own: this counts every thread's, per iteration, from now on to
// the end of the scope.
class AllThreadsCpu {
public:
    explicit AllThreadsCpu(benchmark::State& state)
        : m_state(state)
        , m_start(std::clock())
    {
    }
    ~AllThreadsCpu()
    {
        const double milliseconds = 1000.0 * static_cast<double>(std::clock() - m_start) / CLOCKS_PER_SEC;
        m_state.counters["all_threads_cpu_ms"] = benchmark::Counter(milliseconds, benchmark::Counter::kAvgIterations);
    }
    AllThreadsCpu(const AllThreadsCpu&) = delete;
    AllThreadsCpu& operator=(const AllThreadsCpu&) = delete;

private:
    benchmark::State& m_state;
    std::clock_t m_start;
};

// A picture of its own each time, as --preview and "Save Picture..." draw it.
void drawPicture(benchmark::State& state, const MapPlan& plan)
{
    const AllThreadsCpu cpu(state);
    for (auto _ : state) {
        const QImage image = MapPicture(plan, static_cast<int>(state.range(0))).draw();
        benchmark::DoNotOptimize(image.constBits());
    }
}

// What the preview draws after one step of the wheel while the user zooms:
// in from the whole map by eight steps about a point off the centre, then
// out again at once, over and over. As in the preview, the tiles of earlier
// redraws are kept, and the steps have been gone through once before the
// timing starts: zooming back to a view seen before copies what it drew
// then. The deeper views have pockets
// hundreds of pixels across, the whole map the most of them.
MapView zoomStep(const MapPlan& plan, int step, double apart = 0)
{
    const double zoom = std::pow(1.25, step) * (1 + apart);
    const double anchorX = plan.universeSizeX * 0.3;
    const double anchorY = plan.universeSizeX * 0.2;
    // The anchor stays where it is in the picture while the view closes in on it.
    return {zoom, anchorX * (1 - 1 / zoom), anchorY * (1 - 1 / zoom)};
}

void redrawAfterZoomStep(benchmark::State& state, const MapPlan& plan)
{
    const int width = static_cast<int>(state.range(0));
    QImage image(MapPicture(plan, width).size(), QImage::Format_RGB32);
    PictureTiles tiles;
    constexpr int kSteps = 9;
    for (int step = 0; step < kSteps; ++step)
        MapPicture(plan, width, zoomStep(plan, step)).render(image, &tiles);
    int step = 0;
    const AllThreadsCpu cpu(state);
    for (auto _ : state) {
        MapPicture(plan, width, zoomStep(plan, step)).render(image, &tiles);
        benchmark::DoNotOptimize(image.constBits());
        step = (step + 1) % kSteps;
    }
}

// The same steps, each to a zoom no redraw has seen, as a touchpad's small
// steps are: every tile in view is drawn.
void redrawAtNewZoom(benchmark::State& state, const MapPlan& plan)
{
    const int width = static_cast<int>(state.range(0));
    QImage image(MapPicture(plan, width).size(), QImage::Format_RGB32);
    PictureTiles tiles;
    int step = 0;
    int round = 0;
    const AllThreadsCpu cpu(state);
    for (auto _ : state) {
        MapPicture(plan, width, zoomStep(plan, step, 1e-3 * round)).render(image, &tiles);
        benchmark::DoNotOptimize(image.constBits());
        step = (step + 1) % 9;
        round += step == 0 ? 1 : 0;
    }
}

// The same new zooms, each drawn ahead before it is shown, as the preview
// does while the user pauses between steps: the redraw copies what was drawn
// ahead. `ahead_cpu_ms` is what drawing the view ahead cost, a row of tiles
// at a time; the preview draws more than the one view, as it does not know
// which point the next step turns about.
void redrawDrawnAhead(benchmark::State& state, const MapPlan& plan)
{
    const int width = static_cast<int>(state.range(0));
    QImage image(MapPicture(plan, width).size(), QImage::Format_RGB32);
    PictureTiles tiles;
    int step = 0;
    int round = 0;
    double aheadMs = 0;
    double redrawMs = 0;
    const auto milliseconds = [](std::clock_t from) {
        return 1000.0 * static_cast<double>(std::clock() - from) / CLOCKS_PER_SEC;
    };
    for (auto _ : state) {
        state.PauseTiming();
        const MapPicture next(plan, width, zoomStep(plan, step, 1e-3 * round));
        const std::clock_t ahead = std::clock();
        MapPicture::Ahead drawing(next, next.levelRect());
        while (drawing.drawSome(tiles)) {
        }
        aheadMs += milliseconds(ahead);
        state.ResumeTiming();
        const std::clock_t shown = std::clock();
        next.render(image, &tiles);
        benchmark::DoNotOptimize(image.constBits());
        redrawMs += milliseconds(shown);
        step = (step + 1) % 9;
        round += step == 0 ? 1 : 0;
    }
    const auto perStep = [&](double total) {
        return total / static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
    };
    state.counters["all_threads_cpu_ms"] = perStep(redrawMs);
    state.counters["ahead_cpu_ms"] = perStep(aheadMs);
}

// Draw Again: the plan made afresh from the same choices and a new seed,
// then what the preview shows of it, the picture at its width and the
// fairness table.
void drawAgain(benchmark::State& state, const std::vector<std::string>& resources)
{
    const MakerOptions options = parseMakerOptions(test::largestMapArguments(resources));
    MapPlan plan;
    resetForStartUp(plan, "/nonexistent");
    std::uint64_t seed = 1;
    const AllThreadsCpu cpu(state);
    for (auto _ : state) {
        buildMapPlan(plan, options, ++seed);
        const auto table = fairnessTable(plan);
        const QImage image = MapPicture(plan, static_cast<int>(state.range(0))).draw();
        benchmark::DoNotOptimize(table.data());
        benchmark::DoNotOptimize(image.constBits());
    }
}

const MapPlan& largest()
{
    static const MapPlan plan = test::largestPlan();
    return plan;
}

const MapPlan& automatic240()
{
    static const MapPlan plan = test::automaticLargestPlan();
    return plan;
}

// KESTRUNE_PICTURE_THREADS sets how many threads the picture draws on.
void registerBenchmarks()
{
    if (const int threads = qEnvironmentVariableIntValue("KESTRUNE_PICTURE_THREADS"); threads > 0)
        setPictureThreads(threads);
    for (const auto& [name, resources] :
         {std::pair{"largest", test::manualLargest()}, std::pair{"auto240", test::automaticLargest()}})
        benchmark::RegisterBenchmark((std::string("BM_DrawAgain/") + name).c_str(), drawAgain, resources)
            ->Arg(440)
            ->Unit(benchmark::kMillisecond);
    for (const auto& [name, plan] : {std::pair{"largest", &largest}, std::pair{"auto240", &automatic240}}) {
        benchmark::RegisterBenchmark((std::string("BM_Draw/") + name).c_str(), drawPicture, plan())
            ->Arg(440)
            ->Arg(1000)
            ->Arg(2000)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string("BM_Redraw/") + name).c_str(), redrawAfterZoomStep, plan())
            ->Arg(1000)
            ->Arg(2000)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string("BM_RedrawAtNewZoom/") + name).c_str(), redrawAtNewZoom, plan())
            ->Arg(1000)
            ->Arg(2000)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string("BM_RedrawDrawnAhead/") + name).c_str(), redrawDrawnAhead, plan())
            ->Arg(1000)
            ->Arg(2000)
            ->Unit(benchmark::kMillisecond);
    }
}

}  // namespace
}  // namespace kestrune

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    kestrune::registerBenchmarks();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
