#pragma once

#include <ctime>
#include <string>

namespace kestrune {

// A calendar date as "March 09, 2002", the month in the system's language
// where the C++ library knows it, else in English.
std::string dateText(const std::tm& date);

// Today's date, in the local time zone, as dateText gives it.
std::string todayText();

}  // namespace kestrune
