#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "generate/map_choices.h"

namespace kestrune {

// A wrong argument: the message says which and what it takes.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class ExistingFolder { Rename, Overwrite, Fail };

// The map's choices as the options give them, and what else the maker is told.
struct MakerOptions : MapChoices {
    bool help = false;
    std::optional<std::uint64_t> seed;
    // --patch was given, as none or as rocks.
    bool patchGiven = false;
    ExistingFolder existing = ExistingFolder::Rename;
    std::optional<std::string> preview;
    bool stats = false;
};

// Reads the arguments after the program's name; throws UsageError.
MakerOptions parseMakerOptions(const std::vector<std::string>& arguments);

std::string makerUsage();

}  // namespace kestrune
