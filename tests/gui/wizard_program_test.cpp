#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/child_process.h"
#include "support/temp_folder.h"

namespace kestrune::test {
namespace {

// The wizard as a program, started with exactly the environment given.
struct WizardRun {
    int status;
    std::string output;
};

WizardRun runWizard(const std::vector<std::string>& arguments, std::vector<std::string> environment)
{
    TempFolder scratch;
    // Qt wants its runtime folder the user's own alone.
    std::filesystem::permissions(scratch.path(), std::filesystem::perms::owner_all);
    environment.push_back("HOME=" + scratch.path().string());
    environment.push_back("XDG_RUNTIME_DIR=" + scratch.path().string());
    const auto output = scratch.path() / "output.txt";
    const int status = runInEnvironment(KESTRUNE_WIZARD_PATH, arguments, environment, scratch.path(), output);
    return {status, readBytes(output)};
}

TEST(WizardProgram, AnswersVersionAndTakesQtsOptions)
{
    if (!kForkAvailable)
        GTEST_SKIP() << "runs the program in an environment of its own, which needs fork";
    struct Case {
        std::vector<std::string> arguments;
        std::vector<std::string> environment;
        int status;
        std::string output;
    };
    const Case cases[] = {
        // Without any display: the version, and an unknown argument.
        {{"--version"}, {}, 0, "kestrune 1.0.0\n"},
        {{"--bogus"}, {}, 2, "kestrune: unknown argument \"--bogus\"\n"},
        // Qt's own options are Qt's, once it has started.
        {{"-style", "fusion", "--version"}, {"QT_QPA_PLATFORM=offscreen"}, 0, "kestrune 1.0.0\n"},
        {{"-style", "fusion", "--bogus"}, {"QT_QPA_PLATFORM=offscreen"}, 2, "kestrune: unknown argument \"--bogus\"\n"},
        // A display that cannot be reached is one clear line, not an abort.
        {{},
         {"DISPLAY=:9999", "QT_QPA_PLATFORM=xcb"},
         1,
         "kestrune: the display \":9999\" could not be opened; the wizard needs one (kestrune-make needs none).\n"},
    };
    for (const Case& c : cases) {
        const WizardRun run = runWizard(c.arguments, c.environment);
        const std::string firstLines = run.output.substr(0, c.output.size());
        EXPECT_EQ(run.status, c.status) << c.arguments.size() << ": " << run.output;
        EXPECT_EQ(firstLines, c.output) << run.output;
        if (c.status != 2) {
            EXPECT_EQ(run.output, c.output);
        }
    }
}

}  // namespace
}  // namespace kestrune::test
