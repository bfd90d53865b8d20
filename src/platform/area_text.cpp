#include "area_text.h"

#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

namespace platform::internal {

namespace {

// Lines and characters after which a block ends at the next line break. Few
// large blocks load fast (the document spends most of its time making
// blocks); small ones lay out fast.
constexpr int lines_per_block = 32;
constexpr qsizetype chars_per_block = 2 * longest_block_line;

// Where in [from, to) a long line is best cut: right after the last space of
// the chunk's final stretch, else at `to` itself; never inside a surrogate
// pair.
qsizetype cut_point(const QString &text, qsizetype from, qsizetype to)
{
    const qsizetype look_back = std::min<qsizetype>(512, to - from - 1);
    for (qsizetype i = to - 1; i >= to - look_back; --i) {
        if (text.at(i) == u' ')
            return i + 1;
    }
    if (text.at(to - 1).isHighSurrogate())
        return to - 1;
    return to;
}

const char *const inserted_property = "versaloom_inserted_breaks";

QList<qsizetype> inserted_of(const QPlainTextEdit *area)
{
    return area->property(inserted_property).value<QList<qsizetype>>();
}

} // namespace

AreaText as_area_text(QString text)
{
    // Line ends are found with indexOf, which scans many units at a time: the
    // whole Bible is passed over twice in about the time of one plain loop.
    const qsizetype n = text.size();
    bool has_long_line = false;
    for (qsizetype from = 0;;) {
        const qsizetype line_end = text.indexOf(u'\n', from);
        if ((line_end < 0 ? n : line_end) - from > longest_block_line) {
            has_long_line = true;
            break;
        }
        if (line_end < 0)
            break;
        from = line_end + 1;
    }

    AreaText result;
    if (!has_long_line) {
        // The common case, lines far shorter than a block, is changed in place.
        int lines = 0;
        qsizetype block_start = 0;
        QChar *const units = text.data();
        for (qsizetype at = text.indexOf(u'\n'); at >= 0; at = text.indexOf(u'\n', at + 1)) {
            if (++lines < lines_per_block && at - block_start < chars_per_block) {
                units[at] = QChar::LineSeparator;
            } else {
                lines = 0;
                block_start = at + 1;
            }
        }
        result.shown = std::move(text);
        return result;
    }

    QString &shown = result.shown;
    shown.reserve(text.size() + text.size() / longest_block_line + 1);
    int lines = 0;
    qsizetype block_start = 0; // in `shown`
    qsizetype i = 0;
    while (i < n) {
        qsizetype end = text.indexOf(u'\n', i);
        const bool has_break = end >= 0;
        if (!has_break)
            end = n;
        // The line, cut into pieces no longer than a block line.
        qsizetype from = i;
        while (end - from > longest_block_line) {
            const qsizetype cut = cut_point(text, from, from + longest_block_line);
            shown.append(QStringView(text).sliced(from, cut - from));
            result.inserted.append(shown.size());
            shown.append(QChar::ParagraphSeparator);
            block_start = shown.size();
            lines = 0;
            from = cut;
        }
        shown.append(QStringView(text).sliced(from, end - from));
        if (has_break) {
            if (++lines < lines_per_block && shown.size() - block_start < chars_per_block) {
                shown.append(QChar::LineSeparator);
            } else {
                shown.append(u'\n');
                lines = 0;
                block_start = shown.size();
            }
        }
        i = end + 1;
    }
    return result;
}

QString as_user_text(QString piece, qsizetype start, const QList<qsizetype> &inserted)
{
    auto first = std::lower_bound(inserted.cbegin(), inserted.cend(), start);
    auto last = std::lower_bound(first, inserted.cend(), start + piece.size());
    // From the back, so that the positions ahead stay true.
    for (auto it = last; it != first;) {
        --it;
        piece.remove(*it - start, 1);
    }
    piece.replace(QChar::ParagraphSeparator, u'\n');
    piece.replace(QChar::LineSeparator, u'\n');
    return piece;
}

void show_text(QPlainTextEdit *area, QString text)
{
    AreaText held = as_area_text(std::move(text));
    area->setProperty(inserted_property, QVariant::fromValue(held.inserted));
    area->setPlainText(held.shown);
}

QString selected_text(const QPlainTextEdit *area)
{
    const QTextCursor cursor = area->textCursor();
    // Qt gives every line and block break inside a selection as a separator.
    return as_user_text(cursor.selectedText(), cursor.selectionStart(), inserted_of(area));
}

QString whole_text(const QPlainTextEdit *area)
{
    // The raw text: toPlainText would also turn no-break spaces into spaces.
    return as_user_text(area->document()->toRawText(), 0, inserted_of(area));
}

qsizetype shown_position(const QList<qsizetype> &inserted, qsizetype offset)
{
    // The character moves on by one for each inserted break before it. The
    // k-th break stands before the user's offset inserted[k] - k, a count
    // that never falls, so the breaks before `offset` are found by halving.
    qsizetype low = 0, high = inserted.size();
    while (low < high) {
        const qsizetype mid = (low + high) / 2;
        if (inserted[mid] - mid <= offset)
            low = mid + 1;
        else
            high = mid;
    }
    return offset + low;
}

QList<qsizetype> inserted_breaks(const QPlainTextEdit *area)
{
    return inserted_of(area);
}

} // namespace platform::internal
