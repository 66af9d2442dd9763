/*
 * Turns the program's arguments into a CommandLine, reading them from left to right and throwing
 * CommandLineError at the first one it cannot use. When the maps folder is given more than once,
 * the last one counts.
 */
#include "app/command_line.h"

#include <filesystem>

namespace kestrune {

namespace {

namespace fs = std::filesystem;

// A relative folder is resolved against the current directory, and "." and ".." are worked out in
// the text alone: "/home/a/../maps/" becomes "/home/maps/" and then "/home/maps".
std::string absoluteFolder(const std::string& value)
{
    if (value.empty())
        throw CommandLineError("--maps needs a folder, not an empty text");
    fs::path folder = fs::absolute(fs::path(value)).lexically_normal();
    // "/maps/" is the folder "/maps"; a root keeps its separator.
    if (folder.has_relative_path() && !folder.has_filename())
        folder = folder.parent_path();
    return folder.string();
}

}  // namespace

CommandLine parseCommandLine(const std::vector<std::string>& arguments)
{
    CommandLine line;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument == "--help" || argument == "-h") {
            // Reading goes on after this, so a wrong argument behind --help is still an error.
            line.help = true;
        } else if (argument == "--maps") {
            if (i + 1 >= arguments.size())
                throw CommandLineError("--maps needs a folder");
            // Stepping i here uses up the value, so the loop does not take the folder for an
            // argument of its own.
            line.mapsRoot = absoluteFolder(arguments[++i]);
        } else if (argument.rfind("--maps=", 0) == 0) {
            // 7 is the length of "--maps="; with nothing after it the text is empty and
            // absoluteFolder refuses it.
            line.mapsRoot = absoluteFolder(argument.substr(7));
        } else {
            throw CommandLineError("unknown argument \"" + argument + "\"");
        }
    }
    return line;
}

std::string commandLineUsage()
{
    return "usage: kestrune [--maps DIR]\n"
           "  --maps DIR   the maps folder, where each map gets its folder (default: the game's own)\n"
           "  --help       this text\n";
}

}  // namespace kestrune
