#pragma once

namespace kestrune {

// The version both programs show, in the About box and for --version: the
// build's project version.
inline constexpr const char* kProgramVersion = KESTRUNE_VERSION;

}  // namespace kestrune
