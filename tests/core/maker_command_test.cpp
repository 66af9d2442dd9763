/*
 * Checks the command line that makes a map again: the quoting of one word for a POSIX shell and
 * for PowerShell, the joining of a program with its words, and the options that a set of choices
 * turns into. The quoting table holds the expected text for both shells, and outside Windows the
 * POSIX form is also run through a real shell, so table and shell must agree. The argument tests
 * copy one random set of choices and change it, so the expected lists differ only by the fields
 * set in between.
 */
#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "generate/maker_command.h"

namespace kestrune {
namespace {

#ifndef _WIN32
// What /bin/sh makes of a word: printf gives it back exactly.
std::string readByShell(const std::string& quoted)
{
    // The quoted word is pasted in as it stands, because the shell's own parsing is under test.
    // The format has no newline, so nothing is added to the output and the empty word comes back
    // as an empty string.
    const std::string command = "printf '%s' " + quoted;
    std::FILE* shell = popen(command.c_str(), "r");
    std::string read;
    char buffer[256];
    // Output longer than the buffer is put together piece by piece until fread returns 0. The
    // count is passed to append because fread writes no terminating null.
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, shell)) > 0;)
        read.append(buffer, n);
    pclose(shell);
    return read;
}
#endif

TEST(MakerCommand, EachShellReadsEveryWordBackAsItWas)
{
    struct Case {
        const char* word;
        const char* posix;
        const char* powerShell;
    };
    // A POSIX shell has no escape inside single quotes, so it's becomes 'it', an escaped quote and
    // 's'; PowerShell doubles the quote instead. The columns also differ in what may stay bare: a
    // comma builds an array and --% stops parsing in PowerShell only, while a backslash is an
    // escape in a POSIX shell only.
    const Case cases[] = {
        {"Deep", "Deep", "Deep"},
        {"", "''", "''"},
        {"Deep Space", "'Deep Space'", "'Deep Space'"},
        {"it's", "'it'\\''s'", "'it''s'"},
        {"$HOME `date`", "'$HOME `date`'", "'$HOME `date`'"},
        {"two\nlines", "'two\nlines'", "'two\nlines'"},
        {"135000,30000,100", "135000,30000,100", "'135000,30000,100'"},
        {"auto:200000:0:1:1:mix:mix", "auto:200000:0:1:1:mix:mix", "auto:200000:0:1:1:mix:mix"},
        {"--size", "--size", "--size"},
        {"--%", "--%", "'--%'"},
        {"C:\\Ostvane\\Halcyra", "'C:\\Ostvane\\Halcyra'", "C:\\Ostvane\\Halcyra"},
        {"/tmp/maps dir/x", "'/tmp/maps dir/x'", "'/tmp/maps dir/x'"},
        {"%PATH% & | ; *", "'%PATH% & | ; *'", "'%PATH% & | ; *'"},
        {"caf\xc3\xa9", "'caf\xc3\xa9'", "'caf\xc3\xa9'"},
        {"\"quoted\"", "'\"quoted\"'", "'\"quoted\"'"},
        // A word alone, without the blank that had it quoted anyway.
        {"$HOME", "'$HOME'", "'$HOME'"},
        {"wow!", "'wow!'", "'wow!'"},
        {"~/maps", "'~/maps'", "'~/maps'"},
        {"#1", "'#1'", "'#1'"},
        {"@all", "@all", "'@all'"},
        {"-5", "-5", "-5"},
        {"=5", "'=5'", "'=5'"},
        {"a=5", "a=5", "'a=5'"},
        {"a`b", "'a`b'", "'a`b'"},
        // PowerShell also ends its quotes at a typographic single quote.
        {"it\u2019s", "'it\u2019s'", "'it\u2019\u2019s'"},
        {"\u2018a\u201a\u201b", "'\u2018a\u201a\u201b'", "'\u2018\u2018a\u201a\u201a\u201b\u201b'"},
        {"\u201c"
         "double"
         "\u201d",
         "'\u201c"
         "double"
         "\u201d'",
         "'\u201c"
         "double"
         "\u201d'"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(shellQuoted(c.word, Shell::Posix), c.posix) << c.word;
        EXPECT_EQ(shellQuoted(c.word, Shell::PowerShell), c.powerShell) << c.word;
#ifndef _WIN32
        EXPECT_EQ(readByShell(shellQuoted(c.word, Shell::Posix)), c.word);
#endif
    }
}

TEST(MakerCommand, PowerShellCallsAQuotedProgramThroughItsCallOperator)
{
    EXPECT_EQ(commandLine("kestrune-make", {"Deep Space", "4"}, Shell::PowerShell), "kestrune-make 'Deep Space' 4");
    // A PowerShell line that starts with a quoted string only yields that string, so the call
    // operator is needed to run it. The bare program name above gets none, and a POSIX shell runs
    // a quoted word as it is.
    EXPECT_EQ(commandLine("C:\\Program Files\\Kestrune\\kestrune-make.exe", {"A", "2"}, Shell::PowerShell),
              "& 'C:\\Program Files\\Kestrune\\kestrune-make.exe' A 2");
    EXPECT_EQ(commandLine("/opt/kestrune make/kestrune-make", {"A", "2"}, Shell::Posix),
              "'/opt/kestrune make/kestrune-make' A 2");
}

// Random steps are left to the seed; every given step is written out, and a
// kind at 0 % keeps a pocket count the option takes.
TEST(MakerCommand, GivenStepsAreWrittenOutAndRandomOnesLeftToTheSeed)
{
    MapChoices random;
    random.mapName = "Deep Space";
    random.numPlayers = 4;
    EXPECT_EQ(makerArguments(random, 42), (std::vector<std::string>{"Deep Space", "4", "--seed", "42"}));

    MapChoices given = random;
    given.mapsRoot = "/maps";
    given.size = StepChoice::Given;
    given.sizeX = 60000;
    given.sizeZ = 20000;
    given.spreadPercent = 40;
    given.ships = StepChoice::Given;
    given.fleet = {{"sRecon", 3}, {"sAcv", 0}};
    given.resources = ResourceMode::Automatic;
    // Written as auto:1500000:0:1:30:small:large. The third value, 0, goes out as 1, the fourth
    // stays 30, and the last two, 0 and 1, become the words small and large.
    given.automatic = {1500000, 0, 0, 30, 0, 1};
    given.patch = std::array<Integer, 4>{1, 0, 0, 99};
    given.crystals = StepChoice::None;
    given.gates = StepChoice::Given;
    given.largeGates = 2;
    given.mediumGates = 0;
    given.smallGates = 16;
    given.background = 17;
    given.music = 0;
    given.description = "a\r\nb";
    // The seed is the largest unsigned 64-bit value, so it fails if it passes through a signed or
    // floating type on its way to text. The CR LF of the description arrives as a single LF.
    EXPECT_EQ(makerArguments(given, 18446744073709551615u),
              (std::vector<std::string>{"Deep Space",    "4",
                                        "--maps",        "/maps",
                                        "--seed",        "18446744073709551615",
                                        "--size",        "60000,20000,40",
                                        "--ships",       "sRecon:3,sAcv:0",
                                        "--resources",   "auto:1500000:0:1:30:small:large",
                                        "--patch",       "1,0,0,99",
                                        "--crystals",    "none",
                                        "--gates",       "2,0,16",
                                        "--background",  "17",
                                        "--music",       "0",
                                        "--description", "a\nb"}));

    MapChoices manual = random;
    manual.ships = StepChoice::None;
    manual.resources = ResourceMode::Manual;
    // The option has another order than the fields: the radius 7000 stands second here but last in
    // 1,2,3,4,5:6:2:7000. The centre dust below already has its radius last.
    manual.asteroidTypes = {{{1, 2, 3, 4, 5}, 7000, 6, 2}};
    manual.dustTypes = {{{5, 5, 5, 5}, 3000, 8, 3}};
    manual.centerDust = {{2, 0, 2, 0}, 6, 5000};
    // The centre asteroids are left as the dialog opens them: not written.
    EXPECT_EQ(makerArguments(manual, 1),
              (std::vector<std::string>{"Deep Space", "4", "--seed", "1", "--ships", "none", "--resources", "manual",
                                        "--asteroid-type", "1,2,3,4,5:6:2:7000", "--dust-type", "5,5,5,5:8:3:3000",
                                        "--center-dust", "2,0,2,0:6:5000"}));
}

}  // namespace
}  // namespace kestrune
