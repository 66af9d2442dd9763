#include "app/key_filters.h"

#include "plan/map_name.h"

namespace kestrune {

QValidator::State CharacterFilter::validate(QString& input, int& position) const
{
    QString kept;
    int keptBeforeCursor = 0;
    for (int i = 0; i < input.size(); ++i) {
        if (!accepts(input[i]))
            continue;
        kept += input[i];
        if (i < position)
            ++keptBeforeCursor;
    }
    input = kept;
    position = keptBeforeCursor;
    return Acceptable;
}

bool MapNameFilter::accepts(QChar c) const
{
    return mapNameAccepts(c.unicode());
}

}  // namespace kestrune
