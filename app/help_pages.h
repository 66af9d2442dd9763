#pragma once

#include <QString>

namespace kestrune {

// The resource help: topic 0 the distributions page, any other the pocket
// page. Every line ends with CR LF.
QString helpPage(int topic);

}  // namespace kestrune
