// Prints writer/name_case_table.h from ICU's simple case mappings: every code
// point of the first 65536 whose capital, as names compare, is another, with
// that capital. A capital counts only where its own lower case leads back, so
// the final sigma, the long s, the dotless i and the Kelvin sign keep their
// own names, as Windows keeps them. Run by tools/name-case-table.sh.
#include <cstdio>

#include <unicode/uchar.h>
#include <unicode/uversion.h>

int main()
{
    char version[U_MAX_VERSION_STRING_LENGTH];
    UVersionInfo unicode;
    u_getUnicodeVersion(unicode);
    u_versionToString(unicode, version);
    std::printf("#pragma once\n\n"
                "// Made by tools/name-case-table.sh from ICU's simple case mappings (Unicode %s):\n"
                "// each code point below 65536 whose capital, as names compare, is another, and\n"
                "// that capital, in code point order.\n"
                "namespace kestrune {\n\n"
                "struct NameCapital {\n"
                "    char16_t letter;\n"
                "    char16_t capital;\n"
                "};\n\n"
                "inline constexpr NameCapital kNameCapitals[] = {\n",
                version);
    for (UChar32 c = 0; c <= 0xFFFF; ++c) {
        const UChar32 upper = u_toupper(c);
        if (upper == c || u_tolower(upper) != c)
            continue;
        if (upper > 0xFFFF) {
            std::fprintf(stderr, "U+%04X has a capital beyond the first 65536 code points\n", static_cast<unsigned>(c));
            return 1;
        }
        std::printf("{0x%04X, 0x%04X},\n", static_cast<unsigned>(c), static_cast<unsigned>(upper));
    }
    std::printf("};\n\n}  // namespace kestrune\n");
    return 0;
}
