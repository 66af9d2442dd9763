/*
 * Reads the wizard's arguments from left to right into options, and holds the usage text. A
 * repeated --maps replaces the earlier folder.
 */
#include "app/wizard_options.h"

#include <filesystem>

#include "writer/file_system.h"

namespace kestrune {

namespace {

namespace fs = std::filesystem;

std::string absoluteFolder(const std::string& value)
{
    if (value.empty())
        throw UsageError("--maps needs a folder, not an empty text");
    // Normalising works on the text alone, so the folder need not exist: "/games/../maps" becomes
    // "/maps".
    fs::path folder = fs::absolute(nativePath(pathArgument("--maps", value))).lexically_normal();
    // "/maps/" is the folder "/maps"; a root keeps its separator.
    if (folder.has_relative_path() && !folder.has_filename())
        folder = folder.parent_path();
    return utf8Path(folder);
}

}  // namespace

WizardOptions parseWizardOptions(const std::vector<std::string>& arguments)
{
    WizardOptions line;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument == "--help" || argument == "-h") {
            line.help = true;
        } else if (argument == "--version") {
            line.version = true;
        } else if (argument == "--maps") {
            if (i + 1 >= arguments.size())
                throw UsageError("--maps needs a folder");
            // The increment consumes the value, so it is not read as an option of its own.
            line.mapsRoot = absoluteFolder(arguments[++i]);
        } else if (argument.rfind("--maps=", 0) == 0) {
            // 7 is the length of "--maps="; with nothing after it, absoluteFolder refuses the
            // empty text.
            line.mapsRoot = absoluteFolder(argument.substr(7));
        } else {
            // Qt's own options, such as -style, also end here unless the caller has taken them out
            // first.
            throw UsageError("unknown argument \"" + argument + "\"");
        }
    }
    return line;
}

std::string wizardUsage()
{
    return "usage: kestrune [--maps DIR] [Qt's options, such as -style NAME]\n"
           "  --maps DIR   the maps folder, where each map gets its folder (default: the game's own)\n"
           "  --version    the program's version\n"
           "  --help       this text\n";
}

}  // namespace kestrune
