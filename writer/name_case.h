#pragma once

#include <string>

namespace kestrune {

// Whether two UTF-8 file names are the same name to a file system that
// ignores case, by Windows' own rule on every system: one code point against
// one code point after each is upper-cased by its simple mapping, without
// normalisation. So "ß" and "ss", "ﬁ" and "fi", the Kelvin sign and "K" are
// different names. Names that are not well-formed UTF-8 match only themselves.
bool sameNameIgnoringCase(const std::string& first, const std::string& second);

}  // namespace kestrune
