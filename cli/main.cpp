#include <csignal>
#include <iostream>
#include <string>
#include <vector>

#include "cli/maker.h"

int main(int argc, char** argv)
{
#ifdef SIGXFSZ
    // Past a file size limit a write fails and is reported, instead of ending the program.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    return kestrune::runMaker(arguments, std::cout, std::cerr);
}
