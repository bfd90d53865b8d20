#include "found_marks.h"

#include <algorithm>

namespace keyword_search {

namespace {

constexpr char16_t not_one_unit = 0xFFFF;

// What a unit outside ASCII lowers to when that is one unit; `not_one_unit`
// for a surrogate or a unit that lowers to more (the dotted capital I).
char16_t lowered_unit(char16_t unit, QHash<char16_t, char16_t> &known)
{
    const auto it = known.constFind(unit);
    if (it != known.cend())
        return *it;
    char16_t code = not_one_unit;
    if (!QChar::isSurrogate(unit)) {
        const QString lowered = QString(QChar(unit)).toLower();
        if (lowered.size() == 1)
            code = lowered[0].unicode();
    }
    known.insert(unit, code);
    return code;
}

void add(QList<platform::Span> &out, qsizetype start, qsizetype end)
{
    if (!out.isEmpty() && out.last().start + out.last().length >= start) {
        platform::Span &last = out.last();
        last.length = std::max(last.start + last.length, end) - last.start;
        return;
    }
    out.append({start, end - start});
}

} // namespace

Occurrences::Occurrences(const QString &key) : lowered_key(key.toLower()) {}

void Occurrences::find(QStringView text, qsizetype offset, QList<platform::Span> &out)
{
    if (lowered_key.isEmpty())
        return;
    const qsizetype size = text.size();
    lowered.resize(size);
    const char16_t *from = text.utf16();
    char16_t *to = reinterpret_cast<char16_t *>(lowered.data());
    // Most lines are plain ASCII: lowered by a loop the compiler vectorises,
    // the few other units then one by one.
    char16_t seen = 0;
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = from[i];
        seen |= c;
        to[i] = char16_t(c + (char16_t(c - u'A') < char16_t(26) ? 32 : 0));
    }
    if (seen >= 0x80) {
        for (qsizetype i = 0; i < size; ++i) {
            if (from[i] < 0x80)
                continue;
            const char16_t code = lowered_unit(from[i], known);
            if (code == not_one_unit) {
                find_by_characters(text, offset, out);
                return;
            }
            to[i] = code;
        }
    }
    // Unit for unit, so a position in the lowered text is one in the text.
    const QStringView haystack(lowered);
    for (qsizetype at = haystack.indexOf(lowered_key); at >= 0; at = haystack.indexOf(lowered_key, at + 1))
        add(out, offset + at, offset + at + lowered_key.size());
}

// A text whose lowering is longer than it: each character lowered on its
// own, with the character that every lowered unit came from.
void Occurrences::find_by_characters(QStringView text, qsizetype offset, QList<platform::Span> &out)
{
    QString lowered_text;
    QList<qsizetype> starts; // per lowered unit: where its character starts in `text`
    QList<qsizetype> ends;   // ... and where it ends
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype length =
            text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2 : 1;
        const QString character = text.sliced(i, length).toString().toLower();
        for (QChar unit : character) {
            lowered_text.append(unit);
            starts.append(i);
            ends.append(i + length);
        }
        i += length;
    }
    const qsizetype key_size = lowered_key.size();
    for (qsizetype at = lowered_text.indexOf(lowered_key); at >= 0; at = lowered_text.indexOf(lowered_key, at + 1))
        add(out, offset + starts[at], offset + ends[at + key_size - 1]);
}

QList<platform::Span> hit_marks(const QStringList &hits, const QString &searchkey)
{
    QList<platform::Span> marks;
    Occurrences occurrences(searchkey);
    // Hits of one book follow each other under the same name, which needs
    // looking at once.
    QString name;
    QList<platform::Span> name_marks;
    qsizetype offset = 0;
    for (const QString &hit : hits) {
        // A display name holds no line break: the first one ends it.
        const qsizetype name_size = hit.indexOf(u'\n') + 1;
        const QStringView hit_name = QStringView(hit).first(name_size);
        if (hit_name != name || name.isEmpty()) {
            name = hit_name.toString();
            name_marks.clear();
            occurrences.find(hit_name, 0, name_marks);
        }
        for (const platform::Span &mark : std::as_const(name_marks))
            add(marks, offset + mark.start, offset + mark.start + mark.length);
        occurrences.find(QStringView(hit).sliced(name_size), offset + name_size, marks);
        offset += hit.size();
    }
    return marks;
}

} // namespace keyword_search
