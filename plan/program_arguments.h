#pragma once

#include <stdexcept>
#include <string>
#include <vector>

namespace kestrune {

// Both programs read their command line the same way: the arguments after
// the program's name as UTF-8 text (programArguments), parsed by the
// program's own reader (parseWizardOptions, parseMakerOptions), which throws
// UsageError on a wrong argument; its usage text then follows the message.

// The arguments after the program's name, each as UTF-8 text. Windows hands
// main() its arguments in the ANSI code page, which cannot hold every name,
// so there they are read from the wide command line instead.
std::vector<std::string> programArguments(int argc, char** argv);

// A wrong argument: the message says which and what it takes.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A folder or file named for `option`, in the system's own separators. On
// Windows no path holds a quote: one there is the usual slip of a path that
// ends in a backslash before its closing quote ("C:\Maps\"), which the
// command line reads as a quote, taking the arguments after it along. That
// is refused with a message that says so.
std::string pathArgument(const std::string& option, const std::string& value);

}  // namespace kestrune
