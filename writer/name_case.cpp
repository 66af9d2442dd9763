#include "writer/name_case.h"

#include <algorithm>

#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include "plan/utf8.h"

namespace kestrune {

namespace {

bool isValid(const std::string& name)
{
    const std::u32string codes = decodeUtf8(name);
    return std::find(codes.begin(), codes.end(), kReplacementCharacter) == codes.end();
}

}  // namespace

bool sameNameIgnoringCase(const std::string& first, const std::string& second)
{
    if (first == second)
        return true;
    if (!isValid(first) || !isValid(second))
        return false;
    const icu::UnicodeString a = icu::UnicodeString::fromUTF8(first);
    const icu::UnicodeString b = icu::UnicodeString::fromUTF8(second);
    return a.caseCompare(b, U_FOLD_CASE_DEFAULT) == 0;
}

}  // namespace kestrune
