/*
 * Writes small weight tables into the level folder, one row per object type. Asteroid and dust
 * pockets go through one shared template that takes the weights from the plan, while start patches
 * get a table built here that picks a single type.
 */
#include "writer/distribution_files.h"

#include "plan/pocket_kinds.h"
#include "writer/level_file_names.h"
#include "writer/text_forms.h"

namespace kestrune {

namespace {

// The row number is firstType plus the index: weights 3 and 5 with firstType 0 give rows for types
// 0 and 1.
template <typename Mix>
std::string weightsText(const char* kind, int firstType, const Mix& weights)
{
    std::string text;
    for (std::size_t k = 0; k < weights.size(); ++k) {
        text += kind;
        appendInteger(text, firstType + static_cast<int>(k));
        text += "       ";
        appendInteger(text, weights[k]);
        text += "\r\n";
    }
    return text;
}

template <typename Kind>
void pocketDistributions(LevelFolder& folder, const Kind& kind, const char* object,
                         std::string (*distributionFileName)(int))
{
    // Without pockets no file is written, whatever numSets says. Sets count from 1.
    if (kind.numPockets != 0)
        for (int i = 1; i <= kind.numSets; ++i)
            folder.addFile(distributionFileName(i), weightsText(object, 0, kind.pockets.at(i).mix));
}

}  // namespace

void writeDistributionFiles(const MapPlan& plan, LevelFolder& folder)
{
    pocketDistributions(folder, asteroidFields(plan), "Asteroid", asteroidDistributionFileName);
    pocketDistributions(folder, dustFields(plan), "DustCloud", dustDistributionFileName);
    for (int k = 1; k <= kStartPatchClasses; ++k) {
        if (plan.startPatchRocks.at(k) == 0)
            continue;
        // Index k - 1 and firstType 1 cancel out: for k = 2 the row Asteroid2 gets 1 and the
        // others 0.
        std::array<Integer, kStartPatchClasses> single{};
        single[static_cast<std::size_t>(k - 1)] = 1;
        folder.addFile(startPatchDistributionFileName(k), weightsText("Asteroid", 1, single));
    }
}

}  // namespace kestrune
