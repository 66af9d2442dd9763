#include <chrono>
#include <filesystem>
#include <map>
#include <random>
#include <thread>

#include <gtest/gtest.h>

#include "support/child_process.h"
#include "support/temp_folder.h"

namespace kestrune {
namespace {

namespace fs = std::filesystem;

using Files = std::map<std::string, std::string>;

Files visibleFiles(const fs::path& folder)
{
    Files files;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().front() != '.')
            files[entry.path().filename().string()] = test::readBytes(entry.path());
    return files;
}

// Runs the maker; with a delay, kills it that many microseconds after the start.
void runMakerProcess(const fs::path& maps, const char* seed, int killAfterMicroseconds = -1)
{
    test::ChildProcess maker(KESTRUNE_MAKER_PATH, {"Killed", "8", "--maps", maps.string(), "--seed", seed, "--existing", "overwrite",
                                                   "--description", "Fixed", "--resources", "auto:3000000:50:120:120:mix:mix",
                                                   "--crystals", "20,20", "--gates", "16,16,16"});
    ASSERT_TRUE(maker.started());
    if (killAfterMicroseconds >= 0) {
        std::this_thread::sleep_for(std::chrono::microseconds(killAfterMicroseconds));
        maker.kill();
    }
    const int status = maker.wait();
    if (killAfterMicroseconds < 0) {
        ASSERT_EQ(status, 0);
    }
}

TEST(MakerKilled, LeavesOnlyWholeFilesUnderTheirNames)
{
    test::TempFolder oldMaps;
    test::TempFolder newMaps;
    runMakerProcess(oldMaps.path(), "1");
    runMakerProcess(newMaps.path(), "2");
    const Files before = visibleFiles(oldMaps.path() / "vyxKilled8");
    const Files after = visibleFiles(newMaps.path() / "vyxKilled8");
    ASSERT_NE(before, after);

    std::mt19937 delays(42);
    int interrupted = 0;
    for (int run = 0; run < 25; ++run) {
        test::TempFolder maps;
        fs::copy(oldMaps.path() / "vyxKilled8", maps.path() / "vyxKilled8");
        runMakerProcess(maps.path(), "2", std::uniform_int_distribution<int>(0, 25000)(delays));
        const Files left = visibleFiles(maps.path() / "vyxKilled8");
        bool allNew = true;
        for (const auto& [name, bytes] : left) {
            const bool old = before.count(name) && before.at(name) == bytes;
            const bool fresh = after.count(name) && after.at(name) == bytes;
            EXPECT_TRUE(old || fresh) << name << " is neither the old nor the new file (run " << run << ")";
            allNew = allNew && fresh;
        }
        for (const auto& [name, bytes] : before)
            EXPECT_TRUE(left.count(name)) << name << " went missing (run " << run << ")";
        interrupted += allNew ? 0 : 1;

        // The next write completes the map and clears what the killed one left.
        runMakerProcess(maps.path(), "2");
        Files completed = visibleFiles(maps.path() / "vyxKilled8");
        for (const auto& [name, bytes] : after)
            EXPECT_EQ(completed[name], bytes) << name;
        for (const auto& entry : fs::directory_iterator(maps.path() / "vyxKilled8"))
            EXPECT_NE(entry.path().filename().string().front(), '.') << entry.path();
    }
    RecordProperty("interrupted", interrupted);
}

}  // namespace
}  // namespace kestrune
