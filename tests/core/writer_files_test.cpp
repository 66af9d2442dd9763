/*
 * Writes whole maps into a temporary folder and compares the files with the exact bytes expected,
 * line endings included. The fixture turns a plan into a folder on disk, and the tests then read
 * that folder back: a plan with a bit of everything, one with almost nothing, and one with letters
 * outside ASCII. The last test needs no disk and checks only how description text is split into
 * lines. Because the comparisons are on bytes, a change in field order, spacing or number
 * formatting fails here.
 */
#include <filesystem>

#include <gtest/gtest.h>

#include "generate/fleet.h"
#include "support/hand_made_plan.h"
#include "support/scripted_questions.h"
#include "support/temp_folder.h"
#include "writer/description_file.h"
#include "writer/level_folder.h"
#include "writer/map_writer.h"

namespace kestrune {
namespace {

namespace fs = std::filesystem;
using test::readBytes;

// Ends every line with CR LF, the last one too, so a file that lacks its final line break does not
// match. An empty string in the list stands for a blank line.
std::string crlf(std::initializer_list<std::string> lines)
{
    std::string bytes;
    for (const std::string& line : lines)
        bytes += line + "\r\n";
    return bytes;
}

// Each test gets its own maps folder, so no map from another test is in the way and no overwrite
// answer is scripted.
class WrittenMap : public ::testing::Test {
protected:
    test::TempFolder maps;
    test::ScriptedQuestions questions;

    // The plan is passed by reference and its folder name is read only after writeMap has run, so
    // callers can check the plan's fields afterwards. A failed write is reported with EXPECT,
    // since gtest's ASSERT macros cannot be used in a function that returns a value; the test then
    // goes on with a folder that may not exist.
    fs::path write(MapPlan& plan, const std::string& description = "Two bases\r\nMany rocks")
    {
        const WriteResult result = writeMap(plan, description, questions);
        EXPECT_TRUE(result.written) << result.message;
        return maps.path() / nativePath(plan.mapFolderName);
    }
};

TEST_F(WrittenMap, EveryFileOfAHandMadePlan)
{
    MapPlan plan = test::handMadePlan(maps.path().string());
    const fs::path folder = write(plan);
    // The player count takes a different form in each place: a bare 2 in the folder name, "[2]" in
    // the saved message and "(2)" in the level file, where square brackets already enclose the
    // section heading.
    EXPECT_EQ(plan.mapFolderName, "vyxDeepSpace2");
    EXPECT_EQ(plan.mapFolderPath, (maps.path() / "vyxDeepSpace2").string() + test::kSeparator);
    EXPECT_EQ(savedMessageText(plan), "Deep Space [2]  saved in " + plan.mapFolderPath);

    // The order of the lines is part of the check, as the file is compared as one string. Mirrored
    // asteroids and dust clouds change the sign of the first two coordinates and keep the third,
    // as in 5,6,7 and -5,-6,7.
    EXPECT_EQ(readBytes(folder / "Resources.missphere"),
              crlf({
                  "Resources    Asteroid,1000.5,-2000.25,300,Sphere,Ast1.dist,20,4500.38,0,0,0,0,0",
                  "Resources    Asteroid,-1000.5,2000.25,300,Sphere,Ast1.dist,20,4500.38,0,0,0,0,0",
                  "Resources    Asteroid,0,0,0,Sphere,Ast2.dist,5,1000,0,0,0,0,0",
                  "Resources    DustCloud,5,6,7,Sphere,Dust1.dist,40,9000,0,0,0,0,0",
                  "Resources    DustCloud,-5,-6,7,Sphere,Dust1.dist,40,9000,0,0,0,0,0",
                  "Ships     ,10,20,30,0,RACE_DERELICT,dCrystal1,1,NULL_FORMATION|?|?,0,?",
                  "Ships     ,-10,-20,-30,0,RACE_DERELICT,dCrystal0,1,NULL_FORMATION|?|?,0,?",
                  "Slipgate    ,1,2,3,1/2,0,dSlipgateLarge",
                  "Slipgate    ,4,5,6,2/2,0,dSlipgateLarge",
                  "Slipgate    ,7,8,9,1/2,0,dSlipgateMedium",
                  "Slipgate    ,10,11,12,2/2,0,dSlipgateMedium",
                  "Slipgate    ,13,14,15,1/2,0,dSlipgateSmall",
                  "Slipgate    ,16,17,18,2/2,0,dSlipgateSmall",
                  "Resources    Asteroid,93000,0,0,Sphere,Type1.dist,3,3000,0,0,0,0,0",
                  "Resources    Asteroid,-93000,-0.38,0,Sphere,Type1.dist,3,3000,0,0,0,0,0",
                  "Resources    Asteroid,93000,0,0,Sphere,Type3.dist,2,3000,0,0,0,0,0",
                  "Resources    Asteroid,-93000,-0.38,0,Sphere,Type3.dist,2,3000,0,0,0,0,0",
              }));

    EXPECT_EQ(readBytes(folder / "Mothership_0.missphere"),
              crlf({
                  "Ships     ,100000,0,0,180,RACE_SECT,sMothership,1,NULL_FORMATION|?|?,0,?",
                  "Ships     ,100000,0,0,180,RACE_SECT,sRecon,5,PARADE_FORMATION|?|?,0,?",
                  "Ships     ,100000,0,0,180,RACE_BEAST,bInterceptor,2,PARADE_FORMATION|?|?,0,?",
              }));
    // The second mothership lies opposite the first, but at -99999.99,-0.12 rather than exactly
    // -100000,0. These digits are compared as text, so a change in the arithmetic or the rounding
    // shows up here.
    EXPECT_EQ(readBytes(folder / "Mothership_1.missphere"),
              crlf({
                  "Ships     ,-99999.99,-0.12,0,360,RACE_SECT,sMothership,1,NULL_FORMATION|?|?,0,?",
                  "Ships     ,-99999.99,-0.12,0,360,RACE_SECT,sRecon,5,PARADE_FORMATION|?|?,0,?",
                  "Ships     ,-99999.99,-0.12,0,360,RACE_BEAST,bInterceptor,2,PARADE_FORMATION|?|?,0,?",
              }));

    EXPECT_EQ(readBytes(folder / "Ast1.dist"), crlf({"Asteroid0       3", "Asteroid1       0", "Asteroid2       12",
                                                     "Asteroid3       4", "Asteroid4       1"}));
    EXPECT_EQ(readBytes(folder / "Ast2.dist"), crlf({"Asteroid0       0", "Asteroid1       0", "Asteroid2       0",
                                                     "Asteroid3       0", "Asteroid4       0"}));
    EXPECT_EQ(readBytes(folder / "Dust1.dist"),
              crlf({"DustCloud0       39", "DustCloud1       0", "DustCloud2       1", "DustCloud3       2"}));
    // In these files the single 1 falls on the asteroid whose number is in the file's name, and
    // the rows start at Asteroid1, while those of Ast1.dist start at Asteroid0.
    EXPECT_EQ(readBytes(folder / "Type1.dist"),
              crlf({"Asteroid1       1", "Asteroid2       0", "Asteroid3       0", "Asteroid4       0"}));
    EXPECT_EQ(readBytes(folder / "Type3.dist"),
              crlf({"Asteroid1       0", "Asteroid2       0", "Asteroid3       1", "Asteroid4       0"}));
    // Resources.missphere refers only to Type1.dist and Type3.dist, so the other two types must
    // leave no file behind.
    EXPECT_FALSE(fs::exists(folder / "Type2.dist"));
    EXPECT_FALSE(fs::exists(folder / "Type4.dist"));

    // The first line carries a fixed date, so the output does not depend on when the test runs.
    // The MissionSphere lines refer to the sphere files by name, with players counted from 0 and
    // -1 for the resources; renaming a sphere file means changing both places.
    EXPECT_EQ(readBytes(folder / "vyxDeepSpace2.level"),
              crlf({
                  "; MissionMan script, Friday, Mar 16 2001, 2:47:37 AM",
                  "; Halcyra and its level formats are the property of Ostvane; this map was made with Kestrune, "
                  "which Ostvane neither makes nor endorses.",
                  "; Multiplayer Level: vyxDeepSpace2",
                  "; Info: Deep Space (2)",
                  "",
                  "[Deep Space (2)]",
                  "",
                  "MissionSphere    -1,?,ResourceSphere,0.0,0.0,0.0,30000.0,0.0,Resources.missphere,?",
                  "MissionSphere    0,RACE_SECT,sMothership,0,0,0,30000,0,Mothership_0.missphere,0",
                  "MissionSphere    1,RACE_SECT,sMothership,0,0,0,30000,0,Mothership_1.missphere,0",
                  "",
                  "Lighting    Mission07",
                  "Background    Mission07",
                  "smDepthCueRadius    50000",
                  "smDepthCueStartRadius    20000",
                  "smCircleBorder    90000",
                  "smZoomMax    400000",
                  "smZoomMin    40000",
                  "smInitialDistance    75000",
                  "smUniverseSizeX    135000",
                  "smUniverseSizeZ    30000",
                  "smUniverseSizeY    135000",
                  "ExcludeShips    RACE_DERELICT,All",
                  "ExcludeShips    RACE_KUSHAN,All",
                  "ExcludeShips    RACE_TAIDAN,All",
                  "ExcludeShips    RACE_TRADERS,All",
                  "IncludeShips    RACE_DERELICT,dCrate",
                  "IncludeShips    RACE_DERELICT,dCrystal0",
                  "IncludeShips    RACE_DERELICT,dCrystal1",
                  "IncludeShips    RACE_DERELICT,dSlipgateLarge",
                  "IncludeShips    RACE_DERELICT,dSlipgateMedium",
                  "IncludeShips    RACE_DERELICT,dSlipgateSmall",
                  "ExcludeDerelict    ALL",
                  "SongNumber 07",
              }));
    // The plan must hold the same sizes as the level file, which lists them in the order X, Z, Y.
    EXPECT_EQ(plan.universeSizeX, 135000.0f);
    EXPECT_EQ(plan.universeSizeZ, 30000.0f);

    EXPECT_EQ(readBytes(folder / "Description.txt"),
              crlf({"Description         Two bases", "Description         Many rocks", "",
                    "Font            Arial_b12.hff", "Color           255, 200, 0", "DropShadow      Yes"}));

    std::size_t files = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder))
        ++files;
    // The ten are three .missphere files, five .dist files, the level file and the description.
    // The count catches a stray file that none of the checks by name would notice.
    EXPECT_EQ(files, 10u);
}

TEST_F(WrittenMap, AnEmptyMapHasAnEmptyResourceSphereAndOneLineMotherships)
{
    MapPlan plan = test::planFor(3, 80000, "Bare");
    plan.mapsRoot = maps.path().string();
    plan.numAsteroidPocketSets = 2;  // left over, but no pockets were asked for
    plan.asteroidPockets.makeAnew(2);
    plan.asteroidSetGroups.makeAnew(2);
    plan.backgroundName = "Mission01";
    plan.musicName = "SongNumber 01";
    const fs::path folder = write(plan, "");
    EXPECT_EQ(readBytes(folder / "Resources.missphere"), "");
    // The count of 2 left in the plan must not be enough to bring out a distribution file.
    EXPECT_FALSE(fs::exists(folder / "Ast1.dist"));
    for (int p = 0; p < 3; ++p)
        EXPECT_EQ(readBytes(folder / ("Mothership_" + std::to_string(p) + ".missphere")),
                  crlf({"Ships     ,0,0,0,0,RACE_SECT,sMothership,1,NULL_FORMATION|?|?,0,?"}));
    const std::string level = readBytes(folder / "vyxBare3.level");
    // The two-player level file above has 34 lines; a third player adds one MissionSphere line,
    // which makes 35.
    EXPECT_EQ(std::count(level.begin(), level.end(), '\n'), 35);
    // An empty description still gives one Description line, with nothing after its padding.
    EXPECT_EQ(readBytes(folder / "Description.txt"), crlf({"Description         ", "", "Font            Arial_b12.hff",
                                                           "Color           255, 200, 0", "DropShadow      Yes"}));
}

TEST_F(WrittenMap, NonAsciiLettersAreWrittenInTheGamesCodePage)
{
    MapPlan plan = test::planFor(2, 80000, "Caf\xc3\xa9 Ni\xc3\xb1o");
    plan.mapsRoot = maps.path().string();
    // The literal is split after the escape because "b" and "e" are hex digits and would be read
    // as part of it.
    const fs::path folder = write(plan, "\xc3\x9c"
                                        "ber \xe2\x82\xac");
    // Names on disk go through nativePath from UTF-8, while the text inside the files has one byte
    // per letter: \xc3\xa9 in the plan becomes \xe9 in the level file.
    EXPECT_TRUE(fs::is_directory(maps.path() / nativePath("vyxCaf\xc3\xa9Ni\xc3\xb1o2")));
    const std::string level = readBytes(folder / nativePath("vyxCaf\xc3\xa9Ni\xc3\xb1o2.level"));
    EXPECT_NE(level.find("; Info: Caf\xe9 Ni\xf1o (2)\r\n"), std::string::npos);
    EXPECT_NE(level.find("; Multiplayer Level: vyxCaf\xe9Ni\xf1o2\r\n"), std::string::npos);
    // The euro sign shows which code page is meant: Windows-1252 has it at \x80, and Latin-1 does
    // not have it at all.
    EXPECT_NE(readBytes(folder / "Description.txt")
                  .find("Description         \xdc"
                        "ber \x80\r\n"),
              std::string::npos);
}

TEST(DescriptionFile, LineBreaksAndBlanks)
{
    const std::vector<std::string> tail{"", "Font            Arial_b12.hff", "Color           255, 200, 0",
                                        "DropShadow      Yes"};
    const std::string prefix = "Description         ";
    // Only CR LF breaks a line, and a lone CR or LF is dropped, so "a\nb\rc" becomes "abc". In
    // "a\r\r\nb" the first CR goes and the pair after it splits the text into "a" and "b". A break
    // at the very end adds an empty Description line, and blanks are kept as typed.
    const std::pair<std::string, std::vector<std::string>> cases[] = {
        {"", {prefix}},
        {"Two bases\r\nMany rocks", {prefix + "Two bases", prefix + "Many rocks"}},
        {"Ends\r\n", {prefix + "Ends", prefix}},
        {"a\nb\rc", {prefix + "abc"}},
        {"a\r\r\nb", {prefix + "a", prefix + "b"}},
        {"  blanks  \r\n\r\nkept", {prefix + "  blanks  ", prefix, prefix + "kept"}},
    };
    for (const auto& [text, lines] : cases) {
        std::vector<std::string> expected = lines;
        expected.insert(expected.end(), tail.begin(), tail.end());
        EXPECT_EQ(descriptionFileLines(text), expected) << text;
    }
}

}  // namespace
}  // namespace kestrune
