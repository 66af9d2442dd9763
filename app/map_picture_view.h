#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include <QImage>
#include <QTimer>
#include <QWidget>

#include "picture/map_picture.h"
#include "picture/picture_tiles.h"

namespace kestrune {

// The map picture at the widget's size: the wheel or + and - zoom, a drag or
// the arrow keys pan, a double-click or Home shows the whole map again, and a
// tooltip names the object under the pointer.
class MapPictureView final : public QWidget {
    Q_OBJECT
public:
    MapPictureView(const MapPlan& plan, QWidget* parent);

    // Draws the plan again at the next paint.
    void planChanged();
    const MapView& view() const { return m_view; }
    // The picture as shown, in device pixels, and where its top left corner is.
    MapPicture picture() const;
    QPoint pictureOrigin() const;
    MapObject objectAt(QPoint position) const;
    // Shows `view`, held to the zooms and centres that still show the map.
    void setView(MapView view);
    // The width in device pixels of the largest whole picture that fits
    // `room` (logical pixels) on a screen of `pixelRatio`.
    static int pictureWidthFor(QSize room, double pixelRatio);

    static constexpr double kLargestZoom = 64;
    // Zoom steps of a wheel step (1.25 times).
    static constexpr int kStepsPerNotch = 8;
    // How many tiles of the picture have been drawn rather than copied.
    std::size_t tilesDrawn() const { return m_tiles.tilesDrawn(); }

    // Whether what the next turn of the wheel or key may show is still being
    // drawn ahead.
    bool drawingAhead() const { return m_aheadToPlan || !m_ahead.empty(); }

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    int pictureWidth() const;
    MapPicture pictureOf(MapView view) const;
    // The view zoomed by `steps` zoom steps about a pixel of `before`, the
    // picture of the view now: the map point there stays there.
    MapView zoomedAbout(const MapPicture& before, QPointF pixel, int steps) const;
    // While the window is idle, what the views one more turn of the wheel
    // either way, or after a pan an arrow key, would show is drawn ahead, a
    // little at a time: such a step then copies it.
    void planAhead();
    void drawAhead();
    QPointF inPicture(QPointF position) const;
    // The view at a zoom step, its centre where the view shows only the
    // map's disc and its edge.
    MapView keptOnMap(MapView view) const;
    // What a screen reader says of the picture.
    void describe();

    const MapPlan& m_plan;
    MapView m_view;
    QImage m_shown;
    // What earlier redraws drew, for zooming back and panning.
    PictureTiles m_tiles;
    bool m_stale = true;
    std::vector<std::unique_ptr<MapPicture::Ahead>> m_ahead;
    // Whether what the picture shown leads to is yet to be put in m_ahead.
    bool m_aheadToPlan = false;
    QTimer m_aheadTimer;
    // What the wheel has turned by, in eighths of a degree, short of a step.
    int m_wheelTurn = 0;
    // The zoom steps of the last turn or key, the way it went, and whether
    // the view was panned since.
    int m_lastSteps = kStepsPerNotch;
    bool m_panned = false;
    bool m_dragging = false;
    QPointF m_dragStart;
    MapView m_dragView;
};

}  // namespace kestrune
