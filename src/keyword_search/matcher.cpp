#include "matcher.h"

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

} // namespace keyword_search
