#include <gtest/gtest.h>

#ifdef KESTRUNE_TEST_ICU
#include <unicode/uchar.h>
#endif

#include "writer/name_case.h"

namespace kestrune {
namespace {

// One code point against one after the simple upper-case mapping, as
// Windows compares names; the same answer on every system.
TEST(NameCase, NamesMatchCodePointByCodePointIgnoringCase)
{
    struct Case {
        std::string first;
        std::string second;
        bool same;
    };
    const Case cases[] = {
        {"vyxDeepSpace2", "VYXDEEPSPACE2", true},
        {"vyxcaf\xc3\xa9"
         "2",
         "vyxCAF\xc3\x89"
         "2",
         true},
        {"\xcf\x83\xce\xbf\xcf\x86\xce\xaf\xce\xb1", "\xce\xa3\xce\x9f\xce\xa6\xce\x8a\xce\x91", true},
        {"vyxDeep2", "vyxDeep3", false},
        {"vyxDeep", "vyxDee", false},
        // No full folding, no normalisation.
        {"stra\xc3\x9f"
         "e",
         "STRASSE", false},
        {"\xef\xac\x81"
         "x",
         "FIx", false},
        {"\xe2\x84\xaa", "k", false},
        {"caf\xc3\xa9", "cafe\xcc\x81", false},
        // Look-alikes that Windows keeps apart: sharp s and capital sharp s,
        // long s and S, final sigma and capital sigma, the Turkish dotted
        // capital I and i, the dotless i and I.
        {"\xc3\x9f", "\xe1\xba\x9e", false},
        {"\xc5\xbf", "S", false},
        {"\xcf\x82", "\xce\xa3", false},
        {"\xc4\xb0", "i", false},
        {"\xc4\xb1", "I", false},
        // Full-width letters have cases of their own.
        {"\xef\xbd\x81", "\xef\xbc\xa1", true},
        {"\xef\xbd\x81", "a", false},
        // Letters beyond the first 65536 code points (Deseret) are two UTF-16
        // units each, which Windows does not upper-case.
        {"\xf0\x90\x90\x80", "\xf0\x90\x90\xa8", false},
        // A U+FFFD of the name is a character like any other.
        {"a\xef\xbf\xbd", "A\xef\xbf\xbd", true},
        // Text that is not UTF-8 matches only itself.
        {"a\xff", "a\xff", true},
        {"a\xff", "A\xff", false},
        {"a\xff", "a\xef\xbf\xbd", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sameNameIgnoringCase(c.first, c.second), c.same) << c.first << " / " << c.second;
        EXPECT_EQ(sameNameIgnoringCase(c.second, c.first), c.same) << c.second << " / " << c.first;
    }
}

#ifdef KESTRUNE_TEST_ICU
// A code point below U+10000 in UTF-8.
std::string utf8Of(char32_t c)
{
    const auto byte = [](char32_t bits) { return static_cast<char>(static_cast<unsigned char>(bits)); };
    if (c < 0x80)
        return {byte(c)};
    if (c < 0x800)
        return {byte(0xC0 | (c >> 6)), byte(0x80 | (c & 0x3F))};
    return {byte(0xE0 | (c >> 12)), byte(0x80 | ((c >> 6) & 0x3F)), byte(0x80 | (c & 0x3F))};
}
#endif

// Elsewhere than on Windows the capitals come from a table made from ICU:
// every letter below U+10000 is the same name as its simple capital where
// that capital's lower case leads back to it, and no other letter is the
// same name as its capital. A table made from another ICU than this
// machine's fails here: tools/name-case-table.sh makes it again.
TEST(NameCase, EveryLetterMatchesItsCapitalAsIcuSays)
{
#ifndef KESTRUNE_TEST_ICU
    GTEST_SKIP() << "built without ICU to compare with";
#else
    int capitals = 0;
    for (char32_t c = 0; c <= 0xFFFF; ++c) {
        const auto upper = static_cast<char32_t>(u_toupper(static_cast<UChar32>(c)));
        if (upper == c || (c >= 0xD800 && c <= 0xDFFF))
            continue;
        const bool same = static_cast<char32_t>(u_tolower(static_cast<UChar32>(upper))) == c;
        capitals += same ? 1 : 0;
        EXPECT_EQ(sameNameIgnoringCase(utf8Of(c), utf8Of(upper)), same) << std::hex << "U+" << static_cast<unsigned>(c);
        EXPECT_EQ(sameNameIgnoringCase("x" + utf8Of(upper) + "y", "X" + utf8Of(c) + "Y"), same)
            << std::hex << "U+" << static_cast<unsigned>(c);
    }
    // The Latin, Greek, Cyrillic and other alphabets of the first 65536 code points.
    EXPECT_GT(capitals, 1000);
#endif
}

}  // namespace
}  // namespace kestrune
