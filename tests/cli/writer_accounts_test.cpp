#include <cerrno>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "support/child_process.h"
#include "support/folder_tree.h"
#include "support/hand_made_plan.h"
#include "support/scripted_questions.h"
#include "support/temp_folder.h"
#include "writer/file_system.h"
#include "writer/map_writer.h"
#include "writer/writer_test_hooks.h"

// How the writer copes with old folders as users really have them, with
// other accounts, and with layered file systems: POSIX only.
namespace kestrune {
namespace {

namespace fs = std::filesystem;

constexpr uid_t kOtherAccount = 65534;

// What a write in a child process reported, and the child's exit status.
struct ChildWrite {
    int status = -1;
    std::string report;
};

// Writes the hand-made map into `maps` in a forked copy, answering Yes; as
// another account when this one is root (the maps folder then becomes that
// account's, as a user's own folder is), else as this one. The report holds
// "written" or "failed: <message>", then each note on a line.
ChildWrite writeAsUser(const fs::path& maps, const fs::path& report, const std::function<void()>& before = {})
{
    if (test::runningAsRoot())
        fs::permissions(maps, fs::perms::all, fs::perm_options::add);
    ChildWrite result;
    result.status = test::runInForkedCopy([&] {
        if (test::runningAsRoot() && (::setgid(kOtherAccount) != 0 || ::setuid(kOtherAccount) != 0))
            return 9;
        if (before)
            before();
        MapPlan plan = test::handMadePlan(maps.string());
        test::ScriptedQuestions questions;
        questions.overwriteAnswers = {FolderQuestions::Answer::Yes};
        const WriteResult written = writeMap(plan, "new", questions);
        std::string text = written.written ? "written" : "failed: " + written.message;
        for (const std::string& note : written.notes)
            text += "\nnote: " + note;
        test::writeBytes(report, text);
        return 0;
    });
    result.report = test::readBytes(report);
    return result;
}

class OldFolders : public ::testing::Test {
protected:
    test::TempFolder scratch;
    const fs::path maps = scratch.path() / "maps";
    const fs::path old = maps / "vyxDeepSpace2";
    const fs::path report = scratch.path() / "report";

    void SetUp() override
    {
        if (!test::kForkAvailable)
            GTEST_SKIP() << "writes in a forked copy";
        fs::permissions(scratch.path(), fs::perms::all);
        fs::create_directories(old);
        test::writeBytes(old / "Resources.missphere", "old sphere");
        test::writeBytes(old / "MyNotes.txt", "the user's own");
    }
    // The user's folder: every entry made so far belongs to the account that writes.
    void handOver()
    {
        if (!test::runningAsRoot())
            return;
        for (const auto& entry : fs::recursive_directory_iterator(maps))
            (void)::lchown(entry.path().c_str(), kOtherAccount, kOtherAccount);
        (void)::chown(maps.c_str(), kOtherAccount, kOtherAccount);
    }
};

// Every kind of entry the old folder holds comes over: a pipe, a socket's
// name, a link, a read-only subfolder, and a sparse file that stays sparse,
// also where the system refuses hard links and copies are made.
TEST_F(OldFolders, EveryKindOfEntryIsCarriedOver)
{
    ASSERT_EQ(::mkfifo((old / "pipe").c_str(), 0640), 0);
    const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string socketPath = (old / "socket").string();
    ASSERT_LT(socketPath.size(), sizeof(address.sun_path));
    socketPath.copy(address.sun_path, socketPath.size());
    ASSERT_EQ(::bind(sock, reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0);
    ::close(sock);
    fs::create_symlink("MyNotes.txt", old / "link");
    fs::create_directory(old / "readonly");
    test::writeBytes(old / "readonly" / "kept.txt", "kept");
    fs::permissions(old / "readonly", fs::perms::owner_read | fs::perms::owner_exec);
    {
        const int fd = ::open((old / "sparse").c_str(), O_WRONLY | O_CREAT, 0644);
        ASSERT_GE(fd, 0);
        // Data, a hole of a gigabyte, data.
        ASSERT_EQ(::pwrite(fd, "start", 5, 0), 5);
        ASSERT_EQ(::pwrite(fd, "end", 3, 1 << 30), 3);
        ::close(fd);
    }
    // A script of the user's with its own mode and time, and a file that ends in a hole.
    test::writeBytes(old / "script", "#!/bin/sh\n");
    fs::permissions(old / "script", fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
    const timespec lastYear[2] = {{1700000000, 0}, {1700000000, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, (old / "script").c_str(), lastYear, 0), 0);
    test::writeBytes(old / "tail", "data");
    fs::resize_file(old / "tail", 1 << 20);
    handOver();
    for (const bool links : {true, false}) {
        const ChildWrite write = writeAsUser(maps, report, [links] {
            if (!links)
                writerTestHooks().failCall = [](const std::string& call, const fs::path&) {
                    return call == "link" ? EPERM : 0;
                };
        });
        ASSERT_EQ(write.status, 0);
        EXPECT_EQ(write.report, "written") << links;
        EXPECT_NE(test::readBytes(old / "Resources.missphere"), "old sphere");
        EXPECT_TRUE(fs::is_fifo(fs::symlink_status(old / "pipe"))) << links;
        EXPECT_TRUE(fs::is_socket(fs::symlink_status(old / "socket"))) << links;
        EXPECT_TRUE(fs::is_symlink(old / "link")) << links;
        EXPECT_EQ(fs::read_symlink(old / "link"), "MyNotes.txt") << links;
        EXPECT_EQ(test::readBytes(old / "readonly" / "kept.txt"), "kept") << links;
        EXPECT_EQ(fs::status(old / "readonly").permissions() & fs::perms::all,
                  fs::perms::owner_read | fs::perms::owner_exec)
            << links;
        struct stat sparse {};
        ASSERT_EQ(::stat((old / "sparse").c_str(), &sparse), 0);
        EXPECT_EQ(sparse.st_size, (1 << 30) + 3) << links;
        EXPECT_LT(sparse.st_blocks, 1024) << links << ": the holes were filled";
        EXPECT_EQ(sparse.st_uid, test::runningAsRoot() ? kOtherAccount : ::getuid()) << links;
        struct stat script {};
        ASSERT_EQ(::stat((old / "script").c_str(), &script), 0);
        EXPECT_EQ(script.st_mode & 07777, 0750u) << links;
        EXPECT_EQ(script.st_mtim.tv_sec, 1700000000) << links;
        EXPECT_EQ(fs::file_size(old / "tail"), std::uintmax_t{1} << 20) << links << ": the hole at the end was cut";
        EXPECT_EQ(test::readBytes(old / "tail").substr(0, 5), std::string("data\0", 5)) << links;
        EXPECT_TRUE(test::stagingLeftovers(maps).empty()) << links;
    }
}

// An old folder this account may not empty: refused before anything is
// written, naming the entry and the reason, with the maps folder as it was.
// A read-only folder of the user's own is no such folder.
TEST_F(OldFolders, OneThatCannotBeRemovedIsRefusedBeforeAnythingIsWritten)
{
    struct Case {
        const char* what;
        std::function<void()> make;
        std::string named;  // empty: the write goes through
    };
    const std::vector<Case> cases = {
        {"the level folder read-only", [&] { fs::permissions(old, fs::perms::owner_read | fs::perms::owner_exec); },
         ""},
        {"a subfolder of mode 000",
         [&] {
             fs::create_directory(old / "locked");
             fs::permissions(old / "locked", fs::perms::none);
         },
         (old / "locked").string() + ": Permission denied"},
    };
    for (const Case& c : cases) {
        fs::remove_all(maps);
        SetUp();
        handOver();
        const ChildWrite write = writeAsUser(maps, report, c.make);
        ASSERT_EQ(write.status, 0) << c.what;
        if (c.named.empty()) {
            EXPECT_EQ(write.report, "written") << c.what;
            EXPECT_TRUE(test::stagingLeftovers(maps).empty()) << c.what;
            continue;
        }
        EXPECT_EQ(write.report, "failed: Could not write the map: " + old.string() + ": cannot be replaced: " + c.named)
            << c.what;
        EXPECT_EQ(test::readBytes(old / "Resources.missphere"), "old sphere") << c.what;
        EXPECT_TRUE(test::stagingLeftovers(maps).empty()) << c.what;
        fs::permissions(old / "locked", fs::perms::owner_all);
    }
    if (!test::runningAsRoot())
        return;
    // A map that root made in the user's folder.
    fs::remove_all(maps);
    SetUp();
    (void)::chown(maps.c_str(), kOtherAccount, kOtherAccount);
    const ChildWrite write = writeAsUser(maps, report);
    EXPECT_EQ(write.report.rfind("failed: Could not write the map: " + old.string() + ": cannot be replaced: ", 0), 0u)
        << write.report;
    EXPECT_EQ(test::readBytes(old / "Resources.missphere"), "old sphere");
}

// A maps folder shared with the sticky bit (mode 1777, as /tmp): the user's
// own map is overwritten; another account's map, which the sticky bit keeps
// from this account, is refused before anything is written.
TEST_F(OldFolders, ASharedFolderWithTheStickyBitKeepsOnlyOthersMapsApart)
{
    if (!test::runningAsRoot())
        GTEST_SKIP() << "a maps folder of another account takes root to make";
    fs::permissions(maps, fs::perms::all | fs::perms::sticky_bit);
    for (const bool usersOwn : {true, false}) {
        if (usersOwn)
            for (const auto& entry : fs::recursive_directory_iterator(old))
                (void)::lchown(entry.path().c_str(), kOtherAccount, kOtherAccount);
        (void)::chown(old.c_str(), usersOwn ? kOtherAccount : 0, usersOwn ? kOtherAccount : 0);
        test::writeBytes(old / "Resources.missphere", "old sphere");
        const ChildWrite write = writeAsUser(maps, report);
        ASSERT_EQ(write.status, 0) << usersOwn;
        if (usersOwn) {
            EXPECT_EQ(write.report, "written");
            EXPECT_NE(test::readBytes(old / "Resources.missphere"), "old sphere");
        } else {
            EXPECT_EQ(write.report, "failed: Could not write the map: " + old.string() +
                                        ": cannot be replaced: " + old.string() + ": belongs to another account");
            EXPECT_EQ(test::readBytes(old / "Resources.missphere"), "old sphere");
        }
        EXPECT_EQ(test::readBytes(old / "MyNotes.txt"), "the user's own") << usersOwn;
        EXPECT_TRUE(test::stagingLeftovers(maps).empty()) << usersOwn;
    }
}

// A maps folder this account may not write into: the message names the
// level folder and the reason, never the writers' own hidden files.
TEST_F(OldFolders, AReadOnlyMapsFolderNamesTheLevelFolder)
{
    fs::remove_all(old);
    handOver();
    const ChildWrite write =
        writeAsUser(maps, report, [&] { fs::permissions(maps, fs::perms::owner_read | fs::perms::owner_exec); });
    fs::permissions(maps, fs::perms::all);
    EXPECT_EQ(write.report, "failed: Could not write the map: " + old.string() + ": Permission denied");
}

// A leftover that the next writer cannot remove (root's, in a user's maps
// folder) never blocks it: the write goes through and names the leftover
// once, in a note; later writes are quiet.
TEST_F(OldFolders, ALeftoverThatCannotBeRemovedNeverBlocksAWrite)
{
    if (!test::runningAsRoot())
        GTEST_SKIP() << "a leftover this account cannot remove takes root to make";
    handOver();
    fs::create_directory(maps / ".kestrune-stage-1-0");
    test::writeBytes(maps / ".kestrune-stage-1-0" / "Resources.missphere", "root's");
    const ChildWrite first = writeAsUser(maps, report);
    EXPECT_EQ(first.report.rfind("written\nnote: an old map could not be removed (", 0), 0u) << first.report;
    EXPECT_EQ(first.report.find('\n', 8), std::string::npos) << "one note: " << first.report;
    const ChildWrite second = writeAsUser(maps, report);
    EXPECT_EQ(second.report, "written");
    EXPECT_NE(test::readBytes(old / "Resources.missphere"), "old sphere");
}

// The lock is on the maps folder itself: deleting any file there ends no
// writer's lock, and another account waits for it just the same and takes
// it once it is free, after root has written into the shared folder.
TEST_F(OldFolders, TheLockHoldsForEveryAccountAndSurvivesDeletedFiles)
{
    fs::permissions(maps, fs::perms::all);
    writerTestHooks().lockPatience = std::chrono::milliseconds(100);
    {
        const FolderLock held(maps, std::chrono::milliseconds(0));
        std::error_code ignored;
        fs::remove(maps / kLockFileName, ignored);
        const ChildWrite blocked = writeAsUser(maps, report);
        EXPECT_EQ(blocked.report, "failed: Could not write the map: " + maps.string() + ": " + kBusyReason);
        EXPECT_EQ(test::readBytes(old / "Resources.missphere"), "old sphere");
    }
    writerTestHooks() = {};
    // Root wrote last; the user's write into the shared folder goes through.
    MapPlan plan = test::handMadePlan(maps.string());
    test::ScriptedQuestions questions;
    questions.overwriteAnswers = {FolderQuestions::Answer::Yes};
    ASSERT_TRUE(writeMap(plan, "root's", questions).written);
    fs::permissions(old, fs::perms::all);
    const ChildWrite free = writeAsUser(maps, report);
    EXPECT_EQ(free.report, "written");
}

// Whether this process holds `file` open for writing, as /proc shows it.
bool openForWriting(const fs::path& file)
{
    std::error_code error;
    for (const auto& fd : fs::directory_iterator("/proc/self/fd", error)) {
        std::error_code linkError;
        if (fs::read_symlink(fd.path(), linkError) != file)
            continue;
        const std::string info = test::readBytes("/proc/self/fdinfo" / fd.path().filename());
        const std::size_t flags = info.find("flags:");
        if (flags != std::string::npos && (std::stoi(info.substr(flags + 6), nullptr, 8) & O_ACCMODE) != O_RDONLY)
            return true;
    }
    return false;
}

// A network file system (NFS) locks no folder, and locks a file only when it
// is open for writing: the writers still lock each other out, through the
// lock file, and write.
TEST_F(OldFolders, OnANetworkFileSystemTheLockIsTakenOnAWritableLockFile)
{
    const fs::path lockFile = fs::canonical(maps) / kLockFileName;
    writerTestHooks().failCall = [&](const std::string& call, const fs::path& path) {
        if (call != "flock")
            return 0;
        return path.filename() == kLockFileName && openForWriting(lockFile) ? 0 : EBADF;
    };
    writerTestHooks().lockPatience = std::chrono::milliseconds(100);
    MapPlan plan = test::handMadePlan(maps.string());
    test::ScriptedQuestions questions;
    questions.overwriteAnswers = {FolderQuestions::Answer::Yes, FolderQuestions::Answer::Yes};
    {
        const FolderLock held(maps, std::chrono::milliseconds(0));
        const WriteResult blocked = writeMap(plan, "new", questions);
        EXPECT_EQ(blocked.message, "Could not write the map: " + maps.string() + ": " + kBusyReason);
    }
    const WriteResult written = writeMap(plan, "new", questions);
    writerTestHooks() = {};
    EXPECT_TRUE(written.written) << written.message;
    EXPECT_NE(test::readBytes(old / "Resources.missphere"), "old sphere");
    EXPECT_EQ(test::readBytes(old / "MyNotes.txt"), "the user's own");
}

// A layered file system whose lower layer holds the old map: the folder
// cannot be moved (EXDEV), and the overwrite still goes through, the old
// map's own files kept. Run in a private mount namespace.
TEST_F(OldFolders, AnOldMapInTheLowerLayerOfAnOverlayIsOverwritten)
{
    if (!test::runningAsRoot())
        GTEST_SKIP() << "an overlay mount takes root";
    const fs::path lower = scratch.path() / "lower";
    const fs::path upper = scratch.path() / "upper";
    const fs::path work = scratch.path() / "work";
    const fs::path merged = scratch.path() / "merged";
    fs::rename(maps, lower);
    fs::create_directories(upper);
    fs::create_directories(work);
    fs::create_directories(merged);
    const int status = test::runInForkedCopy([&] {
        if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            return 77;
        const std::string options =
            "lowerdir=" + lower.string() + ",upperdir=" + upper.string() + ",workdir=" + work.string();
        if (::mount("overlay", merged.c_str(), "overlay", 0, options.c_str()) != 0)
            return 77;
        MapPlan plan = test::handMadePlan(merged.string());
        test::ScriptedQuestions questions;
        questions.overwriteAnswers = {FolderQuestions::Answer::Yes};
        const WriteResult result = writeMap(plan, "new", questions);
        test::writeBytes(report, result.written ? "written" : result.message);
        const fs::path level = merged / "vyxDeepSpace2";
        const bool whole = test::readBytes(level / "MyNotes.txt") == "the user's own" &&
                           test::readBytes(level / "Resources.missphere") != "old sphere" &&
                           test::stagingLeftovers(merged).empty();
        return result.written && whole ? 0 : 1;
    });
    if (status == 77)
        GTEST_SKIP() << "no overlay mount in a private namespace here";
    EXPECT_EQ(status, 0) << test::readBytes(report);
}

}  // namespace
}  // namespace kestrune
