#include <iostream>

#include "cli/command_line.h"
#include "cli/maker.h"

int main(int argc, char** argv)
{
    kestrune::useUtf8Console();
    return kestrune::runMaker(kestrune::commandLineArguments(argc, argv), std::cout, std::cerr);
}
