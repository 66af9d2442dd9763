/*
 * Turns a user's choices and a seed into an argument list, and such a list into a line of text for
 * a shell. The two halves are separate: makerArguments writes raw words with no quoting, and
 * commandLine quotes each word once, at the end. A step left to chance is expressed by leaving its
 * option out, so the seed has to settle it. The helpers in the unnamed namespace format numbers,
 * count lists and resource options, and find the characters that need quoting.
 */
#include "generate/maker_command.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace kestrune {

namespace {

// Cuts the fraction off towards zero, so 2.9 becomes "2"; std::to_string on the double itself
// would write "2.900000".
std::string number(double value)
{
    return std::to_string(static_cast<long long>(value));
}

// Empty text marks the first value. That works because number never returns an empty string: 3, 0,
// 5 with a comma gives "3,0,5".
template <typename Values>
std::string joined(const Values& values, char separator)
{
    std::string text;
    for (const auto& value : values) {
        if (!text.empty())
            text += separator;
        text += number(value);
    }
    return text;
}

// The class must be 0, 1 or 2. Through at, anything else throws std::out_of_range, a negative
// class too, since the cast makes it a huge index.
const char* sizeClassName(Integer sizeClass)
{
    static constexpr std::array<const char*, 3> kNames{"small", "large", "mix"};
    return kNames.at(static_cast<std::size_t>(sizeClass));
}

// "none", "random" or the given counts; a random step is left out.
void addCounts(std::vector<std::string>& arguments, const char* option, StepChoice choice,
               std::initializer_list<Integer> counts)
{
    if (choice == StepChoice::Random)
        return;
    arguments.push_back(option);
    arguments.push_back(choice == StepChoice::None ? "none" : joined(counts, ','));
}

void addResources(std::vector<std::string>& arguments, const MapChoices& choices)
{
    // Returning here drops the start patch as well: it is written only beside an automatic or
    // manual page.
    if (choices.resources == ResourceMode::Random)
        return;
    arguments.push_back("--resources");
    if (choices.resources == ResourceMode::Automatic) {
        const AutomaticResources& automatic = choices.automatic;
        // A kind at 0 % gets no pockets whatever its count; the option still
        // takes a count in range.
        const auto pockets = [](Integer count) { return number(std::max<Integer>(count, kAutomaticPocketsLimit.min)); };
        // The order of the fields is fixed. A total of 50000, 60 %, pockets of 3 and 2 (if the
        // limit allows them) and classes 0 and 2 give "auto:50000:60:3:2:small:mix".
        arguments.push_back("auto:" + number(automatic.total) + ":" + number(automatic.asteroidPercent) + ":" +
                            pockets(automatic.asteroidPockets) + ":" + pockets(automatic.dustPockets) + ":" +
                            sizeClassName(automatic.asteroidClass) + ":" + sizeClassName(automatic.dustClass));
    } else {
        arguments.push_back("manual");
        for (const AsteroidPocketType& type : choices.asteroidTypes) {
            arguments.push_back("--asteroid-type");
            // Weights are split by commas and fields by colons: weights 1,0,0,0,2 with 10 rocks, 1
            // group and radius 500 give "1,0,0,0,2:10:1:500".
            arguments.push_back(joined(type.mix, ',') + ":" + number(type.rocks) + ":" + number(type.groups) + ":" +
                                number(type.radius));
        }
        for (const DustPocketType& type : choices.dustTypes) {
            arguments.push_back("--dust-type");
            arguments.push_back(joined(type.mix, ',') + ":" + number(type.clouds) + ":" + number(type.groups) + ":" +
                                number(type.radius));
        }
        // Compared with a freshly made value, so the option is left out only while weights, rocks
        // and radius all stand at their defaults; a changed radius alone is enough to write it.
        if (choices.centerAsteroids != CenterAsteroids{}) {
            const CenterAsteroids& center = choices.centerAsteroids;
            arguments.push_back("--center-asteroids");
            arguments.push_back(joined(center.mix, ',') + ":" + number(center.rocks) + ":" + number(center.radius));
        }
        if (choices.centerDust != CenterDust{}) {
            const CenterDust& center = choices.centerDust;
            arguments.push_back("--center-dust");
            arguments.push_back(joined(center.mix, ',') + ":" + number(center.clouds) + ":" + number(center.radius));
        }
    }
    if (choices.patch) {
        arguments.push_back("--patch");
        arguments.push_back(joined(*choices.patch, ','));
    }
}

// The maker turns every line break back into CR LF.
std::string withLineFeeds(const std::string& text)
{
    // Only a CR directly before an LF is dropped, so "a\r\n\r\nb" becomes "a\n\nb", while a lone
    // CR, or one at the very end, stays.
    std::string converted;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n'))
            converted += text[i];
    return converted;
}

// An empty word is not plain, so it gets quoted and is not lost from the line. Bytes from 0x80 up
// are not plain either, which sends all non-ASCII UTF-8 text to the quotes. The cast comes first
// because isalnum is undefined for negative values.
bool plainWord(const std::string& word, const std::string& alsoPlain)
{
    return !word.empty() && std::all_of(word.begin(), word.end(), [&](char c) {
        const unsigned char code = static_cast<unsigned char>(c);
        return (code < 0x80 && std::isalnum(code)) || alsoPlain.find(c) != std::string::npos;
    });
}

// PowerShell ends a single-quoted string at ' and also at the typographic
// single quotes U+2018 to U+201B: the bytes of the one starting at `at`, or 0.
std::size_t powerShellQuoteLength(const std::string& word, std::size_t at)
{
    if (word[at] == '\'')
        return 1;
    // In UTF-8 these quotes are E2 80 98 to E2 80 9B. The size test comes first, so a word cut off
    // inside such a sequence is not read past its end.
    const bool typographic = at + 2 < word.size() && word[at] == '\xe2' && word[at + 1] == '\x80' &&
                             word[at + 2] >= '\x98' && word[at + 2] <= '\x9b';
    return typographic ? 3 : 0;
}

}  // namespace

// Name and player count come first, without option names. The seed is written every time, since
// the steps left out depend on it.
std::vector<std::string> makerArguments(const MapChoices& choices, std::uint64_t seed)
{
    std::vector<std::string> arguments{choices.mapName, std::to_string(choices.numPlayers)};
    if (choices.mapsRoot) {
        arguments.push_back("--maps");
        arguments.push_back(*choices.mapsRoot);
    }
    arguments.push_back("--seed");
    arguments.push_back(std::to_string(seed));
    if (choices.size == StepChoice::Given) {
        arguments.push_back("--size");
        arguments.push_back(number(choices.sizeX) + "," + number(choices.sizeZ) + "," + number(choices.spreadPercent));
    }
    // A given but empty fleet falls through to "none", the same as the None choice; two entries
    // read like "sWorker:3,sAcv:2".
    if (choices.ships == StepChoice::Given && !choices.fleet.empty()) {
        std::string fleet;
        for (const FleetEntry& entry : choices.fleet)
            fleet += (fleet.empty() ? "" : ",") + entry.shipType + ":" + number(entry.count);
        arguments.push_back("--ships");
        arguments.push_back(fleet);
    } else if (choices.ships != StepChoice::Random) {
        arguments.push_back("--ships");
        arguments.push_back("none");
    }
    addResources(arguments, choices);
    addCounts(arguments, "--crystals", choices.crystals, {choices.largeCrystals, choices.smallCrystals});
    addCounts(arguments, "--gates", choices.gates, {choices.largeGates, choices.mediumGates, choices.smallGates});
    if (choices.background) {
        arguments.push_back("--background");
        arguments.push_back(number(*choices.background));
    }
    if (choices.music) {
        arguments.push_back("--music");
        arguments.push_back(number(*choices.music));
    }
    if (choices.description) {
        arguments.push_back("--description");
        arguments.push_back(withLineFeeds(*choices.description));
    }
    return arguments;
}

Shell nativeShell()
{
#ifdef _WIN32
    return Shell::PowerShell;
#else
    return Shell::Posix;
#endif
}

std::string shellQuoted(const std::string& word, Shell shell)
{
    // Inside single quotes both shells take every character as it is but the
    // quote itself: POSIX closes, escapes and reopens; PowerShell doubles it,
    // and takes the typographic single quotes for quotes too.
    if (shell == Shell::Posix) {
        // zsh, the login shell of many, expands a word that starts with "=".
        if (plainWord(word, "_@%+=:,./-") && word.front() != '=')
            return word;
        std::string quoted = "'";
        // The word it's becomes 'it'\''s'.
        for (char c : word)
            quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
        return quoted + "'";
    }
    // A comma would make PowerShell pass a list; "--%" stops its parsing.
    if (plainWord(word, "_:./\\-") && word != "--%")
        return word;
    std::string quoted = "'";
    for (std::size_t i = 0; i < word.size(); ++i) {
        const std::size_t length = powerShellQuoteLength(word, i);
        // A quote, typographic ones too, is written twice.
        if (length > 0) {
            quoted += word.substr(i, length) + word.substr(i, length);
            // The loop adds the last step itself, so a typographic quote of three bytes is passed
            // over whole and its later bytes are not copied again.
            i += length - 1;
        } else {
            quoted += word[i];
        }
    }
    return quoted + "'";
}

std::string commandLine(const std::string& program, const std::vector<std::string>& arguments, Shell shell)
{
    std::string line = shellQuoted(program, shell);
    // PowerShell runs a quoted program name only through its call operator.
    if (shell == Shell::PowerShell && line.front() == '\'')
        line = "& " + line;
    for (const std::string& argument : arguments)
        line += " " + shellQuoted(argument, shell);
    return line;
}

}  // namespace kestrune
