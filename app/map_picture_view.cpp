#include "app/map_picture_view.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include <QAccessibleWidget>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QRegion>
#include <QToolTip>
#include <QWheelEvent>

namespace kestrune {

namespace {

// The view is a picture to a screen reader, not an empty panel.
QAccessibleInterface* accessiblePicture(const QString& className, QObject* object)
{
    if (className == QLatin1String(MapPictureView::staticMetaObject.className()) && object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Graphic);
    return nullptr;
}

// The zoom step nearest to `zoom`, from the whole map to the largest zoom:
// one zoom reached in any way is then one number.
double steppedZoom(double zoom)
{
    constexpr int kSteps = MapPictureView::kStepsPerNotch;
    const double step = std::round(std::log(std::max(1.0, zoom)) / std::log(1.25) * kSteps);
    return std::min(std::pow(1.25, step / kSteps), MapPictureView::kLargestZoom);
}

}  // namespace

MapPictureView::MapPictureView(const MapPlan& plan, QWidget* parent)
    : QWidget(parent)
    , m_plan(plan)
{
    static const bool described = (QAccessible::installFactory(&accessiblePicture), true);
    Q_UNUSED(described);
    setObjectName(QStringLiteral("picMap"));
    setAccessibleName(QStringLiteral("Map picture"));
    describe();
    setFocusPolicy(Qt::WheelFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setCursor(Qt::OpenHandCursor);
    // Each run of the timer draws a little, after the events waiting.
    m_aheadTimer.setInterval(0);
    connect(&m_aheadTimer, &QTimer::timeout, this, &MapPictureView::drawAhead);
}

void MapPictureView::planChanged()
{
    // A map made smaller under a zoomed view keeps the view on it.
    m_view = keptOnMap(m_view);
    m_stale = true;
    m_ahead.clear();
    m_aheadToPlan = false;
    m_aheadTimer.stop();
    update();
    describe();
}

void MapPictureView::describe()
{
    setAccessibleDescription(
        QStringLiteral("The map for %1 players seen from above, as the steps so far have made it. The wheel or + and - "
                       "zoom, a drag or the arrow keys pan, Home or a double click shows the whole map.")
            .arg(m_plan.numPlayers));
}

int MapPictureView::pictureWidth() const
{
    return pictureWidthFor(size(), devicePixelRatio());
}

int MapPictureView::pictureWidthFor(QSize room, double pixelRatio)
{
    // As wide as the room allows while the whole picture's height fits.
    const int tall = static_cast<int>(room.height() * pixelRatio);
    int width = std::max(100, std::min(static_cast<int>(room.width() * pixelRatio), tall * 10 / 13));
    while (width > 100 && MapPicture::heightFor(width, pixelRatio) > tall)
        --width;
    return width;
}

MapPicture MapPictureView::picture() const
{
    return pictureOf(m_view);
}

MapPicture MapPictureView::pictureOf(MapView view) const
{
    // The view's centre is shown on a whole pixel of the picture and its
    // zoom is a zoom step: every view of one zoom, however it was reached,
    // shares the pixels drawn for that zoom, and zooming back or panning
    // copies them. The map moves by half a pixel at most.
    const MapPicture exact(m_plan, pictureWidth(), view, devicePixelRatio());
    const double scale = exact.scale();
    if (scale <= 0)
        return exact;
    return exact.movedTo(std::round(view.centerX * scale) / scale, std::round(view.centerY * scale) / scale);
}

QPoint MapPictureView::pictureOrigin() const
{
    const int wide = pictureWidth();
    const QSize shown = QSize(wide, MapPicture::heightFor(wide, devicePixelRatio())) / devicePixelRatio();
    return {std::max(0, (width() - shown.width()) / 2), std::max(0, (height() - shown.height()) / 2)};
}

QPointF MapPictureView::inPicture(QPointF position) const
{
    return (position - pictureOrigin()) * devicePixelRatio();
}

MapObject MapPictureView::objectAt(QPoint position) const
{
    return picture().objectAt(inPicture(position));
}

MapView MapPictureView::keptOnMap(MapView view) const
{
    // Zooms are steps of an eighth of a wheel step (see picture()).
    view.zoom = steppedZoom(view.zoom);
    // The view's centre stays where the view still shows only the disc and its edge.
    const double room = std::max(0.0, m_plan.universeSizeX * (1 - 1 / view.zoom));
    view.centerX = std::clamp(view.centerX, -room, room);
    view.centerY = std::clamp(view.centerY, -room, room);
    return view;
}

void MapPictureView::setView(MapView view)
{
    view = keptOnMap(view);
    if (view.zoom == m_view.zoom && view.centerX == m_view.centerX && view.centerY == m_view.centerY)
        return;
    m_view = view;
    planChanged();
}

bool MapPictureView::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const MapPicture shown = picture();
        const QString text = shown.describe(shown.objectAt(inPicture(help->pos())));
        if (text.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), text, this);
        return true;
    }
    return QWidget::event(event);
}

void MapPictureView::paintEvent(QPaintEvent*)
{
    const MapPicture shown = picture();
    if (m_stale || m_shown.size() != shown.size()) {
        if (m_shown.size() != shown.size())
            m_shown = QImage(shown.size(), QImage::Format_RGB32);
        // The picture is drawn in device pixels: a painter on an image that
        // holds the screen's pixel ratio would enlarge it by that ratio.
        m_shown.setDevicePixelRatio(1);
        shown.render(m_shown, &m_tiles);
        m_shown.setDevicePixelRatio(devicePixelRatio());
        m_stale = false;
        // Planned at the timer's first run, after the picture is on the
        // screen; a hidden view starts once it is shown.
        m_aheadToPlan = true;
        if (isVisible())
            m_aheadTimer.start();
    }
    // The picture is opaque: only the margins beside it take the background
    // (a part pixel at its edge too, at a fractional scale).
    const QSizeF size = m_shown.deviceIndependentSize();
    const QRect placed(pictureOrigin(), QSize(static_cast<int>(size.width()), static_cast<int>(size.height())));
    QPainter painter(this);
    for (const QRect& margin : QRegion(rect()).subtracted(placed))
        painter.fillRect(margin, MapPicture::background());
    painter.drawImage(placed.topLeft(), m_shown);
}

void MapPictureView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    planChanged();
}

void MapPictureView::wheelEvent(QWheelEvent* event)
{
    const MapPicture before = picture();
    const QPointF pixel = inPicture(event->position());
    if (!before.topViewRect().contains(pixel) || event->angleDelta().y() == 0) {
        event->ignore();
        return;
    }
    event->accept();
    // A touchpad's small turns add up to steps.
    m_wheelTurn += event->angleDelta().y();
    const int steps = m_wheelTurn * kStepsPerNotch / 120;
    m_wheelTurn -= steps * 120 / kStepsPerNotch;
    if (steps == 0)
        return;
    m_lastSteps = steps;
    m_panned = false;
    setView(zoomedAbout(before, pixel, steps));
}

MapView MapPictureView::zoomedAbout(const MapPicture& before, QPointF pixel, int steps) const
{
    const QPointF anchor = before.mapPoint(pixel);
    MapView view = m_view;
    view.zoom = steppedZoom(view.zoom * std::pow(1.25, double(steps) / kStepsPerNotch));
    const double scale = before.scale() * view.zoom / m_view.zoom;
    const double half = before.width() / 2.0;
    view.centerX = anchor.x() - (pixel.x() - half) / scale;
    view.centerY = anchor.y() + (pixel.y() - half) / scale;
    return keptOnMap(view);
}

void MapPictureView::planAhead()
{
    m_ahead.clear();
    const MapPicture now = picture();
    // A turn about any point of the view shows part of what turns about two
    // opposite corners show together, as the view moves in step with the
    // point.
    const QRectF top = now.topViewRect();
    // While a drag goes on, only what it may move to next.
    if (!m_dragging) {
        for (const int steps : {m_lastSteps, -m_lastSteps}) {
            std::optional<MapPicture> next;
            QRect level;
            for (const QPointF corner : {top.topLeft(), top.bottomRight()}) {
                next.emplace(pictureOf(zoomedAbout(now, corner, steps)));
                level |= next->levelRect();
            }
            if (next->scale() != now.scale())
                m_ahead.push_back(std::make_unique<MapPicture::Ahead>(*next, level));
        }
    }
    // After a pan, the next one: an arrow key moves the view by at most an
    // eighth of its width.
    if (m_panned) {
        const int step = now.width() / 8 + 1;
        m_ahead.push_back(std::make_unique<MapPicture::Ahead>(now, now.levelRect().adjusted(-step, -step, step, step)));
    }
}

void MapPictureView::drawAhead()
{
    if (m_aheadToPlan) {
        m_aheadToPlan = false;
        planAhead();
        return;
    }
    if (!m_ahead.empty() && !m_ahead.front()->drawSome(m_tiles))
        m_ahead.erase(m_ahead.begin());
    if (m_ahead.empty())
        m_aheadTimer.stop();
}

void MapPictureView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (drawingAhead())
        m_aheadTimer.start();
}

void MapPictureView::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    m_aheadTimer.stop();
}

void MapPictureView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_dragging = true;
    m_panned = true;
    m_dragStart = event->position();
    m_dragView = m_view;
    setCursor(Qt::ClosedHandCursor);
}

void MapPictureView::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_dragging)
        return;
    const double scale = MapPicture(m_plan, pictureWidth(), m_dragView).scale();
    if (scale <= 0)
        return;
    // By whole pixels of the picture, also on a screen scaled by a fraction,
    // so that the picture moves by whole pixels and copies what it drew.
    const QPointF moved = ((event->position() - m_dragStart) * devicePixelRatio()).toPoint();
    MapView view = m_dragView;
    view.centerX -= moved.x() / scale;
    view.centerY += moved.y() / scale;
    setView(view);
}

void MapPictureView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && m_dragging) {
        m_dragging = false;
        // Now the zooms a turn away too.
        m_aheadToPlan = true;
        if (isVisible())
            m_aheadTimer.start();
        setCursor(Qt::OpenHandCursor);
    }
}

void MapPictureView::mouseDoubleClickEvent(QMouseEvent*)
{
    m_panned = false;
    setView({});
}

void MapPictureView::keyPressEvent(QKeyEvent* event)
{
    // + and - zoom about the view's centre by a wheel step; an arrow moves
    // the view by a quarter of its half width.
    MapView view = m_view;
    const double step = m_plan.universeSizeX / view.zoom / 4;
    bool pans = true;
    switch (event->key()) {
    case Qt::Key_Home:
        view = {};
        pans = false;
        break;
    case Qt::Key_Plus:
    case Qt::Key_Equal:
        view.zoom *= 1.25;
        m_lastSteps = kStepsPerNotch;
        pans = false;
        break;
    case Qt::Key_Minus:
        view.zoom /= 1.25;
        m_lastSteps = -kStepsPerNotch;
        pans = false;
        break;
    case Qt::Key_Left:
        view.centerX -= step;
        break;
    case Qt::Key_Right:
        view.centerX += step;
        break;
    case Qt::Key_Up:
        view.centerY += step;
        break;
    case Qt::Key_Down:
        view.centerY -= step;
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    m_panned = pans;
    setView(view);
}

}  // namespace kestrune
