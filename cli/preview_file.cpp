// The maker's picture from the picture library linked in: the module that
// --preview loads, and the programs that run the maker in their own process.
#include "cli/preview_file.h"

#include "picture/picture_file.h"

namespace kestrune {

bool previewAvailable()
{
    return true;
}

std::string previewTargetProblem(const std::string& path)
{
    return pictureTargetProblem(path);
}

bool previewBuilt()
{
    return true;
}

bool savePreview(const MapPlan& plan, const std::string& path, std::string& error)
{
    return savePictureFile(plan, path, error);
}

}  // namespace kestrune
