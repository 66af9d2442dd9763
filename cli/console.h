#pragma once

#include <ostream>

namespace kestrune {

// The maker's standard output and error for the UTF-8 text it prints. A
// Windows console is handed the characters themselves (its code page,
// whatever it is, stays as it was); a pipe, a file or a terminal elsewhere
// gets the UTF-8 bytes.
std::ostream& standardOutput();
std::ostream& standardError();

}  // namespace kestrune
