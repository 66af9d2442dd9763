#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <thread>

#ifndef _WIN32
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <gtest/gtest.h>

#include "support/child_process.h"
#include "support/folder_moves.h"
#include "support/folder_tree.h"
#include "support/hand_made_plan.h"
#include "support/maker_run.h"
#include "support/scripted_questions.h"
#include "support/temp_folder.h"
#include "writer/file_system.h"
#include "writer/level_folder.h"
#include "writer/map_writer.h"
#include "writer/writer_test_hooks.h"

namespace kestrune {
namespace {

namespace fs = std::filesystem;
using test::FolderTree;

// The level folder's tree, or nothing when there is no such folder.
std::optional<FolderTree> levelTree(const fs::path& maps, const std::string& folder)
{
    if (!fs::exists(maps / folder))
        return std::nullopt;
    return test::folderTree(maps / folder);
}

// An old map set aside, moved or copied, while its replacement moves in.
// Whether this system swaps two folders in one step; Windows cannot.
#ifdef _WIN32
constexpr bool kFoldersSwap = false;
#else
constexpr bool kFoldersSwap = true;
#endif

bool hasSetAsideMap(const fs::path& maps)
{
    for (const std::string& name : test::stagingLeftovers(maps))
        if (name.rfind(".kestrune-parked-", 0) == 0 || name.rfind(".kestrune-copied-", 0) == 0)
            return true;
    return false;
}

// Writes the hand-made map into `maps`, answering Yes; killed at step
// `killAt` when it is given. True when the write ran to its end.
bool writeInChild(const fs::path& maps, int killAt, test::FolderMoves moves)
{
    return test::runInForkedCopy([&] {
               int steps = 0;
               test::simulateFolderMoves(moves);
               writerTestHooks().afterStep = [&](const std::string&) {
                   if (++steps == killAt)
                       test::killThisProcess();
               };
               MapPlan plan = test::handMadePlan(maps.string());
               test::ScriptedQuestions questions;
               questions.overwriteAnswers = {FolderQuestions::Answer::Yes};
               return writeMap(plan, "new", questions).written ? 0 : 3;
           }) == 0;
}

// Killed after any step of a write, a new folder or an overwrite, with a
// folder swap or with two renames: the maps folder shows the old map whole
// or the new one whole, at once or once the next writer has cleared up.
TEST(WriterKilled, AtEveryStepLeavesTheOldMapOrTheNewOneWhole)
{
    if (!test::kForkAvailable)
        GTEST_SKIP() << "stops the writer inside a forked copy of this test, and this system has no fork; "
                        "MakerKilled and MakersAtOnce run the real maker here";
    const std::string folder = "vyxDeepSpace2";
    for (const bool overwrite : {false, true}) {
        for (const test::FolderMoves moves :
             {test::FolderMoves::Swap, test::FolderMoves::TwoRenames, test::FolderMoves::Copy}) {
            const std::string mode = std::string(overwrite ? "overwrite, " : "new, ") + test::folderMovesName(moves);
            test::TempFolder base;
            if (overwrite) {
                fs::create_directory(base.path() / folder);
                test::writeBytes(base.path() / folder / "Resources.missphere", "old sphere");
                test::writeBytes(base.path() / folder / "Ast9.dist", "an old file the new map keeps");
            }
            const std::optional<FolderTree> before = levelTree(base.path(), folder);
            test::TempFolder reference;
            fs::copy(base.path(), reference.path(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
            ASSERT_TRUE(writeInChild(reference.path(), -1, moves));
            const std::optional<FolderTree> after = levelTree(reference.path(), folder);
            ASSERT_TRUE(after && after != before);

            int killAt = 1;
            for (;; ++killAt) {
                test::TempFolder maps;
                fs::copy(base.path(), maps.path(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
                if (writeInChild(maps.path(), killAt, moves))
                    break;
                const std::string where = mode + ", killed after step " + std::to_string(killAt);
                const std::optional<FolderTree> left = levelTree(maps.path(), folder);
                const bool whole = left == before || left == after;
                // Only while the old map is set aside does a write leave no folder.
                EXPECT_TRUE(whole ||
                            (moves != test::FolderMoves::Swap && !left && overwrite && hasSetAsideMap(maps.path())))
                    << where;

                clearInterruptedWrites(maps.path());
                const std::optional<FolderTree> recovered = levelTree(maps.path(), folder);
                EXPECT_TRUE(recovered == before || recovered == after) << where;
                EXPECT_TRUE(test::stagingLeftovers(maps.path()).empty()) << where;

                ASSERT_TRUE(writeInChild(maps.path(), -1, moves)) << where;
                EXPECT_EQ(levelTree(maps.path(), folder), after) << where;
            }
            EXPECT_GE(killAt, 15) << mode;
        }
    }
}

// A maps folder with an old map of the hand-made plan's folder: a sphere the
// new map replaces and files it carries over.
void makeOldMap(const fs::path& maps)
{
    const fs::path old = maps / "vyxDeepSpace2";
    fs::create_directory(old);
    test::writeBytes(old / "Resources.missphere", "old sphere");
    for (int i = 0; i < 6; ++i)
        test::writeBytes(old / ("notes" + std::to_string(i) + ".txt"), "kept " + std::to_string(i));
}

// Writes the hand-made map over the old one, answering Yes, leaving the old
// map's removal to a copy of the writer.
int writeLeavingRemovalToCopy(const fs::path& maps)
{
    MapPlan plan = test::handMadePlan(maps.string());
    test::ScriptedQuestions questions;
    questions.overwriteAnswers = {FolderQuestions::Answer::Yes};
    return writeMap(plan, "new", questions, OldMaps::RemovedAfterExit).written ? 0 : 3;
}

// The copy that removes the replaced map, killed before it starts, with part
// of the old map removed, or once it is all gone: the new map is in place
// whole, with every file it carried over, and the next write clears up.
TEST(RemovalAfterExit, AKilledCopyLeavesTheNewMapWholeAndTheNextWriteClearsUp)
{
    if (!test::kForkAvailable)
        GTEST_SKIP() << "this system makes no copy of a writer; the writer removes the old map itself";
    for (const test::FolderMoves moves :
         {test::FolderMoves::Swap, test::FolderMoves::TwoRenames, test::FolderMoves::Copy}) {
        test::TempFolder reference;
        makeOldMap(reference.path());
        ASSERT_TRUE(writeInChild(reference.path(), -1, moves));
        const std::optional<FolderTree> after = levelTree(reference.path(), "vyxDeepSpace2");
        ASSERT_TRUE(after && after->count("notes5.txt"));

        // How many of the old map's entries go before the copy dies; -1: all of them.
        for (const int removedFirst : {0, 1, 4, -1}) {
            const std::string where =
                std::string(test::folderMovesName(moves)) + ", killed after " + std::to_string(removedFirst);
            test::TempFolder maps;
            makeOldMap(maps.path());
            const int status = test::runInForkedCopy([&] {
                test::simulateFolderMoves(moves);
                const std::string writer = writerTag();
                writerTestHooks().onCall = [&](const std::string& call, const fs::path& tree, const fs::path&) {
                    if (call != "remove" || writerTag() == writer || removedFirst < 0)
                        return;
                    std::set<fs::path> entries;
                    for (const auto& entry : fs::directory_iterator(tree))
                        entries.insert(entry.path());
                    for (auto it = entries.begin();
                         it != entries.end() && std::distance(entries.begin(), it) < removedFirst; ++it)
                        fs::remove_all(*it);
                    test::killThisProcess();
                };
                writerTestHooks().afterStep = [&](const std::string& step) {
                    if (step == "cleared" && writerTag() != writer)
                        test::killThisProcess();
                };
                return writeLeavingRemovalToCopy(maps.path());
            });
            ASSERT_EQ(status, 0) << where;
            test::waitForWriters(maps.path());
            EXPECT_EQ(levelTree(maps.path(), "vyxDeepSpace2"), after) << where;
            EXPECT_EQ(test::stagingLeftovers(maps.path()).empty(), removedFirst < 0) << where;

            EXPECT_EQ(clearInterruptedWrites(maps.path()), std::vector<std::string>{}) << where;
            EXPECT_EQ(levelTree(maps.path(), "vyxDeepSpace2"), after) << where;
            EXPECT_TRUE(test::stagingLeftovers(maps.path()).empty()) << where;
        }
    }
}

#ifndef _WIN32
// Reads a pipe to its end; false when that takes longer than `patience`.
bool readToEnd(int fd, std::chrono::milliseconds patience)
{
    const auto deadline = std::chrono::steady_clock::now() + patience;
    char buffer[256];
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd ready{fd, POLLIN, 0};
        if (left.count() <= 0 || ::poll(&ready, 1, static_cast<int>(left.count())) <= 0)
            return false;
        if (::read(fd, buffer, sizeof buffer) <= 0)
            return true;
    }
}

// The writer ends while its copy still has the old map to remove: a reader
// of the writer's output gets to its end, the copy is a session of its own,
// and another writer waits for the copy to finish.
TEST(RemovalAfterExit, TheWriterEndsFirstAndAnotherWriterWaitsForTheCopy)
{
    if (!test::kForkAvailable)
        GTEST_SKIP() << "this system makes no copy of a writer; the writer removes the old map itself";
    test::TempFolder maps;
    test::TempFolder scratch;
    makeOldMap(maps.path());
    const fs::path started = scratch.path() / "started";
    const fs::path release = scratch.path() / "release";
    int output[2];
    ASSERT_EQ(::pipe(output), 0);
    const pid_t writer = ::fork();
    if (writer == 0) {
        ::dup2(output[1], STDOUT_FILENO);
        ::dup2(output[1], STDERR_FILENO);
        ::close(output[0]);
        ::close(output[1]);
        const std::string writerId = writerTag();
        writerTestHooks().onCall = [&](const std::string& call, const fs::path&, const fs::path&) {
            if (call != "remove" || writerTag() == writerId)
                return;
            // The copy says who it is, waits to be let go, and takes its time.
            test::writeBytes(started, std::to_string(::getpid()) + " " + std::to_string(::getsid(0)));
            for (int i = 0; i < 10000 && !fs::exists(release); ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        };
        ::_exit(writeLeavingRemovalToCopy(maps.path()));
    }
    ::close(output[1]);
    EXPECT_TRUE(readToEnd(output[0], std::chrono::seconds(5))) << "the copy holds the writer's output open";
    ::close(output[0]);
    int status = -1;
    ::waitpid(writer, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // The file can be there before its words are: read until both are.
    pid_t copyId = 0;
    pid_t session = -1;
    for (int i = 0; i < 5000 && copyId == 0; ++i) {
        std::istringstream copy(fs::exists(started) ? test::readBytes(started) : std::string());
        if (!(copy >> copyId >> session))
            copyId = 0;
        if (copyId == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(session, copyId) << "the copy is no session of its own";
    EXPECT_FALSE(test::stagingLeftovers(maps.path()).empty());

    test::writeBytes(release, "");
    test::waitForWriters(maps.path());
    EXPECT_TRUE(test::stagingLeftovers(maps.path()).empty()) << "another writer got in before the copy was done";
    EXPECT_TRUE(fs::exists(maps.path() / "vyxDeepSpace2" / "notes5.txt"));
}
#endif

// Where no copy can hold the writers' lock (no copy could be made, or the
// lock is on a lock file, which a network file system locks per process),
// the writer removes the old map before it returns.
TEST(RemovalAfterExit, WithoutACopyTheOldMapGoesBeforeTheWriteReturns)
{
    for (const char* failing : {"fork", "flock"}) {
        test::TempFolder maps;
        makeOldMap(maps.path());
        const auto write = [&] {
            writerTestHooks().failCall = [&](const std::string& call, const fs::path& path) {
                return call != failing ? 0 : call == "fork" ? EAGAIN : path == maps.path() ? ENOLCK : 0;
            };
            // A copy, were there one, would take its time.
            const std::string writer = writerTag();
            writerTestHooks().onCall = [&](const std::string& call, const fs::path&, const fs::path&) {
                if (call == "remove" && writerTag() != writer)
                    std::this_thread::sleep_for(std::chrono::milliseconds(300));
            };
            const int status = writeLeavingRemovalToCopy(maps.path());
            writerTestHooks().failCall = {};
            writerTestHooks().onCall = {};
            return status != 0 ? status : test::stagingLeftovers(maps.path()).empty() ? 0 : 4;
        };
        EXPECT_EQ(test::kForkAvailable ? test::runInForkedCopy(write) : write(), 0) << failing;
        EXPECT_TRUE(fs::exists(maps.path() / "vyxDeepSpace2" / "notes5.txt"));
    }
}

// Runs the maker; with a delay, kills it that many microseconds after the start.
void runMakerProcess(const fs::path& maps, const char* seed, int killAfterMicroseconds = -1)
{
    test::ChildProcess maker(KESTRUNE_MAKER_PATH,
                             {"Killed", "8", "--maps", maps.string(), "--seed", seed, "--existing", "overwrite",
                              "--description", "Fixed", "--resources", "auto:3000000:50:120:120:mix:mix", "--crystals",
                              "20,20", "--gates", "16,16,16"});
    ASSERT_TRUE(maker.started()) << maker.startError();
    if (killAfterMicroseconds >= 0) {
        std::this_thread::sleep_for(std::chrono::microseconds(killAfterMicroseconds));
        maker.kill();
    }
    const int status = maker.wait();
    test::waitForWriters(maps);
    if (killAfterMicroseconds < 0) {
        ASSERT_EQ(status, 0);
    }
}

// The real maker killed at random moments of an overwrite of the largest map.
TEST(MakerKilled, LeavesTheOldMapOrTheNewOneWhole)
{
    test::TempFolder oldMaps;
    test::TempFolder newMaps;
    runMakerProcess(oldMaps.path(), "1");
    runMakerProcess(newMaps.path(), "2");
    const std::optional<FolderTree> before = levelTree(oldMaps.path(), "vyxKilled8");
    const std::optional<FolderTree> after = levelTree(newMaps.path(), "vyxKilled8");
    ASSERT_NE(before, after);

    std::mt19937 delays(42);
    int interrupted = 0;
    for (int run = 0; run < 25; ++run) {
        test::TempFolder maps;
        fs::copy(oldMaps.path() / "vyxKilled8", maps.path() / "vyxKilled8");
        runMakerProcess(maps.path(), "2", std::uniform_int_distribution<int>(0, 40000)(delays));
        const std::optional<FolderTree> left = levelTree(maps.path(), "vyxKilled8");
        // Where folders cannot be swapped (Windows), a kill between the two
        // renames leaves no level folder but the old map set aside, which
        // the next write puts right (checked below).
        const bool betweenRenames = !kFoldersSwap && !left && hasSetAsideMap(maps.path());
        EXPECT_TRUE(left == before || left == after || betweenRenames)
            << "run " << run << (left ? ": a level folder of neither map" : ": no level folder")
            << (hasSetAsideMap(maps.path()) ? ", the old map set aside" : "");
        interrupted += left == after ? 0 : 1;

        // The next write completes the map and clears what the killed one left.
        runMakerProcess(maps.path(), "2");
        EXPECT_EQ(levelTree(maps.path(), "vyxKilled8"), after) << "run " << run;
        EXPECT_TRUE(test::stagingLeftovers(maps.path()).empty()) << "run " << run;
    }
    RecordProperty("interrupted", interrupted);
}

struct Outcome {
    int status;
    std::string err;
};

// Deletes the lock file of a maps folder over and over while it lives, as a
// user cleaning hidden files or a sync tool would; the writers' exclusion
// must hold all the same.
class LockFileDeleter {
public:
    explicit LockFileDeleter(const fs::path& maps)
        : m_thread([this, maps] {
            while (!m_stop) {
                std::error_code ignored;
                fs::remove(maps / kLockFileName, ignored);
                std::this_thread::sleep_for(std::chrono::microseconds(300));
            }
        })
    {
    }
    ~LockFileDeleter()
    {
        m_stop = true;
        m_thread.join();
    }
    LockFileDeleter(const LockFileDeleter&) = delete;
    LockFileDeleter& operator=(const LockFileDeleter&) = delete;

private:
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

// Starts makers with the seeds first to first + count - 1 at the same moment
// and waits for them all; with `deleting`, the lock file is deleted over and over meanwhile.
std::vector<Outcome> makersAtOnce(const fs::path& maps, const std::string& existing, int count, int first = 1,
                                  bool deleting = false)
{
    std::optional<LockFileDeleter> deleter;
    if (deleting)
        deleter.emplace(maps);
    std::vector<std::unique_ptr<test::ChildProcess>> children;
    std::vector<fs::path> errorFiles;
    for (int i = 0; i < count; ++i) {
        errorFiles.push_back(maps.parent_path() / (maps.filename().string() + ".err" + std::to_string(i)));
        children.push_back(std::make_unique<test::ChildProcess>(
            KESTRUNE_MAKER_PATH,
            std::vector<std::string>{"Race", "4", "--maps", maps.string(), "--seed", std::to_string(first + i),
                                     "--existing", existing, "--description", "Race"},
            errorFiles.back()));
    }
    std::vector<Outcome> outcomes;
    for (std::size_t i = 0; i < children.size(); ++i) {
        const int status = children[i]->wait();
        std::string err = test::readBytes(errorFiles[i]);
        if (!children[i]->started())
            err += "did not start: " + children[i]->startError();
        outcomes.push_back({status < 0 ? 128 : status, err});
        fs::remove(errorFiles[i]);
    }
    test::waitForWriters(maps);
    return outcomes;
}

// Each round with and without a lock file being deleted meanwhile.
constexpr struct {
    bool deleting;
    int rounds;
} kRaces[] = {{false, 4}, {true, 2}};

TEST(MakersAtOnce, EachRenamedMapGetsAFolderOfItsOwn)
{
    for (const auto& race : kRaces)
        for (int round = 0; round < race.rounds; ++round) {
            test::TempFolder maps;
            const std::vector<Outcome> outcomes = makersAtOnce(maps.path(), "rename", 8, 1, race.deleting);
            for (const Outcome& outcome : outcomes)
                EXPECT_EQ(outcome.status, 0) << outcome.err;
            std::set<std::string> folders;
            for (const auto& entry : fs::directory_iterator(maps.path()))
                if (entry.is_directory())
                    folders.insert(entry.path().filename().string());
            EXPECT_EQ(folders, (std::set<std::string>{"vyxRace4", "vyxRaceA4", "vyxRaceB4", "vyxRaceC4", "vyxRaceD4",
                                                      "vyxRaceE4", "vyxRaceF4", "vyxRaceG4"}));
            for (const std::string& folder : folders) {
                const std::string level = test::readBytes(maps.path() / folder / (folder + ".level"));
                EXPECT_NE(level.find("; Multiplayer Level: " + folder + "\r\n"), std::string::npos) << folder;
            }
            EXPECT_TRUE(test::stagingLeftovers(maps.path()).empty());
        }
}

TEST(MakersAtOnce, OverwritingLeavesExactlyTheMapOfOneWriterThatSucceeded)
{
    constexpr int kWriters = 8;
    // What each seed writes on its own.
    std::vector<FolderTree> alone;
    for (int i = 0; i < kWriters; ++i) {
        test::TempFolder maps;
        EXPECT_EQ(makersAtOnce(maps.path(), "overwrite", 1, i + 1)[0].status, 0);
        alone.push_back(test::folderTree(maps.path() / "vyxRace4"));
    }
    for (const auto& race : kRaces)
        for (int round = 0; round < race.rounds; ++round) {
            test::TempFolder maps;
            const std::vector<Outcome> outcomes = makersAtOnce(maps.path(), "overwrite", kWriters, 1, race.deleting);
            const FolderTree final = test::folderTree(maps.path() / "vyxRace4");
            bool matched = false;
            for (int i = 0; i < kWriters; ++i) {
                const Outcome& outcome = outcomes[static_cast<std::size_t>(i)];
                EXPECT_TRUE(outcome.status == 0 || outcome.err.find("another Kestrune is writing") != std::string::npos)
                    << "exit " << outcome.status << ": " << outcome.err;
                // Files of earlier maps with more pocket sets stay, so compare the files this map writes.
                bool same = outcome.status == 0;
                for (const auto& [name, bytes] : alone[static_cast<std::size_t>(i)])
                    same = same && final.count(name) && final.at(name) == bytes;
                matched = matched || same;
            }
            EXPECT_TRUE(matched) << "round " << round;
            EXPECT_TRUE(test::stagingLeftovers(maps.path()).empty());
        }
}

}  // namespace
}  // namespace kestrune
