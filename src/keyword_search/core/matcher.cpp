#include "matcher.h"

#include <array>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace keyword_search {

namespace {

// Stands for every unit outside ASCII in a lowered line; no ASCII key holds it.
constexpr char outside_ascii = char(0x80);

// Units taken at once by the lowering: two SSE2 registers' worth.
constexpr qsizetype block_units = 16;

// Lowers up to one block of units by the ASCII rule into as many bytes, and
// gives the OR of all units: below 0x80 exactly when they all are ASCII, and
// then the bytes are what QString::toLower gives. Sixteen-bit arithmetic and
// no early exit, so that the compiler vectorises it where SSE2 is not there.
char16_t lower_units(const char16_t *__restrict from, char *__restrict to, qsizetype size)
{
    char16_t seen = 0;
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = from[i];
        seen |= c;
        const char16_t upper = char16_t(c - u'A') < char16_t(26) ? char16_t(32) : char16_t(0);
        to[i] = char(char16_t(c + upper));
    }
    return seen;
}

// Lowers `size` units by the ASCII rule into as many bytes, and hands the
// position of every unit outside ASCII, in ascending order, to `outside`,
// which sets the byte written for it (until then it means nothing). A book
// holds a unit outside ASCII every few thousand units, so the units go a
// block at a time and only a block holding one is looked at unit by unit:
// that keeps the whole pass at the pace of the memory.
template <typename Outside>
void lower_ascii(const char16_t *from, char *to, qsizetype size, Outside &&outside)
{
    qsizetype i = 0;
    auto look_into = [&](qsizetype begin, qsizetype end) {
        for (qsizetype k = begin; k < end; ++k) {
            if (from[k] >= 0x80)
                outside(k);
        }
    };
#if defined(__SSE2__)
    const __m128i beyond_ascii = _mm_set1_epi16(short(0xFF80));
    const __m128i before_a = _mm_set1_epi8('A' - 1);
    const __m128i after_z = _mm_set1_epi8('Z' + 1);
    const __m128i case_bit = _mm_set1_epi8(0x20);
    for (; i + block_units <= size; i += block_units) {
        const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i *>(from + i));
        const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i *>(from + i + 8));
        // The saturating pack keeps every ASCII unit as its byte; the bytes of
        // other units are set by `outside` below.
        const __m128i bytes = _mm_packus_epi16(low, high);
        const __m128i upper = _mm_and_si128(_mm_cmpgt_epi8(bytes, before_a), _mm_cmplt_epi8(bytes, after_z));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(to + i), _mm_or_si128(bytes, _mm_and_si128(upper, case_bit)));
        const __m128i beyond = _mm_and_si128(_mm_or_si128(low, high), beyond_ascii);
        if (_mm_movemask_epi8(_mm_cmpeq_epi16(beyond, _mm_setzero_si128())) != 0xFFFF)
            look_into(i, i + block_units);
    }
#else
    for (; i + block_units <= size; i += block_units) {
        if (lower_units(from + i, to + i, block_units) >= 0x80)
            look_into(i, i + block_units);
    }
#endif
    if (lower_units(from + i, to + i, size - i) >= 0x80)
        look_into(i, size);
}

bool is_ascii(const char16_t *units, qsizetype size)
{
    char16_t seen = 0;
    for (qsizetype i = 0; i < size; ++i)
        seen |= units[i];
    return seen < 0x80;
}

const char16_t *units_of(const QString &text)
{
    return reinterpret_cast<const char16_t *>(text.utf16());
}

// The key as every matcher needs it: by Qt's mapping, and, when that is
// ASCII, as bytes to compare with a lowered line. The lowered key decides, not
// the key as typed: the Kelvin sign lowers to "k", so a key outside ASCII may
// still be looked for byte by byte.
struct LoweredKey {
    QString text;
    std::string bytes;
    bool ascii = false;
};

LoweredKey lower_key(const QString &key)
{
    LoweredKey lowered{key.toLower(), {}, true};
    lowered.bytes.resize(size_t(lowered.text.size()));
    lower_ascii(units_of(lowered.text), lowered.bytes.data(), lowered.text.size(),
                [&](qsizetype) { lowered.ascii = false; });
    return lowered;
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

QList<qsizetype> matching_lines(const QStringList &lines, const QString &key, const LoweredKey &lowered_key)
{
    QList<qsizetype> found;
    if (lowered_key.text.isEmpty()) {
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (line_matches(lines[i], key))
                found.append(i);
        }
        return found;
    }
    if (!lowered_key.ascii) {
        // A lowered key outside ASCII cannot occur in a lowered ASCII line,
        // so only the other lines need the rule.
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const QString &line = lines[i];
            if (!is_ascii(units_of(line), line.size()) && line_matches(line, key))
                found.append(i);
        }
        return found;
    }

    const std::string_view needle(lowered_key.bytes);
    std::string lowered;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString &line = lines[i];
        lowered.resize(size_t(line.size()));
        bool ascii = true;
        lower_ascii(units_of(line), lowered.data(), line.size(), [&](qsizetype) { ascii = false; });
        if (!ascii)
            lower_with_stand_ins(line, lowered);
        if (std::string_view(lowered).find(needle) != std::string_view::npos)
            found.append(i);
    }
    return found;
}

constexpr char16_t not_one_unit = 0xFFFF;

// What units outside ASCII lower to, each worked out once per text: a text
// holds few distinct ones (a book of the King James text four at most), and
// the units are never 0, so an entry of 0 is free.
struct KnownUnits {
    struct Entry {
        char16_t unit = 0;
        char16_t code = 0;
    };
    std::array<Entry, 64> entries{};
};

// What a unit outside ASCII lowers to, as one byte of the lowered text: the
// ASCII letter it becomes (the Kelvin sign gives "k"), `outside_ascii` when it
// stays outside ASCII as one unit, or `not_one_unit` when its lowering is not
// one unit (a surrogate, "İ"): a line holding such a unit is tested by the
// rule itself.
char16_t lowered_unit(char16_t unit, KnownUnits &known)
{
    KnownUnits::Entry &entry = known.entries[unit % known.entries.size()];
    if (entry.unit == unit)
        return entry.code;
    char16_t code = not_one_unit;
    if (!QChar::isSurrogate(unit)) {
        const QString lowered = QString(QChar(unit)).toLower();
        if (lowered.size() == 1)
            code = lowered[0].unicode() < 0x80 ? lowered[0].unicode() : char16_t(0x80);
    }
    entry = {unit, code};
    return code;
}

// The line of `text` around position `at`, no line starting between `floor`
// and `at` but the one starting at `floor_line` (a line start at or before
// `floor`): the search back stops there.
LineSpan line_around(std::string_view text, size_t at, size_t floor, size_t floor_line)
{
    const void *before = memrchr(text.data() + floor, '\n', at - floor);
    const size_t start = before ? size_t(static_cast<const char *>(before) - text.data()) + 1 : floor_line;
    const void *newline = std::memchr(text.data() + at, '\n', text.size() - at);
    const size_t end = newline ? size_t(static_cast<const char *>(newline) - text.data()) + 1 : text.size();
    return {qsizetype(start), qsizetype(end - start)};
}

// First step of a whole-text search: `text` lowered into `lowered`, one byte
// a unit. Gives the lines that hold a unit whose lowering is not one unit;
// the bytes cannot stand for those, so all but their line break are blanked
// with `outside_ascii`, and the rule tests them instead.
QList<LineSpan> lower_text(const QString &text, std::string &lowered)
{
    lowered.resize(size_t(text.size()));
    const char16_t *units = units_of(text);
    KnownUnits known;
    QList<qsizetype> odd_units;
    lower_ascii(units, lowered.data(), text.size(), [&](qsizetype i) {
        const char16_t code = lowered_unit(units[i], known);
        lowered[size_t(i)] = code == not_one_unit ? outside_ascii : char(code);
        if (code == not_one_unit)
            odd_units.append(i);
    });

    // Only now, when no unit outside ASCII stands as its low byte (which may
    // read as a line break), are the lines found.
    QList<LineSpan> rule_lines;
    for (qsizetype at : std::as_const(odd_units)) {
        if (!rule_lines.isEmpty() && at < rule_lines.last().start + rule_lines.last().length)
            continue;
        const LineSpan line = line_around(lowered, size_t(at), 0, 0);
        const bool ends_in_break = lowered[size_t(line.start + line.length - 1)] == '\n';
        std::memset(lowered.data() + line.start, outside_ascii, size_t(line.length - (ends_in_break ? 1 : 0)));
        rule_lines.append(line);
    }
    return rule_lines;
}

// Second step: the lines of the lowered text that hold the needle. Each
// occurrence is a hit of the line it starts in when it ends within that line;
// the search then goes on after that line, since a line counts once.
QList<LineSpan> lines_holding(std::string_view lowered, std::string_view needle)
{
    QList<LineSpan> found;
    size_t from = 0;
    size_t from_line = 0; // where the line holding `from` starts
    for (;;) {
        // glibc's memmem beats a find that stops at every first letter.
        const void *hit = memmem(lowered.data() + from, lowered.size() - from, needle.data(), needle.size());
        if (!hit)
            break;
        const size_t at = size_t(static_cast<const char *>(hit) - lowered.data());
        const LineSpan line = line_around(lowered, at, from, from_line);
        const size_t end = size_t(line.start + line.length);
        if (at + needle.size() <= end) {
            found.append(line);
            from = from_line = end;
        } else {
            // It ran into the next line: no hit here. When it began with this
            // line's break, the next unit starts the next line.
            from = at + 1;
            from_line = from == end ? end : size_t(line.start);
        }
    }
    return found;
}

// Third step: the hits of the lowered text and those of the lines the rule
// tests, in the text's order. A blanked line keeps its line break, so a key
// of a line break alone finds it in both: it counts once.
QList<LineSpan> with_rule_lines(const QList<LineSpan> &hits, const QList<LineSpan> &rule_lines, const QString &text,
                                const QString &key)
{
    if (rule_lines.isEmpty())
        return hits;
    QList<LineSpan> found;
    qsizetype next_hit = 0;
    for (const LineSpan &line : rule_lines) {
        for (; next_hit < hits.size() && hits[next_hit].start < line.start; ++next_hit)
            found.append(hits[next_hit]);
        if (next_hit < hits.size() && hits[next_hit].start == line.start)
            ++next_hit;
        if (line_matches(text.sliced(line.start, line.length), key))
            found.append(line);
    }
    for (; next_hit < hits.size(); ++next_hit)
        found.append(hits[next_hit]);
    return found;
}

} // namespace

bool line_matches(const QString &line, const QString &key)
{
    return line.toLower().contains(key.toLower());
}

QList<qsizetype> matching_lines(const QStringList &lines, const QString &key)
{
    return matching_lines(lines, key, lower_key(key));
}

QList<LineSpan> matching_spans(const QString &text, const QString &key)
{
    const LoweredKey lowered_key = lower_key(key);
    if (lowered_key.ascii && !lowered_key.bytes.empty()) {
        // One buffer for every text searched: a whole-Bible search lowers
        // megabytes, and fresh memory for each book costs more than the work.
        static thread_local std::string lowered;
        const QList<LineSpan> rule_lines = lower_text(text, lowered);
        const QList<LineSpan> hits =
            lines_holding(std::string_view(lowered.data(), size_t(text.size())), lowered_key.bytes);
        return with_rule_lines(hits, rule_lines, text, key);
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
    QList<LineSpan> found;
    for (qsizetype i : matching_lines(lines, key, lowered_key))
        found.append(spans[i]);
    return found;
}

} // namespace keyword_search
