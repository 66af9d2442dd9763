#include "writer/name_case.h"

#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include "plan/utf8.h"

namespace kestrune {

bool sameNameIgnoringCase(const std::string& first, const std::string& second)
{
    if (first == second)
        return true;
    if (!isWellFormedUtf8(first) || !isWellFormedUtf8(second))
        return false;
    const icu::UnicodeString a = icu::UnicodeString::fromUTF8(first);
    const icu::UnicodeString b = icu::UnicodeString::fromUTF8(second);
    return a.caseCompare(b, U_FOLD_CASE_DEFAULT) == 0;
}

}  // namespace kestrune
