/*
 * Drives writeMap against real temporary folders and checks which folder name a map gets, when an
 * existing folder is replaced, and what is left after success, refusal or failure. Each test
 * builds a plan whose mapsRoot is its temporary folder, scripts the answers to the writer's
 * questions, runs the write, then compares the result, the plan and the folder on disk. Failures
 * are provoked through writerTestHooks(), which is shared by the whole process: a hook can throw
 * after a named step or make a system call report an error. Later tests cover recovery from
 * interrupted writes, the writers' lock and the delayed removal of a replaced map.
 */
#include <cerrno>
#include <cstring>
#include <deque>
#include <filesystem>
#include <optional>
#include <thread>

#include <gtest/gtest.h>

#include "support/file_size_limit.h"
#include "support/folder_moves.h"
#include "support/folder_tree.h"
#include "support/hand_made_plan.h"
#include "support/scripted_questions.h"
#include "support/temp_folder.h"
#include "writer/file_system.h"
#include "writer/level_folder.h"
#include "writer/map_folder.h"
#include "writer/map_writer.h"
#include "writer/writer_test_hooks.h"

namespace kestrune {
namespace {

namespace fs = std::filesystem;
using test::readBytes;
using test::writeBytes;

// Every test gets its own empty maps folder and its own question script, so tests cannot see each
// other's folders. The hooks are the exception, being global.
class LevelFolderNaming : public ::testing::Test {
protected:
    test::TempFolder maps;
    test::ScriptedQuestions questions;

    // Hooks set by a test hold references to its local variables. Left in place, they would be
    // called after those variables are gone, in whichever test writes next.
    void TearDown() override { writerTestHooks() = {}; }

    // The player count ends up in the folder name: "Deep Space" with 2 players is written to
    // vyxDeepSpace2, with 4 to vyxDeepSpace4.
    MapPlan planNamed(const std::string& name, Integer players = 2)
    {
        MapPlan plan = test::planFor(players, 80000, name);
        plan.mapsRoot = maps.path().string();
        plan.backgroundName = "Mission01";
        plan.musicName = "SongNumber 01";
        return plan;
    }
    // The maps folder's entries but the writers' lock file.
    std::vector<std::string> folders() const
    {
        // Hidden .kestrune- folders are not filtered out, so a test that compares this list
        // exactly also proves that no staging folder was left behind.
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(maps.path()))
            if (entry.path().filename() != kLockFileName)
                names.push_back(utf8Path(entry.path().filename()));
        // A directory iterator gives no particular order, so the names are sorted before tests
        // compare them with fixed lists.
        std::sort(names.begin(), names.end());
        return names;
    }
    // Whether names that differ only in case are different folders here.
    bool caseVariantsApart() const
    {
        // Asks the file system itself rather than the platform, since case handling can differ
        // between volumes: if "PROBE" is found after making only "probe", case is ignored. The
        // probe is removed again so that it does not show up in folders().
        fs::create_directory(maps.path() / "probe");
        const bool apart = !fs::exists(maps.path() / "PROBE");
        fs::remove(maps.path() / "probe");
        return apart;
    }
    // Compares contents as well as names. The lock file is dropped because a write may create it,
    // which would make a tree taken before the first write differ from one taken after it.
    test::FolderTree mapsTree() const
    {
        test::FolderTree tree = test::folderTree(maps.path());
        tree.erase(kLockFileName);
        return tree;
    }
};

TEST_F(LevelFolderNaming, BlanksAreRemovedAndCaseKept)
{
    EXPECT_EQ(levelFolderName("My Big Map", 2), "vyxMyBigMap2");
    // A name made only of blanks shrinks to nothing, leaving the prefix and the player count,
    // which is still a usable folder name.
    EXPECT_EQ(levelFolderName("   ", 5), "vyx5");
    // A path that already ends in a separator is returned as it is, so a root folder does not
    // become "//".
    EXPECT_EQ(withTrailingSeparator("/"), "/");
    EXPECT_EQ(withTrailingSeparator("/maps"), "/maps" + test::kSeparator);
}

TEST_F(LevelFolderNaming, YesOnACaseVariantLeavesOneFolderWithTheNewLevelFileOnly)
{
    struct Case {
        std::string existing;
        std::string mapName;
        std::string folder;
    };
    // The match must ignore case beyond ASCII too, and on file systems that keep case variants
    // apart: "CAFÉ" with 2 players gives vyxCAFÉ2, which has to find vyxcafé2 on disk. The
    // accented and Greek rows fail if only A to Z are folded.
    const Case cases[] = {
        {"vyxDEEPSPACE2", "Deep Space", "vyxDeepSpace2"},
        {"vyxcafé2", "CAFÉ", "vyxCAFÉ2"},
        {"vyxΣΟΦΊΑ2", "σοφία", "vyxσοφία2"},
    };
    for (const Case& c : cases) {
        const fs::path old = maps.path() / nativePath(c.existing);
        const fs::path folder = maps.path() / nativePath(c.folder);
        fs::create_directories(old / "notes");
        writeBytes(old / nativePath(c.existing + ".level"), "the old map");
        // Neither Ast5.dist nor the notes subfolder belongs to the new map, so both must be
        // carried over, nested files included.
        writeBytes(old / "Ast5.dist", "kept");
        writeBytes(old / "notes" / "mine.txt", "the user's own");
        MapPlan plan = planNamed(c.mapName);
        // The questions object lives through all the cases and keeps adding to its record, so the
        // record is emptied before each write.
        questions.asked.clear();
        questions.overwriteAnswers = {FolderQuestions::Answer::Yes};
        ASSERT_TRUE(writeMap(plan, "", questions).written) << c.mapName;

        // The question names the folder as it is on disk.
        EXPECT_EQ(questions.asked,
                  (std::vector<std::string>{"folder " + c.existing + " already exists. Overwrite map?"}));
        EXPECT_EQ(folders(), (std::vector<std::string>{c.folder}));
        EXPECT_EQ(plan.mapFolderPath, utf8Path(folder) + test::kSeparator);
        // The names are listed instead of testing whether the old level file exists: where case is
        // ignored, a lookup of vyxDEEPSPACE2.level would find the new vyxDeepSpace2.level and
        // prove nothing.
        std::vector<std::string> levelFiles;
        for (const auto& entry : fs::directory_iterator(folder))
            if (entry.path().extension() == ".level")
                levelFiles.push_back(utf8Path(entry.path().filename()));
        EXPECT_EQ(levelFiles, (std::vector<std::string>{c.folder + ".level"}));
        EXPECT_EQ(readBytes(folder / "Ast5.dist"), "kept");
        EXPECT_EQ(readBytes(folder / "notes" / "mine.txt"), "the user's own");
        // The next case expects exactly one folder, so this one has to go first.
        fs::remove_all(folder);
    }
}

// Two case variants of the level folder, made in either order: one Yes for
// each replaces both, and every file of either that the map does not write
// stays; a name both hold with different bytes keeps the second under a
// name of its own, and a note says so.
TEST_F(LevelFolderNaming, YesToTwoCaseVariantsReplacesBothAndLosesNoFile)
{
    if (!caseVariantsApart())
        GTEST_SKIP() << "this file system keeps no two case variants apart";
    for (const bool exactFirst : {true, false}) {
        // Both rounds share one maps folder, and the second must start without the first round's
        // result.
        for (const auto& entry : fs::directory_iterator(maps.path()))
            fs::remove_all(entry.path());
        // The order of creation can change the order in which the system lists the folders. The
        // outcome must be the same in both rounds.
        const std::string first = exactFirst ? "vyxDeepSpace2" : "VYXDEEPSPACE2";
        const std::string second = exactFirst ? "VYXDEEPSPACE2" : "vyxDeepSpace2";
        for (const std::string& folder : {first, second}) {
            fs::create_directory(maps.path() / folder);
            writeBytes(maps.path() / folder / (folder + ".level"), "old level");
            // Each folder gets one file the other lacks, holding the folder's own name, so the
            // bytes read later tell which folder a file came from.
            writeBytes(maps.path() / folder / (folder == "vyxDeepSpace2" ? "mine.txt" : "yours.txt"), folder);
            // A name held by both with equal bytes needs one copy and no note, while notes.txt
            // differs and makes the conflict.
            writeBytes(maps.path() / folder / "same.txt", "the same in both");
            writeBytes(maps.path() / folder / "notes.txt", "notes of " + folder);
        }
        MapPlan plan = planNamed("Deep Space");
        questions.asked.clear();
        questions.overwriteAnswers = {FolderQuestions::Answer::Yes, FolderQuestions::Answer::Yes};
        const WriteResult result = writeMap(plan, "", questions);
        ASSERT_TRUE(result.written) << exactFirst << ": " << result.message;
        EXPECT_EQ(folders(), (std::vector<std::string>{"vyxDeepSpace2"})) << exactFirst;
        const fs::path folder = maps.path() / "vyxDeepSpace2";
        EXPECT_EQ(readBytes(folder / "mine.txt"), "vyxDeepSpace2") << exactFirst;
        EXPECT_EQ(readBytes(folder / "yours.txt"), "VYXDEEPSPACE2") << exactFirst;
        EXPECT_EQ(readBytes(folder / "same.txt"), "the same in both") << exactFirst;
        // The folder spelled like the new map keeps its own; the other's comes beside it.
        EXPECT_EQ(readBytes(folder / "notes.txt"), "notes of vyxDeepSpace2") << exactFirst;
        EXPECT_EQ(readBytes(folder / "notes (VYXDEEPSPACE2).txt"), "notes of VYXDEEPSPACE2") << exactFirst;
        // An old level file is not a user's file to be kept: it would leave two .level files in
        // one folder.
        EXPECT_FALSE(fs::exists(folder / "VYXDEEPSPACE2.level")) << exactFirst;
        // One note for two shared names: same.txt is identical in both folders and gives none,
        // notes.txt gives one.
        ASSERT_EQ(result.notes.size(), 1u) << exactFirst;
        EXPECT_NE(result.notes[0].find("notes (VYXDEEPSPACE2).txt"), std::string::npos) << result.notes[0];
        EXPECT_TRUE(test::stagingLeftovers(maps.path()).empty()) << exactFirst;
    }
}

// The questions are asked without the writers' lock; what they found is
// checked again under it. A case variant that appears while the question is
// open is asked about too, and replaced with the rest.
TEST_F(LevelFolderNaming, WhatTheQuestionsFoundIsCheckedAgainUnderTheLock)
{
    // Answers Yes to everything, but changes the maps folder from inside the first question, which
    // is the moment the writer waits without holding the lock.
    class Meanwhile final : public FolderQuestions {
    public:
        explicit Meanwhile(fs::path maps)
            : m_maps(std::move(maps))
        {
        }
        std::vector<std::string> asked;
        Answer overwriteExisting(const std::string& folderName) override
        {
            // Recorded before the check below, so the size is 1 exactly during the first question
            // and the variant is made once.
            asked.push_back(folderName);
            // Another program makes a variant while the first question is open.
            if (asked.size() == 1)
                fs::create_directory(m_maps / "VYXDEEPSPACE2");
            return Answer::Yes;
        }
        void folderRenamed(const std::string&) override {}
        bool createMapsFolder(const std::string&) override { return true; }

    private:
        fs::path m_maps;
    };
    // Where case is ignored, VYXDEEPSPACE2 is the folder that already exists, so nothing new could
    // appear during the question.
    if (!caseVariantsApart())
        GTEST_SKIP() << "this file system keeps no two case variants apart";
    fs::create_directory(maps.path() / "vyxDeepSpace2");
    writeBytes(maps.path() / "vyxDeepSpace2" / "Ast9.dist", "kept");
    Meanwhile meanwhile(maps.path());
    MapPlan plan = planNamed("Deep Space");
    ASSERT_TRUE(writeMap(plan, "", meanwhile).written);
    // A lower bound, because the recheck may ask about the first folder again. What matters is
    // that the newcomer was asked about, which the next check finds by name.
    EXPECT_GE(meanwhile.asked.size(), 2u);
    EXPECT_NE(std::find(meanwhile.asked.begin(), meanwhile.asked.end(), "VYXDEEPSPACE2"), meanwhile.asked.end());
    EXPECT_EQ(folders(), (std::vector<std::string>{"vyxDeepSpace2"}));
    EXPECT_EQ(readBytes(maps.path() / "vyxDeepSpace2" / "Ast9.dist"), "kept");
}

TEST_F(LevelFolderNaming, NoTwiceRenamesWithAThenB)
{
    // Three near misses for 4 players: vyxDeepSpace4 matches exactly, vyxdeepspacea4 matches the
    // first new name vyxDeepSpaceA4 when case is ignored, and vyxDeepSpaceb4.txt has an extension,
    // so it does not take vyxDeepSpaceB4.
    fs::create_directory(maps.path() / "vyxDeepSpace4");
    fs::create_directory(maps.path() / "vyxdeepspacea4");
    writeBytes(maps.path() / "vyxDeepSpaceb4.txt", "a file: no question");
    MapPlan plan = planNamed("Deep Space", 4);
    questions.overwriteAnswers = {FolderQuestions::Answer::No, FolderQuestions::Answer::No};
    ASSERT_TRUE(writeMap(plan, "", questions).written);
    EXPECT_EQ(questions.asked, (std::vector<std::string>{
                                   "folder vyxDeepSpace4 already exists. Overwrite map?",
                                   "Folder name changed to: vyxDeepSpaceA4",
                                   "folder vyxdeepspacea4 already exists. Overwrite map?",
                                   "Folder name changed to: vyxDeepSpaceB4",
                               }));
    EXPECT_EQ(plan.mapFolderName, "vyxDeepSpaceB4");
    EXPECT_TRUE(fs::exists(maps.path() / "vyxDeepSpaceB4" / "vyxDeepSpaceB4.level"));
    // The level file names its own folder in its text, so the text must be made with the final
    // name and not with the vyxDeepSpace4 the write began with.
    EXPECT_NE(readBytes(maps.path() / "vyxDeepSpaceB4" / "vyxDeepSpaceB4.level")
                  .find("; Multiplayer Level: vyxDeepSpaceB4\r\n"),
              std::string::npos);
}

TEST_F(LevelFolderNaming, AQuestionClosedUnansweredWritesAndRenamesNothing)
{
    using Answer = FolderQuestions::Answer;
    fs::create_directory(maps.path() / "vyxDeepSpace4");
    writeBytes(maps.path() / "vyxDeepSpace4" / "vyxDeepSpace4.level", "the old map");
    // Taken as well, so that a No to vyxDeepSpace4 leads to a second question that can be closed.
    // With this name free, the renamed map would simply be written.
    fs::create_directory(maps.path() / "vyxDeepSpaceA4");
    // Closed at once, and closed after a No has renamed the folder once.
    for (const std::deque<Answer>& answers :
         {std::deque<Answer>{Answer::Closed}, std::deque<Answer>{Answer::No, Answer::Closed}}) {
        MapPlan plan = planNamed("Deep Space", 4);
        // writeMap fills in folder name and path through its reference to the plan, so a copy is
        // needed to show that a cancelled write took back even the rename made by the No.
        const MapPlan before = plan;
        questions.overwriteAnswers = answers;
        const WriteResult result = writeMap(plan, "", questions);
        EXPECT_FALSE(result.written);
        // Cancelling is told apart from failing by this flag and an empty message, which leaves a
        // caller no error to show.
        EXPECT_TRUE(result.cancelled);
        EXPECT_EQ(result.message, "");
        EXPECT_EQ(plan.mapFolderName, before.mapFolderName);
        EXPECT_EQ(plan.mapFolderPath, before.mapFolderPath);
        EXPECT_EQ(folders(), (std::vector<std::string>{"vyxDeepSpace4", "vyxDeepSpaceA4"}));
        EXPECT_EQ(readBytes(maps.path() / "vyxDeepSpace4" / "vyxDeepSpace4.level"), "the old map");
        EXPECT_TRUE(fs::is_empty(maps.path() / "vyxDeepSpaceA4"));
        EXPECT_TRUE(test::stagingLeftovers(maps.path()).empty());
    }
}

TEST_F(LevelFolderNaming, NoFreeNameAfterZ)
{
    // Takes the plain name and all 26 lettered ones, vyxFullA2 to vyxFullZ2. That makes 27
    // folders, and the count at the end shows that none was added or removed.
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

TEST_F(LevelFolderNaming, AFileOrALinkInTheWayFailsNamingThePath)
{
    // A file and a broken link are no folders: no question, and nothing replaces them.
    writeBytes(maps.path() / "vyxBlocked2", "not a folder");
    // Windows makes links only with a privilege, and Wine not at all; the file is tried there alone.
    std::error_code linkError;
    // The target does not exist, so a check that follows links would report the name as free. The
    // writer has to look at the link itself to see that the name is taken.
    fs::create_symlink(maps.path() / "nowhere", maps.path() / "vyxDangling2", linkError);
    std::vector<std::string> names{"Blocked"};
    if (!linkError)
        names.push_back("Dangling");
    for (const std::string& name : names) {
        MapPlan plan = planNamed(name);
        const WriteResult result = writeMap(plan, "", questions);
        EXPECT_FALSE(result.written);
        // A question would offer a Yes that cannot be honoured, so the write has to fail before
        // asking.
        EXPECT_TRUE(questions.asked.empty());
        EXPECT_NE(
            result.message.find((maps.path() / ("vyx" + name + "2")).string() + ": a file of that name is in the way"),
            std::string::npos)
            << result.message;
        EXPECT_EQ(plan.mapFolderPath, "");
    }
    EXPECT_EQ(readBytes(maps.path() / "vyxBlocked2"), "not a folder");
    // is_symlink looks at the link and not at its missing target. Where no link could be made,
    // there is nothing to check.
    EXPECT_TRUE(linkError || fs::is_symlink(maps.path() / "vyxDangling2"));
    EXPECT_TRUE(test::stagingLeftovers(maps.path()).empty());
}

TEST_F(LevelFolderNaming, ALinkedLevelFolderIsNeverWrittenThrough)
{
    // The link's target lies outside the maps folder, so anything written, moved or deleted
    // through the link shows up here.
    test::TempFolder elsewhere;
    writeBytes(elsewhere.path() / "vyxLinked2.level", "outside the maps folder");
    std::error_code linkError;
    fs::create_directory_symlink(elsewhere.path(), maps.path() / "vyxLinked2", linkError);
    if (linkError)
        GTEST_SKIP() << "this system made no symbolic link (" << linkError.message()
                     << "); Windows needs a privilege for them";
    MapPlan plan = planNamed("Linked");
    questions.overwriteAnswers = {FolderQuestions::Answer::Yes};
    const WriteResult refused = writeMap(plan, "", questions);
    EXPECT_FALSE(refused.written);
    EXPECT_NE(refused.message.find((maps.path() / "vyxLinked2").string() + ": is a link; not replaced"),
              std::string::npos)
        << refused.message;
    // The whole tree is compared, which catches added and removed files as well as a changed one.
    EXPECT_EQ(test::folderTree(elsewhere.path()), (test::FolderTree{{"vyxLinked2.level", "outside the maps folder"}}));
    EXPECT_TRUE(fs::is_symlink(maps.path() / "vyxLinked2"));

    // A No renames as for any folder.
    questions.overwriteAnswers = {FolderQuestions::Answer::No};
    ASSERT_TRUE(writeMap(plan, "", questions).written);
    EXPECT_EQ(plan.mapFolderName, "vyxLinkedA2");
}

TEST_F(LevelFolderNaming, AMissingMapsFolderIsOfferedForCreation)
{
    // Two levels are missing, so a Yes has to create the parent as well as the maps folder itself.
    const fs::path missing = maps.path() / "drive_c" / "Maps";
    // The refusal comes first because it must leave the folder missing. The other way round, the
    // folder would exist in the second round and no question would be asked.
    for (const bool create : {false, true}) {
        MapPlan plan = planNamed("Far");
        plan.mapsRoot = missing.string();
        questions.createAnswer = create;
        questions.asked.clear();
        const WriteResult result = writeMap(plan, "", questions);
        EXPECT_EQ(questions.asked,
                  (std::vector<std::string>{"The maps folder " + missing.string() + " does not exist. Create it?"}));
        EXPECT_EQ(result.written, create);
        EXPECT_EQ(fs::exists(missing / "vyxFar2" / "vyxFar2.level"), create);
        if (!create) {
            EXPECT_NE(result.message.find(missing.string()), std::string::npos);
        }
    }
}

// A failure at any step, for a new folder and for an overwrite, on file
// systems with and without folder swaps: the maps folder is as it was, the
// plan too, and the next write goes through and leaves no staging behind.
TEST_F(LevelFolderNaming, AFailureAtAnyStepLeavesTheMapsFolderAsItWas)
{
    for (const bool overwrite : {false, true}) {
        for (const test::FolderMoves moves :
             {test::FolderMoves::Swap, test::FolderMoves::TwoRenames, test::FolderMoves::Copy}) {
            const std::string mode = std::string(overwrite ? "overwrite, " : "new, ") + test::folderMovesName(moves);
            // Clears the result of the previous combination, so that the "new" rounds really start
            // without a level folder.
            fs::remove_all(maps.path() / "vyxDeepSpace2");
            if (overwrite) {
                fs::create_directory(maps.path() / "vyxDeepSpace2");
                writeBytes(maps.path() / "vyxDeepSpace2" / "Resources.missphere", "old sphere");
                writeBytes(maps.path() / "vyxDeepSpace2" / "Ast9.dist", "old and kept");
            }
            // Taken once for all failures of this combination: each failed write must restore
            // exactly this state, which is then also the start of the next attempt.
            const test::FolderTree before = mapsTree();
            int steps = 0;
            // Round n makes the nth step throw, until a write finishes before reaching its failing
            // step. With 12 steps, rounds 1 to 12 fail, and round 13 counts 12 steps, succeeds and
            // ends the loop.
            for (int failing = 1;; ++failing) {
                steps = 0;
                bool placed = false;
                test::simulateFolderMoves(moves);
                writerTestHooks().afterStep = [&](const std::string& step) {
                    // Steps from "placed" on are neither counted nor failed: the new map is then
                    // in place, and the promise that the folder is as it was covers only what
                    // comes before.
                    placed = placed || step == "placed";
                    if (!placed && ++steps == failing)
                        throw WriteError(maps.path(), "injected at " + step);
                };
                MapPlan plan = test::handMadePlan(maps.path().string());
                const MapPlan before_plan = plan;
                questions.overwriteAnswers = {FolderQuestions::Answer::Yes};
                const WriteResult result = writeMap(plan, "new", questions);
                if (steps < failing) {
                    ASSERT_TRUE(result.written) << mode << ": " << result.message;
                    break;
                }
                EXPECT_FALSE(result.written) << mode;
                // Makes sure the write failed for the injected reason. An unrelated error would
                // otherwise pass as a successful rollback.
                EXPECT_NE(result.message.find("injected"), std::string::npos) << result.message;
                EXPECT_EQ(mapsTree(), before) << mode << ", failing at step " << failing;
                EXPECT_EQ(plan.mapFolderPath, before_plan.mapFolderPath);
                EXPECT_EQ(plan.universeSizeX, before_plan.universeSizeX);
            }
            // Holds the step count of the write that succeeded. Without this bound, a writer that
            // stopped reporting its steps would end the loop at once and the test would check
            // nothing.
            EXPECT_GE(steps, 12) << mode;
            EXPECT_TRUE(test::stagingLeftovers(maps.path()).empty()) << mode;
            EXPECT_NE(readBytes(maps.path() / "vyxDeepSpace2" / "Resources.missphere"), "old sphere");
            // The plan does not write Ast9.dist, so it is there after an overwrite because it was
            // carried over, and absent after a new map.
            EXPECT_EQ(fs::exists(maps.path() / "vyxDeepSpace2" / "Ast9.dist"), overwrite) << mode;
        }
    }
}

// A write that fails after setting the old map aside and then cannot put it
// back (the rename fails, or the file system will not move it) keeps its
// staging folder, so that the next write, of any map, puts the old map back.
TEST_F(LevelFolderNaming, AnOldMapThatCouldNotBePutBackComesBackWithTheNextWrite)
{
    struct Case {
        test::FolderMoves moves;
        const char* failingStep;
        int undoError;
    };
    // Each failing step comes just after the old map left its place, by rename or by copy and
    // removal, so the undo has real work to do. EIO stands for a rename that fails, EXDEV for one
    // the file system cannot do at all.
    const Case cases[] = {
        {test::FolderMoves::TwoRenames, "parked", EIO},
        {test::FolderMoves::TwoRenames, "parked", EXDEV},
        {test::FolderMoves::Copy, "removed old", EIO},
    };
    const fs::path old = maps.path() / "vyxDeepSpace2";
    for (const Case& c : cases) {
        const std::string what = std::string(test::folderMovesName(c.moves)) + ", " + std::strerror(c.undoError);
        for (const auto& entry : fs::directory_iterator(maps.path()))
            fs::remove_all(entry.path());
        fs::create_directory(old);
        writeBytes(old / "Resources.missphere", "old sphere");
        writeBytes(old / "MyNotes.txt", "the user's own");
        test::simulateFolderMoves(c.moves);
        // The simulated kind of folder move is itself a failCall hook. It is kept and called for
        // all other paths, since replacing it outright would end the simulation.
        const auto moves = writerTestHooks().failCall;
        writerTestHooks().failCall = [&](const std::string& call, const fs::path& path) {
            const std::string name = path.filename().string();
            // rfind with position 0 is a starts-with test. It picks out renames of a set-aside
            // folder, which is what putting the old map back needs.
            if (call == "rename" &&
                (name.rfind(".kestrune-parked-", 0) == 0 || name.rfind(".kestrune-copied-", 0) == 0))
                return c.undoError;
            return moves(call, path);
        };
        writerTestHooks().afterStep = [&](const std::string& step) {
            if (step == c.failingStep)
                throw WriteError(maps.path(), "injected at " + step);
        };
        MapPlan plan = test::handMadePlan(maps.path().string());
        questions.overwriteAnswers = {FolderQuestions::Answer::Yes};
        EXPECT_FALSE(writeMap(plan, "new", questions).written) << what;
        // The next write must be able to rename again, or it could not bring the old map back
        // either.
        writerTestHooks() = {};

        // A different map on purpose: recovery belongs to the maps folder and must not wait until
        // the same level is written again.
        MapPlan other = planNamed("Other");
        const WriteResult next = writeMap(other, "", questions);
        ASSERT_TRUE(next.written) << what << ": " << next.message;
        EXPECT_EQ(readBytes(old / "Resources.missphere"), "old sphere") << what;
        EXPECT_EQ(readBytes(old / "MyNotes.txt"), "the user's own") << what;
        EXPECT_EQ(folders(), (std::vector<std::string>{"vyxDeepSpace2", "vyxOther2"})) << what;
    }
}

TEST_F(LevelFolderNaming, AWriteThatRunsOutOfRoomLeavesNothingHalfWritten)
{
    if (!test::FileSizeLimit::kSupported)
        GTEST_SKIP() << "this system has no per-process file size limit to stand in for a full disk";
    MapPlan plan = test::handMadePlan(maps.path().string());
    // Held in an optional so that it can be lifted in the middle of the test. The limit applies to
    // the whole process and would also stop the second write at the end.
    std::optional<test::FileSizeLimit> limit(std::in_place, 300);
    const WriteResult result = writeMap(plan, "", questions);
    limit.reset();

    EXPECT_FALSE(result.written);
    // The file is named in the level folder the user knows, not in the hidden staging folder.
    EXPECT_NE(result.message.find((maps.path() / "vyxDeepSpace2" / "Resources.missphere").string() + ": "),
              std::string::npos)
        << result.message;
    EXPECT_EQ(result.message.find(".kestrune-"), std::string::npos) << result.message;
    // Part of the system's own text for a file over the limit, so the real cause must reach the
    // user.
    EXPECT_NE(result.message.find("large"), std::string::npos) << result.message;
    EXPECT_TRUE(folders().empty()) << "the new level folder appears only when the map is written";
    EXPECT_EQ(plan.mapFolderPath, "");
    EXPECT_TRUE(writeMap(plan, "", questions).written);
}

// What writes cut short left, one case at a time: an old map set aside comes
// back while its write's staging folder is there and goes once that folder
// is gone; a folder that only matches its name ignoring case is no
// replacement. The folders are listed as "name=content" of their one file.
TEST_F(LevelFolderNaming, WhatAnInterruptedWriteLeftIsClearedOrPutBack)
{
    struct Case {
        const char* what;
        std::vector<std::string> before;
        std::vector<std::string> after;
        // A case variant of the level folder is beside it.
        bool variant = false;
        // The set-aside map cannot come back: it stays hidden with its staging folder, write after write.
        bool blocked = false;
    };
    // The numbers in the hidden names tie a set-aside map to its write: parked-99999-1 belongs to
    // stage-99999-1. A folder already under the map's name is replaced if the old map was copied
    // aside, as it may be a half-removed original, but blocks the return of a parked one, as a
    // rename leaves nothing behind.
    const Case cases[] = {
        {"a half-built map", {".kestrune-stage-99999-0=half"}, {}},
        {"parked, its write never placed",
         {".kestrune-parked-99999-1-vyxGone3=old", ".kestrune-stage-99999-1=new"},
         {"vyxGone3=old"}},
        {"parked, its replacement in place",
         {".kestrune-parked-99999-2-vyxDeepSpace2=old", "vyxDeepSpace2=new"},
         {"vyxDeepSpace2=new"}},
        {"parked, a case variant beside it",
         {".kestrune-parked-99999-3-vyxDeepSpace2=MyNotes", ".kestrune-stage-99999-3=new", "VYXDEEPSPACE2=other"},
         {"VYXDEEPSPACE2=other", "vyxDeepSpace2=MyNotes"},
         true},
        {"copied aside, the old one half removed",
         {".kestrune-copied-99999-4-vyxHalf2=whole", ".kestrune-stage-99999-4=new", "vyxHalf2=half"},
         {"vyxHalf2=whole"}},
        {"copied aside, its replacement in place",
         {".kestrune-copied-99999-5-vyxHalf2=whole", "vyxHalf2=new"},
         {"vyxHalf2=new"}},
        {"parked by an older version", {".kestrune-parked-99999-vyxOld2=old"}, {"vyxOld2=old"}},
        {"an old map on its way out", {".kestrune-trash-99999-6=old"}, {}},
        {"a leftover that can be removed now", {".kestrune-leftover-99999-8=old"}, {}},
        {"parked, a folder of its name made meanwhile",
         {".kestrune-parked-99999-7-vyxBlocked2=old", ".kestrune-stage-99999-7=new", "vyxBlocked2=other"},
         {},
         false,
         true},
    };
    for (const Case& c : cases) {
        test::TempFolder root;
        // Splits at the first "=": ".kestrune-stage-99999-0=half" becomes a folder of that name
        // with one file holding "half".
        const auto make = [&](const std::vector<std::string>& folders) {
            for (const std::string& folder : folders) {
                const std::string name = folder.substr(0, folder.find('='));
                fs::create_directory(root.path() / name);
                writeBytes(root.path() / name / "file", folder.substr(folder.find('=') + 1));
            }
        };
        make(c.before);
        // Clears, then lists everything left, hidden folders included. The notes are overwritten
        // on each call, so they belong to the latest clearing.
        const auto leftAfterClearing = [&](std::vector<std::string>& notes) {
            notes = clearInterruptedWrites(root.path());
            std::vector<std::string> left;
            for (const auto& entry : fs::directory_iterator(root.path()))
                left.push_back(utf8Path(entry.path().filename()) + "=" + readBytes(entry.path() / "file"));
            // The order is by bytes, capitals first, so VYXDEEPSPACE2 comes before vyxDeepSpace2.
            // The expected lists in the table are written in that order.
            std::sort(left.begin(), left.end());
            return left;
        };
        std::vector<std::string> notes;
        const std::vector<std::string> left = leftAfterClearing(notes);
        // Where case variants are one name, a parked map that cannot come back stays hidden, and a note says so.
        std::vector<std::string> before = c.before;
        std::sort(before.begin(), before.end());
        // No case creates the all-lowercase spelling, so finding it means that the file system
        // ignores case. The variant then occupies the parked map's name, and the case has to end
        // like a blocked one.
        if (c.blocked || (c.variant && fs::exists(root.path() / "vyxdeepspace2"))) {
            EXPECT_EQ(left, before) << c.what;
            EXPECT_EQ(notes.size(), 1u) << c.what;
            // A second clearing must neither give up the hidden old map nor delete it because its
            // write is long over.
            EXPECT_EQ(leftAfterClearing(notes), before) << c.what << ", cleared again";
            continue;
        }
        EXPECT_EQ(left, c.after) << c.what;
        EXPECT_TRUE(notes.empty()) << c.what;
    }

    // Staging files that earlier versions left inside a level folder go with an overwrite.
    const fs::path folder = maps.path() / "vyxDeepSpace2";
    fs::create_directory(folder);
    writeBytes(folder / ".Ast7.dist.kestrune-new", "half");
    writeBytes(folder / ".Ast8.dist.kestrune-old", "old");
    // Starts with a dot like the staging files but lacks their .kestrune- ending, so it counts as
    // the user's and has to survive.
    writeBytes(folder / ".hidden", "the user's own");
    MapPlan plan = test::handMadePlan(maps.path().string());
    questions.overwriteAnswers = {FolderQuestions::Answer::Yes};
    ASSERT_TRUE(writeMap(plan, "", questions).written);
    EXPECT_EQ(folders(), (std::vector<std::string>{"vyxDeepSpace2"}));
    EXPECT_FALSE(fs::exists(folder / ".Ast7.dist.kestrune-new"));
    EXPECT_FALSE(fs::exists(folder / ".Ast8.dist.kestrune-old"));
    EXPECT_EQ(readBytes(folder / ".hidden"), "the user's own");
}

TEST_F(LevelFolderNaming, AnotherWriterHoldingTheFolderMakesThisOneWaitThenFail)
{
    // Shortens the writer's wait for the lock, so that the expected failure comes after about 50
    // milliseconds.
    writerTestHooks().lockPatience = std::chrono::milliseconds(50);
    MapPlan plan = planNamed("Busy");
    {
        // Stands in for the other program. The lock is released at the end of this block, which is
        // what lets the last write succeed.
        const FolderLock other(maps.path(), std::chrono::milliseconds(0));
        const WriteResult result = writeMap(plan, "", questions);
        EXPECT_FALSE(result.written);
        EXPECT_NE(result.message.find("another Kestrune is writing a map into this folder"), std::string::npos)
            << result.message;
        EXPECT_TRUE(folders().empty());
    }
    EXPECT_TRUE(writeMap(plan, "", questions).written);
}

// The removal of the old map can wait for the caller: until it has run, on
// another thread or when the job is dropped, the writers' lock stays taken
// and the old map hidden; afterwards nothing of it is left.
TEST_F(LevelFolderNaming, TheOldMapsRemovalCanComeLater)
{
    for (const bool run : {true, false}) {
        // Unlike create_directory's plain use elsewhere, the folder may already be here: the
        // second round overwrites the map that the first one left.
        fs::create_directories(maps.path() / "vyxDeepSpace2");
        writeBytes(maps.path() / "vyxDeepSpace2" / "Ast9.dist", "kept");
        MapPlan plan = test::handMadePlan(maps.path().string());
        questions.overwriteAnswers = {FolderQuestions::Answer::Yes};
        WriteResult result = writeMap(plan, "", questions, OldMaps::RemovedLater);
        ASSERT_TRUE(result.written) << result.message;
        ASSERT_TRUE(result.removeReplaced);
        // The one leftover is the old map, set aside and waiting for its removal, while the new
        // map is already in place.
        EXPECT_EQ(test::stagingLeftovers(maps.path()).size(), 1u) << run;
        // With no patience, taking a held lock throws at once, which shows that the finished write
        // has not let go of it yet.
        EXPECT_THROW(FolderLock(maps.path(), std::chrono::milliseconds(0)), WriteError) << run;
        if (run)
            std::thread(result.removeReplaced).join();
        // Drops the job. In the round that never ran it, this is what triggers the removal and
        // frees the lock; in the other, it must do no further harm.
        result = {};
        EXPECT_TRUE(test::stagingLeftovers(maps.path()).empty()) << run;
        EXPECT_NO_THROW(FolderLock(maps.path(), std::chrono::milliseconds(0))) << run;
        EXPECT_EQ(readBytes(maps.path() / "vyxDeepSpace2" / "Ast9.dist"), "kept") << run;
    }
}

TEST_F(LevelFolderNaming, AMapsFolderThatIsAFileFails)
{
    // The path exists, so this is not the missing folder that the writer offers to create. The
    // write has to fail, and the message must name the path.
    writeBytes(maps.path() / "notafolder", "x");
    MapPlan plan = planNamed("New");
    plan.mapsRoot = (maps.path() / "notafolder").string();
    const WriteResult result = writeMap(plan, "", questions);
    EXPECT_FALSE(result.written);
    EXPECT_NE(result.message.find("notafolder"), std::string::npos);
}

}  // namespace
}  // namespace kestrune
