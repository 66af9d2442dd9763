#include "writer/distribution_files.h"

#include "writer/level_file_names.h"
#include "writer/text_forms.h"

namespace kestrune {

namespace {

template <typename Mix>
std::vector<std::string> weightLines(const char* kind, int firstType, const Mix& weights)
{
    std::vector<std::string> lines;
    for (std::size_t k = 0; k < weights.size(); ++k)
        lines.push_back(kind + integerText(firstType + static_cast<int>(k)) + "       " + integerText(weights[k]));
    return lines;
}

}  // namespace

void writeDistributionFiles(const MapPlan& plan, LevelFolder& folder)
{
    if (plan.numAsteroidPockets != 0)
        for (int i = 1; i <= plan.numAsteroidPocketSets; ++i)
            folder.addFile(asteroidDistributionFileName(i), weightLines("Asteroid", 0, plan.asteroidPockets.at(i).mix));
    if (plan.numDustPockets != 0)
        for (int i = 1; i <= plan.numDustPocketSets; ++i)
            folder.addFile(dustDistributionFileName(i), weightLines("DustCloud", 0, plan.dustPockets.at(i).mix));
    for (int k = 1; k <= kStartPatchClasses; ++k) {
        if (plan.startPatchRocks.at(k) == 0)
            continue;
        std::array<Integer, kStartPatchClasses> single{};
        single[static_cast<std::size_t>(k - 1)] = 1;
        folder.addFile(startPatchDistributionFileName(k), weightLines("Asteroid", 1, single));
    }
}

}  // namespace kestrune
