#pragma once

#include <string>

namespace kestrune {

// Whether two UTF-8 file names are the same name to a file system that
// ignores case, by Windows' ordinal rule: one code point against one code
// point after simple case mapping, no normalisation. Names that are not
// valid UTF-8 match only themselves.
bool sameNameIgnoringCase(const std::string& first, const std::string& second);

}  // namespace kestrune
