#pragma once

#include "platform/core/fault.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <functional>
#include <optional>

// Which words of the text in the working directory render which original
// words: for each verse line whose words carry Strong's numbers, where those
// words stand in the line (as the book file writes it) and the numbers each
// carries. The importer writes the record (text_folder::words_record) beside
// the book files, which stay exactly as they are; a text without numbers has
// none. This is the one place that writes and reads it.
//
// The record's text, UTF-8, "\n" ending every line:
//   versaloom-words 1                       the form and its version
//   @john.txt                               a book file; its lines follow
//   15 4+3:G1063 8+3:G2316 27+9:G2889       a line (0 the book's first), then
//                                           its words: start+length:numbers
//   ...                                     (numbers joined by ",")
// Books in catalogue order, lines in file order, words in line order, none
// overlapping; positions count UTF-16 units of the line, its "C:V " included.
namespace scripture {

// A word (or a run of words, "only begotten") that renders one or more
// original words.
struct NumberedSpan {
    qsizetype start = 0;
    qsizetype length = 0;
    QStringList numbers; // "G26", "H430": a letter, then the number without leading zeros
    friend bool operator==(const NumberedSpan &, const NumberedSpan &) = default;
};

// The numbered words of one line of a book file.
struct LineWords {
    qsizetype line = 0; // its place among the file's lines, 0 the first
    QList<NumberedSpan> words;
    friend bool operator==(const LineWords &, const LineWords &) = default;
};

struct BookWords {
    QString file;  // the catalogue name, "john.txt"
    QString lines; // as book_words_text gives them
};

// The first line of every record of this form.
inline const QString words_record_heading = QStringLiteral("versaloom-words 1");

// A number as the record keeps it: "strong:G0026", "G26" and "g26" all give
// "G26"; anything that is no Greek (G) or Hebrew (H) number of Strong's gives
// an empty text.
QString strong_number(QStringView token);

// The lines of one book in the record's form (no heading, no "@" line);
// what the importer's readers hand on, too.
QString book_words_text(const QList<LineWords> &lines);

// The whole record for `books` (catalogue order); empty when no word of any
// book carries a number, so that such a text gets no record.
QString words_record_text(const QList<BookWords> &books);

// Calls `each` with every number that the lines `text` (as book_words_text
// gives them) hold, as often as words carry it, as a view into `text`.
void for_each_number(QStringView text, const std::function<void(QStringView)> &each);

// The record, read.
class TextWords {
public:
    // Whether the text has numbers at all.
    bool empty() const { return lines_.isEmpty(); }

    // The numbers of the word at `position` of line `line` of `file`; none
    // for a position between words, or in a line without numbers.
    QStringList numbers_at(const QString &file, qsizetype line, qsizetype position) const;

    // The numbered words of line `line` of `file`, in line order.
    QList<NumberedSpan> words_in(const QString &file, qsizetype line) const;

    // Every line whose words carry `number`, in book and line order, each
    // once, with the spans of the words that carry it (their `numbers`
    // holding that number alone).
    struct Use {
        QString file;
        qsizetype line = 0;
        QList<NumberedSpan> words; // only those that carry the number
    };
    QList<Use> uses(const QString &number, const QStringList &files = {}) const;

    // Reads the record's text; nothing, with `bad_line` (from 1) the first
    // line that breaks the form, when it is not in the form.
    static std::optional<TextWords> parse(const QString &text, int *bad_line = nullptr);

private:
    // The record's lines are checked when it is read; the words of a line
    // are taken out of the text (and checked) only when asked for, so that a
    // look-up costs no more than a scan. A word not in its form ends its
    // line's words.
    struct Line {
        qsizetype book;
        qsizetype line;
        qsizetype from; // its words' text in text_, after the line number
        qsizetype to;
    };
    QList<NumberedSpan> words_of(const Line &line) const;
    QString text_;
    QStringList books_;
    QList<Line> lines_; // book, then line order
};

// The record in the working directory. Absent: an empty TextWords (a text
// without numbers). A record that cannot be read or breaks the form: nothing,
// and `fault` says why (a record not in its form: Kind::record_not_in_form).
std::optional<TextWords> text_words(platform::Fault *fault = nullptr);

} // namespace scripture
