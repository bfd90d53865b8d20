/*
 * Joins a display name and a text line into one hit and splits it again at the first line break.
 * For a position in the hits laid end to end, hit_at finds the hit; the other lookups turn a name
 * into a book file and a line into chapter and verse.
 */
#include "hits.h"

#include "scripture/core/bible_file_names.h"
#include "scripture/core/book_names.h"
#include "scripture/core/chapter_verse.h"

namespace keyword_search {

QString make_hit(QStringView display_name, QStringView line)
{
    QString hit;
    hit.reserve(display_name.size() + 1 + line.size());
    hit.append(display_name);
    hit.append(u'\n');
    hit.append(line);
    return hit;
}

Hit parse_hit(QStringView hit)
{
    const qsizetype name_end = hit.indexOf(u'\n');
    // Without a line break the whole hit is the name, and the line is an empty view at its end.
    if (name_end < 0)
        return {hit, hit.last(0), hit.size()};
    return {hit.first(name_end), hit.sliced(name_end + 1), name_end + 1};
}

std::optional<LocatedHit> hit_at(const QStringList &hits, qsizetype position)
{
    if (position < 0)
        return std::nullopt;
    qsizetype start = 0;
    for (qsizetype i = 0; i < hits.size(); ++i) {
        const qsizetype end = start + hits[i].size();
        // With hits of 5 and 4 units, position 5 belongs to the second. Position 9, the very end,
        // does too, but only if that hit has no closing line break.
        if (position < end || (i == hits.size() - 1 && position == end && !hits[i].endsWith(u'\n')))
            return LocatedHit{i, start};
        start = end;
    }
    return std::nullopt;
}

std::optional<QString> book_file(QStringView display_name)
{
    for (const QString &file : BibleFileNames::files()) {
        if (scripture::clean(file) == display_name)
            return file;
    }
    return std::nullopt;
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
    // chapter_of succeeded, so a colon exists and indexOf cannot give -1 here.
    const qsizetype verse_start = line.indexOf(u':') + 1;
    qsizetype end = verse_start;
    // "3:16 For" stops at the space, giving "16" and "3:16".
    while (end < line.size() && line[end] >= u'0' && line[end] <= u'9')
        ++end;
    if (end == verse_start)
        return std::nullopt;
    return ChapterAndVerse{*chapter, line.sliced(verse_start, end - verse_start), line.first(end)};
}

} // namespace keyword_search
