#pragma once

#include <QIcon>
#include <QImage>

namespace kestrune {

// The program's icon: a ringed planet over a symmetric starburst, drawn by
// the program at any size.
QImage programIconImage(int size);
QPixmap programIconPixmap(int size);
QIcon programIcon();

// The sizes the icon is installed in.
inline constexpr int kIconSizes[] = {16, 32, 48, 64, 128, 256};

}  // namespace kestrune
