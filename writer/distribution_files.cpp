#include "writer/distribution_files.h"

#include "plan/pocket_kinds.h"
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

template <typename Kind>
void pocketDistributions(LevelFolder& folder, const Kind& kind, const char* object,
                         std::string (*distributionFileName)(int))
{
    if (kind.numPockets != 0)
        for (int i = 1; i <= kind.numSets; ++i)
            folder.addFile(distributionFileName(i), weightLines(object, 0, kind.pockets.at(i).mix));
}

}  // namespace

void writeDistributionFiles(const MapPlan& plan, LevelFolder& folder)
{
    pocketDistributions(folder, asteroidFields(plan), "Asteroid", asteroidDistributionFileName);
    pocketDistributions(folder, dustFields(plan), "DustCloud", dustDistributionFileName);
    for (int k = 1; k <= kStartPatchClasses; ++k) {
        if (plan.startPatchRocks.at(k) == 0)
            continue;
        std::array<Integer, kStartPatchClasses> single{};
        single[static_cast<std::size_t>(k - 1)] = 1;
        folder.addFile(startPatchDistributionFileName(k), weightLines("Asteroid", 1, single));
    }
}

}  // namespace kestrune
