#include "matcher.h"

#include <QHash>

#include <cstring>
#include <string>
#include <string_view>

namespace keyword_search {

namespace {

// Stands for every unit outside ASCII in a lowered line; no ASCII key holds it.
constexpr char outside_ascii = char(0x80);

// Lower-cases `size` units by the ASCII rule into as many bytes, and gives
// the OR of all units: below 0x80 exactly when they all are ASCII, and then
// the bytes are what QString::toLower gives. The arguments cannot alias and
// the loop has no early exit, so that the compiler vectorises it; lines
// outside ASCII are rare.
char16_t ascii_lower(const char16_t *__restrict from, char *__restrict to, qsizetype size)
{
    // Sixteen-bit arithmetic throughout, so that the vectorised loop works on
    // eight units at a time rather than widening them.
    char16_t seen = 0;
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = from[i];
        seen |= c;
        const char16_t upper = char16_t(c - u'A') < char16_t(26) ? char16_t(32) : char16_t(0);
        to[i] = char(char16_t(c + upper));
    }
    return seen;
}

bool is_ascii(const char16_t *units, qsizetype size)
{
    char16_t seen = 0;
    for (qsizetype i = 0; i < size; ++i)
        seen |= units[i];
    return seen < 0x80;
}

// The lowered line, one byte per unit of line.toLower(), with every unit
// outside ASCII as `outside_ascii`. Qt lowers a text one code point at a
// time, so each character outside ASCII is lowered on its own: that keeps
// the characters that lower to ASCII ("K" to "k") and those that grow ("İ"
// to "i" and a combining dot) exactly as the whole line would have them.
void lower_with_stand_ins(const QString &line, std::string &out)
{
    out.clear();
    const qsizetype size = line.size();
    const QChar *units = line.constData();
    for (qsizetype i = 0; i < size; ++i) {
        const unsigned c = units[i].unicode();
        if (c < 0x80) {
            out.push_back(char(c + (c - 'A' < 26u ? 32u : 0u)));
            continue;
        }
        const qsizetype length = units[i].isHighSurrogate() && i + 1 < size && units[i + 1].isLowSurrogate() ? 2 : 1;
        const QString lowered = QString(units + i, length).toLower();
        for (QChar u : lowered)
            out.push_back(u.unicode() < 0x80 ? char(u.unicode()) : outside_ascii);
        i += length - 1;
    }
}

} // namespace

bool line_matches(const QString &line, const QString &key)
{
    return line.toLower().contains(key.toLower());
}

QList<qsizetype> matching_lines(const QStringList &lines, const QString &key)
{
    QList<qsizetype> found;
    const QString lower_key = key.toLower();
    std::string key_bytes(size_t(lower_key.size()), '\0');
    const bool key_is_ascii =
        ascii_lower(reinterpret_cast<const char16_t *>(lower_key.utf16()), key_bytes.data(), lower_key.size()) < 0x80;

    if (lower_key.isEmpty()) {
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (line_matches(lines[i], key))
                found.append(i);
        }
        return found;
    }
    if (!key_is_ascii) {
        // A lowered key outside ASCII cannot occur in a lowered ASCII line,
        // so only the other lines need the rule.
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const QString &line = lines[i];
            if (!is_ascii(reinterpret_cast<const char16_t *>(line.utf16()), line.size()) && line_matches(line, key))
                found.append(i);
        }
        return found;
    }

    // The lowered key decides, not the key as typed: the Kelvin sign lowers
    // to "k", so a key outside ASCII may still be looked for byte by byte.
    const std::string_view needle(key_bytes);
    std::string lowered;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString &line = lines[i];
        lowered.resize(size_t(line.size()));
        if (ascii_lower(reinterpret_cast<const char16_t *>(line.utf16()), lowered.data(), line.size()) >= 0x80)
            lower_with_stand_ins(line, lowered);
        if (std::string_view(lowered).find(needle) != std::string_view::npos)
            found.append(i);
    }
    return found;
}

namespace {

constexpr char16_t not_one_unit = 0xFFFF;

// What a unit outside ASCII lowers to, as one byte of the lowered text: the
// ASCII letter it becomes (the Kelvin sign gives "k"), `outside_ascii` when it
// stays outside ASCII as one unit, or `not_one_unit` when its lowering is not
// one unit (a surrogate, "İ"): a line holding such a unit is tested by the
// rule itself. Texts hold few distinct such units, so each is worked out once.
char16_t lowered_unit(char16_t unit, QHash<char16_t, char16_t> &known)
{
    const auto it = known.constFind(unit);
    if (it != known.cend())
        return *it;
    char16_t code = not_one_unit;
    if (!QChar::isSurrogate(unit)) {
        const QString lowered = QString(QChar(unit)).toLower();
        if (lowered.size() == 1)
            code = lowered[0].unicode() < 0x80 ? lowered[0].unicode() : char16_t(0x80);
    }
    known.insert(unit, code);
    return code;
}

LineSpan line_around(std::string_view text, size_t at)
{
    const size_t before = at == 0 ? std::string_view::npos : text.rfind('\n', at - 1);
    const size_t start = before == std::string_view::npos ? 0 : before + 1;
    const size_t newline = text.find('\n', at);
    const size_t end = newline == std::string_view::npos ? text.size() : newline + 1;
    return {qsizetype(start), qsizetype(end - start)};
}

} // namespace

QList<LineSpan> matching_spans(const QString &text, const QString &key)
{
    QList<LineSpan> found;
    const QString lower_key = key.toLower();
    std::string needle(size_t(lower_key.size()), '\0');
    const bool key_is_ascii =
        ascii_lower(reinterpret_cast<const char16_t *>(lower_key.utf16()), needle.data(), lower_key.size()) < 0x80;

    if (key_is_ascii && !needle.empty()) {
        // The whole text lowered at once, one byte a unit; the few lines with
        // a unit whose lowering is not one unit are set apart for the rule.
        // One buffer for every text searched: a whole-Bible search lowers
        // megabytes, and fresh memory for each book costs more than the work.
        static thread_local std::string lowered;
        lowered.resize(size_t(text.size()));
        QList<LineSpan> by_the_rule;
        if (ascii_lower(reinterpret_cast<const char16_t *>(text.utf16()), lowered.data(), text.size()) >= 0x80) {
            QHash<char16_t, char16_t> known;
            const char16_t *units = reinterpret_cast<const char16_t *>(text.utf16());
            QList<size_t> odd_units;
            for (qsizetype i = 0; i < text.size(); ++i) {
                if (units[i] < 0x80)
                    continue;
                const char16_t code = lowered_unit(units[i], known);
                lowered[size_t(i)] = code == not_one_unit ? outside_ascii : char(code);
                if (code == not_one_unit)
                    odd_units.append(size_t(i));
            }
            // Only now, when no unit outside ASCII stands as its low byte
            // (which may read as a line break), are the lines found.
            for (size_t at : odd_units) {
                const LineSpan line = line_around(lowered, at);
                if (by_the_rule.isEmpty() || by_the_rule.last().start != line.start)
                    by_the_rule.append(line);
            }
        }

        // Every occurrence in the lowered text, each a hit of the line it
        // starts in when it ends within that line; the search then goes on
        // after that line, since a line counts once.
        const std::string_view haystack(lowered.data(), size_t(text.size()));
        qsizetype next_rule_line = 0;
        size_t from = 0;
        auto take_rule_lines_before = [&](qsizetype position) {
            for (; next_rule_line < by_the_rule.size() && by_the_rule[next_rule_line].start < position; ++next_rule_line) {
                const LineSpan &line = by_the_rule[next_rule_line];
                if (line_matches(text.sliced(line.start, line.length), key))
                    found.append(line);
            }
        };
        for (;;) {
            // glibc's memmem beats a find that stops at every first letter.
            const void *hit = memmem(haystack.data() + from, haystack.size() - from, needle.data(), needle.size());
            if (!hit)
                break;
            const size_t at = size_t(static_cast<const char *>(hit) - haystack.data());
            const LineSpan line = line_around(haystack, at);
            const size_t end = size_t(line.start + line.length);
            take_rule_lines_before(line.start);
            const bool rule_line = next_rule_line < by_the_rule.size() && by_the_rule[next_rule_line].start == line.start;
            if (rule_line) {
                take_rule_lines_before(line.start + 1);
                from = end;
            } else if (at + needle.size() <= end) {
                found.append(line);
                from = end;
            } else {
                from = at + 1; // it ran into the next line: no hit here
            }
        }
        take_rule_lines_before(text.size() + 1);
        return found;
    }

    // A key that lowers outside ASCII (or to nothing): line by line, by the
    // rules of matching_lines.
    QStringList lines;
    QList<LineSpan> spans;
    for (qsizetype start = 0; start < text.size();) {
        const qsizetype newline = text.indexOf(u'\n', start);
        const qsizetype end = newline < 0 ? text.size() : newline + 1;
        lines.append(text.sliced(start, end - start));
        spans.append({start, end - start});
        start = end;
    }
    for (qsizetype i : matching_lines(lines, key))
        found.append(spans[i]);
    return found;
}

} // namespace keyword_search
