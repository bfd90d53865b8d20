#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Whether a line holds a search key, without regard to letter case. Qt Core
// alone, so that the rule and its fast form can be checked against each other
// outside the program.
namespace keyword_search {

// The rule: the key occurs in the line once both are put in lower case by
// Qt's Unicode mapping of every character (QString::toLower). The line is
// tested whole, its line terminator included; the empty key occurs in every
// line.
bool line_matches(const QString &line, const QString &key);

// The positions, in ascending order, of the lines of `lines` for which
// line_matches(line, key) holds. Gives exactly what the rule gives, but a
// line of plain ASCII is compared byte for byte against the lower-cased key,
// and only lines holding other characters pay for the full mapping.
QList<qsizetype> matching_lines(const QStringList &lines, const QString &key);

// A line of a whole text: where it starts and how many units it holds, its
// "\n" included.
struct LineSpan {
    qsizetype start = 0;
    qsizetype length = 0;
    friend bool operator==(const LineSpan &, const LineSpan &) = default;
};

// The lines of `text` that match `key`, in ascending order, the text cut into
// lines after every "\n" (a last line without one is a line too). Gives the
// lines that matching_lines gives for the same lines, but a text of plain
// ASCII is searched whole, once, and no line is copied out of it.
QList<LineSpan> matching_spans(const QString &text, const QString &key);

} // namespace keyword_search
