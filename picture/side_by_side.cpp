#include "picture/side_by_side.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace kestrune {

namespace {

constexpr int kMostThreads = 4;

std::atomic<int>& threads()
{
    static std::atomic<int> count{std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, kMostThreads)};
    return count;
}

std::atomic<std::int64_t>& leastPixels()
{
    static std::atomic<std::int64_t> pixels{kLeastPixelsSideBySide};
    return pixels;
}

// The threads beside the calling one, kept from one picture to the next:
// each takes the next job given, in turn.
class Helpers {
public:
    Helpers() = default;
    Helpers(const Helpers&) = delete;
    Helpers& operator=(const Helpers&) = delete;
    ~Helpers()
    {
        {
            const std::lock_guard lock(m_guard);
            m_stopping = true;
        }
        m_wake.notify_all();
        for (std::thread& thread : m_threads)
            thread.join();
    }

    // Runs `job` on one of at least `count` threads.
    void run(std::function<void()> job, int count)
    {
        {
            const std::lock_guard lock(m_guard);
            while (static_cast<int>(m_threads.size()) < count)
                m_threads.emplace_back([this] { work(); });
            m_jobs.push_back(std::move(job));
        }
        m_wake.notify_one();
    }

private:
    void work()
    {
        for (;;) {
            std::function<void()> job;
            {
                std::unique_lock lock(m_guard);
                m_wake.wait(lock, [this] { return m_stopping || !m_jobs.empty(); });
                if (m_jobs.empty())
                    return;
                job = std::move(m_jobs.front());
                m_jobs.pop_front();
            }
            job();
        }
    }

    std::mutex m_guard;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_jobs;
    std::vector<std::thread> m_threads;
    bool m_stopping = false;
};

Helpers& helpers()
{
    static Helpers kept;
    return kept;
}

}  // namespace

int pictureThreads()
{
    return threads().load();
}

int pictureThreadsFor(std::int64_t pixels)
{
    return pixels < leastPixels().load() ? 1 : threads().load();
}

void setPictureThreads(int count, std::int64_t least)
{
    threads().store(std::max(1, count));
    leastPixels().store(least);
}

void forEachSideBySide(int count, std::int64_t pixels, const std::function<void(int)>& work)
{
    const int helping = std::min(pictureThreadsFor(pixels), count) - 1;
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
        std::mutex guard;
        std::condition_variable finished;
        int done = 0;
    };
    const auto shared = std::make_shared<Shared>();
    const auto take = [count, &work](Shared& state) {
        for (int k = state.next.fetch_add(1); k < count; k = state.next.fetch_add(1)) {
            work(k);
            const std::lock_guard lock(state.guard);
            if (++state.done == count)
                state.finished.notify_all();
        }
    };
    for (int helper = 0; helper < helping; ++helper)
        helpers().run([shared, take] { take(*shared); }, helping);
    take(*shared);
    std::unique_lock lock(shared->guard);
    shared->finished.wait(lock, [&] { return shared->done == count; });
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
    const std::int64_t pixels = std::int64_t{area.width()} * area.height();
    const int threads = pictureThreadsFor(pixels);
    const int bands = threads == 1 ? 1 : std::min(units, threads * kBandsPerThread);
    forEachSideBySide(bands, pixels, [&](int band) {
        const int top = area.top() + units * band / bands * unit;
        const int bottom = std::min(area.bottom(), area.top() + units * (band + 1) / bands * unit - 1);
        work(QRect(area.left(), top, area.width(), bottom - top + 1));
    });
}

}  // namespace kestrune
