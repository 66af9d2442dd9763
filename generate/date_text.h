#pragma once

#include <ctime>
#include <locale>
#include <string>

namespace kestrune {

// A calendar date as "March 09, 2002", the month named in the locale's language.
std::string dateText(const std::tm& date, const std::locale& language);

// Today's date in the local time zone, the month in the system's language:
// on Windows the user's, as the system names it; elsewhere the locale's
// where the C++ library knows it, else English.
std::string todayText();

}  // namespace kestrune
