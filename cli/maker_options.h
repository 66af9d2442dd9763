#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "generate/map_choices.h"
#include "plan/program_arguments.h"

namespace kestrune {

enum class ExistingFolder { Rename, Overwrite, Fail };

// The map's choices as the options give them, and what else the maker is told.
struct MakerOptions : MapChoices {
    bool help = false;
    bool version = false;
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
