#pragma once

#include <string>
#include <vector>

namespace kestrune {

// The program's arguments after its name, each as UTF-8 text. Windows hands
// main() its arguments in the ANSI code page, which cannot hold every name,
// so there they are read from the wide command line instead.
std::vector<std::string> commandLineArguments(int argc, char** argv);

// Lets the console show the UTF-8 text the maker prints (a no-op where the
// terminal takes UTF-8 anyway).
void useUtf8Console();

}  // namespace kestrune
