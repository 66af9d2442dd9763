#pragma once

#include <QValidator>

namespace kestrune {

// Drops refused characters from every change, typed or pasted, and keeps the
// rest; nothing is ever rejected as a whole.
class CharacterFilter : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int& position) const override;

protected:
    virtual bool accepts(QChar c) const = 0;
};

// The map name: no punctuation from "!" to "/", ":" to "@", "[" to "`", "{" to "~".
class MapNameFilter final : public CharacterFilter {
public:
    using CharacterFilter::CharacterFilter;

protected:
    bool accepts(QChar c) const override;
};

// The player count: the digits 2 to 8.
class PlayerDigitFilter final : public CharacterFilter {
public:
    using CharacterFilter::CharacterFilter;

protected:
    bool accepts(QChar c) const override { return c >= QLatin1Char('2') && c <= QLatin1Char('8'); }
};

// Number boxes: the digits 0 to 9.
class DigitFilter final : public CharacterFilter {
public:
    using CharacterFilter::CharacterFilter;

protected:
    bool accepts(QChar c) const override { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }
};

}  // namespace kestrune
