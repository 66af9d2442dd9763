/*
 * Paints the icon back to front with every length a fraction of the requested size, then wraps
 * that one drawing as a pixmap and as a multi-size icon.
 */
#include "picture/program_icon.h"

#include <cmath>

#include <QPainter>
#include <QPainterPath>

namespace kestrune {

QImage programIconImage(int size)
{
    QImage picture(size, size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels, and the rounded corners are never painted.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    const double s = size;
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(16, 22, 48));
    painter.drawRoundedRect(QRectF(0, 0, s, s), s * 0.18, s * 0.18);

    // Four start markers turned about the centre: the symmetry every map has.
    painter.setBrush(QColor(255, 200, 0));
    for (int k = 0; k < 4; ++k) {
        // The extra quarter pi puts the markers on the diagonals: at size 100, k = 0 lands near
        // (75.5, 75.5).
        const double angle = k * M_PI / 2 + M_PI / 4;
        const QPointF at(s / 2 + std::cos(angle) * s * 0.36, s / 2 + std::sin(angle) * s * 0.36);
        painter.drawEllipse(at, s * 0.055, s * 0.055);
    }
    QRadialGradient planet(QPointF(s * 0.44, s * 0.42), s * 0.3);
    planet.setColorAt(0, QColor(120, 200, 255));
    planet.setColorAt(1, QColor(30, 80, 160));
    painter.setBrush(planet);
    painter.drawEllipse(QPointF(s / 2, s / 2), s * 0.22, s * 0.22);
    // At size 16 the scaled width would be only 0.64, hence the minimum of one pixel.
    QPen ring(QColor(230, 230, 255), std::max(1.0, s * 0.04));
    painter.setPen(ring);
    painter.setBrush(Qt::NoBrush);
    // Moving the origin first makes the tilt turn about the planet's centre, not the image's
    // corner.
    painter.translate(s / 2, s / 2);
    painter.rotate(-20);
    painter.drawEllipse(QPointF(0, 0), s * 0.34, s * 0.1);
    return picture;
}

QPixmap programIconPixmap(int size)
{
    return QPixmap::fromImage(programIconImage(size));
}

QIcon programIcon()
{
    QIcon icon;
    // Each size is painted afresh, not scaled from another.
    for (int size : kIconSizes)
        icon.addPixmap(programIconPixmap(size));
    return icon;
}

}  // namespace kestrune
