#pragma once

#include <string>

#include "plan/numeric.h"

namespace kestrune {

// Plain decimal: 0, 7, -12.
std::string integerText(long long n);

// Seven significant digits at most, no trailing zeros, no exponent, never "-0".
std::string singleText(Single v);

// Rounded to two decimals (half to even), then as singleText: 0.125 is "0.12".
std::string coordText(Single v);

// UTF-8 text in the game's code page, Windows-1252; a character it lacks
// becomes "?".
std::string toWindows1252(const std::string& utf8);

}  // namespace kestrune
