/*
 * Turns the maker's command line into MakerOptions and prints its usage, both from one table of
 * rules. parseMakerOptions goes through the arguments from left to right, sets aside those without
 * a leading "--" and hands the others to their rule, which parses the value and writes it into the
 * options. Checks that involve several options wait until the end, so the order on the command
 * line does not matter to them. The helpers report a bad value by throwing UsageError, so the
 * caller gets no half-filled options.
 */
#include "cli/maker_options.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <map>

#include "cli/preview_file.h"
#include "plan/limits.h"
#include "plan/map_name.h"

namespace kestrune {

namespace {

// Empty parts are kept: "1,,2" gives "1", "" and "2", and an empty text gives one empty part.
// Callers can therefore find a missing or surplus separator by counting the parts, and an empty
// number is refused when it is parsed.
std::vector<std::string> split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::string part;
    for (char c : text) {
        if (c == separator) {
            parts.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    // The last part has no separator behind it, so it is added here; "1,2," ends with an empty
    // third part.
    parts.push_back(part);
    return parts;
}

// Does not return, so callers can go on after the check as if the value were good. `what` names
// the option or the part of it at fault, and `takes` completes the sentence with what is accepted.
[[noreturn]] void refuse(const std::string& what, const std::string& value, const std::string& takes)
{
    throw UsageError(what + ": '" + value + "' is not valid; it takes " + takes);
}

// Accepts the text only if all of it is one number within the bounds, both included. from_chars
// skips no blanks and takes no plus sign, so " 5" and "+5" are refused.
long long wholeNumber(const std::string& text, long long low, long long high, const std::string& what)
{
    long long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Comparing `end` with the end of the text catches trailing characters: "12x" parses as 12 but
    // stops before the x. A number too large for long long is reported in `error`.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < low || value > high)
        refuse(what, text, "a whole number from " + std::to_string(low) + " to " + std::to_string(high));
    return value;
}

long long wholeNumber(const std::string& text, const Limit& limit, const std::string& what)
{
    // Only the minimum and maximum of the limit are used; its step is not looked at here.
    return wholeNumber(text, limit.min, limit.max, what);
}

Integer count(const std::string& text, const Limit& limit, const std::string& what)
{
    // The cast relies on the limit lying within the range of Integer, as the value has just been
    // checked against it.
    return static_cast<Integer>(wholeNumber(text, limit, what));
}

// "W0,W1,...": one weight of 0 to 99 per type (or class of a start patch).
template <std::size_t N>
std::array<Integer, N> weights(const std::string& text, const std::string& what, const Limit& limit = kWeightLimit)
{
    // N comes from the array being filled, so the number of parts has to match exactly. For five
    // types "10,20,30,20,20" gives mix[0] = 10 up to mix[4] = 20. The sum is not checked; the
    // weights need not add up to 100.
    const auto parts = split(text, ',');
    if (parts.size() != N)
        refuse(what, text,
               std::to_string(N) + " weights of " + std::to_string(limit.min) + " to " + std::to_string(limit.max) +
                   ", separated by commas");
    std::array<Integer, N> mix{};
    for (std::size_t i = 0; i < N; ++i)
        mix[i] = count(parts[i], limit, what);
    return mix;
}

Single pocketRadius(const std::string& text, const std::string& what)
{
    const Limit& limit = kPocketRadiusLimit;
    const long long radius = wholeNumber(text, limit, what);
    // wholeNumber has looked only at the ends of the range, so the limit is asked once more, and
    // this refusal names the steps as well.
    if (!limit.holds(radius))
        refuse(what, text,
               "a radius from " + std::to_string(limit.min) + " to " + std::to_string(limit.max) + " in steps of " +
                   std::to_string(limit.step));
    return static_cast<Single>(radius);
}

Integer sizeClass(const std::string& text, const std::string& what)
{
    // The words are matched exactly, so "Small" is refused. The numbers are what the options store
    // for the class.
    static const std::map<std::string, Integer> classes{{"small", 0}, {"large", 1}, {"mix", 2}};
    const auto found = classes.find(text);
    if (found == classes.end())
        refuse(what, text, "small, large or mix");
    return found->second;
}

std::string mapName(const std::string& text)
{
    if (!isMapName(text))
        refuse("NAME", text,
               "1 to " + std::to_string(kMaxMapNameLength) +
                   " characters: letters, digits, blanks, and no punctuation such as . - _ \\ ?");
    return text;
}

// Puts a CR before each LF that has none: "a\nb\r\nc" becomes "a\r\nb\r\nc". Pairs that are
// complete already are not doubled, and a CR on its own stays as it is.
std::string withCrLf(const std::string& text)
{
    std::string converted;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The test for i == 0 comes first, so that a text starting with a line break does not look
        // at a character before it.
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r'))
            converted += '\r';
        converted += text[i];
    }
    return converted;
}

void parseSize(MakerOptions& options, const std::string& value)
{
    if (value == "random") {
        // The three numbers keep what they held, so the choice has to be read before them.
        options.size = StepChoice::Random;
        return;
    }
    const auto parts = split(value, ',');
    if (parts.size() != 3)
        refuse("--size", value, "X,Z,SPREAD or random");
    // Set before the numbers are parsed. If one of them is refused, the exception discards the
    // options as a whole, so this choice is not seen without its numbers.
    options.size = StepChoice::Given;
    options.sizeX = static_cast<Single>(wholeNumber(parts[0], kMapSizeXLimit, "--size X"));
    options.sizeZ = static_cast<Single>(wholeNumber(parts[1], kMapSizeZLimit, "--size Z"));
    options.spreadPercent = static_cast<int>(wholeNumber(parts[2], kSpreadPercentLimit, "--size SPREAD"));
}

// Takes "none", "random" or a list of entries. The first two leave the fleet list untouched, so
// whoever reads the options must go by `ships` before looking at the fleet.
void parseShips(MakerOptions& options, const std::string& value)
{
    if (value == "none" || value == "random") {
        options.ships = value == "none" ? StepChoice::None : StepChoice::Random;
        return;
    }
    options.ships = StepChoice::Given;
    // A repeated --ships replaces the earlier list instead of adding to it.
    options.fleet.clear();
    for (const std::string& entry : split(value, ',')) {
        const auto parts = split(entry, ':');
        // "sRecon:3" splits into the type "sRecon" and the count "3". The type is looked up before
        // the count is parsed, so an unknown ship is reported first.
        if (parts.size() != 2 || !findShipType(parts[0]))
            refuse("--ships", entry, "none, random or TYPE:COUNT entries of catalogue types such as sRecon:3");
        // A type listed twice is refused; the counts are not added together.
        for (const FleetEntry& earlier : options.fleet)
            if (earlier.shipType == parts[0])
                refuse("--ships", entry, "each ship type once");
        options.fleet.push_back({parts[0], count(parts[1], kShipCountLimit, "--ships COUNT")});
    }
}

// The two plain words only set the mode. The automatic form carries six values behind "auto", in a
// fixed order, and leaves none of them out.
void parseResources(MakerOptions& options, const std::string& value)
{
    if (value == "random") {
        options.resources = ResourceMode::Random;
        return;
    }
    if (value == "manual") {
        options.resources = ResourceMode::Manual;
        return;
    }
    const auto parts = split(value, ':');
    // Seven parts are the word "auto" and its six values. The number of parts is tested first, so
    // the indexes below are within the list.
    if (parts.size() != 7 || parts[0] != "auto")
        refuse("--resources", value, "random, manual or auto:TOTAL:PCT:NAST:NDUST:ACLASS:DCLASS");
    options.resources = ResourceMode::Automatic;
    AutomaticResources& automatic = options.automatic;
    automatic.total = static_cast<Single>(wholeNumber(parts[1], kTotalRUsLimit, "--resources TOTAL"));
    automatic.asteroidPercent = static_cast<int>(wholeNumber(parts[2], kAsteroidPercentLimit, "--resources PCT"));
    automatic.asteroidPockets = count(parts[3], kAutomaticPocketsLimit, "--resources NAST");
    automatic.dustPockets = count(parts[4], kAutomaticPocketsLimit, "--resources NDUST");
    automatic.asteroidClass = sizeClass(parts[5], "--resources ACLASS");
    automatic.dustClass = sizeClass(parts[6], "--resources DCLASS");
}

// "W0,...:COUNT:GROUPS:RADIUS": a hand-defined pocket type of either kind.
template <typename Type>
Type pocketType(const std::string& option, const std::string& value, const char* countName, Integer Type::*countField)
{
    // The length of the type's own mix array tells the kinds apart, five weights for asteroids and
    // four for dust, so one function serves both. The member pointer `countField` chooses whether
    // the count goes into rocks or clouds.
    constexpr std::size_t weightCount = std::tuple_size_v<decltype(Type::mix)>;
    const auto parts = split(value, ':');
    if (parts.size() != 4)
        refuse(option, value,
               std::string(weightCount == 5 ? "W0,W1,W2,W3,W4" : "W0,W1,W2,W3") + ":" + countName + ":GROUPS:RADIUS");
    Type type;
    // The colons have been split off first, which leaves the commas to the weights. For dust
    // "10,20,30,40:12:2:1000" gives the mix 10, 20, 30, 40, then 12 clouds, 2 groups and a radius
    // of 1000.
    type.mix = weights<weightCount>(parts[0], option + " weights");
    type.*countField = count(parts[1], kWeightLimit, option + " " + countName);
    type.groups = count(parts[2], kWeightLimit, option + " GROUPS");
    type.radius = pocketRadius(parts[3], option + " RADIUS");
    return type;
}

// Shared by the crystals and the gates. `counts` holds pointers to the option fields in the order
// of the command line, and it must have `expected` entries. With "none" or "random" the fields
// behind the pointers are not written.
template <typename Counts>
void parseCounts(const std::string& option, const std::string& value, StepChoice& choice, std::size_t expected,
                 const Limit& limit, Counts counts)
{
    if (value == "none" || value == "random") {
        choice = value == "none" ? StepChoice::None : StepChoice::Random;
        return;
    }
    const auto parts = split(value, ',');
    if (parts.size() != expected)
        refuse(option, value,
               "none, random or " + std::to_string(expected) + " counts of " + std::to_string(limit.min) + " to " +
                   std::to_string(limit.max) + ", separated by commas");
    choice = StepChoice::Given;
    for (std::size_t i = 0; i < expected; ++i)
        *counts[i] = count(parts[i], limit, option);
}

std::optional<int> lookChoice(const std::string& option, const std::string& value, const Limit& limit)
{
    // An empty optional stands for "random"; a number is a fixed choice.
    if (value == "random")
        return std::nullopt;
    return static_cast<int>(wholeNumber(value, limit, option));
}

template <typename Type>
void addPocketType(std::vector<Type>& types, const std::string& option, const std::string& value, const char* kind,
                   const char* countName, Integer Type::*countField)
{
    // Tested before the value is parsed, so one type too many is reported as such even if it is
    // also malformed. Asteroid and dust types are separate lists, each with its own maximum. Types
    // are added one at a time, so testing for equality is enough.
    if (types.size() == static_cast<std::size_t>(kMaxPocketTypes))
        refuse(option, value, "at most " + std::to_string(kMaxPocketTypes) + " " + kind + " types");
    types.push_back(pocketType(option, value, countName, countField));
}

// What the options other than the two positional arguments have told so far.
struct Parsed {
    MakerOptions& options;
    // Set by the four options that define pockets by hand. Whether they fit the resource mode is
    // judged after the loop, because --resources may still follow them.
    bool manualPartsGiven = false;
};

std::string range(const Limit& limit)
{
    // The usage takes its numbers from the same limits the parsing checks, so a changed limit
    // shows up in both.
    return std::to_string(limit.min) + ".." + std::to_string(limit.max);
}

std::string upTo(Integer most)
{
    return "manual; up to " + std::to_string(most) + " times";
}

// One row of the option table. The lambdas capture nothing, so they convert to plain function
// pointers. `help` is a function because several texts are put together from limits or from the
// state of the build when the usage is printed.
struct OptionRule {
    const char* name;
    // What its value looks like in the usage; nullptr for an option that takes none.
    const char* value;
    // The usage's text on the option, a line break between its lines.
    std::string (*help)();
    // Receives the option's name for its error messages, and an empty value if the option takes
    // none.
    void (*take)(Parsed& parsed, const std::string& option, const std::string& value);
};

// Every option, how the usage shows it and how it takes its value.
const OptionRule kOptionRules[] = {
    {"--maps", "DIR", [] { return std::string("the maps folder (created when missing)"); },
     [](Parsed& parsed, const std::string& option, const std::string& value) {
         if (value.empty())
             refuse(option, value, "a folder");
         parsed.options.mapsRoot = pathArgument(option, value);
     }},
    {"--seed", "N", [] { return std::string("0 to 18446744073709551615; one seed, one map"); },
     [](Parsed& parsed, const std::string& option, const std::string& value) {
         // Parsed here and not by wholeNumber, whose long long ends at 9223372036854775807, half
         // of what a seed may be. For an unsigned type from_chars accepts no minus sign, so "-1"
         // is refused.
         std::uint64_t seed = 0;
         const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), seed);
         if (value.empty() || error != std::errc() || end != value.data() + value.size())
             refuse(option, value, "a whole number from 0 to 18446744073709551615");
         parsed.options.seed = seed;
     }},
    {"--size", "X,Z,SPREAD|random",
     [] {
         return "X " + range(kMapSizeXLimit) + ", Z " + range(kMapSizeZLimit) + ", SPREAD " +
                range(kSpreadPercentLimit) + " (%)";
     },
     [](Parsed& parsed, const std::string&, const std::string& value) { parseSize(parsed.options, value); }},
    {"--ships", "none|random|TYPE:COUNT[,TYPE:COUNT...]",
     [] { return "catalogue types, each once; COUNT " + range(kShipCountLimit); },
     [](Parsed& parsed, const std::string&, const std::string& value) { parseShips(parsed.options, value); }},
    {"--resources", "random|manual|auto:TOTAL:PCT:NAST:NDUST:ACLASS:DCLASS",
     [] {
         return "TOTAL " + range(kTotalRUsLimit) + ", PCT " + range(kAsteroidPercentLimit) +
                " (asteroids),\nNAST, NDUST " + range(kAutomaticPocketsLimit) + ", ACLASS, DCLASS small|large|mix";
     },
     [](Parsed& parsed, const std::string&, const std::string& value) { parseResources(parsed.options, value); }},
    {"--asteroid-type", "W0,W1,W2,W3,W4:ROCKS:GROUPS:RADIUS", [] { return upTo(kMaxPocketTypes); },
     [](Parsed& parsed, const std::string& option, const std::string& value) {
         addPocketType(parsed.options.asteroidTypes, option, value, "asteroid", "ROCKS", &AsteroidPocketType::rocks);
         parsed.manualPartsGiven = true;
     }},
    {"--dust-type", "W0,W1,W2,W3:CLOUDS:GROUPS:RADIUS", [] { return upTo(kMaxPocketTypes); },
     [](Parsed& parsed, const std::string& option, const std::string& value) {
         addPocketType(parsed.options.dustTypes, option, value, "dust", "CLOUDS", &DustPocketType::clouds);
         parsed.manualPartsGiven = true;
     }},
    {"--center-asteroids", "W0,W1,W2,W3,W4:ROCKS:RADIUS", [] { return std::string("manual"); },
     [](Parsed& parsed, const std::string& option, const std::string& value) {
         const auto parts = split(value, ':');
         // A centre pocket has three parts, because unlike the other pocket types it has no
         // GROUPS.
         if (parts.size() != 3)
             refuse(option, value, "W0,W1,W2,W3,W4:ROCKS:RADIUS");
         parsed.options.centerAsteroids = {weights<5>(parts[0], option + " weights"),
                                           count(parts[1], kWeightLimit, option + " ROCKS"),
                                           pocketRadius(parts[2], option + " RADIUS")};
         parsed.manualPartsGiven = true;
     }},
    // The last of the manual options: its text ends with what all four take.
    {"--center-dust", "W0,W1,W2,W3:CLOUDS:RADIUS",
     [] {
         return "manual\nW, ROCKS, CLOUDS, GROUPS " + range(kWeightLimit) + ";\nRADIUS " + range(kPocketRadiusLimit) +
                " in steps of " + std::to_string(kPocketRadiusLimit.step);
     },
     [](Parsed& parsed, const std::string& option, const std::string& value) {
         const auto parts = split(value, ':');
         if (parts.size() != 3)
             refuse(option, value, "W0,W1,W2,W3:CLOUDS:RADIUS");
         parsed.options.centerDust = {weights<4>(parts[0], option + " weights"),
                                      count(parts[1], kWeightLimit, option + " CLOUDS"),
                                      pocketRadius(parts[2], option + " RADIUS")};
         parsed.manualPartsGiven = true;
     }},
    {"--patch", "N1,N2,N3,N4|none",
     [] {
         return "start patch rocks of classes 1 to 4, " + range(kPatchRocksLimit) + ";\nwith auto or manual resources";
     },
     [](Parsed& parsed, const std::string& option, const std::string& value) {
         // Set for "none" as well: asking for no patch is still a choice, and the check after the
         // loop refuses it with random resources.
         parsed.options.patchGiven = true;
         if (value == "none")
             parsed.options.patch.reset();
         else
             parsed.options.patch = weights<4>(value, option, kPatchRocksLimit);
     }},
    {"--crystals", "none|random|LARGE,SMALL", [] { return range(kCrystalLimit) + " each"; },
     [](Parsed& parsed, const std::string& option, const std::string& value) {
         MakerOptions& options = parsed.options;
         // The pointers stand in the order LARGE, SMALL shown in the usage; swapping them would
         // swap the counts without an error.
         parseCounts(option, value, options.crystals, 2, kCrystalLimit,
                     std::array<Integer*, 2>{&options.largeCrystals, &options.smallCrystals});
     }},
    {"--gates", "none|random|LARGE,MEDIUM,SMALL", [] { return range(kGatePairLimit) + " each"; },
     [](Parsed& parsed, const std::string& option, const std::string& value) {
         MakerOptions& options = parsed.options;
         // Again the order of the usage: large, medium, small.
         parseCounts(option, value, options.gates, 3, kGatePairLimit,
                     std::array<Integer*, 3>{&options.largeGates, &options.mediumGates, &options.smallGates});
     }},
    {"--background", "K|random", [] { return range(kBackgroundLimit); },
     [](Parsed& parsed, const std::string& option, const std::string& value) {
         parsed.options.background = lookChoice(option, value, kBackgroundLimit);
     }},
    {"--music", "K|random", [] { return range(kMusicLimit); },
     [](Parsed& parsed, const std::string& option, const std::string& value) {
         parsed.options.music = lookChoice(option, value, kMusicLimit);
     }},
    {"--description", "TEXT", [] { return std::string("each line break becomes CR LF"); },
     [](Parsed& parsed, const std::string&, const std::string& value) {
         parsed.options.description = withCrLf(value);
     }},
    {"--existing", "rename|overwrite|fail",
     [] { return std::string("when the level folder exists (default: rename)"); },
     [](Parsed& parsed, const std::string& option, const std::string& value) {
         static const std::map<std::string, ExistingFolder> answers{{"rename", ExistingFolder::Rename},
                                                                    {"overwrite", ExistingFolder::Overwrite},
                                                                    {"fail", ExistingFolder::Fail}};
         const auto found = answers.find(value);
         if (found == answers.end())
             refuse(option, value, "rename, overwrite or fail");
         parsed.options.existing = found->second;
     }},
    {"--preview", "FILE",
     [] {
         return std::string("also save a PNG picture of the map seen from above") +
                (previewBuilt() ? "" : "\n(not in this build: it has no map picture)");
     },
     [](Parsed& parsed, const std::string& option, const std::string& value) {
         // Refused while parsing, before any map is made. The usage only says whether the picture
         // was built in, whereas this test also covers a picture module that is missing at run
         // time.
         if (!previewAvailable())
             throw UsageError(option + ": this kestrune-make cannot draw the map picture (this build has none, or its "
                                       "picture module is missing); the map itself can still be made");
         if (value.empty())
             refuse(option, value, "a file name for the PNG picture");
         parsed.options.preview = pathArgument(option, value);
     }},
    {"--stats", nullptr,
     [] {
         return std::string("also print, one line per player, the RUs of the\n"
                            "pockets within 20% and 40% of the map's size of\n"
                            "the start and the distances in metres to the\n"
                            "nearest asteroid and dust pocket, crystal and\n"
                            "slipgate end (\"-\" when there is none)");
     },
     [](Parsed& parsed, const std::string&, const std::string&) { parsed.options.stats = true; }},
    {"--help", nullptr, [] { return std::string("this text"); },
     [](Parsed& parsed, const std::string&, const std::string&) { parsed.options.help = true; }},
    {"--version", nullptr, [] { return std::string("the program's version"); },
     [](Parsed& parsed, const std::string&, const std::string&) { parsed.options.version = true; }},
};

// One entry of the usage: its head, then its text from the help column on,
// beside the head when there is room and below it otherwise.
std::string usageEntry(const std::string& head, const std::string& help)
{
    // A head shorter than 27 characters is padded to the column: "  --stats" has 9 and gets 18
    // blanks, and "  --size X,Z,SPREAD|random" has 26 and gets one. From 27 on, the help starts on
    // a line of its own.
    constexpr std::size_t kHelpColumn = 27;
    std::string entry = "  " + head;
    entry += entry.size() < kHelpColumn ? std::string(kHelpColumn - entry.size(), ' ')
                                        : "\n" + std::string(kHelpColumn, ' ');
    // Line breaks inside the help are followed by the same indent, so the table's texts need no
    // blanks of their own.
    for (char c : help) {
        entry += c;
        if (c == '\n')
            entry += std::string(kHelpColumn, ' ');
    }
    return entry + "\n";
}

}  // namespace

MakerOptions parseMakerOptions(const std::vector<std::string>& arguments)
{
    MakerOptions options;
    // Holds a reference to `options`, so what the rules write arrives there directly.
    Parsed parsed{options};
    std::vector<std::string> positional;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        // "-h" is the short form of --help.
        const std::string& argument = arguments[i] == "-h" ? std::string("--help") : arguments[i];
        // Only two dashes mark an option. A text such as "-x" or "-1" is collected as positional
        // and judged later as a name or a number of players, or by the count of two.
        if (argument.rfind("--", 0) != 0) {
            positional.push_back(argument);
            continue;
        }
        // The whole argument has to equal the name, so a value is given as the next argument:
        // "--seed 5" is found, while "--seed=5" is an unknown option.
        const auto rule = std::find_if(std::begin(kOptionRules), std::end(kOptionRules),
                                       [&](const OptionRule& candidate) { return argument == candidate.name; });
        if (rule == std::end(kOptionRules))
            throw UsageError("unknown option " + argument);
        if (!rule->value) {
            rule->take(parsed, argument, {});
            // Help and version end the parsing at once, so they work without NAME and PLAYERS and
            // whatever follows is not read. An error in an earlier argument has already been
            // thrown by then.
            if (options.help || options.version)
                return options;
            continue;
        }
        if (i + 1 >= arguments.size())
            throw UsageError(argument + " needs a value");
        // The next argument is taken as the value whatever it looks like: "--description --stats"
        // sets the text "--stats" and does not switch the statistics on.
        rule->take(parsed, argument, arguments[++i]);
    }
    // Exactly two are needed, so the indexes 0 and 1 below exist. A map name with blanks has to
    // arrive as one argument.
    if (positional.size() != 2)
        throw UsageError("NAME and PLAYERS are needed, and nothing else without an option");
    options.mapName = mapName(positional[0]);
    options.numPlayers = count(positional[1], kPlayersLimit, "PLAYERS");
    // These two checks compare options with each other and need the final resource mode, which may
    // have been given after --patch or a pocket type.
    if (options.resources == ResourceMode::Random && options.patchGiven)
        throw UsageError("--patch: random resources draw their own start patch; give --resources auto:... or manual");
    if (options.resources != ResourceMode::Manual && parsed.manualPartsGiven)
        throw UsageError("--asteroid-type, --dust-type, --center-asteroids and --center-dust need --resources manual");
    return options;
}

std::string makerUsage()
{
    std::string usage = "Usage: kestrune-make NAME PLAYERS [options]\n"
                        "\n"
                        "Builds a multiplayer map without a window, step by step as the wizard does.\n"
                        "A step that is not given is drawn at random, as its Randomize box does it.\n"
                        "\n";
    usage +=
        usageEntry("NAME", "1 to " + std::to_string(kMaxMapNameLength) + " characters: letters, digits and blanks");
    usage += usageEntry("PLAYERS", std::to_string(kPlayersLimit.min) + " to " + std::to_string(kPlayersLimit.max));
    // The table's order is the order of the usage, and a new rule appears here without further
    // work. An option without a value shows its name alone.
    for (const OptionRule& rule : kOptionRules)
        usage += usageEntry(rule.value ? std::string(rule.name) + " " + rule.value : rule.name, rule.help());
    return usage;
}

}  // namespace kestrune
