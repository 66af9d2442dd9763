#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/folder_moves.h"
#include "support/folder_tree.h"
#include "support/hand_made_plan.h"
#include "support/scripted_questions.h"
#include "support/temp_folder.h"
#include "writer/file_system.h"
#include "writer/level_folder.h"
#include "writer/map_writer.h"
#include "writer/writer_test_hooks.h"

namespace kestrune {
namespace {

namespace fs = std::filesystem;
using test::FolderMoves;
using test::FolderTree;

// One call of a write as the file-system layer reports it: paths relative to
// the maps folder ("" for the maps folder itself), and for a flushed file the
// bytes it then held.
struct Call {
    std::string name;
    std::string first;
    std::string second;
    std::string bytes;
};

std::string relativeTo(const fs::path& root, const fs::path& path)
{
    if (path.empty())
        return {};
    const std::string relative = path.lexically_relative(root).generic_string();
    return relative == "." ? std::string() : relative;
}

std::string parentOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// Records every call of the writes made while it lives.
class CallRecorder {
public:
    explicit CallRecorder(const fs::path& root)
    {
        writerTestHooks().onCall = [this, root](const std::string& call, const fs::path& first,
                                                const fs::path& second) {
            Call recorded{call, relativeTo(root, first), relativeTo(root, second), {}};
            if (call == "flush-file")
                recorded.bytes = test::readBytes(first);
            calls.push_back(recorded);
        };
    }
    ~CallRecorder() { writerTestHooks() = {}; }
    CallRecorder(const CallRecorder&) = delete;
    CallRecorder& operator=(const CallRecorder&) = delete;

    std::vector<Call> calls;
};

// A maps folder as a power cut can leave it: each entry by its relative
// path, a folder or a file's bytes.
struct Entry {
    bool folder = false;
    std::string bytes;
};
using Disk = std::map<std::string, Entry>;

Disk readDisk(const fs::path& root)
{
    Disk disk;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const std::string name = relativeTo(root, entry.path());
        disk[name] = entry.is_directory() ? Entry{true, {}} : Entry{false, test::readBytes(entry.path())};
    }
    return disk;
}

bool under(const std::string& path, const std::string& folder)
{
    return path == folder ||
           (path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 && path[folder.size()] == '/');
}

// Moves the entry at `from` and everything under it to `to`.
Disk moved(const Disk& disk, const std::string& from, const std::string& to)
{
    Disk result;
    for (const auto& [path, entry] : disk)
        result[under(path, from) ? to + path.substr(from.size()) : path] = entry;
    return result;
}

// The folders whose names a call changes; it is on the disk once one of them is flushed after it.
std::vector<std::string> foldersChangedBy(const Call& call)
{
    if (call.name == "create" || call.name == "mkdir" || call.name == "remove")
        return {parentOf(call.first)};
    if (call.name == "link" || call.name == "copy")
        return {parentOf(call.second)};
    if (call.name == "rename" || call.name == "exchange")
        return {parentOf(call.first), parentOf(call.second)};
    return {};
}

// What the disk holds after a power cut once the first `cut` calls were
// made: a call that changes names counts only if a folder it changed was
// flushed later within those calls, and a new file keeps its bytes only if
// it was flushed; all else is lost. Calls whose folder is gone are lost too.
Disk afterPowerCut(const Disk& before, const std::vector<Call>& calls, std::size_t cut)
{
    Disk disk = before;
    for (std::size_t i = 0; i < cut; ++i) {
        const Call& call = calls[i];
        bool lasting = false;
        for (const std::string& folder : foldersChangedBy(call))
            for (std::size_t j = i + 1; j < cut && !lasting; ++j)
                lasting = calls[j].name == "flush-folder" && calls[j].first == folder;
        if (!lasting)
            continue;
        const auto there = [&](const std::string& path) { return path.empty() || disk.count(path) != 0; };
        const auto flushedBytes = [&](const std::string& path) {
            std::string bytes;
            for (std::size_t j = i + 1; j < cut; ++j)
                if (calls[j].name == "flush-file" && calls[j].first == path)
                    bytes = calls[j].bytes;
            return bytes;
        };
        if (call.name == "create" && there(parentOf(call.first))) {
            disk[call.first] = {false, flushedBytes(call.first)};
        } else if (call.name == "mkdir" && there(parentOf(call.first))) {
            disk[call.first] = {true, {}};
        } else if (call.name == "link" && there(call.first) && there(parentOf(call.second))) {
            disk[call.second] = disk[call.first];
        } else if (call.name == "copy" && there(call.first) && there(parentOf(call.second))) {
            disk[call.second] = {false, flushedBytes(call.second)};
        } else if (call.name == "rename" && there(call.first) && there(parentOf(call.second))) {
            disk = moved(disk, call.first, call.second);
        } else if (call.name == "exchange" && there(call.first) && there(call.second)) {
            disk = moved(moved(moved(disk, call.first, "\x01"), call.second, call.first), "\x01", call.second);
        } else if (call.name == "remove") {
            for (auto it = disk.begin(); it != disk.end();)
                it = under(it->first, call.first) ? disk.erase(it) : std::next(it);
        }
    }
    return disk;
}

void writeDisk(const Disk& disk, const fs::path& root)
{
    for (const auto& [path, entry] : disk) {
        if (entry.folder)
            fs::create_directories(root / path);
        else
            test::writeBytes(root / path, entry.bytes);
    }
}

std::optional<FolderTree> levelTree(const fs::path& root, const std::string& folder)
{
    if (!fs::exists(root / folder))
        return std::nullopt;
    return test::folderTree(root / folder);
}

class WriterDurability : public ::testing::Test {
protected:
    test::TempFolder maps;
    test::ScriptedQuestions questions;
    const std::string folder = "vyxDeepSpace2";

    void TearDown() override { writerTestHooks() = {}; }

    // An old map with a file and a subfolder of the user's, which the new one carries over.
    void makeOldMap()
    {
        fs::create_directories(maps.path() / folder / "notes");
        test::writeBytes(maps.path() / folder / "Resources.missphere", "old sphere");
        test::writeBytes(maps.path() / folder / "MyNotes.txt", "the user's own");
        test::writeBytes(maps.path() / folder / "notes" / "more.txt", "more of the user's own");
    }
    WriteResult write()
    {
        MapPlan plan = test::handMadePlan(maps.path().string());
        questions.overwriteAnswers = {FolderQuestions::Answer::Yes};
        return writeMap(plan, "new", questions);
    }
};

// Which flushes a write makes and in what order: every file's bytes and
// every folder it makes before the new map takes the level folder's name,
// and the maps folder after that and before the old map is removed.
TEST_F(WriterDurability, FlushesComeBeforeThePlacingAndTheRemoval)
{
    makeOldMap();
    std::vector<Call> calls;
    {
        CallRecorder recorder(maps.path());
        ASSERT_TRUE(write().written);
        calls = recorder.calls;
    }
    // The staging folder is "S", a parked old map "P", the maps folder "R".
    const auto shown = [](const std::string& path) {
        const std::string first = path.substr(0, path.find('/'));
        const std::string rest = path.size() > first.size() ? path.substr(first.size()) : std::string();
        if (path.empty())
            return std::string("R");
        if (first.rfind(".kestrune-stage-", 0) == 0)
            return "S" + rest;
        if (first.rfind(".kestrune-parked-", 0) == 0)
            return "P" + rest;
        return path;
    };
    std::size_t created = 0;
    std::size_t flushed = 0;
    std::vector<std::string> carried;
    std::vector<std::string> rest;
    bool swapped = false;
    for (const Call& call : calls) {
        created += call.name == "create" ? 1u : 0u;
        flushed += call.name == "flush-file" ? 1u : 0u;
        swapped = swapped || call.name == "exchange";
        // A folder flush the file system cannot do is still asked for in its place.
        const std::string name = call.name == "flush-folder-unsupported" ? "flush-folder" : call.name;
        const std::string line = name + " " + shown(call.first) + (call.second.empty() ? "" : " " + shown(call.second));
        if (call.name == "link" || call.name == "mkdir")
            carried.push_back(line);
        else if (call.name != "create" && call.name != "flush-file")
            rest.push_back(line);
    }
    EXPECT_EQ(flushed, created);
    std::sort(carried.begin(), carried.end());
    EXPECT_EQ(carried, (std::vector<std::string>{"link vyxDeepSpace2/MyNotes.txt S/MyNotes.txt",
                                                 "link vyxDeepSpace2/notes/more.txt S/notes/more.txt", "mkdir S",
                                                 "mkdir S/notes"}));
    // Without a swap (Windows), two renames with a flush between them.
    const std::vector<std::string> placing =
        swapped ? std::vector<std::string>{"flush-folder S/notes", "flush-folder S", "exchange S vyxDeepSpace2",
                                           "flush-folder R", "remove S"}
                : std::vector<std::string>{"flush-folder S/notes",
                                           "flush-folder S",
                                           "rename vyxDeepSpace2 P",
                                           "flush-folder R",
                                           "rename S vyxDeepSpace2",
                                           "flush-folder R",
                                           "remove P"};
    EXPECT_EQ(rest, placing);
    // Every file was flushed before the first folder flush.
    std::size_t lastFileFlush = 0;
    std::size_t firstFolderFlush = calls.size();
    for (std::size_t i = 0; i < calls.size(); ++i) {
        if (calls[i].name == "flush-file")
            lastFileFlush = i;
        if (calls[i].name == "flush-folder")
            firstFolderFlush = std::min(firstFolderFlush, i);
    }
    EXPECT_LT(lastFileFlush, firstFolderFlush);
}

// A power cut after any call of a write, with everything not flushed by
// then lost: a reader sees the old map or the new one whole (or, between two
// renames, none with the old one set aside), and after the next write's
// clearing up exactly one of them, with nothing hidden left over. For a new
// map and an overwrite, on each kind of file system, with the user's files
// carried over as links or, where the system refuses links, as copies.
TEST_F(WriterDurability, APowerCutAfterAnyCallLeavesTheOldMapOrTheNewOneWhole)
{
#ifdef _WIN32
    GTEST_SKIP() << "the model is of a POSIX file system, whose folders' names last once the folder is flushed; "
                    "Windows writes its renames through instead";
#endif
    for (const bool overwrite : {false, true}) {
        for (const FolderMoves moves : {FolderMoves::Swap, FolderMoves::TwoRenames, FolderMoves::Copy}) {
            for (const bool links : {true, false}) {
                if (!overwrite && !links)
                    continue;
                const std::string mode = std::string(overwrite ? "overwrite, " : "new, ") +
                                         test::folderMovesName(moves) + (links ? ", links" : ", copies");
                fs::remove_all(maps.path() / folder);
                for (const auto& entry : fs::directory_iterator(maps.path()))
                    fs::remove_all(entry.path());
                if (overwrite)
                    makeOldMap();
                const Disk before = readDisk(maps.path());
                const std::optional<FolderTree> oldMap = levelTree(maps.path(), folder);
                std::vector<Call> calls;
                {
                    CallRecorder recorder(maps.path());
                    test::simulateFolderMoves(moves);
                    const auto moving = writerTestHooks().failCall;
                    writerTestHooks().failCall = [moving, links](const std::string& call, const fs::path& path) {
                        return call == "link" && !links ? EPERM : moving(call, path);
                    };
                    ASSERT_TRUE(write().written) << mode;
                    calls = recorder.calls;
                }
                bool folderFlushes = true;
                for (const Call& call : calls)
                    folderFlushes = folderFlushes && call.name != "flush-folder-unsupported";
                if (!folderFlushes)
                    GTEST_SKIP() << "this file system flushes no folder, so no power cut can be modelled";
                const std::optional<FolderTree> newMap = levelTree(maps.path(), folder);
                ASSERT_TRUE(newMap && newMap != oldMap) << mode;

                for (std::size_t cut = 0; cut <= calls.size(); ++cut) {
                    const std::string where =
                        mode + ", power cut after " + std::to_string(cut) + " of " + std::to_string(calls.size()) +
                        " calls" +
                        (cut > 0 ? " (" + calls[cut - 1].name + " " + calls[cut - 1].first + ")" : std::string());
                    test::TempFolder state;
                    writeDisk(afterPowerCut(before, calls, cut), state.path());
                    const std::optional<FolderTree> seen = levelTree(state.path(), folder);
                    bool setAside = false;
                    for (const std::string& name : test::stagingLeftovers(state.path()))
                        setAside = setAside || name.rfind(".kestrune-parked-", 0) == 0 ||
                                   name.rfind(".kestrune-copied-", 0) == 0;
                    EXPECT_TRUE(seen == oldMap || seen == newMap || (!seen && setAside)) << where;

                    EXPECT_TRUE(clearInterruptedWrites(state.path()).empty()) << where;
                    const std::optional<FolderTree> recovered = levelTree(state.path(), folder);
                    EXPECT_TRUE(recovered == oldMap || recovered == newMap) << where;
                    EXPECT_TRUE(test::stagingLeftovers(state.path()).empty()) << where;
                }
            }
        }
    }
}

// A maps folder the write creates, with its missing parents: each is
// flushed into its parent before the map goes into it.
TEST_F(WriterDurability, ACreatedMapsFolderIsFlushedIntoItsParent)
{
    const fs::path created = maps.path() / "drive_c" / "Maps";
    std::vector<Call> calls;
    {
        CallRecorder recorder(maps.path());
        MapPlan plan = test::handMadePlan(created.string());
        ASSERT_TRUE(writeMap(plan, "new", questions).written);
        calls = recorder.calls;
    }
    ASSERT_GE(calls.size(), 4u);
    std::vector<std::string> first;
    for (std::size_t i = 0; i < 4; ++i)
        first.push_back(calls[i].name + " " + calls[i].first);
    EXPECT_EQ(first, (std::vector<std::string>{"mkdir drive_c", "flush-folder ", "mkdir drive_c/Maps",
                                               "flush-folder drive_c"}));
}

// A failed close (a network file system reporting a lost write) fails the
// write, naming the level folder's file; nothing changes.
TEST_F(WriterDurability, AFailedFlushOrCloseFailsTheWrite)
{
    struct Case {
        const char* call;
        // The name the call fails on, or "" for the staging folder; the path the message names.
        std::string failing;
        std::string named;
        int error;
    };
    std::vector<Case> cases = {
        {"close", "Resources.missphere", folder + "/Resources.missphere", EIO},
        {"flush-file", "Resources.missphere", folder + "/Resources.missphere", ENOSPC},
    };
#ifndef _WIN32
    // Windows takes a folder that cannot be flushed for one whose renames were written through.
    cases.push_back({"flush-folder", "", folder, ENOSPC});
    cases.push_back({"flush-folder", "notes", folder + "/notes", EIO});
#endif
    for (const Case& c : cases) {
        const std::string what = std::string(c.call) + " " + c.failing + ": " + std::strerror(c.error);
        for (const auto& entry : fs::directory_iterator(maps.path()))
            fs::remove_all(entry.path());
        makeOldMap();
        const FolderTree before = test::folderTree(maps.path() / folder);
        writerTestHooks().failCall = [&](const std::string& call, const fs::path& path) {
            const std::string name = path.filename().string();
            const bool failing = c.failing.empty() ? name.rfind(".kestrune-stage-", 0) == 0 : name == c.failing;
            return call == c.call && failing ? c.error : 0;
        };
        const WriteResult result = write();
        writerTestHooks() = {};
        EXPECT_FALSE(result.written) << what;
        const std::string named = (maps.path() / nativePath(c.named)).make_preferred().string() + ": ";
        EXPECT_NE(result.message.find(named), std::string::npos) << what << ": " << result.message;
        EXPECT_EQ(result.message.find(".kestrune-"), std::string::npos) << result.message;
        EXPECT_EQ(test::folderTree(maps.path() / folder), before) << what;
        EXPECT_TRUE(test::stagingLeftovers(maps.path()).empty()) << what;
    }
}

// A file system that cannot flush a folder (EINVAL), or cannot swap two
// (EINVAL): the write still goes through, by the fallback, whole.
// Should the maps folder's new names fail to reach the disk once the new map
// is in place, the old map is not removed by this write (a power cut could
// then leave neither): it stays hidden, and the next write clears it.
TEST_F(WriterDurability, AMapsFolderFlushThatFailsKeepsTheOldMapForTheNextWrite)
{
#ifdef _WIN32
    GTEST_SKIP() << "Windows takes a folder that cannot be flushed for one whose renames were written through";
#endif
    for (const FolderMoves moves : {FolderMoves::Swap, FolderMoves::TwoRenames, FolderMoves::Copy}) {
        const std::string mode = test::folderMovesName(moves);
        for (const auto& entry : fs::directory_iterator(maps.path()))
            fs::remove_all(entry.path());
        makeOldMap();
        test::simulateFolderMoves(moves);
        const auto movesLikeThat = writerTestHooks().failCall;
        bool placed = false;
        int removalsAfterPlacing = 0;
        writerTestHooks().afterStep = [&](const std::string& step) { placed = placed || step == "placed"; };
        writerTestHooks().onCall = [&](const std::string& call, const fs::path&, const fs::path&) {
            removalsAfterPlacing += placed && call == "remove" ? 1 : 0;
        };
        writerTestHooks().failCall = [&](const std::string& call, const fs::path& path) {
            return placed && call == "flush-folder" && path == maps.path() ? EIO : movesLikeThat(call, path);
        };
        const WriteResult result = write();
        writerTestHooks() = {};
        EXPECT_TRUE(result.written) << mode << ": " << result.message;
        EXPECT_NE(test::readBytes(maps.path() / folder / "Resources.missphere"), "old sphere") << mode;
        EXPECT_EQ(removalsAfterPlacing, 0) << mode;
        bool oldKept = false;
        for (const std::string& hidden : test::stagingLeftovers(maps.path()))
            oldKept = oldKept || test::readBytes(maps.path() / hidden / "Resources.missphere") == "old sphere";
        EXPECT_TRUE(oldKept) << mode;

        ASSERT_TRUE(write().written) << mode;
        EXPECT_TRUE(test::stagingLeftovers(maps.path()).empty()) << mode;
        EXPECT_EQ(test::readBytes(maps.path() / folder / "MyNotes.txt"), "the user's own") << mode;
    }
}

TEST_F(WriterDurability, TheFallbacksWriteTheMapWhole)
{
    for (const std::string refused : {"flush-folder", "exchange"}) {
        for (const auto& entry : fs::directory_iterator(maps.path()))
            fs::remove_all(entry.path());
        makeOldMap();
        bool asked = false;
        writerTestHooks().failCall = [&](const std::string& call, const fs::path&) {
            asked = asked || call == refused;
            return call == refused ? EINVAL : 0;
        };
        const WriteResult result = write();
        writerTestHooks() = {};
        EXPECT_TRUE(result.written) << refused << ": " << result.message;
        EXPECT_TRUE(asked || refused == "exchange") << refused;
        EXPECT_EQ(test::readBytes(maps.path() / folder / "MyNotes.txt"), "the user's own") << refused;
        EXPECT_NE(test::readBytes(maps.path() / folder / "Resources.missphere"), "old sphere") << refused;
        EXPECT_TRUE(test::stagingLeftovers(maps.path()).empty()) << refused;
    }
}

}  // namespace
}  // namespace kestrune
