#pragma once

#include <cstdint>
#include <functional>

#include <QRect>

namespace kestrune {

// The picture's costly parts are drawn side by side on the processor's
// cores, each thread a part of its own: bands of rows whose pixels depend
// only on what lies in them, or tiles. The picture is the same however the
// work is split.

// Work on fewer pixels than this runs on the calling thread alone: in a
// picture smaller than about 870 pixels square, drawing a new zoom costs
// mostly what goes through every object once, and more threads cost more
// work for no less waiting.
constexpr std::int64_t kLeastPixelsSideBySide = 750'000;

// How many threads draw; 1 draws on the calling thread alone. At first the
// processor's cores, at most 4: more cost more than they save.
int pictureThreads();
// How many of them work on that many pixels side by side.
int pictureThreadsFor(std::int64_t pixels);
// Sets that number, at least 1, and the least work that is split among
// them, in pixels.
void setPictureThreads(int count, std::int64_t leastPixels = kLeastPixelsSideBySide);

// Calls `work(k)` once for each k from 0 up to `count`, on the calling
// thread and, where the work covers `pixels` pixels in all that many or
// more, on as many more as there are threads; returns once all are done.
// The calls must not depend on one another's order.
void forEachSideBySide(int count, std::int64_t pixels, const std::function<void(int)>& work);

// Calls `work(band)` for bands of the rows of `area` that together cover it
// once, each band a whole number of `unit` rows from the area's top (the
// last one may be shorter), side by side as forEachSideBySide() does; an
// area drawn on one thread is one band.
void forEachBand(const QRect& area, int unit, const std::function<void(const QRect&)>& work);

}  // namespace kestrune
