#pragma once

#include <QValidator>

namespace kestrune {

// Drops refused characters from every change, typed or pasted, then keeps at
// most `limit` characters (code points, never half of one): what does not fit
// is cut from the end of what was just typed or pasted, so the text already in
// the box stays. Nothing is ever rejected as a whole.
class CharacterFilter : public QValidator {
public:
    CharacterFilter(int limit, QObject* parent);
    State validate(QString& input, int& position) const override;

protected:
    virtual bool accepts(char32_t code) const = 0;

private:
    int m_limit;
};

// The map name: no punctuation from "!" to "/", ":" to "@", "[" to "`", "{" to "~".
class MapNameFilter final : public CharacterFilter {
public:
    using CharacterFilter::CharacterFilter;

protected:
    bool accepts(char32_t code) const override;
};

// The player count: the digits 2 to 8.
class PlayerDigitFilter final : public CharacterFilter {
public:
    using CharacterFilter::CharacterFilter;

protected:
    bool accepts(char32_t code) const override { return code >= U'2' && code <= U'8'; }
};

// Number boxes: the digits 0 to 9.
class DigitFilter final : public CharacterFilter {
public:
    using CharacterFilter::CharacterFilter;

protected:
    bool accepts(char32_t code) const override { return code >= U'0' && code <= U'9'; }
};

}  // namespace kestrune
