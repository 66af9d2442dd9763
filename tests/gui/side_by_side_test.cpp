/*
 * Runs the two work splitters, by rows and by index, under thread counts set through
 * PictureThreads objects, and checks which pieces were handed out and on which threads. The
 * callbacks may run at the same time, so they write to local containers under a local mutex. Those
 * containers are read without the lock after the splitter returns, which relies on it returning
 * only when all its work is done.
 */
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include <QRect>

#include <gtest/gtest.h>

#include "picture/side_by_side.h"
#include "picture_threads.h"

namespace kestrune::test {
namespace {

// The bands cover every row of the area once, each a whole number of units
// from the area's top but the last; one thread takes the area whole.
TEST(SideBySide, BandsCoverTheAreaOnceInWholeUnits)
{
    struct Case {
        QRect area;
        int unit;
        int threads;
    };
    // The remainders differ: 203 rows by 32 are six whole units and 11 rows over, 5 rows are less
    // than one unit, and 64 rows by 16 divide evenly. Tops other than 0 show that units are
    // counted from the area and not from row 0.
    const Case cases[] = {
        {{3, -7, 50, 203}, 32, 4}, {{0, 0, 10, 5}, 32, 4}, {{0, 11, 20, 100}, 1, 3},
        {{-4, 2, 8, 64}, 16, 2},   {{0, 0, 9, 9}, 1, 4},   {{5, 5, 40, 77}, 8, 1},
    };
    for (const Case& test : cases) {
        const PictureThreads threads(test.threads);
        std::mutex guard;
        std::vector<QRect> bands;
        forEachBand(test.area, test.unit, [&](const QRect& band) {
            const std::lock_guard lock(guard);
            bands.push_back(band);
        });
        const auto name = testing::Message() << "rows " << test.area.top() << " to " << test.area.bottom() << " by "
                                             << test.unit << " on " << test.threads;
        std::map<int, int> rows;
        for (const QRect& band : bands) {
            EXPECT_EQ(band.left(), test.area.left()) << name;
            EXPECT_EQ(band.width(), test.area.width()) << name;
            EXPECT_EQ((band.top() - test.area.top()) % test.unit, 0) << name;
            if (band.bottom() != test.area.bottom()) {
                EXPECT_EQ(band.height() % test.unit, 0) << name;
            }
            for (int y = band.top(); y <= band.bottom(); ++y)
                ++rows[y];
        }
        // The count of distinct rows rules out gaps, and the checks below rule out overlaps and
        // rows outside the area.
        EXPECT_EQ(rows.size(), static_cast<std::size_t>(test.area.height())) << name;
        for (const auto& [row, times] : rows) {
            EXPECT_EQ(times, 1) << name << ", row " << row;
            EXPECT_TRUE(row >= test.area.top() && row <= test.area.bottom()) << name << ", row " << row;
        }
        if (test.threads == 1) {
            EXPECT_EQ(bands, std::vector<QRect>{test.area}) << name;
        }
    }
}

// A picture smaller than 750,000 pixels is drawn on the calling thread, in
// one band; one that large is split.
TEST(SideBySide, SmallWorkStaysOnTheCallingThread)
{
    const PictureThreads threads(4, kLeastPixelsSideBySide);
    const auto bandsOf = [](const QRect& area) {
        std::mutex guard;
        std::vector<QRect> bands;
        std::set<std::thread::id> workers;
        forEachBand(area, 1, [&](const QRect& band) {
            const std::lock_guard lock(guard);
            bands.push_back(band);
            workers.insert(std::this_thread::get_id());
        });
        // The thread is checked only when there is a single band, which must have run on the
        // caller.
        EXPECT_TRUE(bands.size() > 1 || workers == std::set{std::this_thread::get_id()});
        return bands.size();
    };
    // 1000 by 749 is 749,000 pixels, under the limit; one more row makes exactly 750,000, which is
    // already split.
    EXPECT_EQ(bandsOf({0, 0, 1000, 749}), 1u);
    EXPECT_GT(bandsOf({0, 0, 1000, 750}), 1u);
    std::set<std::thread::id> workers;
    std::mutex guard;
    forEachSideBySide(16, 749'999, [&](int) {
        const std::lock_guard lock(guard);
        workers.insert(std::this_thread::get_id());
    });
    EXPECT_EQ(workers, std::set{std::this_thread::get_id()});
}

// Every index is worked on once, on as many threads as asked for: each
// call waits until that many threads have taken one.
TEST(SideBySide, WorkIsSharedAmongTheThreads)
{
    constexpr std::size_t kThreads = 3;
    const PictureThreads threads(kThreads);
    std::mutex guard;
    std::multiset<int> done;
    std::set<std::thread::id> workers;
    std::condition_variable arrived;
    // One deadline is shared by all forty calls, so with too few threads the waiting ends after
    // ten seconds in total and the last check fails instead of hanging.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    forEachSideBySide(40, 1, [&](int k) {
        std::unique_lock lock(guard);
        done.insert(k);
        workers.insert(std::this_thread::get_id());
        arrived.notify_all();
        // Waiting releases the lock, so other threads can enter and be counted; once three have
        // arrived, later calls pass straight through.
        arrived.wait_until(lock, deadline, [&] { return workers.size() >= kThreads; });
    });
    EXPECT_EQ(done.size(), 40u);
    for (int k = 0; k < 40; ++k)
        EXPECT_EQ(done.count(k), 1u) << k;
    EXPECT_EQ(workers.size(), kThreads);
}

}  // namespace
}  // namespace kestrune::test
