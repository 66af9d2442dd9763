/*
 * Makes many maps from random choices and checks that nothing is lost on the way out and back. One
 * path builds a plan, writes it to a temporary folder and compares the files with the plan; the
 * other turns the choices into command arguments, parses them and compares the two plans built
 * from the same seed. ConstraintDraws supplies the choices from a fixed seed, so a failing run
 * number can be repeated. The last two tests check the comparison itself, with a plan that has
 * each kind of object and with plans changed after writing.
 */
#include <random>

#include <gtest/gtest.h>

#include "cli/maker_options.h"
#include "generate/maker_command.h"
#include "generate/steps.h"
#include "plan/placed_objects.h"
#include "support/hand_made_plan.h"
#include "support/level_reader.h"
#include "support/plan_text.h"
#include "support/scripted_questions.h"
#include "support/temp_folder.h"
#include "writer/level_folder.h"
#include "writer/map_writer.h"

namespace kestrune {
namespace {

// Random constraint sets, every dialog value at its edges as often as in between.
class ConstraintDraws {
public:
    explicit ConstraintDraws(unsigned seed)
        : m_draws(seed)
    {
    }

    // Both ends are included, and low must not exceed high. A quarter of the calls give low, a
    // quarter high, and the rest draw from the whole range; for 0 and 1 that is still an even
    // chance, which coin relies on.
    int between(int low, int high)
    {
        const int pick = std::uniform_int_distribution<int>(0, 3)(m_draws);
        if (pick == 0)
            return low;
        if (pick == 1)
            return high;
        return std::uniform_int_distribution<int>(low, high)(m_draws);
    }
    // The list must not be empty, or size() - 1 wraps round to a huge index. The choice is
    // returned by value because the list's elements do not outlive the call's expression.
    template <typename T>
    T oneOf(std::initializer_list<T> choices)
    {
        return *(choices.begin() + std::uniform_int_distribution<std::size_t>(0, choices.size() - 1)(m_draws));
    }
    bool coin() { return between(0, 1) == 1; }

    // All draws come from one generator, so adding, dropping or moving one changes the choices of
    // everything after it, later runs included. The braced lists below are evaluated from left to
    // right, which the arguments of a function call would not promise.
    MakerOptions options(int run)
    {
        MakerOptions options;
        // Runs through 2 to 8 players, so 210 runs give each number 30 times.
        options.numPlayers = static_cast<Integer>(2 + run % 7);
        options.mapName = oneOf<std::string>({"A", "Deep Space", "   ",
                                              "Caf\xc3\xa9 R\xc3\xb8"
                                              "d",
                                              "abcdefghijklmnopqrst", "Map 42"});
        options.size = oneOf({StepChoice::Random, StepChoice::Given});
        options.sizeX = static_cast<Single>(between(10, 40) * 5000);
        options.sizeZ = static_cast<Single>(between(100, 1000) * 100);
        options.spreadPercent = between(0, 100);

        // The fleet is filled in whatever the choice, so a set can carry ships along with Random
        // or None. The same holds for the resource, crystal and gate values below.
        options.ships = oneOf({StepChoice::Random, StepChoice::None, StepChoice::Given});
        const auto& catalogue = shipCatalogue();
        // The first entries of the catalogue are used, each at most once; it must hold at least
        // 23.
        const int types = between(1, 23);
        for (int t = 0; t < types; ++t)
            options.fleet.push_back({catalogue[std::size_t(t)].identifier, static_cast<Integer>(between(0, 99))});

        options.resources = oneOf({ResourceMode::Random, ResourceMode::Automatic, ResourceMode::Manual});
        options.automatic = {static_cast<Single>(between(10, 150) * 20000), between(0, 100),
                             static_cast<Integer>(between(1, 120)),         static_cast<Integer>(between(1, 120)),
                             static_cast<Integer>(between(0, 2)),           static_cast<Integer>(between(0, 2))};
        const int asteroidTypes = between(0, 15);
        for (int t = 0; t < asteroidTypes; ++t) {
            AsteroidPocketType type;
            for (Integer& weight : type.mix)
                weight = static_cast<Integer>(between(0, 99));
            type.rocks = static_cast<Integer>(between(0, 99));
            type.groups = static_cast<Integer>(between(0, 12));
            type.radius = static_cast<Single>(between(1, 20) * 1000);
            options.asteroidTypes.push_back(type);
        }
        const int dustTypes = between(0, 15);
        for (int t = 0; t < dustTypes; ++t) {
            DustPocketType type;
            for (Integer& weight : type.mix)
                weight = static_cast<Integer>(between(0, 99));
            type.clouds = static_cast<Integer>(between(0, 99));
            type.groups = static_cast<Integer>(between(0, 12));
            type.radius = static_cast<Single>(between(1, 20) * 1000);
            options.dustTypes.push_back(type);
        }
        // The centre radii and the first three dust weights are not drawn and keep the values a
        // new MakerOptions has.
        for (Integer& weight : options.centerAsteroids.mix)
            weight = static_cast<Integer>(between(0, 99));
        options.centerAsteroids.rocks = static_cast<Integer>(between(0, 99));
        options.centerDust.clouds = static_cast<Integer>(between(0, 99));
        options.centerDust.mix[3] = static_cast<Integer>(between(0, 99));
        // With random resources the coin is not thrown at all, and the patch stays unset.
        if (options.resources != ResourceMode::Random && coin())
            options.patch =
                std::array<Integer, 4>{static_cast<Integer>(between(0, 99)), static_cast<Integer>(between(0, 99)),
                                       static_cast<Integer>(between(0, 99)), static_cast<Integer>(between(0, 99))};

        options.crystals = oneOf({StepChoice::Random, StepChoice::None, StepChoice::Given});
        options.largeCrystals = static_cast<Integer>(between(0, 20));
        options.smallCrystals = static_cast<Integer>(between(0, 20));
        options.gates = oneOf({StepChoice::Random, StepChoice::None, StepChoice::Given});
        options.largeGates = static_cast<Integer>(between(0, 16));
        options.mediumGates = static_cast<Integer>(between(0, 16));
        options.smallGates = static_cast<Integer>(between(0, 16));
        if (coin())
            options.background = between(1, 17);
        if (coin())
            options.music = between(0, 49);
        return options;
    }

private:
    std::mt19937 m_draws;
};

TEST(RoundTrip, EveryLineOfManyRandomMapsSaysWhatThePlanHolds)
{
    test::TempFolder maps;
    test::ScriptedQuestions questions;
    ConstraintDraws draws(7);
    int maps_written = 0;
    for (int run = 0; run < 210; ++run) {
        const MakerOptions options = draws.options(run);
        MapPlan plan;
        // Each run has a folder of its own, because the few names drawn from come up again and
        // again.
        resetForStartUp(plan, (maps.path() / std::to_string(run)).string());
        buildMapPlan(plan, options, 20261220u + static_cast<std::uint64_t>(run));
        // Each description with the lines it reads back as: a CR or LF alone is no line break and is dropped.
        using Lines = std::vector<std::string>;
        // In the last row the single CR, the single LF and the CR in front of the CR LF are
        // dropped, which leaves "abc" and then the euro sign. A closing CR LF starts one more,
        // empty line, and an empty description still reads back as one line.
        const auto [description, lines] = draws.oneOf<std::pair<std::string, Lines>>({
            {"", {""}},
            {"One line", {"One line"}},
            {"Two\r\nlines\r\n", {"Two", "lines", ""}},
            {"a\rb\nc\r\r\n\xe2\x82\xac", {"abc", "\xe2\x82\xac"}},
        });
        const WriteResult result = writeMap(plan, description, questions);
        ASSERT_TRUE(result.written) << result.message;
        ++maps_written;
        const auto problems =
            test::roundTripMismatches(plan, lines, maps.path() / std::to_string(run) / nativePath(plan.mapFolderName));
        // The message is evaluated only on failure, so front() is not called on an empty list.
        ASSERT_TRUE(problems.empty()) << "run " << run << ": " << problems.size()
                                      << " problems, the first: " << problems.front();
    }
    EXPECT_EQ(maps_written, 210);
}

// The command the wizard copies gives the maker back what each step chose:
// the same plan from the same seed, and the same description.
TEST(RoundTrip, TheMakerCommandOfAnyChoicesMakesTheSamePlan)
{
    ConstraintDraws draws(11);
    for (int run = 0; run < 210; ++run) {
        MakerOptions options = draws.options(run);
        // Folders as the wizard gives them, in the system's separators.
        options.mapsRoot =
            draws.oneOf<std::string>({test::kSeparator + "maps", "C:\\Ostvane\\Halcyra\\Multiplayer", "it's here"});
        // The last choice looks like an option and must still be taken as the value of the
        // description.
        options.description = draws.oneOf<std::string>({"", "One line", "Two\r\nlines\r\n", "--help"});
        const std::uint64_t seed = 7000 + static_cast<std::uint64_t>(run);
        const std::vector<std::string> arguments = makerArguments(options, seed);
        MakerOptions parsed;
        ASSERT_NO_THROW(parsed = parseMakerOptions(arguments)) << "run " << run;
        EXPECT_EQ(parsed.seed, seed);
        EXPECT_EQ(parsed.mapsRoot, options.mapsRoot);
        // The arguments carry a line break as LF alone, so the parser has to bring back the CR for
        // this to hold.
        EXPECT_EQ(parsed.description, options.description);
        MapPlan fromOptions;
        MapPlan fromCommand;
        // Both plans start from the same folder, so the plan text cannot show a difference in
        // mapsRoot; that is why it is compared on its own above.
        resetForStartUp(fromOptions, "/maps");
        resetForStartUp(fromCommand, "/maps");
        buildMapPlan(fromOptions, options, seed);
        buildMapPlan(fromCommand, parsed, seed);
        ASSERT_EQ(test::planText(fromCommand), test::planText(fromOptions)) << "run " << run;
    }
}

// Random maps need not place every kind of object; the hand-made plan does,
// so a kind the writer writes and the reader does not know is caught here.
TEST(RoundTrip, AMapWithEveryKindOfObjectReadsBack)
{
    test::TempFolder maps;
    test::ScriptedQuestions questions;
    MapPlan plan = test::handMadePlan(maps.path().string());
    for (const PlacedKind kind : kPlacedKinds) {
        int placed = 0;
        forEachPlaced(plan, kind, [&](const PlacedObject&) { ++placed; });
        EXPECT_GT(placed, 0) << "the hand-made plan places nothing of kind " << static_cast<int>(kind);
    }
    ASSERT_TRUE(writeMap(plan, "Every kind", questions).written);
    const auto problems = test::roundTripMismatches(plan, {"Every kind"}, maps.path() / nativePath(plan.mapFolderName));
    EXPECT_TRUE(problems.empty()) << problems.size() << " problems, the first: " << problems.front();
}

TEST(RoundTrip, TheReaderNoticesAChangedLine)
{
    test::TempFolder maps;
    test::ScriptedQuestions questions;
    // Run 3 would give 5 players. The fields set below replace what was drawn, and with four
    // players the start positions changed further down exist.
    MakerOptions options = ConstraintDraws(1).options(3);
    options.resources = ResourceMode::Random;
    options.mapName = "Changed";
    options.numPlayers = 4;
    MapPlan plan;
    resetForStartUp(plan, maps.path().string());
    buildMapPlan(plan, options, 3u);
    ASSERT_TRUE(writeMap(plan, "", questions).written);
    // The path is taken before the plan is changed and goes on pointing at the written map.
    const auto folder = maps.path() / plan.mapFolderName;
    // The unchanged plan must match first, or the mismatches below would prove nothing.
    ASSERT_TRUE(test::roundTripMismatches(plan, {""}, folder).empty());
    // The files stay as written and the plan is changed instead. Each change is taken back before
    // the next, so the comparison has to notice a single small difference: 1 in a position, 0.01
    // in a heading, one letter of the name.
    plan.startPositions[1].x += 1;
    EXPECT_FALSE(test::roundTripMismatches(plan, {""}, folder).empty());
    plan.startPositions[1].x -= 1;
    plan.startPositions[2].heading += 0.01f;
    EXPECT_FALSE(test::roundTripMismatches(plan, {""}, folder).empty());
    plan.startPositions[2].heading -= 0.01f;
    plan.mapName = "Changes";
    EXPECT_FALSE(test::roundTripMismatches(plan, {""}, folder).empty());
    plan.mapName = "Changed";
    EXPECT_FALSE(test::roundTripMismatches(plan, {"other"}, folder).empty());
}

}  // namespace
}  // namespace kestrune
