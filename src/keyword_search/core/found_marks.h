#pragma once

#include "platform/gui.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

// Where a search's key stands in what the search shows, so that the result
// area can mark it.
namespace keyword_search {

// The occurrences of one key in texts, by the rule of line_matches: a text
// holds the key where its characters, each put in lower case on its own (as
// QString::toLower does), give the lowered key.
class Occurrences {
public:
    explicit Occurrences(const QString &key);

    // Appends to `out` the stretches of `text` that occurrences of the key
    // cover, shifted by `offset`: every occurrence, overlapping ones too, and
    // stretches that touch joined into one. A stretch holds whole characters
    // of `text`: a character whose lowering the key only partly takes (the
    // dotted capital I lowers to two units) is marked whole. `out` must end
    // at or before `offset`. For a non-empty key something is appended
    // exactly when line_matches(text, key) holds.
    void find(QStringView text, qsizetype offset, QList<platform::Span> &out);

private:
    void find_by_characters(QStringView text, qsizetype offset, QList<platform::Span> &out);

    QString lowered_key;
    QString lowered;                 // the text being searched, lowered unit for unit
    QHash<char16_t, char16_t> known; // units outside ASCII and what they lower to
};

// The marks of a search's hits in the result area, which shows `hits` one
// after another: in each hit the key's occurrences in its display-name line
// and in its line, each tested on its own as the search tested the line, so
// that nothing is marked across the two, nor across two hits.
QList<platform::Span> hit_marks(const QStringList &hits, const QString &searchkey);

} // namespace keyword_search
