/*
 * Cleans the text of an input box by taking it apart into code points and building it again.
 * validate does this work and asks the derived class about each character through accepts;
 * MapNameFilter passes that question on to mapNameAccepts.
 */
#include "app/key_filters.h"

#include <vector>

#include "plan/map_name.h"

namespace kestrune {

CharacterFilter::CharacterFilter(int limit, QObject* parent)
    : QValidator(parent)
    , m_limit(limit)
{
}

QValidator::State CharacterFilter::validate(QString& input, int& position) const
{
    // The kept characters, each with its length in UTF-16 units and whether it
    // stood before the cursor, which ends what was just typed or pasted.
    struct Kept {
        char32_t code;
        bool beforeCursor;
    };
    std::vector<Kept> kept;
    for (int i = 0; i < input.size();) {
        const QChar unit = input[i];
        char32_t code = unit.unicode();
        int units = 1;
        if (unit.isHighSurrogate() && i + 1 < input.size() && input[i + 1].isLowSurrogate()) {
            code = QChar::surrogateToUcs4(unit, input[i + 1]);
            units = 2;
        } else if (unit.isSurrogate()) {
            code = 0;  // half a character is never kept
        }
        if (code != 0 && accepts(code))
            kept.push_back({code, i < position});
        i += units;
    }
    std::size_t cursor = 0;
    while (cursor < kept.size() && kept[cursor].beforeCursor)
        ++cursor;
    const std::size_t limit = static_cast<std::size_t>(m_limit);
    if (kept.size() > limit) {
        // With limit 5, an X typed after the b of "abcde" gives "abXcde" with the cursor at 3:
        // excess is 1, index 2 is erased and the cursor goes back to 2. If the excess is larger
        // than what stands before the cursor, the resize below cuts the rest from the tail.
        const std::size_t excess = std::min(kept.size() - limit, cursor);
        kept.erase(kept.begin() + static_cast<std::ptrdiff_t>(cursor - excess),
                   kept.begin() + static_cast<std::ptrdiff_t>(cursor));
        cursor -= excess;
        kept.resize(std::min(kept.size(), limit));
    }
    input.clear();
    // The position is counted in UTF-16 units, so a surrogate pair before the cursor moves it by
    // two.
    position = 0;
    for (std::size_t k = 0; k < kept.size(); ++k) {
        const char32_t code = kept[k].code;
        input += QString::fromUcs4(&code, 1);
        if (k < cursor)
            position = static_cast<int>(input.size());
    }
    return Acceptable;
}

bool MapNameFilter::accepts(char32_t code) const
{
    return mapNameAccepts(code);
}

}  // namespace kestrune
