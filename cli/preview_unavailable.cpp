#include "cli/preview_file.h"

namespace kestrune {

// A build without Qt for its system: the option parser refuses --preview, so
// these are only reached by a caller that did not ask first.
bool previewAvailable()
{
    return false;
}

std::string previewTargetProblem(const std::string&)
{
    return {};
}

bool previewBuilt()
{
    return false;
}

bool savePreview(const MapPlan&, const std::string& path, std::string& error)
{
    error = path + ": this build has no map picture";
    return false;
}

}  // namespace kestrune
