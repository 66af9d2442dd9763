#include "picture/side_by_side.h"

#include <algorithm>
#include <atomic>
#include <memory>

#include <QSemaphore>
#include <QThread>
#include <QThreadPool>

namespace kestrune {

namespace {

constexpr int kMostThreads = 4;

std::atomic<int>& threads()
{
    static std::atomic<int> count{std::clamp(QThread::idealThreadCount(), 1, kMostThreads)};
    return count;
}

// The threads beside the calling one, kept from one picture to the next.
QThreadPool& helpers()
{
    static QThreadPool pool;
    return pool;
}

}  // namespace

int pictureThreads()
{
    return threads().load();
}

void setPictureThreads(int count)
{
    threads().store(std::max(1, count));
}

void forEachSideBySide(int count, const std::function<void(int)>& work)
{
    const int helping = std::min(pictureThreads(), count) - 1;
    if (helping <= 0) {
        for (int k = 0; k < count; ++k)
            work(k);
        return;
    }
    // Each thread takes the next k until none is left, the calling one too,
    // which so finishes the work even while every helper is busy elsewhere.
    // A helper that starts only after that finds nothing to do: what it
    // shares is kept alive for it.
    struct Shared {
        std::atomic<int> next{0};
        QSemaphore done;
    };
    const auto shared = std::make_shared<Shared>();
    const auto take = [count, &work](Shared& state) {
        for (int k = state.next.fetch_add(1); k < count; k = state.next.fetch_add(1)) {
            work(k);
            state.done.release();
        }
    };
    QThreadPool& pool = helpers();
    pool.setMaxThreadCount(std::max(pool.maxThreadCount(), helping));
    for (int helper = 0; helper < helping; ++helper)
        pool.start([shared, take] { take(*shared); });
    take(*shared);
    shared->done.acquire(count);
}

void forEachBand(const QRect& area, int unit, const std::function<void(const QRect&)>& work)
{
    if (area.isEmpty())
        return;
    unit = std::max(1, unit);
    const int units = (area.height() + unit - 1) / unit;
    // A few bands for each thread, so that one whose band costs more holds
    // up the others less; one thread draws the area whole.
    constexpr int kBandsPerThread = 4;
    const int threads = pictureThreads();
    const int bands = threads == 1 ? 1 : std::min(units, threads * kBandsPerThread);
    forEachSideBySide(bands, [&](int band) {
        const int top = area.top() + units * band / bands * unit;
        const int bottom = std::min(area.bottom(), area.top() + units * (band + 1) / bands * unit - 1);
        work(QRect(area.left(), top, area.width(), bottom - top + 1));
    });
}

}  // namespace kestrune
