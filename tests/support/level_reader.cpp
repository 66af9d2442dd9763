/*
 * Reads a written level folder back and compares it with its plan, gathering mismatches as text
 * instead of stopping at the first. roundTripMismatches takes the level file, the mothership
 * files, the resource sphere with its distribution files and the description in turn, and a
 * Checker adds each problem to the list it returns. readLines supplies the lines and tells whether
 * their endings are right; the line checks split them at commas, compare numbers within a
 * tolerance and the other fields exactly. The resource sphere is read through one shared cursor,
 * so its checks must run in the order of its lines.
 */
#include "support/level_reader.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>

#include "plan/pocket_kinds.h"
#include "writer/file_system.h"
#include "writer/level_file_names.h"

namespace kestrune::test {

namespace fs = std::filesystem;

namespace {

// A file's lines; every line must end with CR LF.
struct Lines {
    std::vector<std::string> lines;
    // Stays true for a missing or empty file, so callers also look at `exists` or at the lines
    // themselves.
    bool crlf = true;
    bool exists = false;
};

Lines readLines(const fs::path& file)
{
    Lines read;
    // Binary mode keeps Windows from turning CR LF into LF while reading, which would hide the
    // very endings being checked.
    std::ifstream in(file, std::ios::binary);
    read.exists = bool(in);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::size_t start = 0;
    while (start < bytes.size()) {
        const std::size_t end = bytes.find("\r\n", start);
        // A last line without its ending is kept, so that its text can still be compared, but it
        // clears `crlf`. A file that ends with CR LF gives no empty line after it.
        if (end == std::string::npos) {
            read.crlf = false;
            read.lines.push_back(bytes.substr(start));
            break;
        }
        read.lines.push_back(bytes.substr(start, end - start));
        start = end + 2;
    }
    // The cuts were made at CR LF pairs only, so a lone CR or LF is still inside a line: "a", LF,
    // "b", CR LF is read as one line and caught here.
    for (const std::string& line : read.lines)
        if (line.find('\r') != std::string::npos || line.find('\n') != std::string::npos)
            read.crlf = false;
    return read;
}

// Holds a reference to the caller's list, which must outlive it. No check throws or stops the run;
// each adds its text and returns.
class Checker {
public:
    explicit Checker(std::vector<std::string>& problems)
        : m_problems(problems)
    {
    }

    void fail(const std::string& where, const std::string& what) { m_problems.push_back(where + ": " + what); }

    void same(const std::string& where, const std::string& read, const std::string& expected)
    {
        if (read != expected)
            fail(where, "'" + read + "' where '" + expected + "' was expected");
    }

    // A written number against the Single it came from: two decimals, seven digits.
    void close(const std::string& where, const std::string& text, Single expected)
    {
        char* end = nullptr;
        const double read = std::strtod(text.c_str(), &end);
        // strtod takes leading spaces, a plus sign and exponents, so these are refused separately.
        // Empty text is tested first because strtod would stop at its end and look as if it had
        // read everything.
        if (text.empty() || *end != '\0' || text.find_first_of("eE+ ") != std::string::npos) {
            fail(where, "'" + text + "' is not a plain number");
            return;
        }
        // The fixed part covers rounding to two decimals, the relative part the limit of seven
        // digits. For 135000.75 the tolerance is about 0.14, so 135000.8 passes though it is 0.05
        // off.
        const double tolerance = 0.0051 + std::fabs(double(expected)) * 1e-6;
        if (std::fabs(read - expected) > tolerance)
            fail(where, text + " where " + std::to_string(expected) + " was expected");
    }

private:
    std::vector<std::string>& m_problems;
};

// The game's code page read back into UTF-8: bytes below 0x80 and from 0xA0
// are the code points of the same number, 0x80 .. 0x9F those of this table.
std::string fromWindows1252(const std::string& bytes)
{
    static const char32_t high[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
    std::string utf8;
    for (const char byte : bytes) {
        // A plain char may be signed, and then bytes from 0x80 up would be negative and miss the
        // table.
        const auto b = static_cast<unsigned char>(byte);
        char32_t code = b >= 0x80 && b < 0xA0 ? high[b - 0x80] : b;
        if (code == 0 && b != 0)
            code = 0xFFFD;  // a byte the code page leaves unassigned
        // Three lengths are enough, since no code here is above 0xFFFD. Byte 0xE9 keeps its number
        // and becomes C3 A9; byte 0x80 becomes 0x20AC through the table and then E2 82 AC.
        if (code < 0x80) {
            utf8 += static_cast<char>(code);
        } else if (code < 0x800) {
            utf8 += static_cast<char>(0xC0 | (code >> 6));
            utf8 += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            utf8 += static_cast<char>(0xE0 | (code >> 12));
            utf8 += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            utf8 += static_cast<char>(0x80 | (code & 0x3F));
        }
    }
    return utf8;
}

// The text behind a fixed start, or nothing when the line starts otherwise.
bool after(const std::string& line, const std::string& head, std::string& rest)
{
    // Searching backwards from position 0 can match only at the start of the line. `rest` keeps
    // its old value when the start differs.
    if (line.rfind(head, 0) != 0)
        return false;
    rest = line.substr(head.size());
    return true;
}

std::vector<std::string> split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::stringstream in(text);
    std::string part;
    while (std::getline(in, part, separator))
        parts.push_back(part);
    // getline gives no empty part after a final separator, so it is added here: "a,b," has three
    // parts. Without this a stray comma at the end of a line would go unnoticed. Empty text has no
    // parts.
    if (!text.empty() && text.back() == separator)
        parts.emplace_back();
    return parts;
}

// "Resources    Asteroid," x, y, z, "Sphere", dist, count, radius, "0,0,0,0,0"
void checkResourceLine(Checker& check, const std::string& where, const std::string& line, const char* kind,
                       const Vec3& at, const std::string& dist, long long count, Single radius, bool fixedRadius)
{
    const std::string head = std::string("Resources    ") + kind + ",";
    if (line.rfind(head, 0) != 0) {
        check.fail(where, "does not start with '" + head + "': " + line);
        return;
    }
    const auto fields = split(line.substr(head.size()), ',');
    // The twelve are three coordinates, the shape, the distribution file, the count, the radius
    // and five zeros. Returning here keeps the indexes below in range.
    if (fields.size() != 12) {
        check.fail(where, "has " + std::to_string(fields.size()) + " fields: " + line);
        return;
    }
    check.close(where + " x", fields[0], at.x);
    check.close(where + " y", fields[1], at.y);
    check.close(where + " z", fields[2], at.z);
    check.same(where, fields[3], "Sphere");
    check.same(where, fields[4], dist);
    check.same(where, fields[5], std::to_string(count));
    // A start patch must have its radius written as exactly 3000, without decimals; `radius` is
    // not looked at then.
    if (fixedRadius)
        check.same(where, fields[6], "3000");
    else
        check.close(where + " radius", fields[6], radius);
    // The five last fields are joined without commas, so 0,0,0,0,0 is compared as 00000.
    check.same(where, fields[7] + fields[8] + fields[9] + fields[10] + fields[11], "00000");
}

// A placed object: position, then the heading when `heading` is given, then the fixed tail.
void checkPlacedLine(Checker& check, const std::string& where, const std::string& line, const std::string& head,
                     const Vec3& at, const std::string& tail, const Single* heading = nullptr)
{
    if (line.rfind(head, 0) != 0) {
        check.fail(where, "does not start with '" + head + "': " + line);
        return;
    }
    const auto fields = split(line.substr(head.size()), ',');
    if (fields.size() < 3) {
        check.fail(where, "too few fields: " + line);
        return;
    }
    check.close(where + " x", fields[0], at.x);
    check.close(where + " y", fields[1], at.y);
    check.close(where + " z", fields[2], at.z);
    // With a heading, field 3 is compared as a number and the tail starts at field 4; without one,
    // the tail starts at field 3. A line that ends before its heading leaves the rest empty, which
    // then differs from the tail.
    std::size_t first = 3;
    if (heading != nullptr && fields.size() > 3)
        check.close(where + " heading", fields[first++], *heading);
    std::string rest;
    // The commas are put back because the expected tail is one string that has commas of its own.
    for (std::size_t i = first; i < fields.size(); ++i)
        rest += (i > first ? "," : "") + fields[i];
    check.same(where, rest, tail);
}

template <typename Mix>
void checkDistribution(Checker& check, const fs::path& file, const char* kind, int first, const Mix& mix)
{
    const Lines read = readLines(file);
    const std::string where = file.filename().string();
    // The number of lines must match before they are compared, for the loop below indexes them by
    // the mix.
    if (!read.exists || !read.crlf || read.lines.size() != mix.size()) {
        check.fail(where, "missing, or not " + std::to_string(mix.size()) + " lines ended by CR LF");
        return;
    }
    for (std::size_t k = 0; k < mix.size(); ++k)
        check.same(where + ":" + std::to_string(k + 1), read.lines[k],
                   kind + std::to_string(first + int(k)) + "       " + std::to_string(mix[k]));
}

}  // namespace

// Returns one text for each mismatch; an empty list means that the folder agrees with the plan and
// the confirmed description in everything compared here.
std::vector<std::string> roundTripMismatches(const MapPlan& plan, const std::vector<std::string>& descriptionLines,
                                             const fs::path& folder)
{
    std::vector<std::string> problems;
    Checker check(problems);
    const int players = plan.numPlayers;

    // The level file.
    const Lines level = readLines(folder / nativePath(levelFileName(plan.mapFolderName)));
    // There are 32 fixed lines and one for each player, 34 for two players. The indexes below are
    // used only when that number is right; the labels in the messages count lines from 1.
    if (!level.exists || !level.crlf || level.lines.size() != std::size_t(32 + players)) {
        check.fail("level file", "missing, or not " + std::to_string(32 + players) + " lines ended by CR LF");
    } else {
        const std::string named = plan.mapName + " (" + std::to_string(players) + ")";
        std::string rest;
        if (after(level.lines[2], "; Multiplayer Level: ", rest))
            check.same("level:3", fromWindows1252(rest), plan.mapFolderName);
        else
            check.fail("level:3", level.lines[2]);
        if (after(level.lines[3], "; Info: ", rest))
            check.same("level:4", fromWindows1252(rest), named);
        else
            check.fail("level:4", level.lines[3]);
        check.same("level:6", fromWindows1252(level.lines[5]), "[" + named + "]");
        for (int i = 0; i < players; ++i)
            check.same("level player line", level.lines[std::size_t(8 + i)],
                       "MissionSphere    " + std::to_string(i) + ",RACE_SECT,sMothership,0,0,0,30000,0," +
                           mothershipFileName(i) + ",0");
        // The player lines start at index 8, so everything after them moves down by the number of
        // players. For two players the music is at index 33, the last line.
        const std::size_t n = std::size_t(players);
        check.same("level lighting", level.lines[9 + n], "Lighting    " + plan.backgroundName);
        check.same("level background", level.lines[10 + n], "Background    " + plan.backgroundName);
        // The writer floors the sizes in the plan as it writes them.
        const std::pair<const char*, Single> sizes[] = {{"smUniverseSizeX    ", plan.universeSizeX},
                                                        {"smUniverseSizeZ    ", plan.universeSizeZ},
                                                        {"smUniverseSizeY    ", plan.universeSizeY}};
        // A size must be a whole number, so a point in it is an error even when the value would be
        // close enough. A plan size of 30000.5 must be written as 30000.
        for (std::size_t s = 0; s < 3; ++s) {
            const std::string& text = level.lines[17 + n + s];
            if (!after(text, sizes[s].first, rest) || rest.find('.') != std::string::npos)
                check.fail("level size", text);
            else
                check.close(std::string("level ") + sizes[s].first, rest, std::floor(sizes[s].second));
        }
        check.same("level music", level.lines[31 + n], plan.musicName);
        static const std::regex backgroundShape("Mission(0[1-9]|1[0-7])");
        static const std::regex musicShape("SongNumber [0-4][0-9]");
        // These two look at the plan's own names, not at the file: the lines above only show that
        // file and plan agree, which they would with an impossible name too.
        if (!std::regex_match(plan.backgroundName, backgroundShape))
            check.fail("background", plan.backgroundName);
        if (!std::regex_match(plan.musicName, musicShape))
            check.fail("music", plan.musicName);
    }

    // The mothership files.
    for (int p = 0; p < players; ++p) {
        const std::string where = mothershipFileName(p);
        const Lines ships = readLines(folder / where);
        // A negative number of ship types counts as none, so the file then holds the mothership's
        // line alone.
        const std::size_t fleet = std::size_t(std::max<Integer>(plan.numStartShipTypes, 0));
        if (!ships.exists || !ships.crlf || ships.lines.size() != 1 + fleet) {
            check.fail(where, "missing, or not " + std::to_string(1 + fleet) + " lines");
            continue;
        }
        const StartPosition& start = plan.startPositions[std::size_t(p)];
        const Vec3 at{start.x, start.y, start.z};
        // The first line is the mothership, the others one for each ship type; all of them carry
        // the player's start position and heading.
        checkPlacedLine(check, where + ":1", ships.lines[0], "Ships     ,", at,
                        "RACE_SECT,sMothership,1,NULL_FORMATION|?|?,0,?", &start.heading);
        for (std::size_t j = 0; j < fleet; ++j) {
            // Which race a type flies under is the writer's own test's to check; here it is one of the two.
            const std::string& line = ships.lines[j + 1];
            const std::string tail =
                "," + start.shipTypes[j] + "," + std::to_string(start.shipCounts[j]) + ",PARADE_FORMATION|?|?,0,?";
            // The race is taken from the line itself, so either one passes; a line with neither is
            // compared with RACE_SECT and fails.
            const std::string race = line.find(",RACE_BEAST,") != std::string::npos ? "RACE_BEAST" : "RACE_SECT";
            checkPlacedLine(check, where + ":" + std::to_string(j + 2), line, "Ships     ,", at, race + tail,
                            &start.heading);
        }
    }

    // The resource sphere, line by line in the order it is written.
    const Lines sphere = readLines(folder / kResourceSphereFileName);
    if (!sphere.exists || !sphere.crlf)
        check.fail(kResourceSphereFileName, "missing, or a line not ended by CR LF");
    // Index of the next unread line of the sphere, shared by all the checks below. One object too
    // many or too few in the file therefore shifts every later comparison, and the first mismatch
    // is the one to look at.
    std::size_t next = 0;
    // Hands out one line and moves on. Past the end it reports the missing object and gives a null
    // pointer, so callers must test it before comparing.
    const auto line = [&](const std::string& where) -> const std::string* {
        if (next >= sphere.lines.size()) {
            check.fail(where, "missing: the resource sphere ends early");
            return nullptr;
        }
        return &sphere.lines[next++];
    };
    // Works for asteroids and dust alike. Sets and pockets are counted from 1. A kind without
    // pockets is skipped whole, with neither lines nor distribution files expected.
    const auto pockets = [&](const auto& kind, const char* object, std::string (*distName)(int)) {
        if (kind.numPockets == 0)
            return;
        for (int i = 1; i <= kind.numSets; ++i) {
            const auto& set = kind.pockets.at(std::size_t(i));
            const int groups = kind.setGroups.at(std::size_t(i));
            // A set has one pocket for each group and player, but the last set is the centre one
            // when there are centre pockets, and its number is not multiplied. With two players
            // and two sets of one group, the second in the centre, that is 2 pockets and then 1.
            const int count = (i == kind.numSets && kind.numCenterPockets != 0) ? groups : groups * players;
            for (int j = 1; j <= count; ++j) {
                const std::string where =
                    std::string(object) + " set " + std::to_string(i) + " pocket " + std::to_string(j);
                if (const std::string* text = line(where))
                    checkResourceLine(check, where, *text, object, set.positions.at(std::size_t(j)), distName(i),
                                      countPerPocket(set), set.radius, false);
            }
            // All pockets of a set name the same distribution file, so it is checked once, after
            // them.
            checkDistribution(check, folder / distName(i), object, 0, set.mix);
        }
    };
    // From here to the start patches the calls follow the order of the sphere's lines; moving one
    // would compare lines with the wrong objects.
    pockets(asteroidFields(plan), "Asteroid", asteroidDistributionFileName);
    pockets(dustFields(plan), "DustCloud", dustDistributionFileName);
    // The 0 after the position is part of the fixed tail, so no heading is passed.
    const auto crystals = [&](const OneBased<Vec3>& kind, Integer count, const char* type) {
        for (int i = 1; i <= count; ++i)
            if (const std::string* text = line(std::string(type) + " " + std::to_string(i)))
                checkPlacedLine(check, std::string(type) + " " + std::to_string(i), *text, "Ships     ,",
                                kind.at(std::size_t(i)),
                                std::string("0,RACE_DERELICT,") + type + ",1,NULL_FORMATION|?|?,0,?");
    };
    crystals(plan.largeCrystals, plan.numLargeCrystals, "dCrystal1");
    crystals(plan.smallCrystals, plan.numSmallCrystals, "dCrystal0");
    const auto gates = [&](const OneBased<GatePair>& kind, Integer count, const char* type) {
        // Each pair takes two lines, end A marked 1/2 and then end B marked 2/2.
        for (int i = 1; i <= count; ++i) {
            const std::string where = std::string(type) + " pair " + std::to_string(i);
            if (const std::string* text = line(where))
                checkPlacedLine(check, where, *text, "Slipgate    ,", kind.at(std::size_t(i)).endA,
                                std::string("1/2,0,") + type);
            if (const std::string* text = line(where))
                checkPlacedLine(check, where, *text, "Slipgate    ,", kind.at(std::size_t(i)).endB,
                                std::string("2/2,0,") + type);
        }
    };
    gates(plan.largeGates, plan.numLargeGatePairs, "dSlipgateLarge");
    gates(plan.mediumGates, plan.numMediumGatePairs, "dSlipgateMedium");
    gates(plan.smallGates, plan.numSmallGatePairs, "dSlipgateSmall");
    for (int k = 1; k <= kStartPatchClasses; ++k) {
        const Integer rocks = plan.startPatchRocks.at(std::size_t(k));
        const fs::path file = folder / startPatchDistributionFileName(k);
        // A class without rocks must leave no file behind and has no lines in the sphere, so the
        // cursor does not move.
        if (rocks == 0) {
            if (fs::exists(file))
                check.fail(file.filename().string(), "written for a class without rocks");
            continue;
        }
        // A start patch holds rocks of its own class alone: class 3 expects 0, 0, 1, 0 for
        // Asteroid1 to Asteroid4. The number of rocks is not in this file but in the sphere's
        // line.
        std::array<Integer, 4> single{};
        single[std::size_t(k - 1)] = 1;
        checkDistribution(check, file, "Asteroid", 1, single);
        // Each player has one line for the class, at that player's own patch centre.
        for (int p = 0; p < players; ++p) {
            const std::string where = "start patch " + std::to_string(k) + " player " + std::to_string(p);
            if (const std::string* text = line(where))
                checkResourceLine(check, where, *text, "Asteroid", plan.startPatchCenters[std::size_t(p)],
                                  startPatchDistributionFileName(k), rocks, 3000, true);
        }
    }
    // Missing lines were reported as they were asked for; this catches the opposite, lines left
    // over once every object has had its own.
    if (next < sphere.lines.size())
        check.fail(kResourceSphereFileName,
                   std::to_string(sphere.lines.size() - next) + " lines more than the plan holds");

    // The description: each text line behind the prefix, then the fixed tail.
    const Lines text = readLines(folder / kDescriptionFileName);
    std::vector<std::string> read;
    // Counts the lines from the first one without the prefix to the end. A prefixed line after
    // that point counts as tail as well, so text lines must all come before the tail.
    std::size_t tail = 0;
    for (const std::string& written : text.lines) {
        std::string rest;
        if (tail == 0 && after(written, "Description         ", rest))
            read.push_back(fromWindows1252(rest));
        else
            ++tail;
    }
    const std::vector<std::string> fixedTail = {"", "Font            Arial_b12.hff", "Color           255, 200, 0",
                                                "DropShadow      Yes"};
    // The tail must be exactly the four fixed lines, the empty one included. A missing file has no
    // tail and so fails here, even when the expected description is empty.
    if (!text.crlf || read != descriptionLines ||
        !std::equal(text.lines.end() - std::ptrdiff_t(std::min(tail, text.lines.size())), text.lines.end(),
                    fixedTail.begin(), fixedTail.end()))
        check.fail(kDescriptionFileName, "does not hold the description as confirmed");
    return problems;
}

}  // namespace kestrune::test
