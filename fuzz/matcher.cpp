// An arbitrary key and text through the search's matcher and the marks'
// places. The rule is worked out here a second time, plainly: the key put in
// its composed form (NFC), every character of the lines and the key case
// folded on its own by QString::toCaseFolded, then a substring test; the fast path must give the same
// lines for every input. The places the marks go are worked out plainly too
// (each lowered unit remembering its character, the key looked for from
// every position) and must be what the matcher gives for every line.
//
// Input: when it holds a NUL byte, the key is what stands before the first
// one (line breaks and all) and the text what follows; otherwise the key is
// the first line without its line break and the text the rest. Both are read
// as UTF-8, invalid sequences decoded as QString::fromUtf8 does. An input that
// begins with the bytes FF FE is read as raw UTF-16 instead (little-endian,
// lone surrogates included), the key ending at the first U+0000.

#include "fuzz_support.h"

#include "keyword_search/core/matcher.h"
#include "platform/core/textfile.h"

#include <QList>

#include <algorithm>

#include <cstdint>
#include <cstring>

using fuzz::check;
using fuzz::shown;

namespace {

// Each character case folded on its own; for each folded unit, where its
// character starts and ends.
QString lowered_by_characters(const QString &text, QList<qsizetype> *starts = nullptr, QList<qsizetype> *ends = nullptr)
{
    QString lowered;
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype length =
            text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2 : 1;
        for (QChar unit : text.mid(i, length).toCaseFolded()) {
            lowered.append(unit);
            if (starts)
                starts->append(i);
            if (ends)
                ends->append(i + length);
        }
        i += length;
    }
    return lowered;
}

QString folded_key(const QString &key)
{
    return lowered_by_characters(key.normalized(QString::NormalizationForm_C));
}

QList<qsizetype> expected_matches(const QStringList &lines, const QString &key)
{
    const QString lower_key = folded_key(key);
    QList<qsizetype> found;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lowered_by_characters(lines[i]).contains(lower_key))
            found.append(i);
    }
    return found;
}

// The stretches of `line` that occurrences of the key cover, joined where
// they overlap or touch, in whole characters.
QList<platform::Span> expected_marks(const QString &line, const QString &key)
{
    const QString lower_key = folded_key(key);
    QList<platform::Span> found;
    if (lower_key.isEmpty())
        return found;
    QList<qsizetype> starts, ends;
    const QString lowered = lowered_by_characters(line, &starts, &ends);
    for (qsizetype at = lowered.indexOf(lower_key); at >= 0; at = lowered.indexOf(lower_key, at + 1)) {
        const qsizetype start = starts[at], end = ends[at + lower_key.size() - 1];
        if (!found.isEmpty() && found.last().end() >= start)
            found.last().length = std::max(found.last().end(), end) - found.last().start;
        else
            found.append({start, end - start});
    }
    return found;
}

QString shown_spans(const QList<platform::Span> &spans)
{
    QStringList parts;
    for (const platform::Span &span : spans)
        parts << QString::number(span.start) + QStringLiteral("+") + QString::number(span.length);
    return QStringLiteral("[") + parts.join(QStringLiteral(",")) + QStringLiteral("]");
}

QString positions(const QList<qsizetype> &list)
{
    QStringList parts;
    for (qsizetype i : list)
        parts << QString::number(i);
    return QStringLiteral("[") + parts.join(QStringLiteral(",")) + QStringLiteral("]");
}

void check_key(const QString &text, const QStringList &lines, const QString &key)
{
    const QList<qsizetype> expected = expected_matches(lines, key);
    // The whole-text search must give the same lines, cut where the lines are.
    const QList<platform::Span> spans = keyword_search::matching_spans(text, key);
    bool same = spans.size() == expected.size();
    for (qsizetype i = 0; same && i < spans.size(); ++i)
        same = text.sliced(spans[i].start, spans[i].length) == lines[expected[i]];
    check(same, "matching_spans gives the lines of the per-character case-folding rule", [&] {
        return QStringLiteral("key ") + shown(key) + QStringLiteral("\ntext ") + shown(text)
               + QStringLiteral("\nexpected ") + positions(expected);
    });
    const QList<qsizetype> got = keyword_search::matching_lines(lines, key);
    check(got == expected, "matching_lines gives the lines of the per-character case-folding rule", [&] {
        return QStringLiteral("key ") + shown(key) + QStringLiteral("\nlines ") + shown(lines)
               + QStringLiteral("\ngot ") + positions(got) + QStringLiteral(", expected ") + positions(expected);
    });
    // The single-line test must be the rule too, line by line, and the marks'
    // places those of the plain search.
    keyword_search::Matcher matcher(key);
    qsizetype next = 0;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const bool hit = next < expected.size() && expected[next] == i;
        if (hit)
            ++next;
        check(keyword_search::line_matches(lines[i], key) == hit, "line_matches is the rule",
              [&] { return QStringLiteral("key ") + shown(key) + QStringLiteral(", line ") + shown(lines[i]); });
        QList<platform::Span> marks;
        matcher.occurrences(lines[i], 0, marks);
        const QList<platform::Span> want = expected_marks(lines[i], key);
        check(marks == want, "the marks' places are those of the plain search", [&] {
            return QStringLiteral("key ") + shown(key) + QStringLiteral(", line ") + shown(lines[i])
                   + QStringLiteral("\ngot ") + shown_spans(marks) + QStringLiteral(", expected ") + shown_spans(want);
        });
    }
}

QString utf16_from(const uint8_t *data, size_t size)
{
    QString text(qsizetype(size / 2), Qt::Uninitialized);
    for (size_t i = 0; i + 1 < size; i += 2)
        text[qsizetype(i / 2)] = QChar(char16_t(data[i] | (data[i + 1] << 8)));
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QString key;
    QString text;
    if (size >= 2 && data[0] == 0xff && data[1] == 0xfe) {
        const QString all = utf16_from(data + 2, size - 2);
        const qsizetype nul = all.indexOf(QChar(0));
        key = nul < 0 ? all : all.first(nul);
        text = nul < 0 ? QString() : all.sliced(nul + 1);
    } else {
        const char *bytes = reinterpret_cast<const char *>(data);
        const void *nul = std::memchr(bytes, 0, size);
        const void *line_end = std::memchr(bytes, '\n', size);
        const char *cut = static_cast<const char *>(nul ? nul : line_end);
        if (cut) {
            key = QString::fromUtf8(bytes, cut - bytes);
            text = QString::fromUtf8(cut + 1, qsizetype(size) - (cut + 1 - bytes));
        } else {
            key = QString::fromUtf8(bytes, qsizetype(size));
        }
    }

    const QStringList lines = platform::textfile::split_lines(text);
    check(lines.join(QString()) == text, "split_lines keeps every character of the text",
          [&] { return shown(text) + QStringLiteral(" -> ") + shown(lines); });

    check_key(text, lines, key);
    // The same key in other letter cases, and a piece cut out of one of the
    // lines, which is a key that hits: random keys seldom do.
    check_key(text, lines, key.toUpper());
    check_key(text, lines, key.toLower());
    if (!lines.isEmpty()) {
        const QString &line = lines[qsizetype(size % size_t(lines.size()))];
        const qsizetype from = line.isEmpty() ? 0 : qsizetype(key.size()) % line.size();
        const QString piece = line.mid(from, 1 + qsizetype(size % 7));
        check_key(text, lines, piece);
        check_key(text, lines, piece.toUpper());
    }
    return 0;
}
