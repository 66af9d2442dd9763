#pragma once

#include <string>
#include <vector>

#include "plan/numeric.h"

namespace kestrune {

// Plain decimal: 0, 7, -12.
std::string integerText(long long n);

// Seven significant digits at most, no trailing zeros, no exponent, never "-0".
std::string singleText(Single v);

// Rounded to two decimals (half to even), then as singleText: 0.125 is "0.12".
std::string coordText(Single v);

// The same texts added to the end of `out`, for building a file in one buffer.
void appendInteger(std::string& out, long long n);
void appendSingle(std::string& out, Single v);
void appendCoord(std::string& out, Single v);

// The lines as a file holds them, each ended by CR LF.
std::string linesText(const std::vector<std::string>& lines);

// UTF-8 text in the game's code page, Windows-1252; a character it lacks
// becomes "?".
std::string toWindows1252(const std::string& utf8);

}  // namespace kestrune
