#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "generate/map_choices.h"

namespace kestrune {

// The maker's arguments, after its name, that make the map of the choices
// and the seed: every step that is not random written out, the maps folder
// when the choices name one.
std::vector<std::string> makerArguments(const MapChoices& choices, std::uint64_t seed);

// The shells a copied command is written for: a POSIX shell, and on
// Windows PowerShell, the one shell there that takes a line break inside
// an argument (a description has them).
enum class Shell { Posix, PowerShell };

// The shell of the platform the program runs on.
Shell nativeShell();

// One word as the shell reads it back unchanged.
std::string shellQuoted(const std::string& word, Shell shell);

// The program and its arguments as one command line for the shell.
std::string commandLine(const std::string& program, const std::vector<std::string>& arguments, Shell shell);

}  // namespace kestrune
