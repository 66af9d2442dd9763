#pragma once

#include <string>

namespace kestrune {

// The names of the files in a level folder, as the files that list them
// spell them too.
inline const std::string kResourceSphereFileName = "Resources.missphere";
inline const std::string kDescriptionFileName = "Description.txt";

inline std::string mothershipFileName(int player)
{
    return "Mothership_" + std::to_string(player) + ".missphere";
}
inline std::string asteroidDistributionFileName(int set)
{
    return "Ast" + std::to_string(set) + ".dist";
}
inline std::string dustDistributionFileName(int set)
{
    return "Dust" + std::to_string(set) + ".dist";
}
inline std::string startPatchDistributionFileName(int sizeClass)
{
    return "Type" + std::to_string(sizeClass) + ".dist";
}
inline std::string levelFileName(const std::string& mapFolderName)
{
    return mapFolderName + ".level";
}

}  // namespace kestrune
