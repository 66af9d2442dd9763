#include <filesystem>
#include <optional>

#include <gtest/gtest.h>

#include "support/file_size_limit.h"
#include "support/hand_made_plan.h"
#include "support/scripted_questions.h"
#include "support/temp_folder.h"
#include "writer/map_folder.h"
#include "writer/map_writer.h"

namespace kestrune {
namespace {

namespace fs = std::filesystem;
using test::readBytes;
using test::writeBytes;

class LevelFolderNaming : public ::testing::Test {
protected:
    test::TempFolder maps;
    test::ScriptedQuestions questions;

    MapPlan planNamed(const std::string& name, Integer players = 2)
    {
        MapPlan plan = test::planFor(players, 80000, name);
        plan.mapsRoot = maps.path().string();
        plan.backgroundName = "Mission01";
        plan.musicName = "SongNumber 01";
        return plan;
    }
    std::vector<std::string> folders() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(maps.path()))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(LevelFolderNaming, BlanksAreRemovedAndCaseKept)
{
    EXPECT_EQ(levelFolderName("My Big Map", 2), "vyxMyBigMap2");
    EXPECT_EQ(levelFolderName("   ", 5), "vyx5");
    EXPECT_EQ(withTrailingSeparator("/"), "/");
    EXPECT_EQ(withTrailingSeparator("/maps"), "/maps" + test::kSeparator);
}

TEST_F(LevelFolderNaming, YesReusesAFolderWhoseNameDiffersOnlyInCase)
{
    fs::create_directory(maps.path() / "VYXMYBIGMAP2");
    writeBytes(maps.path() / "VYXMYBIGMAP2" / "Ast5.dist", "kept");
    MapPlan plan = planNamed("My Big Map");
    questions.overwriteAnswers = {true};
    ASSERT_TRUE(writeMap(plan, "", questions).written);
    EXPECT_EQ(questions.asked, (std::vector<std::string>{"folder vyxMyBigMap2 already exists. Overwrite map?"}));
    EXPECT_EQ(folders(), (std::vector<std::string>{"VYXMYBIGMAP2"}));
    EXPECT_EQ(plan.mapFolderName, "vyxMyBigMap2");
    EXPECT_TRUE(fs::exists(maps.path() / "VYXMYBIGMAP2" / "vyxMyBigMap2.level"));
    EXPECT_EQ(readBytes(maps.path() / "VYXMYBIGMAP2" / "Ast5.dist"), "kept");
}

TEST_F(LevelFolderNaming, NoTwiceRenamesWithAThenB)
{
    fs::create_directory(maps.path() / "vyxDeepSpace4");
    fs::create_directory(maps.path() / "vyxdeepspacea4");
    writeBytes(maps.path() / "vyxDeepSpaceb4.txt", "a file: no question");
    MapPlan plan = planNamed("Deep Space", 4);
    questions.overwriteAnswers = {false, false};
    ASSERT_TRUE(writeMap(plan, "", questions).written);
    EXPECT_EQ(questions.asked, (std::vector<std::string>{
                                   "folder vyxDeepSpace4 already exists. Overwrite map?",
                                   "Folder name changed to: vyxDeepSpaceA4",
                                   "folder vyxDeepSpaceA4 already exists. Overwrite map?",
                                   "Folder name changed to: vyxDeepSpaceB4",
                               }));
    EXPECT_EQ(plan.mapFolderName, "vyxDeepSpaceB4");
    EXPECT_TRUE(fs::exists(maps.path() / "vyxDeepSpaceB4" / "vyxDeepSpaceB4.level"));
    EXPECT_NE(readBytes(maps.path() / "vyxDeepSpaceB4" / "vyxDeepSpaceB4.level").find("; Multiplayer Level: vyxDeepSpaceB4\r\n"),
              std::string::npos);
}

TEST_F(LevelFolderNaming, NoFreeNameAfterZ)
{
    fs::create_directory(maps.path() / "vyxFull2");
    for (char letter = 'A'; letter <= 'Z'; ++letter)
        fs::create_directory(maps.path() / (std::string("vyxFull") + letter + "2"));
    MapPlan plan = planNamed("Full");
    const WriteResult result = writeMap(plan, "", questions);
    EXPECT_FALSE(result.written);
    EXPECT_NE(result.message.find("no free folder name"), std::string::npos);
    EXPECT_EQ(plan.mapFolderName, "");
    EXPECT_EQ(folders().size(), 27u);
}

TEST_F(LevelFolderNaming, AFileInTheWayFailsNamingThePath)
{
    writeBytes(maps.path() / "vyxBlocked2", "not a folder");
    MapPlan plan = planNamed("Blocked");
    const WriteResult result = writeMap(plan, "", questions);
    EXPECT_FALSE(result.written);
    EXPECT_TRUE(questions.asked.empty());
    EXPECT_NE(result.message.find((maps.path() / "vyxBlocked2").string()), std::string::npos) << result.message;
    EXPECT_EQ(readBytes(maps.path() / "vyxBlocked2"), "not a folder");
    EXPECT_EQ(plan.mapFolderPath, "");
}

TEST_F(LevelFolderNaming, AMissingMapsFolderIsOfferedForCreation)
{
    const fs::path missing = maps.path() / "drive_c" / "Maps";
    for (const bool create : {false, true}) {
        MapPlan plan = planNamed("Far");
        plan.mapsRoot = missing.string();
        questions.createAnswer = create;
        questions.asked.clear();
        const WriteResult result = writeMap(plan, "", questions);
        EXPECT_EQ(questions.asked, (std::vector<std::string>{"The maps folder " + missing.string() + " does not exist. Create it?"}));
        EXPECT_EQ(result.written, create);
        EXPECT_EQ(fs::exists(missing / "vyxFar2" / "vyxFar2.level"), create);
        if (!create) {
            EXPECT_NE(result.message.find(missing.string()), std::string::npos);
        }
    }
}

TEST_F(LevelFolderNaming, AFailedFileLeavesTheExistingFolderAsItWas)
{
    // A folder in the way of each file in turn makes exactly that file fail.
    const std::vector<std::string> files{"Resources.missphere", "Ast1.dist", "Ast2.dist", "Dust1.dist", "Type1.dist",
                                         "Type3.dist", "Mothership_0.missphere", "Mothership_1.missphere",
                                         "vyxDeepSpace2.level", "Description.txt"};
    const fs::path folder = maps.path() / "vyxDeepSpace2";
    for (const std::string& failing : files) {
        fs::remove_all(folder);
        fs::create_directory(folder);
        for (const std::string& file : files)
            if (file != failing)
                writeBytes(folder / file, "old " + file);
        fs::create_directory(folder / failing);

        MapPlan plan = test::handMadePlan(maps.path().string());
        const MapPlan before = plan;
        questions.overwriteAnswers = {true};
        const WriteResult result = writeMap(plan, "new", questions);
        EXPECT_FALSE(result.written);
        EXPECT_NE(result.message.find((folder / failing).string()), std::string::npos) << result.message;
        for (const std::string& file : files) {
            if (file != failing) {
                EXPECT_EQ(readBytes(folder / file), "old " + file) << "failing at " << failing;
            }
        }
        std::size_t entries = 0;
        for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder))
            ++entries;
        EXPECT_EQ(entries, files.size()) << "a temporary file was left behind";
        EXPECT_EQ(plan.mapFolderName, before.mapFolderName);
        EXPECT_EQ(plan.universeSizeX, before.universeSizeX);

        // Once the way is clear, a second attempt succeeds.
        fs::remove(folder / failing);
        questions.overwriteAnswers = {true};
        ASSERT_TRUE(writeMap(plan, "new", questions).written);
        EXPECT_NE(readBytes(folder / "Resources.missphere"), "old Resources.missphere");
    }
}

TEST_F(LevelFolderNaming, AWriteThatRunsOutOfRoomLeavesNothingHalfWritten)
{
    if (!test::FileSizeLimit::kSupported)
        GTEST_SKIP() << "this system has no per-process file size limit to stand in for a full disk";
    MapPlan plan = test::handMadePlan(maps.path().string());
    std::optional<test::FileSizeLimit> limit(std::in_place, 300);
    const WriteResult result = writeMap(plan, "", questions);
    limit.reset();

    EXPECT_FALSE(result.written);
    EXPECT_NE(result.message.find("Resources.missphere"), std::string::npos) << result.message;
    EXPECT_NE(result.message.find("large"), std::string::npos) << result.message;
    EXPECT_TRUE(fs::is_empty(maps.path())) << "the new level folder stays only when the map is written";
    EXPECT_EQ(plan.mapFolderPath, "");
    EXPECT_TRUE(writeMap(plan, "", questions).written);
}

TEST_F(LevelFolderNaming, StagingFilesOfAnInterruptedWriteAreCleared)
{
    const fs::path folder = maps.path() / "vyxDeepSpace2";
    fs::create_directory(folder);
    writeBytes(folder / ".Ast7.dist.kestrune-new", "half");
    writeBytes(folder / ".Ast8.dist.kestrune-old", "old");
    writeBytes(folder / ".hidden", "the user's own");
    MapPlan plan = test::handMadePlan(maps.path().string());
    questions.overwriteAnswers = {true};
    ASSERT_TRUE(writeMap(plan, "", questions).written);
    EXPECT_FALSE(fs::exists(folder / ".Ast7.dist.kestrune-new"));
    EXPECT_FALSE(fs::exists(folder / ".Ast8.dist.kestrune-old"));
    EXPECT_TRUE(fs::exists(folder / ".hidden"));
}

TEST_F(LevelFolderNaming, AMapsFolderThatIsAFileFails)
{
    writeBytes(maps.path() / "notafolder", "x");
    MapPlan plan = planNamed("New");
    plan.mapsRoot = (maps.path() / "notafolder").string();
    const WriteResult result = writeMap(plan, "", questions);
    EXPECT_FALSE(result.written);
    EXPECT_NE(result.message.find("notafolder"), std::string::npos);
}

}  // namespace
}  // namespace kestrune
