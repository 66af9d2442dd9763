/*
 * Draws a background's preview from its number alone: every colour, count and position comes from
 * k or from a random generator seeded with k. The layers go down in order: a dark fill, one to
 * three soft clouds, then the stars.
 */
#include "app/background_previews.h"

#include <random>

#include <QPainter>
#include <QRadialGradient>

namespace kestrune {

QPixmap backgroundPreview(int k, QSize size)
{
    QPixmap picture(size);
    // All later draws share this one sequence, so adding, removing or moving a draw changes
    // everything painted after it.
    std::mt19937 pattern(static_cast<std::mt19937::result_type>(k * 7919));
    std::uniform_real_distribution<double> unit(0, 1);
    // For k = 5 the hue is 235 and the brightness 18 + 1 * 6 = 24 of 255, dark enough for the
    // clouds and stars to show.
    const QColor space = QColor::fromHsv((k * 47) % 360, 120, 18 + (k % 4) * 6);
    picture.fill(space);

    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    const int clouds = 1 + k % 3;
    for (int c = 0; c < clouds; ++c) {
        const QPointF center(unit(pattern) * size.width(), unit(pattern) * size.height());
        const double radius = (0.35 + unit(pattern) * 0.5) * size.width();
        QColor glow = QColor::fromHsv((k * 83 + c * 40) % 360, 160 + (k * 13) % 90, 200);
        glow.setAlpha(150);
        QRadialGradient gradient(center, radius);
        gradient.setColorAt(0, glow);
        // The outer stop keeps the glow's hue with no opacity, so the cloud fades out without
        // shifting to another colour.
        glow.setAlpha(0);
        gradient.setColorAt(1, glow);
        painter.setPen(Qt::NoPen);
        painter.setBrush(gradient);
        painter.drawEllipse(center, radius, radius * (0.5 + unit(pattern) * 0.5));
    }
    // Between 60 and 199 stars; k = 5 gives 60 + 185 % 140 = 105.
    const int stars = 60 + (k * 37) % 140;
    for (int s = 0; s < stars; ++s) {
        const double brightness = unit(pattern);
        painter.setPen(
            QColor::fromHsv(200 + static_cast<int>(unit(pattern) * 60), 40, 150 + static_cast<int>(brightness * 105)));
        const QPointF star(unit(pattern) * size.width(), unit(pattern) * size.height());
        // About 7 stars in 100 pass this limit and become small discs instead of points.
        if (brightness > 0.93)
            painter.drawEllipse(star, 1.2, 1.2);
        else
            painter.drawPoint(star);
    }
    return picture;
}

}  // namespace kestrune
