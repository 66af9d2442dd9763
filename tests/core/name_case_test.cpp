#include <gtest/gtest.h>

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

}  // namespace
}  // namespace kestrune
