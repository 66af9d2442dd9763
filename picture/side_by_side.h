#pragma once

#include <functional>

#include <QRect>

namespace kestrune {

// The picture's costly parts are drawn side by side on the processor's
// cores, each thread a part of its own: bands of rows whose pixels depend
// only on what lies in them, or tiles. The picture is the same however the
// work is split.

// How many threads draw; 1 draws on the calling thread alone. At first the
// processor's cores, at most 4: more cost more than they save.
int pictureThreads();
// Sets that number, at least 1.
void setPictureThreads(int count);

// Calls `work(k)` once for each k from 0 up to `count`, on the calling
// thread and on as many more as there are threads, and returns once all
// are done. The calls must not depend on one another's order.
void forEachSideBySide(int count, const std::function<void(int)>& work);

// Calls `work(band)` for bands of the rows of `area` that together cover it
// once, each band a whole number of `unit` rows from the area's top (the
// last one may be shorter), side by side as forEachSideBySide() does.
void forEachBand(const QRect& area, int unit, const std::function<void(const QRect&)>& work);

}  // namespace kestrune
