/*
 * Runs decoding, validation and decoding with a substitute over one table of byte strings, so the
 * three functions must agree on which input is malformed.
 */
#include <gtest/gtest.h>

#include "plan/utf8.h"

namespace kestrune {
namespace {

TEST(Utf8, MalformedTextIsNoTextAndAGenuineReplacementCharacterIsACharacter)
{
    struct Case {
        const char* name;
        std::string bytes;
        // No value means malformed bytes; empty input is well formed and gives an empty string
        // instead.
        std::optional<std::u32string> codes;
        std::u32string withStandIns;
    };
    const Case cases[] = {
        {"empty", "", U"", U""},
        {"ASCII", "Deep 9", U"Deep 9", U"Deep 9"},
        {"two, three and four bytes", "\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80", U"\u00e9\u20ac\U0001F600",
         U"\u00e9\u20ac\U0001F600"},
        {"U+FFFD itself", "a\xef\xbf\xbd", U"a\uFFFD", U"a\uFFFD"},
        {"largest code point", "\xf4\x8f\xbf\xbf", U"\U0010FFFF", U"\U0010FFFF"},
        {"above U+10FFFF", "\xf4\x90\x80\x80", std::nullopt, U"#"},
        {"overlong slash",
         "\xc0\xaf"
         "b",
         std::nullopt, U"#b"},
        {"overlong three bytes", "\xe0\x80\x80", std::nullopt, U"#"},
        {"surrogate", "\xed\xa0\x80", std::nullopt, U"#"},
        {"continuation alone", "\x80x", std::nullopt, U"#x"},
        {"cut at the end", "ok\xc3", std::nullopt, U"ok#"},
        {"cut by a letter", "\xe2\x82x", std::nullopt, U"#x"},
        {"lead byte 0xFF", "\xff", std::nullopt, U"#"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(decodeUtf8(c.bytes), c.codes) << c.name;
        EXPECT_EQ(isWellFormedUtf8(c.bytes), c.codes.has_value()) << c.name;
        EXPECT_EQ(decodeUtf8Or(c.bytes, U'#'), c.withStandIns) << c.name;
    }
}

}  // namespace
}  // namespace kestrune
