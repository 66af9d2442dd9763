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
inline constexpr int kIconSizes[] = {KESTRUNE_ICON_SIZES};

}  // namespace kestrune
