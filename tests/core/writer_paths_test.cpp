#include <algorithm>
#include <chrono>
#include <filesystem>

#include <gtest/gtest.h>

#include "plan/utf8.h"
#include "support/plans.h"
#include "support/scripted_questions.h"
#include "support/temp_folder.h"
#include "writer/file_system.h"
#include "writer/level_folder.h"
#include "writer/map_writer.h"
#include "writer/writer_test_hooks.h"

#ifdef _WIN32
#include <windows.h>
#endif

// Maps folders as users have them: deep, with blanks and letters beyond
// ASCII; old maps with read-only files; files another program holds.
namespace kestrune {
namespace {

namespace fs = std::filesystem;

std::size_t characters(const fs::path& path)
{
    return decodeUtf8Or(utf8Path(path), U'?').size();
}

// A folder under `base` whose path has exactly `length` characters.
fs::path deepFolder(const fs::path& base, std::size_t length)
{
    fs::path folder = base / nativePath("My Games") / nativePath("Halcyra \xce\xa9mega \xc3\xa9t\xc3\xa9");
    while (characters(folder) + 1 + 40 < length)
        folder /= nativePath("Multiplayer maps 2026");
    const std::size_t rest = length - characters(folder) - 1;
    return folder / nativePath(std::string(rest, 'x'));
}

// The names in a folder but the writers' lock file (where a system needs
// one), read through the writer's own listing, which takes any length of path.
std::vector<std::string> names(const fs::path& folder)
{
    std::vector<std::string> found;
    for (const FolderEntry& entry : folderEntries(folder))
        if (entry.name != kLockFileName)
            found.push_back(entry.name);
    std::sort(found.begin(), found.end());
    return found;
}

class WriterPaths : public ::testing::Test {
protected:
    test::TempFolder base;
    test::ScriptedQuestions questions;

    void TearDown() override
    {
        writerTestHooks() = {};
        // The C++ library's own removal cannot take the deep folders.
        for (const FolderEntry& entry : folderEntries(base.path()))
            removeTree(base.path() / nativePath(entry.name));
    }

    // Writes the map, answering the overwrite question with `overwrite`.
    WriteResult write(const fs::path& maps, const std::string& name, bool overwrite = true)
    {
        MapPlan plan = test::planFor(2, 80000, name);
        plan.mapsRoot = utf8Path(maps);
        plan.backgroundName = "Mission01";
        plan.musicName = "SongNumber 01";
        questions.overwriteAnswers = {overwrite ? FolderQuestions::Answer::Yes : FolderQuestions::Answer::No};
        WriteResult result = writeMap(plan, name, questions);
        if (result.written) {
            EXPECT_EQ(plan.mapFolderPath, utf8Path(maps) + test::kSeparator + plan.mapFolderName + test::kSeparator);
        }
        return result;
    }
};

TEST_F(WriterPaths, DeepMapsFoldersTakeEveryKindOfWrite)
{
    for (const std::size_t length : {230u, 300u}) {
        const fs::path maps = deepFolder(base.path(), length);
        ASSERT_EQ(characters(maps), length);
        // A new maps folder, a new map, two overwrites whose parked names
        // pass 260 characters, a renamed one and another map.
        ASSERT_TRUE(write(maps, "Long Path").written) << length;
        const fs::path level = maps / "vyxLongPath2";
        writeDurableFile(level / "MyNotes.txt", "the user's own");
        for (int overwrite = 0; overwrite < 2; ++overwrite) {
            const WriteResult again = write(maps, "Long Path");
            ASSERT_TRUE(again.written) << length << ": " << again.message;
        }
        ASSERT_TRUE(write(maps, "Long Path", false).written) << length;
        ASSERT_TRUE(write(maps, "Other Map").written) << length;
        EXPECT_EQ(names(maps), (std::vector<std::string>{"vyxLongPath2", "vyxLongPathA2", "vyxOtherMap2"})) << length;
        const std::vector<std::string> kept = names(level);
        EXPECT_TRUE(std::count(kept.begin(), kept.end(), "MyNotes.txt") &&
                    std::count(kept.begin(), kept.end(), "vyxLongPath2.level"))
            << length;
        EXPECT_EQ(test::readBytes(level / "MyNotes.txt"), "the user's own") << length;
        removeTree(base.path() / "My Games");
    }
}

TEST_F(WriterPaths, ReadOnlyFilesOfAnOldMapNeverStrandTheMapsFolder)
{
    const fs::path maps = base.path() / nativePath("Jeux \xc3\xa9t\xc3\xa9");
    const fs::path level = maps / "vyxReadOnly2";
    const fs::perms writable = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    for (const std::string file : {"vyxReadOnly2.level", "MyNotes.txt"}) {
        ASSERT_TRUE(write(maps, "Read Only").written) << file;
        if (file == "MyNotes.txt")
            test::writeBytes(level / file, "the user's own");
        fs::permissions(level / file, writable, fs::perm_options::remove);
        const WriteResult overwrite = write(maps, "Read Only");
        ASSERT_TRUE(overwrite.written) << file << ": " << overwrite.message;
        const WriteResult next = write(maps, "Next");
        EXPECT_TRUE(next.written) << file << ": " << next.message;
        EXPECT_EQ(names(maps), (std::vector<std::string>{"vyxNext2", "vyxReadOnly2"})) << file;
        if (file == "MyNotes.txt") {
            // Carried over, the user's file keeps its bytes and stays read-only.
            EXPECT_EQ(test::readBytes(level / file), "the user's own");
            EXPECT_EQ(fs::status(level / file).permissions() & fs::perms::owner_write, fs::perms::none);
            fs::permissions(level / file, writable, fs::perm_options::add);
        }
        removeTree(maps);
    }
}

#ifdef _WIN32

bool hidden(const fs::path& path)
{
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_HIDDEN);
}

// The hidden folder of a write, by its prefix, or an empty path.
fs::path hiddenFolder(const fs::path& maps, const std::string& prefix)
{
    for (const std::string& name : names(maps))
        if (name.rfind(prefix, 0) == 0)
            return maps / nativePath(name);
    return {};
}

TEST_F(WriterPaths, TheWritersOwnFoldersAreHiddenAndTheMapIsNot)
{
    const fs::path maps = base.path();
    ASSERT_TRUE(write(maps, "Seen").written);
    bool stageHidden = false;
    bool parkedHidden = false;
    writerTestHooks().afterStep = [&](const std::string& step) {
        if (step == "carried over")
            stageHidden = hidden(hiddenFolder(maps, ".kestrune-stage-"));
        if (step == "parked")
            parkedHidden = hidden(hiddenFolder(maps, ".kestrune-parked-"));
    };
    ASSERT_TRUE(write(maps, "Seen").written);
    EXPECT_TRUE(stageHidden);
    EXPECT_TRUE(parkedHidden);
    EXPECT_FALSE(hidden(maps / "vyxSeen2"));
    EXPECT_FALSE(hidden(maps / "vyxSeen2" / "vyxSeen2.level"));
}

// A test's stand-in for a scanner that holds what it reads: the first
// `times` attempts on the folder named `name`, or whose name starts with it
// when it ends in "-", meet a file in use.
void holdBriefly(const std::string& name, int times, int& attempts)
{
    writerTestHooks().failCall = [name, times, &attempts](const std::string& call, const fs::path& path) {
        const std::string found = utf8Path(path.filename());
        if ((call != "rename" && call != "remove") ||
            (found != name && (name.back() != '-' || found.rfind(name, 0) != 0)))
            return 0;
        return ++attempts <= times ? static_cast<int>(ERROR_SHARING_VIOLATION) : 0;
    };
}

TEST_F(WriterPaths, AFileInUseForAMomentIsWaitedFor)
{
    const fs::path maps = base.path();
    ASSERT_TRUE(write(maps, "Scanned").written);
    // The old map is held as it is parked and again as it is removed.
    for (const std::string held : {"vyxScanned2", ".kestrune-parked-"}) {
        int attempts = 0;
        holdBriefly(held, 4, attempts);
        const WriteResult result = write(maps, "Scanned");
        EXPECT_TRUE(result.written) << held << ": " << result.message;
        EXPECT_GT(attempts, 4) << held;
        EXPECT_EQ(names(maps), (std::vector<std::string>{"vyxScanned2"})) << held;
    }
}

TEST_F(WriterPaths, TheLockFileMetInUseIsWaitedForAndNoOtherFailure)
{
    const fs::path maps = base.path();
    for (const DWORD error : {DWORD(ERROR_SHARING_VIOLATION), DWORD(ERROR_ACCESS_DENIED)}) {
        int attempts = 0;
        writerTestHooks().failCall = [&](const std::string& call, const fs::path&) {
            return call == "open-lock" && ++attempts <= 3 ? static_cast<int>(error) : 0;
        };
        const WriteResult result = write(maps, "Locked");
        writerTestHooks().failCall = {};
        if (error == ERROR_SHARING_VIOLATION) {
            EXPECT_TRUE(result.written) << result.message;
            EXPECT_EQ(attempts, 4);
        } else {
            // A maps folder this account may not write is no moment's hold.
            EXPECT_FALSE(result.written);
            EXPECT_EQ(attempts, 1);
            EXPECT_EQ(result.message.rfind("Could not write the map: " + utf8Path(maps) + ": ", 0), 0u)
                << result.message;
        }
    }
}

TEST_F(WriterPaths, AFolderHeldForGoodIsNamedAfterAboutASecond)
{
    const fs::path maps = base.path();
    ASSERT_TRUE(write(maps, "Held").written);
    const std::vector<std::string> before = names(maps / "vyxHeld2");
    int attempts = 0;
    holdBriefly("vyxHeld2", 1000000, attempts);
    const auto start = std::chrono::steady_clock::now();
    const WriteResult result = write(maps, "Held");
    const auto waited = std::chrono::steady_clock::now() - start;
    writerTestHooks().failCall = {};
    EXPECT_FALSE(result.written);
    EXPECT_GE(waited, std::chrono::milliseconds(900));
    EXPECT_LT(waited, std::chrono::seconds(5));
    // The folder in use, in the system's words, never a hidden name.
    const std::string folder = utf8Path(maps / "vyxHeld2");
    EXPECT_EQ(result.message.rfind("Could not write the map: " + folder + ": ", 0), 0u) << result.message;
    EXPECT_EQ(result.message.find(".kestrune-"), std::string::npos) << result.message;
    EXPECT_EQ(result.message.find("system error"), std::string::npos) << result.message;
    EXPECT_EQ(names(maps / "vyxHeld2"), before);
    EXPECT_EQ(names(maps), (std::vector<std::string>{"vyxHeld2"}));
    EXPECT_TRUE(write(maps, "Held").written);
}

#endif

}  // namespace
}  // namespace kestrune
