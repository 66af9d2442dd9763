#include "writer/name_case.h"

#include <algorithm>

#include "plan/utf8.h"
#include "writer/name_case_table.h"

namespace kestrune {

namespace {

// A letter's capital as Windows compares names: the simple mapping of one
// UTF-16 unit, and only where the capital's own lower case leads back (so
// the final sigma, the long s and the dotless i keep their own names, and
// the Kelvin sign is no K). The table holds these capitals.
char32_t capitalForNames(char32_t c)
{
    if (c < 0x80)
        return c >= 'a' && c <= 'z' ? c - ('a' - 'A') : c;
    if (c > 0xFFFF)
        return c;
    const auto* const end = std::end(kNameCapitals);
    const auto* const found =
        std::lower_bound(std::begin(kNameCapitals), end, c,
                         [](const NameCapital& entry, char32_t letter) { return entry.letter < letter; });
    return found != end && found->letter == c ? found->capital : c;
}

bool isAscii(const std::string& text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

}  // namespace

bool sameNameIgnoringCase(const std::string& first, const std::string& second)
{
    if (first == second)
        return true;
    if (isAscii(first) && isAscii(second)) {
        return first.size() == second.size() &&
               std::equal(first.begin(), first.end(), second.begin(), [](char a, char b) {
                   return capitalForNames(static_cast<unsigned char>(a)) ==
                          capitalForNames(static_cast<unsigned char>(b));
               });
    }
    const std::optional<std::u32string> a = decodeUtf8(first);
    const std::optional<std::u32string> b = decodeUtf8(second);
    if (!a || !b || a->size() != b->size())
        return false;
    for (std::size_t i = 0; i < a->size(); ++i)
        if (capitalForNames((*a)[i]) != capitalForNames((*b)[i]))
            return false;
    return true;
}

}  // namespace kestrune
