#include "lower_case.h"

#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace keyword_search {

namespace {

using platform::Character;

// Units taken at once by the lowering: two SSE2 registers' worth.
constexpr qsizetype block_units = 16;

// A lowered unit as a Unit of the lowered text.
template <typename Unit>
Unit as_unit(char16_t lowered)
{
    if constexpr (std::is_same_v<Unit, char>)
        return lowered < 0x80 ? char(lowered) : outside_ascii;
    else
        return lowered;
}

// Lowers up to one block of units by the ASCII rule, and gives the OR of all
// units: below 0x80 exactly when they all are ASCII, and then what is written
// is what the folding gives. Sixteen-bit arithmetic and no early exit,
// so that the compiler vectorises it where SSE2 is not there.
template <typename Unit>
char16_t lower_units(const char16_t *__restrict from, Unit *__restrict to, qsizetype size)
{
    char16_t seen = 0;
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = from[i];
        seen |= c;
        const char16_t upper = char16_t(c - u'A') < char16_t(26) ? char16_t(32) : char16_t(0);
        to[i] = Unit(char16_t(c + upper));
    }
    return seen;
}

// Hands the position of every unit outside ASCII in [begin, end) to
// `outside`, in ascending order. A book holds a unit outside ASCII every few
// thousand units, so the units go a block at a time and only a block holding
// one is looked at unit by unit.
template <typename Outside>
void each_outside_ascii(const char16_t *from, qsizetype begin, qsizetype end, Outside &&outside)
{
    qsizetype i = begin;
    for (; i + block_units <= end; i += block_units) {
        char16_t seen = 0;
        for (qsizetype k = 0; k < block_units; ++k)
            seen |= from[i + k];
        if (seen >= 0x80) {
            for (qsizetype k = i; k < i + block_units; ++k) {
                if (from[k] >= 0x80)
                    outside(k);
            }
        }
    }
    for (; i < end; ++i) {
        if (from[i] >= 0x80)
            outside(i);
    }
}

// Lowers `size` units by the ASCII rule into as many Units, and hands the
// position of every unit outside ASCII, in ascending order, to `outside`,
// which sets what is written for it (until then it means nothing). That keeps
// the whole pass at the pace of the memory.
template <typename Unit, typename Outside>
void lower_ascii(const char16_t *from, Unit *to, qsizetype size, Outside &&outside)
{
    qsizetype i = 0;
    auto look_into = [&](qsizetype begin, qsizetype end) {
        for (qsizetype k = begin; k < end; ++k) {
            if (from[k] >= 0x80)
                outside(k);
        }
    };
#if defined(__SSE2__)
    if constexpr (std::is_same_v<Unit, char>) {
        const __m128i beyond_ascii = _mm_set1_epi16(short(0xFF80));
        const __m128i before_a = _mm_set1_epi8('A' - 1);
        const __m128i after_z = _mm_set1_epi8('Z' + 1);
        const __m128i case_bit = _mm_set1_epi8(0x20);
        for (; i + block_units <= size; i += block_units) {
            const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i *>(from + i));
            const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i *>(from + i + 8));
            // The saturating pack keeps every ASCII unit as its byte; the
            // bytes of other units are set by `outside` below.
            const __m128i bytes = _mm_packus_epi16(low, high);
            const __m128i upper = _mm_and_si128(_mm_cmpgt_epi8(bytes, before_a), _mm_cmplt_epi8(bytes, after_z));
            _mm_storeu_si128(reinterpret_cast<__m128i *>(to + i), _mm_or_si128(bytes, _mm_and_si128(upper, case_bit)));
            const __m128i beyond = _mm_and_si128(_mm_or_si128(low, high), beyond_ascii);
            if (_mm_movemask_epi8(_mm_cmpeq_epi16(beyond, _mm_setzero_si128())) != 0xFFFF)
                look_into(i, i + block_units);
        }
    }
#endif
    for (; i + block_units <= size; i += block_units) {
        if (lower_units(from + i, to + i, block_units) >= 0x80)
            look_into(i, i + block_units);
    }
    if (lower_units(from + i, to + i, size - i) >= 0x80)
        look_into(i, size);
}

} // namespace

char16_t CaseTable::one_unit(char16_t unit)
{
    OneUnit &entry = one_units[unit % one_units.size()];
    if (entry.unit == unit)
        return entry.lowered;
    char16_t code = not_one_unit;
    if (!QChar::isSurrogate(unit)) {
        const char32_t folded = QChar::toCaseFolded(char32_t(unit));
        if (folded <= 0xFFFF && !QChar::isSurrogate(folded))
            code = char16_t(folded);
    }
    entry = {unit, code};
    return code;
}

QStringView CaseTable::lowered(QStringView, platform::Character c)
{
    Folding &entry = foldings[c.code % foldings.size()];
    if (entry.length > 0 && entry.code == c.code)
        return QStringView(entry.units.data(), entry.length);
    // A lone surrogate is a code of its own here, and folds to itself.
    const char32_t folded = QChar::toCaseFolded(c.code);
    entry.code = c.code;
    if (QChar::requiresSurrogates(folded)) {
        entry.length = 2;
        entry.units[0] = QChar::highSurrogate(folded);
        entry.units[1] = QChar::lowSurrogate(folded);
    } else {
        entry.length = 1;
        entry.units[0] = char16_t(folded);
    }
    return QStringView(entry.units.data(), entry.length);
}

template <typename Unit>
void LoweredText<Unit>::lower(QStringView from_text)
{
    text = from_text;
    walked_text = walked_lowered = 0;
    const qsizetype size = text.size();
    const char16_t *from = text.utf16();
    lowered.resize(size_t(size));
    Unit *to = lowered.data();

    // First as if every character lowered to one unit, as all but a few do.
    qsizetype first_odd = -1;
    lower_ascii(from, to, size, [&](qsizetype i) {
        const char16_t code = table.one_unit(from[i]);
        if (code != CaseTable::not_one_unit)
            to[i] = as_unit<Unit>(code);
        else if (first_odd < 0)
            first_odd = i;
    });
    unit_for_unit = first_odd < 0;
    if (unit_for_unit)
        return;

    // Then the characters that do not, each put in its place in a copy.
    rebuilt.assign(to, size_t(first_odd));
    qsizetype done = first_odd;
    each_outside_ascii(from, first_odd, size, [&](qsizetype i) {
        if (i < done || table.one_unit(from[i]) != CaseTable::not_one_unit)
            return;
        rebuilt.append(to + done, size_t(i - done));
        const Character c = platform::character_at(text, i);
        for (QChar unit : table.lowered(text, c))
            rebuilt.push_back(as_unit<Unit>(unit.unicode()));
        done = i + c.length;
    });
    rebuilt.append(to + done, size_t(size - done));
    lowered.swap(rebuilt);
}

template <typename Unit>
qsizetype LoweredText<Unit>::lowered_length(Character c)
{
    if (c.code < 0x80 || (c.length == 1 && table.one_unit(char16_t(c.code)) != CaseTable::not_one_unit))
        return 1;
    return table.lowered(text, c).size();
}

// The character that gave lowered unit `unit`, found by walking on from
// where the last one was found, as lower() went.
template <typename Unit>
Character LoweredText<Unit>::origin(qsizetype unit)
{
    const char16_t *from = text.utf16();
    for (;;) {
        // ASCII goes unit for unit, a block at a time.
        while (walked_lowered + block_units <= unit && walked_text + block_units <= text.size()) {
            char16_t seen = 0;
            for (qsizetype k = 0; k < block_units; ++k)
                seen |= from[walked_text + k];
            if (seen >= 0x80)
                break;
            walked_text += block_units;
            walked_lowered += block_units;
        }
        const Character c = platform::character_at(text, walked_text);
        const qsizetype length = lowered_length(c);
        if (unit < walked_lowered + length)
            return c;
        walked_text += c.length;
        walked_lowered += length;
    }
}

template <typename Unit>
platform::Span LoweredText<Unit>::source(qsizetype from, qsizetype to)
{
    if (unit_for_unit)
        return {from, to - from};
    const qsizetype start = origin(from).start;
    const Character last = origin(to - 1);
    return {start, last.start + last.length - start};
}

template class LoweredText<char>;
template class LoweredText<char16_t>;

Key::Key(const QString &key)
{
    LoweredText<char16_t> lowering;
    const QString composed = key.normalized(QString::NormalizationForm_C);
    lowering.lower(composed);
    lowered = lowering.units();
    for (char16_t unit : lowered)
        is_ascii = is_ascii && unit < 0x80;
    if (is_ascii)
        as_bytes.assign(lowered.begin(), lowered.end());
    const size_t line_break = lowered.find(u'\n');
    fits_line = line_break == std::u16string::npos || line_break + 1 == lowered.size();

    prefix_borders.assign(lowered.size(), 0);
    qsizetype border = 0;
    for (size_t i = 1; i < lowered.size(); ++i) {
        while (border > 0 && lowered[i] != lowered[size_t(border)])
            border = prefix_borders[size_t(border - 1)];
        if (lowered[i] == lowered[size_t(border)])
            ++border;
        prefix_borders[i] = border;
    }
}

} // namespace keyword_search
