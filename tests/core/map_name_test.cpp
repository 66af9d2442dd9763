/*
 * Checks which map names are accepted, with whole names going to isMapName and single code points
 * to mapNameAccepts. The first table covers length and malformed text as well, the second only the
 * edges of the refused ranges.
 */
#include <gtest/gtest.h>

#include "plan/map_name.h"

namespace kestrune {
namespace {

TEST(MapName, OneRuleForWhatANameRefusesAndKeeps)
{
    struct Case {
        std::string name;
        bool accepted;
    };
    // The limit is twenty characters, so the name with 21 letters fails by one. The last two rows
    // are not valid UTF-8, a sequence cut short and an encoded surrogate, while the row before
    // them holds a well-formed U+FFFD, which is refused too.
    const Case cases[] = {
        {"Deep Space 9", true},
        {"A", true},
        {"Twenty letters abcde", true},
        {"Twentyone letters abc", false},
        // Twenty characters of four bytes each: characters are counted, not bytes.
        {"\xf0\x9f\x98\x80\xf0\x9f\x98\x80\xf0\x9f\x98\x80\xf0\x9f\x98\x80\xf0\x9f\x98\x80"
         "\xf0\x9f\x98\x80\xf0\x9f\x98\x80\xf0\x9f\x98\x80\xf0\x9f\x98\x80\xf0\x9f\x98\x80"
         "\xf0\x9f\x98\x80\xf0\x9f\x98\x80\xf0\x9f\x98\x80\xf0\x9f\x98\x80\xf0\x9f\x98\x80"
         "\xf0\x9f\x98\x80\xf0\x9f\x98\x80\xf0\x9f\x98\x80\xf0\x9f\x98\x80\xf0\x9f\x98\x80",
         true},
        {"", false},
        {"caf\xc3\xa9 \xc2\xa0\xc2\xa1", true},
        {"Bad.Name", false},
        {"Slash/", false},
        {"At@", false},
        {"Tick`", false},
        {"Tilde~", false},
        {"Tab\t", false},
        {"Del\x7f", false},
        {"C1\xc2\x80", false},
        {"C1\xc2\x9f", false},
        {"Lost\xef\xbf\xbd", false},
        {"Cut\xc3", false},
        {"Surrogate\xed\xa0\x80", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isMapName(c.name), c.accepted) << c.name;
}

TEST(MapName, TheRefusedRangesEndWhereTheyShould)
{
    // Neighbours on both sides of an edge stand together, such as '/' refused and '0' accepted, or
    // 0x9F refused and 0xA0 accepted, so a range that is off by one fails.
    const std::pair<char32_t, bool> edges[] = {
        {U' ', true},  {U'!', false}, {U'/', false},  {U'0', true},    {U'9', true},   {U':', false},
        {U'@', false}, {U'A', true},  {U'Z', true},   {U'[', false},   {U'`', false},  {U'a', true},
        {U'z', true},  {U'{', false}, {U'~', false},  {0x1F, false},   {0x7F, false},  {0x80, false},
        {0x9F, false}, {0xA0, true},  {0xFFFC, true}, {0xFFFD, false}, {0xFFFE, true},
    };
    for (const auto& [code, accepted] : edges)
        EXPECT_EQ(mapNameAccepts(code), accepted) << std::hex << static_cast<unsigned>(code);
}

}  // namespace
}  // namespace kestrune
