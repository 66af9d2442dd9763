#include <iostream>
#include <string>
#include <vector>

#include "cli/maker.h"

int main(int argc, char** argv)
{
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    return kestrune::runMaker(arguments, std::cout, std::cerr);
}
