#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <locale>
#include <thread>

#include <gtest/gtest.h>

#include "support/child_process.h"
#include "support/folder_tree.h"
#include "support/maker_run.h"
#include "support/temp_folder.h"
#include "writer/file_system.h"

#ifdef _WIN32
#include <windows.h>
#endif

// The maker as a Windows user runs it: files held open by other programs,
// a console, the system's language, its manifest.
namespace kestrune {
namespace {

namespace fs = std::filesystem;

using test::make;
using test::MakerRun;

// The month names of the German calendar, January first.
const char* const kGermanMonths[] = {"Januar", "Februar", "M\xc3\xa4rz", "April",   "Mai",      "Juni",
                                     "Juli",   "August",  "September",   "Oktober", "November", "Dezember"};

std::string germanDate(std::time_t when)
{
    std::tm date{};
#ifdef _WIN32
    localtime_s(&date, &when);
#else
    localtime_r(&when, &date);
#endif
    const std::string day = std::to_string(date.tm_mday);
    return kGermanMonths[date.tm_mon] + std::string(date.tm_mday < 10 ? " 0" : " ") + day + ", " +
           std::to_string(date.tm_year + 1900);
}

// Run by CTest with LC_ALL=de_DE.UTF-8 (MakerLanguage.German), which Wine
// takes for the user's language; elsewhere it has nothing to check.
TEST(MakerLanguage, TheSuggestedDescriptionIsDatedInTheSystemsLanguage)
{
    const char* language = std::getenv("LC_ALL");
    if (!language || std::string(language).rfind("de", 0) != 0)
        GTEST_SKIP() << "runs under LC_ALL=de_DE.UTF-8: ctest -R MakerLanguage.German";
#ifndef _WIN32
    try {
        const std::locale installed(language);
    } catch (const std::runtime_error&) {
        GTEST_SKIP() << "this system has no " << language << " locale installed";
    }
#endif
    test::TempFolder maps;
    const std::time_t before = std::time(nullptr);
    const MakerRun run = make({"Datum", "2", "--maps", maps.path().string(), "--seed", "1"});
    const std::time_t after = std::time(nullptr);
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string description = test::readBytes(maps.path() / "vyxDatum2" / "Description.txt");
    // The date is written in the game's code page, Windows-1252.
    auto inGamesCodePage = [](std::string text) {
        const std::size_t at = text.find("\xc3\xa4");
        return at == std::string::npos ? text : text.replace(at, 2, "\xe4");
    };
    const bool dated = description.find(inGamesCodePage(germanDate(before))) != std::string::npos ||
                       description.find(inGamesCodePage(germanDate(after))) != std::string::npos;
    EXPECT_TRUE(dated) << description;
}

#ifdef _WIN32

// A program of the test's that holds a file or a folder open without
// sharing its deletion, as the game, an editor or a scanner does.
class HeldOpen {
public:
    HeldOpen(const fs::path& path, const fs::path& scratch)
        : m_ready(scratch / "held.ready")
        , m_release(scratch / "held.release")
        , m_holder(KESTRUNE_HOLD_OPEN_PATH, {utf8Path(path), utf8Path(m_ready), utf8Path(m_release)})
    {
        for (int waited = 0; waited < 3000 && !fs::exists(m_ready); ++waited)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ~HeldOpen() { release(); }
    bool holding() const { return m_holder.started() && fs::exists(m_ready); }
    void release()
    {
        if (!fs::exists(m_release))
            test::writeBytes(m_release, "");
        m_holder.wait();
    }

private:
    fs::path m_ready;
    fs::path m_release;
    test::ChildProcess m_holder;
};

TEST(MakerOnWindows, AFileHeldOpenNeverStrandsTheMapsFolder)
{
    for (const bool holdFolder : {false, true}) {
        const std::string what = holdFolder ? "the level folder held" : "its level file held";
        test::TempFolder maps;
        test::TempFolder scratch;
        const std::string root = maps.path().string();
        const fs::path level = maps.path() / "vyxHeldOpen2";
        ASSERT_EQ(make({"Held Open", "2", "--maps", root, "--seed", "1"}).status, 0);
        const test::FolderTree before = test::folderTree(level);
        {
            HeldOpen held(holdFolder ? level : level / "vyxHeldOpen2.level", scratch.path());
            ASSERT_TRUE(held.holding()) << what;
            // During: the new map is in place, or the old one stays whole and
            // the message names the folder in use.
            const MakerRun during = make({"Held Open", "2", "--maps", root, "--seed", "2", "--existing", "overwrite"});
            ASSERT_TRUE(during.status == 0 || during.status == 1) << what << ": " << during.err;
            if (during.status == 1) {
                EXPECT_EQ(test::folderTree(level), before) << what;
                EXPECT_NE(during.err.find(level.string() + ": "), std::string::npos) << what << ": " << during.err;
                EXPECT_EQ(during.err.find(".kestrune-"), std::string::npos) << what << ": " << during.err;
            } else {
                EXPECT_NE(test::folderTree(level), before) << what;
                // The held old map could not go yet: it waits, hidden.
                EXPECT_NE(test::stagingLeftovers(maps.path()), std::vector<std::string>{}) << what;
            }
            // Whatever the held file keeps behind, another map is written.
            const MakerRun next = make({"Next", "2", "--maps", root, "--seed", "3"});
            EXPECT_EQ(next.status, 0) << what << ": " << next.err;
        }
        // After: the next write clears what was left.
        const MakerRun after = make({"Held Open", "2", "--maps", root, "--seed", "4", "--existing", "overwrite"});
        EXPECT_EQ(after.status, 0) << what << ": " << after.err;
        EXPECT_EQ(test::stagingLeftovers(maps.path()), std::vector<std::string>{}) << what;
    }
}

TEST(MakerOnWindows, DeclaresItselfLongPathAware)
{
    const std::wstring maker = fs::path(KESTRUNE_MAKER_PATH).wstring();
    const HMODULE module =
        LoadLibraryExW(maker.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    ASSERT_NE(module, nullptr);
    const HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));
    ASSERT_NE(found, nullptr) << "no manifest";
    const char* bytes = static_cast<const char*>(LockResource(LoadResource(module, found)));
    const std::string manifest(bytes, SizeofResource(module, found));
    FreeLibrary(module);
    EXPECT_NE(manifest.find("<longPathAware xmlns=\"http://schemas.microsoft.com/SMI/2016/WindowsSettings\">true"
                            "</longPathAware>"),
              std::string::npos)
        << manifest;
}

TEST(MakerOnWindows, APathEndingInABackslashBeforeItsQuoteIsExplained)
{
    test::TempFolder maps;
    const std::string folder = utf8Path(maps.path()) + "\\Bat";
    // What the command line  --maps "...\Bat\" --seed 5  hands the maker.
    const std::string slip = folder + "\" --seed 5";
    const MakerRun run = make({"Bat", "2", "--maps", slip});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err.rfind("kestrune-make: --maps: '" + slip + "' holds a quote", 0), 0u) << run.err;
    EXPECT_NE(run.err.find("without its last backslash (\"" + folder + "\") or double it (\"" + folder + "\\\\\")"),
              std::string::npos)
        << run.err;
    EXPECT_TRUE(fs::is_empty(maps.path()));
}

TEST(MakerOnWindows, MessagesUseWindowsSeparators)
{
    test::TempFolder maps;
    const std::string native = utf8Path(maps.path()) + "\\Deep";
    std::string typed = native;
    std::replace(typed.begin(), typed.end(), '\\', '/');
    const MakerRun run = make({"Slashes", "2", "--maps", typed, "--seed", "1"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "Slashes [2]  saved in " + native + "\\vyxSlashes2\\\nseed 1\n");
    test::writeBytes(maps.path() / "Deep" / "vyxBlocked2", "in the way");
    const MakerRun blocked = make({"Blocked", "2", "--maps", typed});
    EXPECT_EQ(blocked.status, 1);
    EXPECT_EQ(blocked.err, "kestrune-make: Could not write the map: " + native +
                               "\\vyxBlocked2: a file of that name is in the way\n");
}

// The text a console shows in its first rows.
std::wstring consoleText(HANDLE console)
{
    CONSOLE_SCREEN_BUFFER_INFO info{};
    GetConsoleScreenBufferInfo(console, &info);
    std::wstring text(static_cast<std::size_t>(info.dwSize.X) * static_cast<std::size_t>(info.dwCursorPosition.Y + 1),
                      L' ');
    DWORD read = 0;
    ReadConsoleOutputCharacterW(console, text.data(), static_cast<DWORD>(text.size()), COORD{0, 0}, &read);
    text.resize(read);
    return text;
}

// Run by CTest in a terminal (MakerConsole.InATerminal), which Wine makes a console.
TEST(MakerConsole, MessagesReachAConsoleAsTheirCharacters)
{
    const HANDLE console = GetStdHandle(STD_OUTPUT_HANDLE);
    DWORD mode = 0;
    if (!GetConsoleMode(console, &mode)) {
        // Where CTest gives it a terminal, there must be a console.
        ASSERT_EQ(std::getenv("KESTRUNE_TEST_CONSOLE"), nullptr) << "the terminal gave no console";
        GTEST_SKIP() << "its output is no console: ctest -R MakerConsole.InATerminal";
    }
    const UINT codePage = GetConsoleOutputCP();
    test::TempFolder maps;
    test::ChildProcess maker(KESTRUNE_MAKER_PATH,
                             {"Caf\xc3\xa9 \xce\xa9", "2", "--maps", maps.path().string(), "--seed", "1"}, {},
                             test::ChildOutput::Inherited);
    ASSERT_TRUE(maker.started()) << maker.startError();
    ASSERT_EQ(maker.wait(), 0);
    EXPECT_NE(consoleText(console).find(L"Caf\u00e9 \u03a9 [2]  saved in"), std::wstring::npos);
    EXPECT_EQ(GetConsoleOutputCP(), codePage);
}

#endif

}  // namespace
}  // namespace kestrune
