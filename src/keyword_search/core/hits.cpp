/*
 * Builds the shown text of hits and maps positions in it back to hits, then reads chapter and
 * verse from a line. The building and measuring functions walk the hits in order with a
 * DisplayNames of their own, and size_of must agree with what is appended, since hit_at and
 * hit_start add up sizes without making the text.
 */
#include "hits.h"

#include "scripture/core/book_names.h"
#include "scripture/core/chapter_verse.h"

#include <QHash>

namespace keyword_search {

// The reference is to last_name, so a later call with another file changes what it shows.
const QString &DisplayNames::of(const QString &file)
{
    if (file != last_file || last_name.isEmpty()) {
        // The hits of a search over many books change book often; the
        // names are made once a thread (the catalogue's are a few dozen).
        thread_local QHash<QString, QString> known;
        auto name = known.constFind(file);
        if (name == known.cend()) {
            // Clearing is harmless here: the iterator is replaced by the insert, and last_name is
            // a copy.
            if (known.size() >= 1024)
                known.clear();
            name = known.insert(file, scripture::clean(file));
        }
        last_file = file;
        last_name = *name;
    }
    return last_name;
}

QStringList hit_texts(const QList<FoundLine> &hits)
{
    QStringList texts;
    texts.reserve(hits.size());
    DisplayNames names;
    for (const FoundLine &hit : hits) {
        QString text;
        text.reserve(names.size_of(hit));
        text.append(names.of(hit.file));
        text.append(u'\n');
        text.append(hit.line);
        texts.append(std::move(text));
    }
    return texts;
}

qsizetype joined_size(const QList<FoundLine> &hits)
{
    DisplayNames names;
    qsizetype size = 0;
    for (const FoundLine &hit : hits)
        size += names.size_of(hit);
    return size;
}

QString joined_hits(const QList<FoundLine> &hits)
{
    DisplayNames names;
    QString text;
    text.reserve(joined_size(hits));
    for (const FoundLine &hit : hits) {
        text.append(names.of(hit.file));
        text.append(u'\n');
        text.append(hit.line);
    }
    return text;
}

std::optional<qsizetype> hit_at(const QList<FoundLine> &hits, qsizetype position)
{
    if (position < 0)
        return std::nullopt;
    DisplayNames names;
    qsizetype start = 0;
    for (qsizetype i = 0; i < hits.size(); ++i) {
        const FoundLine &hit = hits[i];
        const qsizetype end = start + names.size_of(hit);
        // "John\n3:16 a" takes 4 + 1 + 6 = 11 units, so positions 0 to 10 are inside, and 11
        // counts only if this hit is last.
        if (position < end || (i == hits.size() - 1 && position == end && !hit.line.endsWith(u'\n')))
            return i;
        start = end;
    }
    return std::nullopt;
}

qsizetype hit_start(const QList<FoundLine> &hits, qsizetype index)
{
    DisplayNames names;
    qsizetype start = 0;
    // An index past the last hit gives the whole size, a negative one 0.
    for (qsizetype i = 0; i < index && i < hits.size(); ++i)
        start += names.size_of(hits[i]);
    return start;
}

qsizetype line_start(const FoundLine &hit)
{
    return scripture::clean(hit.file).size() + 1;
}

std::optional<int> chapter_of(QStringView line)
{
    const qsizetype colon = line.indexOf(u':');
    if (colon < 0)
        return std::nullopt;
    // The field alone, with its ":", as the chapter counting reads a line.
    return ChapterVerse::chapter_count({line.first(colon + 1).toString()});
}

std::optional<ChapterAndVerse> chapter_and_verse(QStringView line)
{
    const std::optional<int> chapter = chapter_of(line);
    if (!chapter)
        return std::nullopt;
    // The colon is there, since chapter_of found it. For "11:35 text" verse_start is 3 and end
    // stops at 5, giving verse "35" and reference "11:35".
    const qsizetype verse_start = line.indexOf(u':') + 1;
    qsizetype end = verse_start;
    while (end < line.size() && line[end] >= u'0' && line[end] <= u'9')
        ++end;
    if (end == verse_start)
        return std::nullopt;
    return ChapterAndVerse{*chapter, line.sliced(verse_start, end - verse_start), line.first(end)};
}

} // namespace keyword_search
