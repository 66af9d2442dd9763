/*
 * Runs the command-line map maker with chosen arguments and compares three results with what is
 * expected: the exit status, the printed text and the files it leaves in a temporary maps folder.
 * Many tests call it in process through make, or through runMaker when they need to break an
 * output stream. Tests that depend on the environment, the account, failing system calls or loaded
 * libraries start the real program as a child and capture its output in a file. The statuses have
 * fixed meanings here: 0 for success, 1 for a failure while working, 2 for a usage error. Seeds
 * are given where bytes are compared, since equal arguments and an equal seed must give equal
 * files.
 */
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <thread>

#ifndef _WIN32
#include <unistd.h>
#endif

#include <gtest/gtest.h>

#include "cli/maker.h"
#include "cli/preview_file.h"
#include "support/child_process.h"
#include "support/folder_tree.h"
#include "support/largest_plan.h"
#include "support/maker_run.h"
#include "support/scoped_draws.h"
#include "support/temp_folder.h"
#include "writer/file_system.h"
#include "writer/folder_questions.h"
#include "writer/map_folder.h"

namespace kestrune {
namespace {

namespace fs = std::filesystem;

using test::make;
using test::MakerRun;

// Comparing two of these maps with == checks names and contents together, and the sorted keys make
// the order in which the file system lists entries irrelevant. The listing does not go into
// subfolders, so this suits a level folder, which holds plain files.
std::map<std::string, std::string> folderBytes(const fs::path& folder)
{
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(folder))
        files[entry.path().filename().string()] = test::readBytes(entry.path());
    return files;
}

// The search resumes one character after the last match, so overlapping matches count: "aa" is
// found twice in "aaa". `part` must not be empty, as an empty string matches at every position.
int countOf(const std::string& text, const std::string& part)
{
    int found = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++found;
    return found;
}

TEST(Maker, OneSeedGivesIdenticalBytes)
{
    test::TempFolder first;
    test::TempFolder second;
    // The order matters: the seed's value stands at index 3, and the last run of this test
    // replaces it there by position.
    const std::vector<std::string> common{"Deep Space",           "4", "--seed", "12345", "--description",
                                          "Two bases\nMany rocks"};
    // Works on a copy of the shared arguments, so the two runs differ in their maps folder alone
    // and any difference in the bytes comes from the maker.
    auto withMaps = [&](const test::TempFolder& maps) {
        auto arguments = common;
        arguments.insert(arguments.end(), {"--maps", maps.path().string()});
        return make(arguments);
    };
    const MakerRun a = withMaps(first);
    const MakerRun b = withMaps(second);
    ASSERT_EQ(a.status, 0) << a.err;
    ASSERT_EQ(b.status, 0) << b.err;
    // The whole output is compared, so an extra line fails the test. The blank in "Deep Space"
    // stays in the printed name but is dropped from the folder name, which ends in the number of
    // players.
    EXPECT_EQ(a.out, "Deep Space [4]  saved in " + (first.path() / "vyxDeepSpace4").string() + test::kSeparator +
                         "\nseed 12345\n");
    const auto filesA = folderBytes(first.path() / "vyxDeepSpace4");
    EXPECT_EQ(filesA, folderBytes(second.path() / "vyxDeepSpace4"));
    // rfind with position 0 can match at the start alone, so a result of 0 means the file begins
    // with this text. The single LF in the argument comes out as CR LF, and both lines get their
    // own label.
    EXPECT_EQ(filesA.at("Description.txt")
                  .rfind("Description         Two bases\r\nDescription         Many rocks\r\n\r\n", 0),
              0u);

    test::TempFolder third;
    auto other = common;
    other[3] = "12346";
    other.insert(other.end(), {"--maps", third.path().string()});
    ASSERT_EQ(make(other).status, 0);
    // One differing file is enough here. Without this check a maker that ignored its seed would
    // pass the comparison above.
    EXPECT_NE(filesA, folderBytes(third.path() / "vyxDeepSpace4"));
}

TEST(Maker, GivenStepsAreTakenAsTheDialogsWouldTakeThem)
{
    test::TempFolder maps;
    // Several values sit at an edge, so that the files show how they were read: a ship count of 0,
    // asteroid share 100, patch weights with zeros between them, and track 0. The checks below
    // look for what each one puts into the folder or keeps out of it.
    const MakerRun run = make({"Outpost",      "2",
                               "--maps",       maps.path().string(),
                               "--seed",       "1",
                               "--size",       "80000,23000,0",
                               "--ships",      "sRecon:3,bInterceptor:0",
                               "--resources",  "auto:1000000:100:10:50:small:mix",
                               "--patch",      "0,4,0,1",
                               "--crystals",   "none",
                               "--gates",      "2,0,0",
                               "--background", "12",
                               "--music",      "0"});
    ASSERT_EQ(run.status, 0) << run.err;
    const auto files = folderBytes(maps.path() / "vyxOutpost2");
    const std::string& level = files.at("vyxOutpost2.level");
    EXPECT_NE(level.find("smUniverseSizeX    80000\r\nsmUniverseSizeZ    23000\r\n"), std::string::npos);
    EXPECT_NE(level.find("Background    Mission12\r\n"), std::string::npos);
    // Track 0 is a real choice and not "none given": it is written, and with two digits.
    EXPECT_NE(level.find("\r\nSongNumber 00\r\n"), std::string::npos);
    // A ship listed with the count 0 still gets its line in the mothership file, with the zero in
    // it.
    EXPECT_NE(files.at("Mothership_1.missphere").find("RACE_BEAST,bInterceptor,0,PARADE"), std::string::npos);
    // With 100 as the second number of the automatic resources the map has asteroids and no dust,
    // so there is a distribution file for the first and none for the second.
    EXPECT_TRUE(files.count("Ast1.dist"));
    EXPECT_FALSE(files.count("Dust1.dist"));
    // The weights 0,4,0,1 are nonzero in the second and fourth place, so files exist for types 2
    // and 4. Type 1, with weight 0, must not leave a file behind.
    EXPECT_TRUE(files.count("Type2.dist") && files.count("Type4.dist"));
    EXPECT_FALSE(files.count("Type1.dist"));
    const std::string& sphere = files.at("Resources.missphere");
    // "none" for the crystals must leave no crystal at all, and the gates 2,0,0 must give large
    // gates without small ones. A draw that replaced the given zeros would show up here.
    EXPECT_EQ(sphere.find("dCrystal"), std::string::npos);
    EXPECT_NE(sphere.find("dSlipgateLarge"), std::string::npos);
    EXPECT_EQ(sphere.find("dSlipgateSmall"), std::string::npos);
}

// The line of the level file that starts with `key`, without its line break.
std::string levelLine(const std::string& level, const std::string& key)
{
    // The line break in front of the key ties the match to the start of a line, so the very first
    // line of the file cannot be found. In "A 1\r\nB 2\r\n" the key "B" gives start 3; the line
    // begins at 5, the next break is at 8, and 8 - 3 - 2 = 3 characters are returned. A last line
    // without a break is returned to the end of the text.
    const std::size_t start = level.find("\r\n" + key);
    if (start == std::string::npos)
        return {};
    return level.substr(start + 2, level.find("\r\n", start + 2) - start - 2);
}

// The step draws both and a number given replaces only its own draw.
TEST(Maker, ABackgroundOrTrackGivenAloneLeavesTheOtherToTheSeed)
{
    struct Look {
        std::vector<std::string> options;
        std::string background;
        std::string song;
    };
    // The first entry has no options and is the reference; the other two give one of the two
    // numbers each. All three runs use the same seed, so a value that was not given has to match
    // the reference.
    std::vector<Look> looks{{{}, {}, {}}, {{"--background", "3"}, {}, {}}, {{"--music", "40"}, {}, {}}};
    // Taken by reference because the lines found are stored in the entry and compared after the
    // loop, when the temporary folders are gone.
    for (Look& look : looks) {
        test::TempFolder maps;
        std::vector<std::string> arguments{"Look", "3", "--maps", maps.path().string(), "--seed", "5"};
        arguments.insert(arguments.end(), look.options.begin(), look.options.end());
        const MakerRun run = make(arguments);
        ASSERT_EQ(run.status, 0) << run.err;
        const std::string level = test::readBytes(maps.path() / "vyxLook3" / "vyxLook3.level");
        look.background = levelLine(level, "Background ");
        look.song = levelLine(level, "SongNumber ");
    }
    const Look& drawn = looks[0];
    // levelLine returns an empty string when it finds nothing, and two empty strings would compare
    // equal below. Checking the length first makes sure that a real line was read.
    ASSERT_EQ(drawn.song.size(), std::string("SongNumber 00").size()) << drawn.song;
    // The given 3 is written with two digits, as Mission03.
    EXPECT_EQ(looks[1].background, "Background    Mission03");
    EXPECT_EQ(looks[1].song, drawn.song);
    EXPECT_EQ(looks[2].background, drawn.background);
    EXPECT_EQ(looks[2].song, "SongNumber 40");
}

TEST(Maker, ManualResourcesAndTheExistingFolder)
{
    test::TempFolder maps;
    // The value of --existing has to stay last, because the renaming run below changes it through
    // back().
    const std::vector<std::string> arguments{
        "Hand Made",   "3",      "--maps",          maps.path().string(),  "--seed",        "9",
        "--resources", "manual", "--asteroid-type", "1,2,3,4,5:10:2:5000", "--center-dust", "0,0,0,2:12:3000",
        "--existing",  "fail"};
    ASSERT_EQ(make(arguments).status, 0);
    const auto files = folderBytes(maps.path() / "vyxHandMade3");
    const std::string& sphere = files.at("Resources.missphere");
    // Two groups of three asteroid pockets and the centre dust pocket.
    EXPECT_EQ(countOf(sphere, "Resources    Asteroid,"), 6);
    EXPECT_EQ(countOf(sphere, "Resources    DustCloud,"), 1);
    // The centre pocket lies at 0,0,0, and the two numbers after the weights, 12 and 3000, are
    // carried over unchanged and in the same order.
    EXPECT_NE(sphere.find("Resources    DustCloud,0,0,0,Sphere,Dust1.dist,12,3000"), std::string::npos);
    // The five weights 1 to 5 are all different, so a swapped pair would be noticed. They are
    // written in the order given, numbered from 0.
    EXPECT_EQ(
        files.at("Ast1.dist"),
        "Asteroid0       1\r\nAsteroid1       2\r\nAsteroid2       3\r\nAsteroid3       4\r\nAsteroid4       5\r\n");

    // The same command again now meets the folder made by the first run. With "fail" that is exit
    // 1 and not 2, since the arguments themselves are correct, and the message has to name the
    // folder.
    const MakerRun failed = make(arguments);
    EXPECT_EQ(failed.status, 1);
    EXPECT_NE(failed.err.find("vyxHandMade3"), std::string::npos) << failed.err;

    auto renaming = arguments;
    renaming.back() = "rename";
    const MakerRun renamed = make(renaming);
    EXPECT_EQ(renamed.status, 0);
    // The new name gets an "A" before the number of players, and the level file inside follows the
    // folder's name.
    EXPECT_TRUE(fs::exists(maps.path() / "vyxHandMadeA3" / "vyxHandMadeA3.level"));
    // Neither the refused run nor the renamed one may have changed a byte of the first map.
    EXPECT_EQ(folderBytes(maps.path() / "vyxHandMade3"), files);
}

// The benchmarks' largest map is the largest the maker takes, and it is made.
TEST(Maker, TheLargestMapAllowedIsMade)
{
    test::TempFolder maps;
    auto arguments = test::largestMapArguments(test::manualLargest());
    arguments.insert(arguments.end(), {"--maps", maps.path().string()});
    ASSERT_EQ(make(arguments).status, 0);
    const auto files = folderBytes(maps.path() / "vyxLargestMapAllowed8");
    // The exact number of files catches one that is missing as well as one too many.
    EXPECT_EQ(files.size(), 47u);
    const std::string& sphere = files.at("Resources.missphere");
    // 15 types of 99 groups of 8 and one centre pocket of each kind, and four patch classes for 8 players.
    EXPECT_EQ(countOf(sphere, "Resources    Asteroid,"), 11881 + 32);
    EXPECT_EQ(countOf(sphere, "Resources    DustCloud,"), 11881);
    EXPECT_EQ(countOf(sphere, "Ships     ,"), 40);
    EXPECT_EQ(countOf(sphere, "Slipgate    ,"), 96);
    EXPECT_EQ(countOf(files.at("Mothership_7.missphere"), ",99,PARADE_FORMATION"), 23);
    // A lower bound on the size, as the exact length depends on the coordinates written.
    EXPECT_GT(sphere.size(), 2000000u);
}

TEST(Maker, VersionAndUnknownOptions)
{
    const MakerRun version = make({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "kestrune-make 1.0.0\n");
    // An option the maker does not know is named as unknown, with or without
    // something after it that could be its value.
    for (const std::vector<std::string>& arguments : std::vector<std::vector<std::string>>{
             {"Foo", "2", "--bogus"}, {"Foo", "2", "--bogus", "3"}, {"--bogus", "Foo", "2"}}) {
        const MakerRun run = make(arguments);
        EXPECT_EQ(run.status, 2);
        // The message must come first on the error output; further text may follow it.
        EXPECT_EQ(run.err.rfind("kestrune-make: unknown option --bogus\n", 0), 0u) << run.err;
    }
    // An option that is known but stands last without a value gets a message of its own, different
    // from the one for an unknown option.
    EXPECT_EQ(make({"Foo", "2", "--seed"}).err.rfind("kestrune-make: --seed needs a value\n", 0), 0u);
}

// The usage is made from the option table: every option it shows is one the
// maker takes, and the other way round.
TEST(Maker, TheUsageShowsEveryOptionTheMakerTakes)
{
    const std::string usage = make({"--help"}).out;
    std::vector<std::string> shown;
    std::istringstream lines(usage);
    // Option lines are those that begin with two blanks and two dashes; continuation lines and the
    // NAME and PLAYERS lines do not. In "  --maps DIR" the blank after the option is at 8, so 8 -
    // 2 = 6 characters from position 2 give "--maps".
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("  --", 0) == 0)
            shown.push_back(line.substr(2, line.find(' ', 2) - 2));
    // Comparing whole vectors fixes the order of the options too. An option added to the maker has
    // to be added here at its place in the usage.
    EXPECT_EQ(shown,
              (std::vector<std::string>{"--maps",        "--seed",          "--size",        "--ships",
                                        "--resources",   "--asteroid-type", "--dust-type",   "--center-asteroids",
                                        "--center-dust", "--patch",         "--crystals",    "--gates",
                                        "--background",  "--music",         "--description", "--existing",
                                        "--preview",     "--stats",         "--help",        "--version"}));
    // Each option is run alone, so most of these commands are incomplete and may fail for that.
    // The one thing they must not report is that the option is unknown.
    for (const std::string& option : shown) {
        const MakerRun run = make({option});
        EXPECT_EQ(run.err.find("unknown option"), std::string::npos) << option << ": " << run.err;
    }
    // A head that leaves room has its text beside it; a longer one has it below, in the same column.
    EXPECT_NE(usage.find("\n  --maps DIR               the maps folder (created when missing)\n"), std::string::npos)
        << usage;
    // With its indent this head is 26 characters long and leaves a single blank before the text at
    // column 27. The --crystals head is 36 characters long, so its text moves to the next line.
    EXPECT_NE(usage.find("\n  --size X,Z,SPREAD|random X 50000..200000, Z 10000..100000, SPREAD 0..100 (%)\n"),
              std::string::npos)
        << usage;
    EXPECT_NE(usage.find("\n  --crystals none|random|LARGE,SMALL\n                           0..20 each\n"),
              std::string::npos)
        << usage;
    EXPECT_NE(usage.find("\n  --stats                  also print, one line per player, the RUs of the\n"
                         "                           pockets within 20% and 40% of the map's size of\n"),
              std::string::npos)
        << usage;
    EXPECT_NE(usage.find("\n  NAME                     1 to 20 characters: letters, digits and blanks\n"
                         "  PLAYERS                  2 to 8\n"),
              std::string::npos)
        << usage;
}

TEST(Maker, UsageErrorsNameTheArgumentAndExitTwo)
{
    // Each case pairs a command with a text that its error must contain. The long names show how
    // length is counted: 19 letters and two emoji are 21 characters and are refused, though one
    // such emoji takes four bytes and two UTF-16 units. The malformed names are refused and not
    // repaired, and U+FFFD, the replacement character, is refused although its bytes are well
    // formed.
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{}, "NAME and PLAYERS"},
        {{"Map", "9"}, "PLAYERS"},
        {{"Map", "1"}, "PLAYERS"},
        {{"Bad.Name", "2"}, "NAME"},
        {{"This name is far too long", "2"}, "NAME"},
        {{"Map", "2", "--size", "40000,20000,5"}, "--size X"},
        {{"Map", "2", "--ships", "sRecon:3,sRecon:2"}, "--ships"},
        {{"Map", "2", "--ships", "sBattleship:1"}, "--ships"},
        {{"Map", "2", "--resources", "auto:1:2"}, "--resources"},
        {{"Map", "2", "--patch", "1,2,3,4"}, "--patch"},
        // As many weights as there are types or classes, no more and no fewer.
        {{"Map", "2", "--resources", "auto:200000:50:1:1:small:small", "--patch", "1,2,3,4,5"}, "--patch"},
        {{"Map", "2", "--resources", "manual", "--asteroid-type", "1,1,1,1,1,1:5:1:1000"}, "--asteroid-type"},
        {{"Map", "2", "--resources", "manual", "--center-dust", "1,1,1:5:1000"}, "--center-dust"},
        {{"Map", "2", "--asteroid-type", "1,1,1,1,1:5:1:1000"}, "--resources manual"},
        {{"Map", "2", "--resources", "manual", "--dust-type", "1,1,1,1:5:1:1500"}, "--dust-type RADIUS"},
        {{"Map", "2", "--crystals", "21,0"}, "--crystals"},
        {{"Map", "2", "--gates", "1,2"}, "--gates"},
        {{"Map", "2", "--music", "50"}, "--music"},
        {{"Map", "2", "--seed", "-1"}, "--seed"},
        {{"Map", "2", "--existing", "maybe"}, "--existing"},
        {{"Map", "2", "--frobnicate", "1"}, "--frobnicate"},
        {{"Map", "2", "--maps"}, "--maps"},
        // Control characters and text that is not UTF-8.
        {{"Tab\tName", "2"}, "NAME"},
        {{"Del\x7f", "2"}, "NAME"},
        {{"C1\xc2\x85", "2"}, "NAME"},
        {{"C1\xc2\x9f", "2"}, "NAME"},
        {{"Overlong\xc1\x81", "2"}, "NAME"},
        {{"Overlong\xe0\x9f\xbf", "2"}, "NAME"},
        {{"Surrogate\xed\xa0\x80", "2"}, "NAME"},
        {{"Surrogate\xed\xbf\xbf", "2"}, "NAME"},
        {{"Beyond\xf4\x90\x80\x80", "2"}, "NAME"},
        {{"Beyond\xf5\x80\x80\x80", "2"}, "NAME"},
        // Bytes F8 and up start no form at all, whatever follows them.
        {{"Lead\xf8\x88\x80\x80", "2"}, "NAME"},
        {{"Lead\xf9\x80\x80\x80", "2"}, "NAME"},
        {{"Lead\xfc\x80\x80\x80", "2"}, "NAME"},
        {{"Lead\xff", "2"}, "NAME"},
        {{"Cut\xc3", "2"}, "NAME"},
        {{"Lost\xef\xbf\xbd", "2"}, "NAME"},
        {{"Twentyone letters ab\xc3\xa9", "2"}, "NAME"},
        // Characters, not UTF-16 units, as the new-map dialog counts them.
        {{"abcdefghijklmnopqrs\xf0\x9f\x98\x80\xf0\x9f\x98\x80", "2"}, "NAME"},
    };
    // No case gives a working maps folder, so these commands have to be refused on their
    // arguments.
    for (const auto& [arguments, named] : cases) {
        const MakerRun run = make(arguments);
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.err.find(named), std::string::npos) << run.err;
        // A usage error prints the usage text on the error output and leaves the standard output
        // empty, so a caller that reads the output gets nothing from a refused command.
        EXPECT_NE(run.err.find("Usage: kestrune-make"), std::string::npos);
        EXPECT_EQ(run.out, "");
    }
    // Usage text that was asked for is a success, unlike the same text printed after an error.
    EXPECT_EQ(make({"--help"}).status, 0);

    // The last control character and the first letter after them are taken;
    // twenty characters are the limit, however many bytes they take. The
    // code points next to the surrogates and the shortest and longest forms
    // of each length are characters like any other.
    for (const std::string& name : {std::string("A\xc2\xa0"
                                                "B"),
                                    std::string("\xc2\xa1"), std::string("Twenty letters abc\xc3\xa9\xc3\xa9"),
                                    std::string("abcdefghijklmnopqrs\xf0\x9f\x98\x80"), std::string("Edge\xed\x9f\xbf"),
                                    std::string("Edge\xee\x80\x80"), std::string("Edge\xe0\xa0\x80\xef\xbf\xbc"),
                                    std::string("Edge\xf0\x90\x80\x80\xf4\x8f\xbf\xbf")}) {
        // A new maps folder for each name keeps the runs apart. "Twenty letters abc" with two
        // accented letters is 20 characters in 22 bytes, and 19 letters with one emoji are 20
        // characters but 21 UTF-16 units; both must be accepted.
        test::TempFolder maps;
        EXPECT_EQ(make({name, "2", "--maps", maps.path().string()}).status, 0) << name;
    }
}

// Each bound of the maker's table: the bound itself is taken, one step
// beyond it is refused as a usage error that names the option.
TEST(Maker, EveryBoundIsTakenAndOneBeyondItRefused)
{
    // The two commands of a case are alike but for one number, so a refusal can be traced to that
    // number. The largest seed is 2^64 - 1, and the one after it no longer fits in 64 bits. A
    // pocket radius goes in steps of 1000: 20000 is taken, 21000 is beyond the end, and 1500 lies
    // between two steps.
    const struct {
        std::vector<std::string> taken;
        std::vector<std::string> refused;
        std::string named;
    } cases[] = {
        {{"Lim", "2"}, {"Lim", "1"}, "PLAYERS"},
        {{"Lim", "8"}, {"Lim", "9"}, "PLAYERS"},
        {{"--seed", "0"}, {"--seed", "-1"}, "--seed"},
        {{"--seed", "18446744073709551615"}, {"--seed", "18446744073709551616"}, "--seed"},
        {{"--size", "50000,10000,0"}, {"--size", "49999,10000,0"}, "--size"},
        {{"--size", "200000,100000,100"}, {"--size", "200001,100000,100"}, "--size"},
        {{"--size", "50000,10000,0"}, {"--size", "50000,9999,0"}, "--size"},
        {{"--size", "200000,100000,100"}, {"--size", "200000,100001,100"}, "--size"},
        {{"--size", "50000,10000,0"}, {"--size", "50000,10000,-1"}, "--size"},
        {{"--size", "200000,100000,100"}, {"--size", "200000,100000,101"}, "--size"},
        {{"--ships", "sRecon:0"}, {"--ships", "sRecon:-1"}, "--ships"},
        {{"--ships", "sRecon:99"}, {"--ships", "sRecon:100"}, "--ships"},
        {{"--resources", "auto:200000:0:1:1:small:small"},
         {"--resources", "auto:199999:0:1:1:small:small"},
         "--resources"},
        {{"--resources", "auto:3000000:100:120:120:large:mix"},
         {"--resources", "auto:3000001:100:120:120:large:mix"},
         "--resources"},
        {{"--resources", "auto:200000:0:1:1:small:small"},
         {"--resources", "auto:200000:-1:1:1:small:small"},
         "--resources"},
        {{"--resources", "auto:3000000:100:120:120:large:mix"},
         {"--resources", "auto:3000000:101:120:120:large:mix"},
         "--resources"},
        {{"--resources", "auto:200000:50:1:1:small:small"},
         {"--resources", "auto:200000:50:0:1:small:small"},
         "--resources"},
        {{"--resources", "auto:200000:50:1:1:small:small"},
         {"--resources", "auto:200000:50:1:0:small:small"},
         "--resources"},
        {{"--resources", "auto:3000000:50:120:120:mix:mix"},
         {"--resources", "auto:3000000:50:121:120:mix:mix"},
         "--resources"},
        {{"--resources", "auto:3000000:50:120:120:mix:mix"},
         {"--resources", "auto:3000000:50:120:121:mix:mix"},
         "--resources"},
        {{"--resources", "manual", "--asteroid-type", "99,0,0,0,0:0:0:1000"},
         {"--resources", "manual", "--asteroid-type", "100,0,0,0,0:0:0:1000"},
         "--asteroid-type"},
        {{"--resources", "manual", "--asteroid-type", "0,0,0,0,99:99:1:20000"},
         {"--resources", "manual", "--asteroid-type", "0,0,0,0,99:100:1:20000"},
         "--asteroid-type"},
        {{"--resources", "manual", "--asteroid-type", "0,0,0,0,1:1:99:1000"},
         {"--resources", "manual", "--asteroid-type", "0,0,0,0,1:1:100:1000"},
         "--asteroid-type"},
        {{"--resources", "manual", "--asteroid-type", "1,0,0,0,0:1:1:1000"},
         {"--resources", "manual", "--asteroid-type", "1,0,0,0,0:1:1:999"},
         "--asteroid-type"},
        {{"--resources", "manual", "--asteroid-type", "1,0,0,0,0:1:1:20000"},
         {"--resources", "manual", "--asteroid-type", "1,0,0,0,0:1:1:21000"},
         "--asteroid-type"},
        {{"--resources", "manual", "--asteroid-type", "1,0,0,0,0:1:1:2000"},
         {"--resources", "manual", "--asteroid-type", "1,0,0,0,0:1:1:1500"},
         "--asteroid-type"},
        {{"--resources", "manual", "--dust-type", "0,0,0,99:99:99:20000"},
         {"--resources", "manual", "--dust-type", "0,0,0,100:99:99:20000"},
         "--dust-type"},
        {{"--resources", "manual", "--dust-type", "0,0,0,99:99:99:20000"},
         {"--resources", "manual", "--dust-type", "0,0,0,99:100:99:20000"},
         "--dust-type"},
        {{"--resources", "manual", "--dust-type", "0,0,0,99:99:99:20000"},
         {"--resources", "manual", "--dust-type", "0,0,0,99:99:100:20000"},
         "--dust-type"},
        {{"--resources", "manual", "--dust-type", "1,0,0,0:0:0:1000"},
         {"--resources", "manual", "--dust-type", "1,0,0,0:0:0:0"},
         "--dust-type"},
        {{"--resources", "manual", "--center-asteroids", "99,0,0,0,0:99:20000"},
         {"--resources", "manual", "--center-asteroids", "99,0,0,0,0:100:20000"},
         "--center-asteroids"},
        {{"--resources", "manual", "--center-asteroids", "99,0,0,0,0:99:20000"},
         {"--resources", "manual", "--center-asteroids", "99,0,0,0,0:99:21000"},
         "--center-asteroids"},
        {{"--resources", "manual", "--center-dust", "0,0,0,99:99:1000"},
         {"--resources", "manual", "--center-dust", "0,0,0,99:99:999"},
         "--center-dust"},
        {{"--resources", "manual", "--center-dust", "0,0,0,99:99:1000"},
         {"--resources", "manual", "--center-dust", "0,0,-1,99:99:1000"},
         "--center-dust"},
        {{"--resources", "manual", "--patch", "0,0,0,0"}, {"--resources", "manual", "--patch", "0,0,0,-1"}, "--patch"},
        {{"--resources", "manual", "--patch", "99,99,99,99"},
         {"--resources", "manual", "--patch", "99,99,99,100"},
         "--patch"},
        {{"--crystals", "20,20"}, {"--crystals", "21,20"}, "--crystals"},
        {{"--crystals", "20,20"}, {"--crystals", "20,21"}, "--crystals"},
        {{"--crystals", "0,0"}, {"--crystals", "-1,0"}, "--crystals"},
        {{"--gates", "16,16,16"}, {"--gates", "17,16,16"}, "--gates"},
        {{"--gates", "16,16,16"}, {"--gates", "16,16,17"}, "--gates"},
        {{"--gates", "0,0,0"}, {"--gates", "0,-1,0"}, "--gates"},
        {{"--background", "1"}, {"--background", "0"}, "--background"},
        {{"--background", "17"}, {"--background", "18"}, "--background"},
        {{"--music", "0"}, {"--music", "-1"}, "--music"},
        {{"--music", "49"}, {"--music", "50"}, "--music"},
    };
    // The cases share this folder and reuse the name "Lim", which works because withName adds
    // --existing overwrite to every command.
    test::TempFolder maps;
    // The arguments are taken by value, so the table stays as it is and the last loop can extend
    // its own list between two calls.
    const auto withName = [&](std::vector<std::string> arguments) {
        // Cases about PLAYERS bring their own name and number, while the others start with an
        // option. {"--seed", "0"} thus becomes {"Lim", "2", "--seed", "0", ...}, and {"Lim", "1"}
        // keeps its front. The list must not be empty, since front() is read.
        if (arguments.front().rfind("--", 0) == 0)
            arguments.insert(arguments.begin(), {"Lim", "2"});
        arguments.insert(arguments.end(), {"--maps", maps.path().string(), "--existing", "overwrite"});
        return arguments;
    };
    for (const auto& [taken, refused, named] : cases) {
        // The accepted command is run first, which shows that the rest of the arguments is fine
        // before the refused one is judged.
        const MakerRun took = make(withName(taken));
        EXPECT_EQ(took.status, 0) << taken.back() << ": " << took.err;
        const MakerRun refusal = make(withName(refused));
        EXPECT_EQ(refusal.status, 2) << refused.back();
        EXPECT_NE(refusal.err.find(named), std::string::npos) << refused.back() << ": " << refusal.err;
        EXPECT_EQ(refusal.out, "") << refused.back();
    }

    // Up to 15 pocket types of each kind, in order; a 16th is refused.
    for (const std::string option : {"--asteroid-type", "--dust-type"}) {
        // The kinds differ in their number of weights, five for asteroids and four for dust. The
        // wrong number would be refused for that reason and not for the number of types.
        const std::string type = option == "--asteroid-type" ? "1,0,0,0,0:1:1:1000" : "1,0,0,0:1:1:1000";
        std::vector<std::string> arguments{"--resources", "manual"};
        for (int k = 0; k < 15; ++k)
            arguments.insert(arguments.end(), {option, type});
        const MakerRun fifteen = make(withName(arguments));
        EXPECT_EQ(fifteen.status, 0) << option << ": " << fifteen.err;
        // The list already holds 15 pairs of option and value, so this adds the 16th and changes
        // nothing else.
        arguments.insert(arguments.end(), {option, type});
        const MakerRun sixteen = make(withName(arguments));
        EXPECT_EQ(sixteen.status, 2) << option;
        EXPECT_NE(sixteen.err.find(option), std::string::npos) << sixteen.err;
        // The message has to state the limit as well as name the option.
        EXPECT_NE(sixteen.err.find("15"), std::string::npos) << sixteen.err;
    }
}

// The description as the game reads it: line breaks wherever they stand,
// each character in Windows-1252 or "?", one "?" for each byte that starts
// no character.
TEST(Maker, TheDescriptionKeepsEveryLineAndIsWrittenInTheGamesCodePage)
{
    // This label stands before each line of the description, empty lines included.
    const std::string prefix = "Description         ";
    // A break at the start or end makes an empty line there, and CR LF counts as one break:
    // "Two\n\nbreaks" gives three lines. In the last case F9 and the three bytes after it give
    // four question marks, and so does the FC form, while the surrogate and the cut form give one
    // each. Literals are split after some escapes because a hex escape takes in all the hex digits
    // that follow it.
    const struct {
        std::string given;
        std::vector<std::string> lines;
    } cases[] = {
        {"\nStarts with a break", {"", "Starts with a break"}},
        {"\r\nStarts with CR LF", {"", "Starts with CR LF"}},
        {"Ends with a break\n", {"Ends with a break", ""}},
        {"Two\n\nbreaks", {"Two", "", "breaks"}},
        // C1 controls have no character in the code page; U+00A0 and U+00FF do.
        {"a\xc2\x80"
         "b\xc2\x85"
         "c\xc2\x9f"
         "d\xc2\xa0"
         "e\xc3\xbf",
         {"a?b?c?d\xa0"
          "e\xff"}},
        // The code page's letters at 0x80 to 0x9F, its first and last, and its gaps.
        {"\xe2\x82\xac\xc5\xb8\xc5\xbe\xe2\x80\x9a\xc2\x81\xc2\x8d\xc2\x9d", {"\x80\x9f\x9e\x82???"}},
        {"\xc4\x80\xe4\xb8\xad\xf0\x9f\x9a\x80!",
         {"???"
          "!"}},
        // Malformed bytes: each lead byte of F8 and up, each surrogate, and a cut form.
        {"a\xf9\x80\x80\x80"
         "b\xfc\x80\x80\x80"
         "c\xed\xbf\xbf"
         "d\xe2\x82"
         "e",
         {"a????b????c?d?e"}},
    };
    for (const auto& [given, lines] : cases) {
        test::TempFolder maps;
        const MakerRun run = make({"Text", "2", "--maps", maps.path().string(), "--description", given});
        ASSERT_EQ(run.status, 0) << run.err;
        // The complete file is built here, with the blank line and the font settings that follow
        // the description, so that nothing unexpected can stand before, between or after the
        // lines.
        std::string expected;
        for (const std::string& line : lines)
            expected += prefix + line + "\r\n";
        expected += "\r\nFont            Arial_b12.hff\r\nColor           255, 200, 0\r\nDropShadow      Yes\r\n";
        EXPECT_EQ(test::readBytes(maps.path() / "vyxText2" / "Description.txt"), expected) << given;
    }
}

// Runs the maker without --maps in `env`'s environment, in a fresh working
// folder, as the user `uid` when given; gives its exit status and what it printed.
MakerRun makeWithoutMaps(const std::vector<std::string>& env, const fs::path& workingFolder, int uid = -1)
{
    // The output file lies beside the working folder and not in it, because the callers check that
    // the maker left the working folder empty.
    const fs::path out = workingFolder.parent_path() / (workingFolder.filename().string() + ".out");
    const int status =
        test::runInEnvironment(KESTRUNE_MAKER_PATH, {"Home", "2", "--seed", "3"}, env, workingFolder, out, uid);
    // The error text stays empty in this result: callers find the maker's messages in `out`,
    // errors included.
    MakerRun run{status, test::readBytes(out), ""};
    // The file is outside the caller's temporary folder, which would not remove it.
    fs::remove(out);
    return run;
}

TEST(Maker, TheDefaultMapsFolderIsTheCompatibilityLayersDriveC)
{
    if (!test::kForkAvailable)
        GTEST_SKIP() << "Windows has a C: drive of its own; Maker.TheDefaultMapsFolderOnWindowsIsOnDriveC covers it";
    test::TempFolder home;
    test::TempFolder prefix;
    // A relative path, joined below to whichever folder should hold drive_c.
    const fs::path maps = "drive_c/Ostvane/Halcyra/Multiplayer/vyxHome2";
    const std::string homeIs = "HOME=" + home.path().string();
    // The cases go from the strongest setting to the weakest: WINEPREFIX wins over HOME when both
    // are set, and without it the folder .wine in the home folder is used.
    const struct {
        std::vector<std::string> env;
        fs::path level;
    } cases[] = {
        {{homeIs, "WINEPREFIX=" + prefix.path().string()}, prefix.path() / maps / "vyxHome2.level"},
        {{homeIs}, home.path() / ".wine" / maps / "vyxHome2.level"},
        // An empty variable is as good as none.
        {{homeIs, "WINEPREFIX="}, home.path() / ".wine" / maps / "vyxHome2.level"},
    };
    for (const auto& [env, level] : cases) {
        test::TempFolder work;
        const MakerRun run = makeWithoutMaps(env, work.path());
        EXPECT_EQ(run.status, 0) << env.back() << ": " << run.out;
        EXPECT_TRUE(fs::exists(level)) << env.back();
        // An empty working folder shows that the default was not taken as a path relative to it.
        EXPECT_TRUE(fs::is_empty(work.path())) << env.back();
        // The last two cases expect the same file. Without this removal the third would find the
        // level of the second and pass without having written anything.
        fs::remove_all(level.parent_path());
    }

    // Without a home folder (HOME unset or empty, no account entry) there is
    // no default: nothing is written, least of all into the working folder.
    if (!test::runningAsRoot())
        GTEST_SKIP() << "an account without an entry takes root to become";
    // The first environment has no variables at all and the second has both, but empty. Their
    // sizes, 0 and 2, tell them apart in a failure message.
    for (const std::vector<std::string>& env : {std::vector<std::string>{}, {"HOME=", "WINEPREFIX="}}) {
        test::TempFolder work;
        // The maker runs under an account number meant to have no entry in the account list, so
        // there is no home folder to fall back on when HOME gives none.
        const MakerRun homeless = makeWithoutMaps(env, work.path(), 54321);
        // Having no default is exit 1 and not a usage error, as the arguments are valid.
        EXPECT_EQ(homeless.status, 1) << env.size();
        EXPECT_NE(homeless.out.find("no home folder"), std::string::npos) << homeless.out;
        EXPECT_TRUE(fs::is_empty(work.path())) << env.size();
    }
}

bool straceCanInject()
{
#if defined(__SANITIZE_ADDRESS__)
    // The sanitizers' own calls fail with the injected errors, and leak checks refuse to run traced.
    return false;
#endif
    // The trial uses the same kind of injection as the tests, on the command `true`, so it fails
    // when strace is missing, may not trace, or does not know the option. Where forking is not
    // available the first operand is false and no command is run.
    return test::kForkAvailable &&
           std::system("strace -f -o /dev/null -e inject=fsync:error=EIO true > /dev/null 2>&1") == 0;
}

// Runs the maker under strace with the `when`th call of `call` failing with EIO.
MakerRun makeWithFault(const std::string& call, int when, const std::string& arguments, const fs::path& scratch)
{
    const fs::path out = scratch / "printed";
    // -f follows child processes and threads too, and -o /dev/null keeps the trace itself out of
    // the captured output. The arguments pass through the shell unquoted, so they must not contain
    // blanks or special characters within a value.
    const std::string command = "strace -f -o /dev/null -e inject=" + call + ":error=EIO:when=" + std::to_string(when) +
                                " " + KESTRUNE_MAKER_PATH + " " + arguments + " > " + out.string() + " 2>&1";
    // Both streams went into one file, so messages are looked for in `out` and `err` stays empty.
    MakerRun run{test::systemExitStatus(std::system(command.c_str())), test::readBytes(out), ""};
    fs::remove(out);
    return run;
}

TEST(Maker, AFolderThatCannotBeReadIsAFailureNotAnAbort)
{
    if (!straceCanInject())
        GTEST_SKIP() << "strace is missing, may not trace here, or would trace the sanitizers too";
    test::TempFolder maps;
    test::TempFolder scratch;
    // The first directory read fails, which has to end as an ordinary error with a message and not
    // as an uncaught exception.
    const MakerRun run = makeWithFault("getdents64", 1, "Unread 2 --maps " + maps.path().string(), scratch.path());
    EXPECT_EQ(run.status, 1) << run.out;
    EXPECT_NE(run.out.find(maps.path().string() + ": Input/output error"), std::string::npos) << run.out;
    // A failed run must take its own working folders away again and must not leave a half-made
    // level folder, which the next check looks for.
    EXPECT_EQ(test::stagingLeftovers(maps.path()), std::vector<std::string>{});
    EXPECT_FALSE(fs::exists(maps.path() / "vyxUnread2"));
}

// One failing system call at a time during an overwrite: the maker exits 0
// with the new map in place or 1 with the old one whole, never anything else.
TEST(Maker, EveryFailingCallOfAnOverwriteLeavesOneMapWhole)
{
    if (!straceCanInject())
        GTEST_SKIP() << "strace is missing, may not trace here, or would trace the sanitizers too";
    test::TempFolder scratch;
    // Holds the map made with seed 1. It serves as the starting state of every pass below and is
    // never written to again.
    const fs::path old = scratch.path() / "old";
    // These options must match those of the two runs below, because equal bytes need equal
    // arguments. The text ends in "--seed " on purpose: the value 2 is put after it when the
    // command is built.
    const std::string options = "Fault 3 --description x --existing overwrite --crystals 2,2 --gates 1,1,1 --seed ";
    ASSERT_EQ(make({"Fault", "3", "--maps", old.string(), "--seed", "1", "--description", "x", "--crystals", "2,2",
                    "--gates", "1,1,1"})
                  .status,
              0);
    // Shows what an undisturbed overwrite gives: a copy of the old map, overwritten with seed 2
    // and no injected fault.
    const fs::path reference = scratch.path() / "reference";
    fs::copy(old, reference, fs::copy_options::recursive);
    ASSERT_EQ(make({"Fault", "3", "--maps", reference.string(), "--seed", "2", "--description", "x", "--crystals",
                    "2,2", "--gates", "1,1,1", "--existing", "overwrite"})
                  .status,
              0);
    // The two trees are the accepted end states, the map before the overwrite and the map after
    // it.
    const test::FolderTree before = test::folderTree(old / "vyxFault3");
    const test::FolderTree after = test::folderTree(reference / "vyxFault3");

    // Calls the dynamic loader makes too are left out: their failures end the program before it starts.
    for (const std::string call :
         {"write", "fdatasync", "fsync", "renameat2", "mkdir", "linkat", "flock", "getdents64", "unlinkat"}) {
        // Failing different calls of the same kind hits the overwrite at different stages. If a
        // run makes fewer calls than the number asked for, no fault occurs and the new map must be
        // there.
        for (const int when : {1, 2, 4}) {
            const std::string where = call + " #" + std::to_string(when);
            const fs::path maps = scratch.path() / "maps";
            // Each pass starts from a fresh copy, since an earlier one may have put the new map in
            // place or left folders behind.
            fs::remove_all(maps);
            fs::copy(old, maps, fs::copy_options::recursive);
            const MakerRun run = makeWithFault(call, when, options + "2 --maps " + maps.string(), scratch.path());
            // Any other status, such as that of a crash, ends the test, because the comparison
            // below can choose its tree for 0 and 1 alone.
            ASSERT_TRUE(run.status == 0 || run.status == 1) << where << ": " << run.out;
            const test::FolderTree left = test::folderTree(maps / "vyxFault3");
            // The status decides which tree is expected. Exit 0 with the old map, exit 1 with the
            // new one, or a mixture of the two all fail here.
            EXPECT_EQ(left, run.status == 0 ? after : before) << where << ": " << run.out;
            // Old maps that could not be removed or listed wait for the next write, and so
            // do those replaced by a map whose place in the maps folder could not be flushed.
            if (run.status == 0 && call != "unlinkat" && call != "getdents64" && call != "fsync") {
                EXPECT_EQ(test::stagingLeftovers(maps), std::vector<std::string>{}) << where;
            }
            if (run.status == 1) {
                // This is the system's text for EIO, so the message has to pass on the real cause.
                EXPECT_NE(run.out.find("Input/output error"), std::string::npos) << where << ": " << run.out;
            }
        }
    }
}

TEST(Maker, StatsPrintOneRowPerPlayer)
{
    test::TempFolder maps;
    // Whole groups only and no crystals or gates: every player's row matches.
    const MakerRun run =
        make({"Fair", "3", "--maps", maps.path().string(), "--seed", "7", "--size", "100000,20000,50", "--resources",
              "auto:1000000:70:12:6:small:small", "--crystals", "none", "--gates", "none", "--stats"});
    ASSERT_EQ(run.status, 0) << run.err;
    std::istringstream lines(run.out);
    std::string line;
    std::vector<std::vector<std::string>> rows;
    // Splitting on blanks leaves the column widths out of the comparison; just the fields and
    // their order count.
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::vector<std::string> fields;
        for (std::string word; words >> word;)
            fields.push_back(word);
        rows.push_back(fields);
    }
    // The line about the saved map, the seed, the column heads and one row for each of the three
    // players make six.
    ASSERT_EQ(rows.size(), 6u) << run.out;
    EXPECT_EQ(rows[1], (std::vector<std::string>{"seed", "7"}));
    EXPECT_EQ(rows[2], (std::vector<std::string>{"player", "RUs_20%", "RUs_40%", "asteroids_m", "dust_m", "crystal_m",
                                                 "slipgate_m"}));
    for (std::size_t p = 0; p < 3; ++p) {
        const auto& row = rows[3 + p];
        ASSERT_EQ(row.size(), 7u) << line;
        EXPECT_EQ(row[0], std::to_string(p + 1));
        // Takes fields 1 and 2, the resources within 20% and 40%, and compares them with those of
        // the first player. The end of the range, begin + 3, is not included.
        EXPECT_EQ(std::vector(row.begin() + 1, row.begin() + 3), std::vector(rows[3].begin() + 1, rows[3].begin() + 3));
        EXPECT_NE(row[3], "-");
        EXPECT_NE(row[4], "-");
        // A kind of object that the map does not have is shown as a dash, not as a distance of 0.
        // Crystals and gates were switched off, while asteroids and dust are present and must have
        // a value.
        EXPECT_EQ(row[5], "-");
        EXPECT_EQ(row[6], "-");
    }
    EXPECT_NE(make({"--help"}).out.find("--stats"), std::string::npos);
    // Without the option nothing follows the seed.
    EXPECT_EQ(make({"Fair", "3", "--maps", maps.path().string(), "--seed", "7"}).out.find("player"), std::string::npos);
}

}  // namespace
}  // namespace kestrune

namespace kestrune {
namespace {

TEST(Maker, PreviewIsAPngOfASensibleSize)
{
    if (!previewAvailable())
        GTEST_SKIP() << "this build has no map picture (no Qt for its system); "
                        "Maker.PreviewOfABuildWithoutPicturesIsRefused covers it";
    test::TempFolder maps;
    const fs::path picture = maps.path() / "preview.png";
    const MakerRun run =
        make({"Pictured", "3", "--maps", maps.path().string(), "--seed", "5", "--preview", picture.string()});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string bytes = test::readBytes(picture);
    // The size is read from bytes 16 to 23 below, so the file has to be longer than that before it
    // is indexed.
    ASSERT_GT(bytes.size(), 24u);
    EXPECT_EQ(bytes.substr(0, 8), "\x89PNG\r\n\x1a\n");
    // PNG stores its numbers with the highest byte first. The bytes 00 00 03 E8 give 3 x 256 + 232
    // = 1000. Going through uint8_t matters where char is signed, as E8 would otherwise become
    // negative and spoil the higher bits.
    const auto word = [&](std::size_t at) {
        return (std::uint32_t(std::uint8_t(bytes[at])) << 24) | (std::uint32_t(std::uint8_t(bytes[at + 1])) << 16) |
               (std::uint32_t(std::uint8_t(bytes[at + 2])) << 8) | std::uint32_t(std::uint8_t(bytes[at + 3]));
    };
    // The 8 bytes of the signature are followed by the length and type of the first chunk, 4 bytes
    // each, so the width stands at 16 and the height at 20.
    EXPECT_EQ(word(16), 1000u);
    // The top view, the side view (a fifth) and seven legend lines below them.
    EXPECT_EQ(word(20), 1000u + 200u + 7u * 17u + 12u);

    // A picture whose folder is missing is refused before the map is written.
    const MakerRun failed =
        make({"Missing", "3", "--maps", maps.path().string(), "--preview", (maps.path() / "no" / "p.png").string()});
    EXPECT_EQ(failed.status, 1);
    EXPECT_NE(failed.err.find("p.png"), std::string::npos) << failed.err;
    EXPECT_NE(failed.err.find("nothing was written"), std::string::npos) << failed.err;
    // The picture's target has to be checked before the level folder is created, or a refused
    // command would leave a map behind.
    EXPECT_FALSE(fs::exists(maps.path() / "vyxMissing3"));
}

#ifndef _WIN32
// A picture into a folder this account may not write is refused before the
// map is written, as a missing folder is: a retry makes no second level
// folder. As another account when this one is root, which writes anywhere.
TEST(Maker, APictureIntoAReadOnlyFolderIsRefusedBeforeTheMap)
{
    if (!previewAvailable())
        GTEST_SKIP() << "this build has no map picture";
    test::TempFolder scratch;
    const fs::path maps = scratch.path() / "maps";
    const fs::path readOnly = scratch.path() / "pictures";
    const fs::path report = scratch.path() / "report";
    fs::create_directories(maps);
    fs::create_directories(readOnly);
    // Opens the parent folder to the other account, which has to pass through it and write its
    // report there.
    fs::permissions(scratch.path(), fs::perms::all);
    constexpr uid_t kOtherAccount = 65534;
    // The maps folder is handed over too, so the other account may write there and the picture's
    // folder is the one obstacle left.
    if (test::runningAsRoot()) {
        (void)::chown(maps.c_str(), kOtherAccount, kOtherAccount);
        (void)::chown(readOnly.c_str(), kOtherAccount, kOtherAccount);
    }
    // The owner can still list and enter the folder but cannot create a file in it.
    fs::permissions(readOnly, fs::perms::owner_read | fs::perms::owner_exec);
    // The account is changed in a forked copy, because a process that has given up root cannot
    // take it back and the later tests would run as the other account.
    const int status = test::runInForkedCopy([&] {
        // The group has to be changed first: after setuid the process is no longer root and may
        // not change its group. The status 9 keeps a failed change apart from the results of the
        // maker.
        if (test::runningAsRoot() && (::setgid(kOtherAccount) != 0 || ::setuid(kOtherAccount) != 0))
            return 9;
        const test::MakerRun run =
            test::make({"Refused", "3", "--maps", maps.string(), "--preview", (readOnly / "p.png").string()});
        // The child has its own memory, so its result comes back through a file. The checks are
        // made in the parent, where the test framework counts them.
        test::writeBytes(report, std::to_string(run.status) + "\n" + run.err);
        return 0;
    });
    ASSERT_EQ(status, 0);
    EXPECT_EQ(test::readBytes(report), "1\nkestrune-make: nothing was written: the picture cannot be saved: " +
                                           (readOnly / "p.png").string() + ": Permission denied\n");
    // No level folder and no working folder may be left, so that a retry starts from the same
    // state.
    EXPECT_TRUE(fs::is_empty(maps));
}
#endif

// Output that cannot be written (a full disk, a closed pipe) is a failure: exit 1 and a message.
TEST(Maker, AnOutputThatCannotBeWrittenIsExitOne)
{
    test::TempFolder maps;
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"Full", "3", "--maps", maps.path().string(), "--stats"},
          std::vector<std::string>{"--help"}}) {
        std::ostringstream out;
        std::ostringstream err;
        // The stream is broken before the maker starts, so everything written to it fails.
        // runMaker is called directly because the test has to supply the streams itself.
        out.setstate(std::ios::badbit);
        EXPECT_EQ(runMaker(arguments, out, err), 1) << arguments[0];
        if (arguments.size() > 1) {
            EXPECT_NE(err.str().find("the standard output could not be written"), std::string::npos) << err.str();
        }
    }
}

// A map saved with a note (an old map of another write that cannot come
// back) is exit 0 with the note on the error output, and exit 1 when that
// output cannot be written.
TEST(Maker, ANoteThatCannotBeWrittenIsExitOne)
{
    for (const bool errorOutputWorks : {true, false}) {
        test::TempFolder maps;
        // Builds what an interrupted write could leave: a parked old map and a stage folder. An
        // existing vyxOld3 takes the name to which the parked map would return.
        for (const char* folder : {".kestrune-parked-1-0-vyxOld3", ".kestrune-stage-1-0", "vyxOld3"})
            fs::create_directory(maps.path() / folder);
        std::ostringstream out;
        std::ostringstream err;
        if (!errorOutputWorks)
            err.setstate(std::ios::badbit);
        const int status = runMaker({"Noted", "3", "--maps", maps.path().string()}, out, err);
        // The map is saved in both cases; the status changes because the user could not be told
        // about the old one.
        EXPECT_EQ(status, errorOutputWorks ? 0 : 1) << err.str();
        EXPECT_TRUE(fs::exists(maps.path() / "vyxNoted3" / "vyxNoted3.level")) << errorOutputWorks;
        // The parked folder may hold the last copy of a map, so it must still be there even when
        // the note could not be printed.
        EXPECT_TRUE(fs::exists(maps.path() / ".kestrune-parked-1-0-vyxOld3")) << errorOutputWorks;
        if (errorOutputWorks) {
            EXPECT_EQ(err.str().rfind("kestrune-make: note: an old map of " + (maps.path() / "vyxOld3").string(), 0),
                      0u)
                << err.str();
        }
    }
}

// A maker that finds another writer in the maps folder says on its error
// output that it waits, and writes once the other one is done.
TEST(Maker, SaysThatItWaitsForAnotherWriter)
{
    test::TempFolder maps;
    // Held through a pointer so that the other thread can let go of the lock at a chosen moment by
    // resetting it. The lock must be taken before the maker starts, or there would be nothing to
    // wait for.
    auto held = std::make_unique<FolderLock>(maps.path(), std::chrono::milliseconds(0));
    std::thread release([&] {
        // The pause gives the maker time to start, find the folder locked and print its message.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        held.reset();
    });
    const MakerRun run = make({"Patient", "3", "--maps", maps.path().string()});
    // The thread is joined before the first check, since it refers to local variables and a
    // std::thread destroyed while still joinable ends the program.
    release.join();
    EXPECT_EQ(run.status, 0) << run.err;
    // Comparing the whole error output shows that the message is printed once and not repeated
    // during the wait.
    EXPECT_EQ(run.err, "kestrune-make: " + waitingText(maps.path().string()) + "\n");
    EXPECT_TRUE(fs::exists(maps.path() / "vyxPatient3" / "vyxPatient3.level"));
}

// The maker reads its arguments as UTF-8 on every system; on Windows from the
// wide command line, which holds names that the ANSI code page cannot.
TEST(Maker, ANameOutsideTheCodePageReachesItsFolder)
{
    test::TempFolder maps;
    const std::string name = "\xce\xa3\xce\xbf\xcf\x86\xce\xaf\xce\xb1 \xe2\x82\xac";  // "Σοφία €"
    // The literal is split before the 2 because a hex escape takes in all the hex digits after it:
    // "\xac2" would be read as one number.
    const std::string folder = "vyx\xce\xa3\xce\xbf\xcf\x86\xce\xaf\xce\xb1\xe2\x82\xac"
                               "2";
    // A real child process is needed here, as a call within the test would pass the name on
    // without going through the system's command line.
    test::ChildProcess maker(KESTRUNE_MAKER_PATH,
                             {name, "2", "--maps", utf8Path(maps.path()), "--seed", "3", "--description", "d"});
    // Waiting makes sense only for a child that was started, so a failure to start ends the test
    // with its reason.
    ASSERT_TRUE(maker.started()) << maker.startError();
    EXPECT_EQ(maker.wait(), 0);
    EXPECT_TRUE(fs::exists(maps.path() / nativePath(folder) / nativePath(folder + ".level")));
}

TEST(Maker, EveryRunPutsTheRandomSourceItFoundBack)
{
    test::TempFolder maps;
    const test::ScriptedDraws draws;
    // The address is taken after the scripted draws are set up, so it is the source that each run
    // below finds in place.
    RandomSource* const before = &randomSource();
    // A picture target refused before the map is built, a usage error and a whole run.
    const std::vector<std::vector<std::string>> runs = {
        {"Seeded", "3", "--maps", maps.path().string(), "--seed", "4", "--preview", maps.path().string()},
        {"Seeded", "3", "--maps", maps.path().string(), "--seed", "x"},
        {"Seeded", "3", "--maps", maps.path().string(), "--seed", "4", "--description", "d"},
    };
    for (const auto& arguments : runs) {
        make(arguments);
        // The address is compared and not the numbers drawn, so the same object has to be back,
        // whichever way the run ended.
        EXPECT_EQ(&randomSource(), before) << ::testing::PrintToString(arguments);
    }
    EXPECT_TRUE(fs::exists(maps.path() / "vyxSeeded3"));
}

TEST(Maker, APictureGoesOnlyIntoAFileOrAPipe)
{
    if (!previewAvailable())
        GTEST_SKIP() << "this build has no map picture (no Qt for its system)";
    test::TempFolder maps;
    // A folder and a device are refused before anything is written.
    for (const std::string& target : {maps.path().string(), std::string("/dev/null")}) {
        const MakerRun refused = make({"Pictured", "3", "--maps", maps.path().string(), "--preview", target});
        EXPECT_EQ(refused.status, 1);
        EXPECT_NE(refused.err.find(target + ": is not a regular file; not replaced"), std::string::npos) << refused.err;
        // Checked within the loop, so each refused target is shown to have stopped the map as well
        // as the picture.
        EXPECT_FALSE(fs::exists(maps.path() / "vyxPictured3"));
    }
    // The device must still be a device. Had the maker renamed a finished picture onto this path,
    // a regular file would stand here now.
    EXPECT_TRUE(fs::is_character_file("/dev/null"));

    // A pipe stays a pipe and gets the whole picture.
    const fs::path pipe = maps.path() / "pipe";
    if (!test::makeFifo(pipe))
        GTEST_SKIP() << "this system has no named pipes in its file system";
    std::string received;
    // Opening a pipe blocks until the other end is opened too, so the reading needs a thread of
    // its own, started before the maker.
    std::thread reader([&] { received = test::readBytes(pipe); });
    const MakerRun piped =
        make({"Pictured", "3", "--maps", maps.path().string(), "--seed", "5", "--preview", pipe.string()});
    // Should the maker never have opened the pipe, this lets the reader go.
    test::releaseFifoReader(pipe);
    // `received` is written by the thread and may be read only after this.
    reader.join();
    EXPECT_EQ(piped.status, 0) << piped.err;
    // A maker that replaced its target by a new file would have turned the pipe into a regular
    // one.
    EXPECT_TRUE(fs::is_fifo(pipe));
    const fs::path file = maps.path() / "file.png";
    // The same map and seed once more, now into a regular file, to have the complete picture for
    // comparison. A picture cut short in the pipe would differ from it.
    ASSERT_EQ(make({"Pictured", "3", "--maps", maps.path().string(), "--seed", "5", "--preview", file.string()}).status,
              0);
    EXPECT_EQ(received, test::readBytes(file));
}

}  // namespace
}  // namespace kestrune

namespace kestrune {
namespace {

TEST(Maker, TheDefaultMapsFolderOnWindowsIsOnDriveC)
{
#ifdef _WIN32
    // The function is asked directly, so the test writes nothing to the real drive.
    EXPECT_EQ(defaultMapsRoot(), "C:\\Ostvane\\Halcyra\\Multiplayer");
#else
    GTEST_SKIP() << "elsewhere the default is a compatibility layer's drive C; "
                    "Maker.TheDefaultMapsFolderIsTheCompatibilityLayersDriveC covers it";
#endif
}

TEST(Maker, PreviewOfABuildWithoutPicturesIsRefused)
{
    if (previewAvailable())
        GTEST_SKIP() << "this build draws the map picture";
    test::TempFolder maps;
    const MakerRun run =
        make({"Pictured", "3", "--maps", maps.path().string(), "--preview", (maps.path() / "p.png").string()});
    // A build that cannot draw at all refuses the option itself, which is exit 2, whereas a
    // picture target that cannot be used is exit 1.
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("--preview: this kestrune-make cannot draw the map picture"), std::string::npos) << run.err;
    EXPECT_TRUE(fs::is_empty(maps.path())) << "a refused command writes nothing";
}

#ifndef _WIN32
// The maker draws its picture with a module beside it; without one it still
// makes maps, and a picture asked for is refused before anything is written.
TEST(Maker, AMakerWithoutItsPictureModuleRefusesOnlyThePicture)
{
    if (!previewAvailable())
        GTEST_SKIP() << "this build has no map picture";
    test::TempFolder alone;
    // Copying the program alone into an empty folder leaves its picture module behind.
    fs::copy_file(KESTRUNE_MAKER_PATH, alone.path() / "kestrune-make");
    const std::string maker = (alone.path() / "kestrune-make").string();
    const std::string maps = (alone.path() / "maps").string();
    const std::string printed = (alone.path() / "printed").string();
    const int refused =
        ::system((maker + " Alone 2 --maps " + maps + " --preview " + maps + ".png > " + printed + " 2>&1").c_str());
    EXPECT_EQ(WEXITSTATUS(refused), 2);
    EXPECT_NE(test::readBytes(printed).find("--preview: this kestrune-make cannot draw the map picture"),
              std::string::npos);
    // Not even the maps folder may have been created, since it did not exist before the command.
    EXPECT_FALSE(fs::exists(maps));
    // The same command without the picture has to succeed, which shows that the refusal above came
    // from --preview and not from the copied program.
    EXPECT_EQ(WEXITSTATUS(::system((maker + " Alone 2 --maps " + maps + " > " + printed).c_str())), 0);
    EXPECT_TRUE(fs::exists(fs::path(maps) / "vyxAlone2" / "vyxAlone2.level"));
}

// The usage text and a usage error are printed without starting the picture's
// libraries; only --preview loads them. The loader's own record of what it
// loads tells.
TEST(Maker, OnlyAPictureLoadsThePictureModule)
{
    if (!previewAvailable())
        GTEST_SKIP() << "this build has no map picture";
    test::TempFolder folder;
    const std::string printed = (folder.path() / "printed").string();
    const auto loads = [&](const std::string& arguments) {
        // LD_DEBUG=files makes the dynamic loader of glibc report the files it loads on the error
        // output. Sending both streams to one file puts that report and the usage text together.
        const std::string command =
            "LD_DEBUG=files " + std::string(KESTRUNE_MAKER_PATH) + " " + arguments + " > " + printed + " 2>&1";
        // Only a command that could not be run at all counts as a failure here. The maker's own
        // status is left aside because some of these commands are usage errors.
        EXPECT_NE(::system(command.c_str()), -1);
        const std::string loaded = test::readBytes(printed);
        // The usage text proves that the maker really ran; otherwise the missing module name could
        // just mean that nothing was started.
        EXPECT_NE(loaded.find("Usage:"), std::string::npos) << loaded;
        return loaded.find("kestrune-preview") != std::string::npos;
    };
    EXPECT_FALSE(loads("--help"));
    EXPECT_FALSE(loads("Name 9"));
    EXPECT_FALSE(loads("Name 2 --size"));
    // The counter-check: with --preview the module's name does appear, so its absence above has a
    // meaning. --help still makes this command print the usage that the helper looks for.
    EXPECT_TRUE(loads("Name 2 --maps " + (folder.path() / "maps").string() + " --preview \"\" --help"));
}
#endif

}  // namespace
}  // namespace kestrune
