#pragma once

#include <QPixmap>

namespace kestrune {

// A small picture of background k (1 to 17): a starfield with a nebula of
// its own colours, drawn by the program, the same every time.
QPixmap backgroundPreview(int k, QSize size);

}  // namespace kestrune
