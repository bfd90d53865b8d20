#pragma once

#include "platform/core/characters.h"
#include "platform/core/span.h"

#include <QString>
#include <QStringView>

#include <array>
#include <string>
#include <string_view>
#include <vector>

// The letter-case rule of the search, the one place it is written: a text and
// a key are compared once every character of both is put in its case-folded
// form on its own, by Unicode's simple case folding (QChar::toCaseFolded): a
// character to one character, so capital, small and final sigma all fold to
// the small sigma, the Greek symbol forms to their letters, and the capital
// sharp s to the sharp s, while the sharp s stays one letter ("strasse" is
// not "straße") and the dotted capital I stays itself, as simple folding
// leaves it. The key is first put in Unicode's composed normal form (NFC),
// the form the importer writes the texts in, so that a letter and its accent
// typed apart find the letter the text holds; the texts are taken as
// written, so that what is found is marked on the characters they hold.
// Below, "lowered" means put in that folded form. ASCII letters are folded in
// bulk; the few other characters a text holds are looked up once each and
// kept in a small table. The matcher finds lines by it and the marks find
// words by it, through the same folded text and the same way back from the
// folded text to the characters.
namespace keyword_search {

// Stands for every lowered unit outside ASCII in the byte form of a lowered
// text, which serves keys whose lowering is ASCII: no such key holds it.
inline constexpr char outside_ascii = char(0x80);

// What characters outside ASCII fold to, each worked out once.
class CaseTable {
public:
    static constexpr char16_t not_one_unit = 0xFFFF;

    // What `unit` (outside ASCII) folds to when that is one unit, else
    // not_one_unit: for a surrogate, and for a unit that would fold to a
    // character outside the Basic Multilingual Plane (Unicode has none now).
    char16_t one_unit(char16_t unit);

    // The folding of character `c` of `text`, outside ASCII. The view is
    // good until the next call.
    QStringView lowered(QStringView text, platform::Character c);

private:
    // Direct-mapped by unit or code point: a book holds a handful of
    // distinct characters outside ASCII (the King James text four at most).
    struct OneUnit {
        char16_t unit = 0; // never 0: no unit outside ASCII is
        char16_t lowered = 0;
    };
    std::array<OneUnit, 256> one_units{};
    struct Folding {
        char32_t code = 0;
        qsizetype length = 0; // 0: free
        std::array<char16_t, 2> units{};
    };
    std::array<Folding, 64> foldings{};
};

// A text lowered by the rule, as `Unit`s: char16_t gives the lowered units
// themselves; char gives one byte per lowered unit, every unit outside ASCII
// as `outside_ascii`. A line break stays the one line break, so lines are
// found in the lowered text as in the text. The buffers are kept for the next
// text: a whole-Bible search lowers megabytes, and fresh memory for each book
// costs more than the work.
template <typename Unit>
class LoweredText {
public:
    // Lowers `text`, in place of the text lowered before. `text` must stay
    // as it is while source() is asked about it.
    void lower(QStringView text);

    std::basic_string_view<Unit> units() const { return lowered; }

    // The stretch of the text, in whole characters, whose characters gave
    // the lowered units [from, to) (from < to). Asked in ascending order after
    // each lower(): each `from` at or after the `to` asked before it. Costs
    // nothing when every character lowered to one unit, and a walk over the
    // text once in all otherwise.
    platform::Span source(qsizetype from, qsizetype to);

private:
    platform::Character origin(qsizetype unit);
    qsizetype lowered_length(platform::Character c);

    QStringView text;
    std::basic_string<Unit> lowered;
    std::basic_string<Unit> rebuilt;
    bool unit_for_unit = true;
    // How far source() has walked: a character boundary of the text and
    // where it falls in the lowered text.
    qsizetype walked_text = 0;
    qsizetype walked_lowered = 0;
    CaseTable table;
};

extern template class LoweredText<char>;
extern template class LoweredText<char16_t>;

// A search key as the matchers need it: composed (NFC) and folded by the
// rule, and as bytes too when that is ASCII. The folded key decides, not the
// key as typed: the long s folds to "s", so a key outside ASCII may still be
// looked for byte by byte.
class Key {
public:
    explicit Key(const QString &key);

    std::u16string_view units() const { return lowered; }
    qsizetype size() const { return qsizetype(lowered.size()); }
    bool empty() const { return lowered.empty(); }

    // Whether the lowering is ASCII; then bytes() holds it.
    bool ascii() const { return is_ascii; }
    std::string_view bytes() const { return as_bytes; }

    // False when the lowered key holds a line break before its last unit:
    // a line holds a line break only at its end, so no line holds the key.
    bool fits_a_line() const { return fits_line; }

    // For each prefix of the lowered key, the length of its longest proper
    // prefix that is also a suffix of it: how far a match may fall back.
    const std::vector<qsizetype> &borders() const { return prefix_borders; }

private:
    std::u16string lowered;
    std::string as_bytes;
    bool is_ascii = true;
    bool fits_line = true;
    std::vector<qsizetype> prefix_borders;
};

} // namespace keyword_search
