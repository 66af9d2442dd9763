// The maker's command line: any arguments either parse, or are refused with
// exit status 2 and a message that says what is wrong. Arguments are the
// input split at zero bytes.
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "cli/maker.h"
#include "cli/maker_options.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<std::string> arguments(1);
    for (std::size_t i = 0; i < size && arguments.size() <= 40; ++i) {
        if (data[i] == 0)
            arguments.emplace_back();
        else
            arguments.back() += static_cast<char>(data[i]);
    }
    try {
        kestrune::parseMakerOptions(arguments);
        return 0;  // a valid command line would write a map: not run here
    } catch (const kestrune::UsageError& error) {
        if (std::string(error.what()).empty())
            std::abort();
    }
    std::ostringstream out;
    std::ostringstream err;
    if (kestrune::runMaker(arguments, out, err) != 2 || err.str().find("kestrune-make: ") != 0 || !out.str().empty())
        std::abort();
    return 0;
}
