/*
 * Carries out the wizard's steps on a map plan, each writing its values first and then calling the
 * generator that places the objects. The public setters serve one step at a time, while
 * buildMapPlan runs a table of step functions that pick the given, random or empty form from the
 * choices. All steps write to the same plan, and later ones build on earlier ones: a start patch,
 * for example, needs the start positions of step 1.
 */
#include "generate/steps.h"

#include "generate/automatic_resources.h"
#include "generate/back_music.h"
#include "generate/crystals.h"
#include "generate/fleet.h"
#include "generate/manual_resources.h"
#include "generate/slipgates.h"
#include "generate/start_patch.h"
#include "generate/start_positions.h"
#include "plan/limits.h"
#include "plan/random_source.h"

namespace kestrune {

void setMapSize(MapPlan& plan, Single sizeX, Single sizeZ, Single spreadPercent)
{
    // A spread of 25 percent is stored as 0.25. The size must be set before the starts are placed,
    // since their circle is measured from it.
    setUniverseSize(plan, sizeX, sizeZ, static_cast<Single>(spreadPercent / 100.0));
    placeStartPositions(plan);
}

void setNoShips(MapPlan& plan)
{
    // Only the type count is cleared; ship entries in the start positions stay, and readers have
    // to stop at this count.
    plan.numStartShipTypes = 0;
}

void setAutomaticResources(MapPlan& plan, const AutomaticResources& automatic)
{
    setResourceBudget(plan, automatic.total, automatic.asteroidPercent);
    // The percentage is compared with the exact ends of its range: at the lower end the asteroid
    // pockets drop to 0, at the upper end the dust pockets do, and anywhere between both counts
    // are taken as given.
    plan.numAsteroidPockets = automatic.asteroidPercent == kAsteroidPercentLimit.min ? 0 : automatic.asteroidPockets;
    plan.numDustPockets = automatic.asteroidPercent == kAsteroidPercentLimit.max ? 0 : automatic.dustPockets;
    plan.asteroidSizeClass = automatic.asteroidClass;
    plan.dustSizeClass = automatic.dustClass;
    generateAutomaticResources(plan);
}

void resetCenterPockets(MapPlan& plan)
{
    plan.centerAsteroidMix = {};
    plan.centerDustMix = {};
    plan.centerAsteroidRocks = 0;
    plan.centerDustClouds = 0;
    plan.centerAsteroidRadius = static_cast<Single>(kPocketRadiusLimit.min);
    plan.centerDustRadius = static_cast<Single>(kPocketRadiusLimit.min);
}

void setManualPockets(MapPlan& plan)
{
    takePocketTypes(plan);
    generateManualResources(plan);
}

void setStartPatch(MapPlan& plan, const std::array<Integer, 4>& rocks)
{
    setStartPatchRocks(plan, rocks);
    placeStartPatches(plan);
}

void setCrystalCounts(MapPlan& plan, Integer large, Integer small)
{
    plan.numLargeCrystals = large;
    plan.numSmallCrystals = small;
    placeCrystals(plan);
}

void randomizeCrystals(MapPlan& plan)
{
    chooseRandomCrystalCounts(plan);
    placeCrystals(plan);
}

void setNoCrystals(MapPlan& plan)
{
    plan.numLargeCrystals = 0;
    plan.numSmallCrystals = 0;
}

void setGatePairs(MapPlan& plan, Integer large, Integer medium, Integer small)
{
    plan.numLargeGatePairs = large;
    plan.numMediumGatePairs = medium;
    plan.numSmallGatePairs = small;
    placeSlipgates(plan);
}

namespace {

void doMapSize(MapPlan& plan, const MapChoices& choices)
{
    // There is no empty form of this step: any choice other than Given draws a size.
    if (choices.size == StepChoice::Given)
        setMapSize(plan, choices.sizeX, choices.sizeZ, static_cast<Single>(choices.spreadPercent));
    else
        randomizeMapSize(plan);
}

void doShips(MapPlan& plan, const MapChoices& choices)
{
    if (choices.ships == StepChoice::Given)
        setFleet(plan, choices.fleet);
    else if (choices.ships == StepChoice::Random)
        chooseRandomFleet(plan);
    else
        setNoShips(plan);
}

void doResources(MapPlan& plan, const MapChoices& choices)
{
    if (choices.resources == ResourceMode::Random) {
        chooseRandomResources(plan);
        // Leaving here skips the centre pocket reset and the start patch below, so a patch in the
        // choices has no effect in random mode.
        return;
    }
    // Either page of the dialog starts from its empty centre pockets.
    resetCenterPockets(plan);
    if (choices.resources == ResourceMode::Automatic) {
        setAutomaticResources(plan, choices.automatic);
    } else {
        // Both lists are emptied before appending, otherwise types already in the plan would stay
        // beside the chosen ones.
        plan.asteroidPocketTypes.clear();
        for (const AsteroidPocketType& type : choices.asteroidTypes)
            plan.asteroidPocketTypes.append(type);
        plan.dustPocketTypes.clear();
        for (const DustPocketType& type : choices.dustTypes)
            plan.dustPocketTypes.append(type);
        // The centre values go in after resetCenterPockets, which would wipe them, and before
        // setManualPockets, which places the pockets.
        plan.centerAsteroidMix = choices.centerAsteroids.mix;
        plan.centerAsteroidRocks = choices.centerAsteroids.rocks;
        plan.centerAsteroidRadius = choices.centerAsteroids.radius;
        plan.centerDustMix = choices.centerDust.mix;
        plan.centerDustClouds = choices.centerDust.clouds;
        plan.centerDustRadius = choices.centerDust.radius;
        setManualPockets(plan);
    }
    if (choices.patch)
        setStartPatch(plan, *choices.patch);
}

void doCrystals(MapPlan& plan, const MapChoices& choices)
{
    if (choices.crystals == StepChoice::Random)
        randomizeCrystals(plan);
    else if (choices.crystals == StepChoice::Given)
        setCrystalCounts(plan, choices.largeCrystals, choices.smallCrystals);
    else
        setNoCrystals(plan);
}

void doGates(MapPlan& plan, const MapChoices& choices)
{
    // None keeps the counts of 0 that the map started with.
    if (choices.gates == StepChoice::Random)
        randomizeSlipgates(plan);
    else if (choices.gates == StepChoice::Given)
        setGatePairs(plan, choices.largeGates, choices.mediumGates, choices.smallGates);
}

void doBackMusic(MapPlan& plan, const MapChoices& choices)
{
    // Randomize draws both; a number given replaces its draw.
    if (!choices.background || !choices.music)
        chooseRandomBackMusic(plan);
    // With a background given and no music, both are drawn first and only the background is then
    // overwritten, so the drawn music stays.
    if (choices.background)
        plan.backgroundName = backgroundNameFor(*choices.background);
    if (choices.music)
        plan.musicName = musicNameFor(*choices.music);
}

// The wizard's steps in their order.
constexpr void (*kSteps[kDrawnSteps])(MapPlan&, const MapChoices&) = {doMapSize,  doShips, doResources,
                                                                      doCrystals, doGates, doBackMusic};

}  // namespace

void buildMapPlan(MapPlan& plan, const MapChoices& choices, std::uint64_t seed, int lastStep)
{
    startNewMap(plan, choices.mapName, choices.numPlayers);
    resetForWizard(plan);
    // Has to be a named local that outlives the loop: the steps draw from this source, and the
    // shared one comes back when it goes out of scope.
    const ScopedRandomSource<MixingRandomSource> seeded(seed);
    // A lastStep of 3 stops after the resources, 0 runs no step, and anything above kDrawnSteps is
    // cut off there, which keeps the table index in range.
    for (int step = 1; step <= lastStep && step <= kDrawnSteps; ++step)
        kSteps[step - 1](plan, choices);
}

}  // namespace kestrune
