#pragma once

#include <QStringView>

// A UTF-16 text taken one character at a time, as the user sees and types
// it: a surrogate pair is one character, and so is every other single unit,
// a lone surrogate included (Qt's own case mapping and counting take it so).
namespace platform {

struct Character {
    qsizetype start = 0;  // its first unit in the text
    qsizetype length = 1; // 2 for a surrogate pair, else 1
    char32_t code = 0;    // the code point; a lone surrogate gives its own unit
};

// The character that begins at unit `at` of `text` (0 <= at < text.size()).
inline Character character_at(QStringView text, qsizetype at)
{
    const QChar first = text[at];
    if (first.isHighSurrogate() && at + 1 < text.size() && text[at + 1].isLowSurrogate())
        return {at, 2, QChar::surrogateToUcs4(first, text[at + 1])};
    return {at, 1, first.unicode()};
}

// The characters of a text in order: for (Character c : characters(text)).
class Characters {
public:
    class iterator {
    public:
        iterator(QStringView text, qsizetype at) : text(text), at(at) {}
        Character operator*() const { return character_at(text, at); }
        iterator &operator++()
        {
            at += character_at(text, at).length;
            return *this;
        }
        bool operator==(const iterator &other) const { return at == other.at; }

    private:
        QStringView text;
        qsizetype at;
    };

    explicit Characters(QStringView text) : text(text) {}
    iterator begin() const { return {text, 0}; }
    iterator end() const { return {text, text.size()}; }

private:
    QStringView text;
};

inline Characters characters(QStringView text)
{
    return Characters(text);
}

// How many characters the text holds.
inline qsizetype character_count(QStringView text)
{
    qsizetype count = 0;
    for (qsizetype at = 0; at < text.size(); at += character_at(text, at).length)
        ++count;
    return count;
}

} // namespace platform
