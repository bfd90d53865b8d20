#pragma once

#include "keyword_search/core/lower_case.h"
#include "platform/core/span.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

// Whether a line holds a search key, and where, without regard to letter
// case (the rule of lower_case.h). Qt Core alone, so that the rule and its
// fast form can be checked against each other outside the program.
//
// Every function here takes time that grows with the text plus the key, never
// with their product, whatever the two hold: a key of 100,000 letters over a
// line of millions of the same letter costs what one pass over the line
// costs.
namespace keyword_search {

// The rule: the key, composed (NFC), occurs in the line once both are case
// folded, every character on its own by Unicode's simple case folding
// (lower_case.h). The line is
// tested whole, its line terminator included; the empty key occurs in every
// line.
bool line_matches(QStringView line, const QString &key);

// The positions, in ascending order, of the lines of `lines` for which
// line_matches(line, key) holds.
QList<qsizetype> matching_lines(const QStringList &lines, const QString &key);

// The lines of `text` that match `key`, in ascending order, the text cut into
// lines after every "\n" (a last line without one is a line too); each line
// with its "\n". The text is searched whole, once, and no line is copied out
// of it.
QList<platform::Span> matching_spans(QStringView text, const QString &key);

// One key looked for in many texts, its lowering and the buffers kept from
// one text to the next.
class Matcher {
public:
    explicit Matcher(const QString &key);

    // line_matches(line, key).
    bool holds(QStringView line);

    // matching_spans(text, key).
    QList<platform::Span> lines(QStringView text);

    // Appends to `out` the stretches of `text` that occurrences of the key
    // cover, shifted by `offset`: every occurrence, overlapping ones too, and
    // stretches that touch joined into one, also with the last one of `out`.
    // A stretch holds whole characters of `text`: a character whose folding
    // the key only partly takes (a surrogate pair's, for a key of a lone
    // surrogate) is marked whole. `out` must end at or before `offset`. For a non-empty key
    // something is appended exactly when line_matches(text, key) holds.
    void occurrences(QStringView text, qsizetype offset, QList<platform::Span> &out);

private:
    template <typename Unit>
    QList<platform::Span> lines_in(LoweredText<Unit> &lowered, QStringView text);
    template <typename Unit>
    void occurrences_in(LoweredText<Unit> &lowered, QStringView text, qsizetype offset, QList<platform::Span> &out);

    Key key;
    LoweredText<char> bytes;     // for a key that folds to ASCII
    LoweredText<char16_t> units; // for any other
};

} // namespace keyword_search
