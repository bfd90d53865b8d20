#include "matcher.h"

#include <cstring>
#include <string.h>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace keyword_search {

namespace {

using platform::Span;

template <typename Unit>
std::basic_string_view<Unit> key_as(const Key &key)
{
    if constexpr (std::is_same_v<Unit, char>)
        return key.bytes();
    else
        return key.units();
}

// The first occurrence of `key` in `text` at or after `from`, or -1, by
// glibc's memmem: linear in the text and the key (Two-Way for long keys),
// and faster than a find that stops at every first letter.
qsizetype memmem_from(std::string_view key, std::string_view text, qsizetype from)
{
    const void *hit = memmem(text.data() + from, text.size() - size_t(from), key.data(), key.size());
    return hit ? static_cast<const char *>(hit) - text.data() : -1;
}

// The first occurrence of the key in `text` at or after `from`, or -1.
// memmem keeps to about a byte a nanosecond on a book, a good part of a
// whole-text search. With SSE2, sixteen places are tested at a time for the
// key's first and last byte, and only a place that holds both is compared
// whole: in a text of words such places are rare, and the pass goes at
// several bytes a nanosecond. Where they are not rare (a text of one letter,
// a key of it), the comparing could cost the text times the key; once it
// costs more than a few passes over the text would, memmem takes over, which
// keeps the whole linear.
qsizetype find_first(const Key &key, std::string_view text, qsizetype from)
{
    const std::string_view k = key.bytes();
#if defined(__SSE2__)
    const qsizetype size = qsizetype(text.size());
    const qsizetype key_size = qsizetype(k.size());
    if (key_size < 2)
        return memmem_from(k, text, from);
    const char *t = text.data();
    const __m128i first = _mm_set1_epi8(k.front());
    const __m128i last = _mm_set1_epi8(k.back());
    qsizetype compared = 0;
    qsizetype at = from;
    for (; at + key_size - 1 + 16 <= size; at += 16) {
        const __m128i starts = _mm_loadu_si128(reinterpret_cast<const __m128i *>(t + at));
        const __m128i ends = _mm_loadu_si128(reinterpret_cast<const __m128i *>(t + at + key_size - 1));
        unsigned both = unsigned(
            _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(starts, first), _mm_cmpeq_epi8(ends, last))));
        for (; both != 0; both &= both - 1) {
            const qsizetype place = at + __builtin_ctz(both);
            if (std::memcmp(t + place + 1, k.data() + 1, size_t(key_size - 2)) == 0)
                return place;
            compared += key_size;
        }
        if (compared > 4 * (at - from + key_size) + 256)
            break;
    }
    return memmem_from(k, text, at);
#else
    return memmem_from(k, text, from);
#endif
}

// The same over lowered units, by Knuth, Morris and Pratt: each unit of the
// text is looked at a bounded number of times on average, whatever the key.
// Where no part of the key is under way, the next first unit of the key is
// looked for at Qt's pace.
qsizetype find_first(const Key &key, std::u16string_view text, qsizetype from)
{
    const std::u16string_view k = key.units();
    const std::vector<qsizetype> &borders = key.borders();
    const qsizetype size = qsizetype(text.size());
    const qsizetype key_size = qsizetype(k.size());
    qsizetype state = 0;
    for (qsizetype at = from; at < size; ++at) {
        if (state == 0) {
            const qsizetype next = QStringView(text.data() + at, size - at).indexOf(QChar(k[0]));
            if (next < 0)
                return -1;
            at += next;
        }
        const char16_t c = text[size_t(at)];
        while (state > 0 && k[size_t(state)] != c)
            state = borders[size_t(state - 1)];
        if (k[size_t(state)] == c)
            ++state;
        if (state == key_size)
            return at + 1 - key_size;
    }
    return -1;
}

// Every occurrence of the key in `text`, overlapping ones too, handed to
// `cover` as stretches [start, end) of `text`, those that overlap or touch
// joined, in ascending order. Between occurrences the text goes by
// find_first; from an occurrence on, unit by unit while a further
// occurrence may be under way. So each unit is looked at a bounded number of
// times, and find_first, whose start costs the key's length, starts at most
// once per key's length of text.
template <typename Unit, typename Cover>
void each_covered(const Key &key, std::basic_string_view<Unit> text, Cover &&cover)
{
    const std::basic_string_view<Unit> k = key_as<Unit>(key);
    const std::vector<qsizetype> &borders = key.borders();
    const qsizetype size = qsizetype(text.size());
    const qsizetype key_size = qsizetype(k.size());
    qsizetype open_start = -1;
    qsizetype open_end = -1;
    auto found = [&](qsizetype start) {
        if (open_start >= 0 && start <= open_end) {
            open_end = start + key_size;
            return;
        }
        if (open_start >= 0)
            cover(open_start, open_end);
        open_start = start;
        open_end = start + key_size;
    };
    qsizetype state = 0;
    for (qsizetype at = 0; at < size;) {
        if (state == 0) {
            const qsizetype hit = find_first(key, text, at);
            if (hit < 0)
                break;
            found(hit);
            at = hit + key_size;
            state = borders[size_t(key_size - 1)];
            continue;
        }
        const Unit c = text[size_t(at++)];
        while (state > 0 && k[size_t(state)] != c)
            state = borders[size_t(state - 1)];
        if (k[size_t(state)] == c)
            ++state;
        if (state == key_size) {
            found(at - key_size);
            state = borders[size_t(key_size - 1)];
        }
    }
    if (open_start >= 0)
        cover(open_start, open_end);
}

// The last line break in [from, to) of `text`, or -1.
qsizetype last_break(std::string_view text, qsizetype from, qsizetype to)
{
    const void *at = memrchr(text.data() + from, '\n', size_t(to - from));
    return at ? static_cast<const char *>(at) - text.data() : -1;
}

qsizetype last_break(std::u16string_view text, qsizetype from, qsizetype to)
{
    const qsizetype at = QStringView(text.data() + from, to - from).lastIndexOf(u'\n');
    return at < 0 ? -1 : from + at;
}

// The first line break at or after `from`, or -1.
qsizetype next_break(std::string_view text, qsizetype from)
{
    const void *at = std::memchr(text.data() + from, '\n', text.size() - size_t(from));
    return at ? static_cast<const char *>(at) - text.data() : -1;
}

qsizetype next_break(std::u16string_view text, qsizetype from)
{
    const qsizetype at = QStringView(text.data() + from, qsizetype(text.size()) - from).indexOf(u'\n');
    return at < 0 ? -1 : from + at;
}

void add(QList<Span> &out, qsizetype start, qsizetype end)
{
    if (!out.isEmpty() && out.last().end() >= start) {
        Span &last = out.last();
        last.length = std::max(last.end(), end) - last.start;
        return;
    }
    out.append({start, end - start});
}

} // namespace

Matcher::Matcher(const QString &key) : key(key) {}

bool Matcher::holds(QStringView line)
{
    if (key.empty())
        return true;
    if (key.ascii()) {
        bytes.lower(line);
        return find_first(key, bytes.units(), 0) >= 0;
    }
    units.lower(line);
    return find_first(key, units.units(), 0) >= 0;
}

template <typename Unit>
QList<Span> Matcher::lines_in(LoweredText<Unit> &lowered, QStringView text)
{
    QList<Span> found;
    lowered.lower(text);
    const std::basic_string_view<Unit> l = lowered.units();
    const qsizetype size = qsizetype(l.size());
    // Each hit lies within one line, since the key fits a line; the search
    // goes on after that line, since a line counts once.
    for (qsizetype from = 0; from < size;) {
        const qsizetype hit = find_first(key, l, from);
        if (hit < 0)
            break;
        const qsizetype before = last_break(l, from, hit);
        const qsizetype start = before < 0 ? from : before + 1;
        const qsizetype after = next_break(l, hit + key.size() - 1);
        const qsizetype end = after < 0 ? size : after + 1;
        found.append(lowered.source(start, end));
        from = end;
    }
    return found;
}

QList<Span> Matcher::lines(QStringView text)
{
    if (key.empty()) {
        QList<Span> every;
        for (qsizetype start = 0; start < text.size();) {
            const qsizetype newline = text.indexOf(u'\n', start);
            const qsizetype end = newline < 0 ? text.size() : newline + 1;
            every.append({start, end - start});
            start = end;
        }
        return every;
    }
    if (!key.fits_a_line())
        return {};
    return key.ascii() ? lines_in(bytes, text) : lines_in(units, text);
}

template <typename Unit>
void Matcher::occurrences_in(LoweredText<Unit> &lowered, QStringView text, qsizetype offset, QList<Span> &out)
{
    lowered.lower(text);
    each_covered(key, lowered.units(), [&](qsizetype start, qsizetype end) {
        const Span covered = lowered.source(start, end);
        add(out, offset + covered.start, offset + covered.end());
    });
}

void Matcher::occurrences(QStringView text, qsizetype offset, QList<Span> &out)
{
    if (key.empty())
        return;
    if (key.ascii())
        occurrences_in(bytes, text, offset, out);
    else
        occurrences_in(units, text, offset, out);
}

bool line_matches(QStringView line, const QString &key)
{
    return Matcher(key).holds(line);
}

QList<qsizetype> matching_lines(const QStringList &lines, const QString &key)
{
    Matcher matcher(key);
    QList<qsizetype> found;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (matcher.holds(lines[i]))
            found.append(i);
    }
    return found;
}

QList<Span> matching_spans(QStringView text, const QString &key)
{
    return Matcher(key).lines(text);
}

} // namespace keyword_search
