#include "writer/name_case.h"

#include <unicode/uchar.h>

#include "plan/utf8.h"

namespace kestrune {

bool sameNameIgnoringCase(const std::string& first, const std::string& second)
{
    if (first == second)
        return true;
    const std::optional<std::u32string> a = decodeUtf8(first);
    const std::optional<std::u32string> b = decodeUtf8(second);
    if (!a || !b || a->size() != b->size())
        return false;
    for (std::size_t i = 0; i < a->size(); ++i)
        if (u_toupper(static_cast<UChar32>((*a)[i])) != u_toupper(static_cast<UChar32>((*b)[i])))
            return false;
    return true;
}

}  // namespace kestrune
