#pragma once

#include <QColor>
#include <QImage>
#include <QPointF>

#include "plan/map_plan.h"

namespace kestrune {

// The map seen from above (x to the right, y up, the centre in the middle),
// to scale, with a side view of the heights below it and a legend. Drawn
// from the map plan alone, so the wizard and the headless maker show the
// same picture.
class MapPicture {
public:
    explicit MapPicture(const MapPlan& plan, int width = 1000);

    QImage draw() const;

    // Where a point of the map lands in the top view.
    QPointF topView(Single x, Single y) const;
    int width() const { return m_width; }
    int height() const;

    static QColor background() { return {10, 14, 30}; }
    static QColor asteroidColour() { return {205, 140, 60}; }
    static QColor dustColour() { return {80, 170, 225}; }

private:
    const MapPlan& m_plan;
    int m_width;
};

}  // namespace kestrune
