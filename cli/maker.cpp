#include "cli/maker.h"

#include <chrono>

#include "cli/preview_file.h"
#include "generate/automatic_resources.h"
#include "generate/back_music.h"
#include "generate/date_text.h"
#include "generate/description.h"
#include "generate/fleet.h"
#include "generate/slipgates.h"
#include "generate/start_positions.h"
#include "generate/steps.h"
#include "plan/fairness.h"
#include "plan/random_source.h"
#include "writer/file_system.h"
#include "writer/map_folder.h"
#include "writer/map_writer.h"

namespace kestrune {

namespace {

// Answers the writer's questions from --existing; a missing maps folder is made.
class OptionAnswers final : public FolderQuestions {
public:
    OptionAnswers(ExistingFolder existing, std::string mapsRoot)
        : m_existing(existing)
        , m_mapsRoot(std::move(mapsRoot))
    {
    }

    Answer overwriteExisting(const std::string& folderName) override
    {
        if (m_existing == ExistingFolder::Fail)
            throw WriteError(nativePath(withTrailingSeparator(m_mapsRoot) + folderName),
                             "the level folder exists already");
        return m_existing == ExistingFolder::Overwrite ? Answer::Yes : Answer::No;
    }
    void folderRenamed(const std::string&) override {}
    bool createMapsFolder(const std::string&) override { return true; }

private:
    ExistingFolder m_existing;
    std::string m_mapsRoot;
};

void buildResources(MapPlan& plan, const MakerOptions& options)
{
    // The dialog's modes start from its empty centre pockets.
    if (options.resources != ResourceMode::Random)
        resetCenterPockets(plan);
    switch (options.resources) {
    case ResourceMode::Random:
        chooseRandomResources(plan);
        return;
    case ResourceMode::Automatic: {
        const AutomaticResources& automatic = options.automatic;
        setResourceBudget(plan, automatic.total, automatic.asteroidPercent);
        setAutomaticPockets(
            plan, automatic.asteroidPercent,
            {automatic.asteroidPockets, automatic.dustPockets, automatic.asteroidClass, automatic.dustClass});
        break;
    }
    case ResourceMode::Manual:
        for (const AsteroidPocketType& type : options.asteroidTypes)
            plan.asteroidPocketTypes.append(type);
        for (const DustPocketType& type : options.dustTypes)
            plan.dustPocketTypes.append(type);
        plan.centerAsteroidMix = options.centerAsteroids.mix;
        plan.centerAsteroidRocks = options.centerAsteroids.rocks;
        plan.centerAsteroidRadius = options.centerAsteroids.radius;
        plan.centerDustMix = options.centerDust.mix;
        plan.centerDustClouds = options.centerDust.clouds;
        plan.centerDustRadius = options.centerDust.radius;
        setManualPockets(plan);
        break;
    }
    if (options.patch)
        setStartPatch(plan, *options.patch);
}

void buildBackgroundAndMusic(MapPlan& plan, const MakerOptions& options)
{
    // The wizard draws both or neither; a name given here replaces its draw.
    if (!options.background || !options.music)
        chooseRandomBackMusic(plan);
    if (options.background)
        plan.backgroundName = backgroundNameFor(*options.background);
    if (options.music)
        plan.musicName = musicNameFor(*options.music);
}

}  // namespace

void buildMap(MapPlan& plan, const MakerOptions& options)
{
    if (options.size == StepChoice::Given) {
        setMapSize(plan, options.sizeX, options.sizeZ, static_cast<Single>(options.spreadPercent));
    } else {
        randomizeMapSize(plan);
    }

    if (options.ships == StepChoice::Given)
        setFleet(plan, options.fleet);
    else if (options.ships == StepChoice::Random)
        chooseRandomFleet(plan);
    else
        setNoShips(plan);

    buildResources(plan, options);

    if (options.crystals == StepChoice::Random)
        randomizeCrystals(plan);
    else if (options.crystals == StepChoice::Given)
        setCrystalCounts(plan, options.largeCrystals, options.smallCrystals);
    else
        setNoCrystals(plan);

    if (options.gates == StepChoice::Random) {
        randomizeSlipgates(plan);
    } else if (options.gates == StepChoice::Given) {
        setGatePairs(plan, options.largeGates, options.mediumGates, options.smallGates);
    }

    buildBackgroundAndMusic(plan, options);
}

int runMaker(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err)
{
    MakerOptions options;
    try {
        options = parseMakerOptions(arguments);
    } catch (const UsageError& error) {
        err << "kestrune-make: " << error.what() << "\n\n" << makerUsage();
        return 2;
    }
    if (options.help) {
        out << makerUsage();
        return 0;
    }

    const std::uint64_t seed =
        options.seed ? *options.seed
                     : static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    // Seeded for this run only, whichever way it ends.
    const ScopedRandomSource<MixingRandomSource> seeded(seed);

    std::string mapsRoot;
    try {
        mapsRoot = options.mapsRoot ? *options.mapsRoot : defaultMapsRoot();
    } catch (const std::runtime_error& error) {
        err << "kestrune-make: " << error.what() << "\n";
        return 1;
    }
    if (options.preview) {
        if (const std::string problem = previewTargetProblem(*options.preview); !problem.empty()) {
            err << "kestrune-make: nothing was written: the picture cannot be saved: " << problem << "\n";
            return 1;
        }
    }
    MapPlan plan;
    resetForStartUp(plan, mapsRoot);
    startNewMap(plan, options.mapName, options.numPlayers);
    resetForWizard(plan);
    buildMap(plan, options);
    const std::string description =
        options.description ? *options.description : suggestedDescription(plan, todayText());

    OptionAnswers answers(options.existing, mapsRoot);
    const WriteResult result = writeMap(plan, description, answers);
    if (!result.written) {
        err << "kestrune-make: " << result.message << "\n";
        return 1;
    }
    out << savedMessageText(plan) << "\nseed " << seed << "\n";
    if (options.stats)
        out << fairnessText(fairnessTable(plan));
    std::string previewError;
    if (options.preview && !savePreview(plan, *options.preview, previewError)) {
        err << "kestrune-make: the map was written, but its picture could not be saved: " << previewError << "\n";
        return 1;
    }
    return 0;
}

}  // namespace kestrune
