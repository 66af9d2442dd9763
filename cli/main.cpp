#include <csignal>

#include "cli/console.h"
#include "cli/maker.h"
#include "plan/program_arguments.h"

int main(int argc, char** argv)
{
#ifdef SIGXFSZ
    // Past a file size limit a write fails and is reported, instead of ending the program.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    // The old map of an overwrite is removed after this process has ended, so that nobody waits for it.
    return kestrune::runMaker(kestrune::programArguments(argc, argv), kestrune::standardOutput(),
                              kestrune::standardError(), kestrune::OldMaps::RemovedAfterExit);
}
