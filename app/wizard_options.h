#pragma once

#include <optional>
#include <string>
#include <vector>

#include "plan/program_arguments.h"

namespace kestrune {

// What the wizard's command line asks for.
struct WizardOptions {
    // The maps folder, made absolute; the default one when not given.
    std::optional<std::string> mapsRoot;
    bool help = false;
    bool version = false;
};

// Reads the arguments after the program's name; throws UsageError.
WizardOptions parseWizardOptions(const std::vector<std::string>& arguments);

std::string wizardUsage();

}  // namespace kestrune
