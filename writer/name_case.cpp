#include "writer/name_case.h"

#include <unicode/uchar.h>

#include "plan/utf8.h"

namespace kestrune {

namespace {

// A letter's capital as Windows compares names: the simple mapping of one
// UTF-16 unit, and only where the capital's own lower case leads back (so
// the final sigma, the long s and the dotless i keep their own names, and
// the Kelvin sign is no K).
UChar32 capitalForNames(UChar32 c)
{
    if (c > 0xFFFF)
        return c;
    const UChar32 upper = u_toupper(c);
    return upper != c && u_tolower(upper) == c ? upper : c;
}

}  // namespace

bool sameNameIgnoringCase(const std::string& first, const std::string& second)
{
    if (first == second)
        return true;
    const std::optional<std::u32string> a = decodeUtf8(first);
    const std::optional<std::u32string> b = decodeUtf8(second);
    if (!a || !b || a->size() != b->size())
        return false;
    for (std::size_t i = 0; i < a->size(); ++i)
        if (capitalForNames(static_cast<UChar32>((*a)[i])) != capitalForNames(static_cast<UChar32>((*b)[i])))
            return false;
    return true;
}
}  // namespace kestrune
