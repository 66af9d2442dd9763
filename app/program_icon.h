#pragma once

#include <QIcon>

namespace kestrune {

// The program's icon: a ringed planet over a symmetric starburst, drawn by
// the program at any size.
QPixmap programIconPixmap(int size);
QIcon programIcon();

}  // namespace kestrune
