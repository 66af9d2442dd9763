#pragma once

namespace kestrune {

// Lets the console show the UTF-8 text the maker prints (a no-op where the
// terminal takes UTF-8 anyway).
void useUtf8Console();

}  // namespace kestrune
