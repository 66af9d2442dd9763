#include "cli/maker_options.h"

#include <charconv>
#include <limits>
#include <map>

#include "cli/preview_file.h"
#include "plan/map_name.h"
#include "plan/utf8.h"

namespace kestrune {

namespace {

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
    parts.push_back(part);
    return parts;
}

[[noreturn]] void refuse(const std::string& what, const std::string& value, const std::string& takes)
{
    throw UsageError(what + ": '" + value + "' is not valid; it takes " + takes);
}

long long wholeNumber(const std::string& text, long long low, long long high, const std::string& what)
{
    long long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < low || value > high)
        refuse(what, text, "a whole number from " + std::to_string(low) + " to " + std::to_string(high));
    return value;
}

Integer count(const std::string& text, long long high, const std::string& what)
{
    return static_cast<Integer>(wholeNumber(text, 0, high, what));
}

// "W0,W1,...": one weight of 0 to 99 per type.
template <std::size_t N>
std::array<Integer, N> weights(const std::string& text, const std::string& what)
{
    const auto parts = split(text, ',');
    if (parts.size() != N)
        refuse(what, text, std::to_string(N) + " weights of 0 to 99, separated by commas");
    std::array<Integer, N> mix{};
    for (std::size_t i = 0; i < N; ++i)
        mix[i] = count(parts[i], 99, what);
    return mix;
}

Single pocketRadius(const std::string& text, const std::string& what)
{
    const long long radius = wholeNumber(text, 1000, 20000, what);
    if (radius % 1000 != 0)
        refuse(what, text, "a radius from 1000 to 20000 in steps of 1000");
    return static_cast<Single>(radius);
}

Integer sizeClass(const std::string& text, const std::string& what)
{
    static const std::map<std::string, Integer> classes{{"small", 0}, {"large", 1}, {"mix", 2}};
    const auto found = classes.find(text);
    if (found == classes.end())
        refuse(what, text, "small, large or mix");
    return found->second;
}

std::string mapName(const std::string& text)
{
    const std::u32string codes = decodeUtf8(text);
    const std::string takes = "1 to 20 characters: letters, digits, blanks, and no punctuation such as . - _ \\ ?";
    if (codes.empty() || codes.size() > kMaxMapNameLength)
        refuse("NAME", text, takes);
    for (char32_t code : codes)
        if (!mapNameAccepts(code) || code == kReplacementCharacter)
            refuse("NAME", text, takes);
    return text;
}

std::string withCrLf(const std::string& text)
{
    std::string converted;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r'))
            converted += '\r';
        converted += text[i];
    }
    return converted;
}

void parseSize(MakerOptions& options, const std::string& value)
{
    if (value == "random") {
        options.size = StepChoice::Random;
        return;
    }
    const auto parts = split(value, ',');
    if (parts.size() != 3)
        refuse("--size", value, "X,Z,SPREAD or random");
    options.size = StepChoice::Given;
    options.sizeX = static_cast<Single>(wholeNumber(parts[0], 50000, 200000, "--size X"));
    options.sizeZ = static_cast<Single>(wholeNumber(parts[1], 10000, 100000, "--size Z"));
    options.spreadPercent = static_cast<int>(wholeNumber(parts[2], 0, 100, "--size SPREAD"));
}

void parseShips(MakerOptions& options, const std::string& value)
{
    if (value == "none" || value == "random") {
        options.ships = value == "none" ? StepChoice::None : StepChoice::Random;
        return;
    }
    options.ships = StepChoice::Given;
    options.fleet.clear();
    for (const std::string& entry : split(value, ',')) {
        const auto parts = split(entry, ':');
        if (parts.size() != 2 || !findShipType(parts[0]))
            refuse("--ships", entry, "none, random or TYPE:COUNT entries of catalogue types such as sRecon:3");
        for (const FleetEntry& earlier : options.fleet)
            if (earlier.shipType == parts[0])
                refuse("--ships", entry, "each ship type once");
        options.fleet.push_back({parts[0], count(parts[1], 99, "--ships COUNT")});
    }
}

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
    if (parts.size() != 7 || parts[0] != "auto")
        refuse("--resources", value, "random, manual or auto:TOTAL:PCT:NAST:NDUST:ACLASS:DCLASS");
    options.resources = ResourceMode::Automatic;
    AutomaticResources& automatic = options.automatic;
    automatic.total = static_cast<Single>(wholeNumber(parts[1], 200000, 3000000, "--resources TOTAL"));
    automatic.asteroidPercent = static_cast<int>(wholeNumber(parts[2], 0, 100, "--resources PCT"));
    automatic.asteroidPockets = static_cast<Integer>(wholeNumber(parts[3], 1, 120, "--resources NAST"));
    automatic.dustPockets = static_cast<Integer>(wholeNumber(parts[4], 1, 120, "--resources NDUST"));
    automatic.asteroidClass = sizeClass(parts[5], "--resources ACLASS");
    automatic.dustClass = sizeClass(parts[6], "--resources DCLASS");
}

// "W0,...:COUNT:GROUPS:RADIUS": a hand-defined pocket type of either kind.
template <typename Type>
Type pocketType(const std::string& option, const std::string& value, const char* countName, Integer Type::*countField)
{
    constexpr std::size_t weightCount = std::tuple_size_v<decltype(Type::mix)>;
    const auto parts = split(value, ':');
    if (parts.size() != 4)
        refuse(option, value, std::string(weightCount == 5 ? "W0,W1,W2,W3,W4" : "W0,W1,W2,W3") + ":" + countName + ":GROUPS:RADIUS");
    Type type;
    type.mix = weights<weightCount>(parts[0], option + " weights");
    type.*countField = count(parts[1], 99, option + " " + countName);
    type.groups = count(parts[2], 99, option + " GROUPS");
    type.radius = pocketRadius(parts[3], option + " RADIUS");
    return type;
}

template <typename Counts>
void parseCounts(const std::string& option, const std::string& value, StepChoice& choice, std::size_t expected, long long high,
                 Counts counts)
{
    if (value == "none" || value == "random") {
        choice = value == "none" ? StepChoice::None : StepChoice::Random;
        return;
    }
    const auto parts = split(value, ',');
    if (parts.size() != expected)
        refuse(option, value, "none, random or " + std::to_string(expected) + " counts of 0 to " + std::to_string(high) + ", separated by commas");
    choice = StepChoice::Given;
    for (std::size_t i = 0; i < expected; ++i)
        *counts[i] = count(parts[i], high, option);
}

std::optional<int> lookChoice(const std::string& option, const std::string& value, long long low, long long high)
{
    if (value == "random")
        return std::nullopt;
    return static_cast<int>(wholeNumber(value, low, high, option));
}

}  // namespace

MakerOptions parseMakerOptions(const std::vector<std::string>& arguments)
{
    MakerOptions options;
    std::vector<std::string> positional;
    bool manualPartsGiven = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument == "--help" || argument == "-h") {
            options.help = true;
            return options;
        }
        if (argument == "--stats") {
            options.stats = true;
            continue;
        }
        if (argument.rfind("--", 0) != 0) {
            positional.push_back(argument);
            continue;
        }
        if (i + 1 >= arguments.size())
            throw UsageError(argument + " needs a value");
        const std::string& value = arguments[++i];
        if (argument == "--maps") {
            if (value.empty())
                refuse("--maps", value, "a folder");
            options.mapsRoot = value;
        } else if (argument == "--seed") {
            std::uint64_t seed = 0;
            const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), seed);
            if (value.empty() || error != std::errc() || end != value.data() + value.size())
                refuse("--seed", value, "a whole number from 0 to 18446744073709551615");
            options.seed = seed;
        } else if (argument == "--size") {
            parseSize(options, value);
        } else if (argument == "--ships") {
            parseShips(options, value);
        } else if (argument == "--resources") {
            parseResources(options, value);
        } else if (argument == "--asteroid-type") {
            if (options.asteroidTypes.size() == 15)
                refuse("--asteroid-type", value, "at most 15 asteroid types");
            options.asteroidTypes.push_back(pocketType("--asteroid-type", value, "ROCKS", &AsteroidPocketType::rocks));
            manualPartsGiven = true;
        } else if (argument == "--dust-type") {
            if (options.dustTypes.size() == 15)
                refuse("--dust-type", value, "at most 15 dust types");
            options.dustTypes.push_back(pocketType("--dust-type", value, "CLOUDS", &DustPocketType::clouds));
            manualPartsGiven = true;
        } else if (argument == "--center-asteroids") {
            const auto parts = split(value, ':');
            if (parts.size() != 3)
                refuse("--center-asteroids", value, "W0,W1,W2,W3,W4:ROCKS:RADIUS");
            options.centreAsteroids = {weights<5>(parts[0], "--center-asteroids weights"), count(parts[1], 99, "--center-asteroids ROCKS"),
                                       pocketRadius(parts[2], "--center-asteroids RADIUS")};
            manualPartsGiven = true;
        } else if (argument == "--center-dust") {
            const auto parts = split(value, ':');
            if (parts.size() != 3)
                refuse("--center-dust", value, "W0,W1,W2,W3:CLOUDS:RADIUS");
            options.centreDust = {weights<4>(parts[0], "--center-dust weights"), count(parts[1], 99, "--center-dust CLOUDS"),
                                  pocketRadius(parts[2], "--center-dust RADIUS")};
            manualPartsGiven = true;
        } else if (argument == "--patch") {
            options.patchGiven = true;
            if (value == "none")
                options.patch.reset();
            else
                options.patch = weights<4>(value, "--patch");
        } else if (argument == "--crystals") {
            parseCounts("--crystals", value, options.crystals, 2, 20,
                        std::array<Integer*, 2>{&options.largeCrystals, &options.smallCrystals});
        } else if (argument == "--gates") {
            parseCounts("--gates", value, options.gates, 3, 16,
                        std::array<Integer*, 3>{&options.largeGates, &options.mediumGates, &options.smallGates});
        } else if (argument == "--background") {
            options.background = lookChoice("--background", value, 1, 17);
        } else if (argument == "--music") {
            options.music = lookChoice("--music", value, 0, 49);
        } else if (argument == "--description") {
            options.description = withCrLf(value);
        } else if (argument == "--existing") {
            if (value == "rename")
                options.existing = ExistingFolder::Rename;
            else if (value == "overwrite")
                options.existing = ExistingFolder::Overwrite;
            else if (value == "fail")
                options.existing = ExistingFolder::Fail;
            else
                refuse("--existing", value, "rename, overwrite or fail");
        } else if (argument == "--preview") {
            if (!previewAvailable())
                throw UsageError("--preview: this kestrune-make cannot draw the map picture (this build has none, or its "
                                 "picture module is missing); the map itself can still be made");
            if (value.empty())
                refuse("--preview", value, "a file name for the PNG picture");
            options.preview = value;
        } else {
            throw UsageError("unknown option " + argument);
        }
    }
    if (positional.size() != 2)
        throw UsageError("NAME and PLAYERS are needed, and nothing else without an option");
    options.mapName = mapName(positional[0]);
    options.numPlayers = static_cast<Integer>(wholeNumber(positional[1], 2, 8, "PLAYERS"));
    if (options.resources == ResourceMode::Random && options.patchGiven)
        throw UsageError("--patch: random resources draw their own start patch; give --resources auto:... or manual");
    if (options.resources != ResourceMode::Manual && manualPartsGiven)
        throw UsageError("--asteroid-type, --dust-type, --center-asteroids and --center-dust need --resources manual");
    return options;
}

std::string makerUsage()
{
    return R"(Usage: kestrune-make NAME PLAYERS [options]

Builds a multiplayer map without a window, step by step as the wizard does.
A step that is not given is drawn at random, as its Randomize box does it.

  NAME                     1 to 20 characters: letters, digits and blanks
  PLAYERS                  2 to 8
  --maps DIR               the maps folder (created when missing)
  --seed N                 0 to 18446744073709551615; one seed, one map
  --size X,Z,SPREAD|random X 50000..200000, Z 10000..100000, SPREAD 0..100 (%)
  --ships none|random|TYPE:COUNT[,TYPE:COUNT...]
                           catalogue types, each once; COUNT 0..99
  --resources random|manual|auto:TOTAL:PCT:NAST:NDUST:ACLASS:DCLASS
                           TOTAL 200000..3000000, PCT 0..100 (asteroids),
                           NAST, NDUST 1..120, ACLASS, DCLASS small|large|mix
  --asteroid-type W0,W1,W2,W3,W4:ROCKS:GROUPS:RADIUS   manual; up to 15 times
  --dust-type W0,W1,W2,W3:CLOUDS:GROUPS:RADIUS         manual; up to 15 times
  --center-asteroids W0,W1,W2,W3,W4:ROCKS:RADIUS       manual
  --center-dust W0,W1,W2,W3:CLOUDS:RADIUS              manual
                           W, ROCKS, CLOUDS, GROUPS 0..99;
                           RADIUS 1000..20000 in steps of 1000
  --patch N1,N2,N3,N4|none start patch rocks of classes 1 to 4, 0..99;
                           with auto or manual resources
  --crystals none|random|LARGE,SMALL        0..20 each
  --gates none|random|LARGE,MEDIUM,SMALL    0..16 each
  --background K|random    1..17
  --music K|random         0..49
  --description TEXT       each line break becomes CR LF
  --existing rename|overwrite|fail
                           when the level folder exists (default: rename)
  --preview FILE           also save a PNG picture of the map seen from above)" +
           std::string(previewAvailable() ? "" : "\n                           (not in this build: it has no map picture)") + R"(
  --stats                  also print, one line per player, the RUs of the
                           pockets within 20% and 40% of the map's size of
                           the start and the distances in metres to the
                           nearest asteroid and dust pocket, crystal and
                           slipgate end ("-" when there is none)
  --help                   this text
)";
}

}  // namespace kestrune
