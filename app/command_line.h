#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace kestrune {

// What the wizard's command line asks for.
struct CommandLine {
    // The maps folder, made absolute; the default one when not given.
    std::optional<std::string> mapsRoot;
    bool help = false;
};

// A wrong argument: the message says which and what it takes.
class CommandLineError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// `arguments` without the program's name.
CommandLine parseCommandLine(const std::vector<std::string>& arguments);
std::string commandLineUsage();

}  // namespace kestrune
