#include "hits.h"

#include "scripture/core/bible_file_names.h"
#include "scripture/core/book_names.h"
#include "scripture/core/chapter_verse.h"

#include <climits>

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
    if (name_end < 0)
        return {hit, hit.last(0), hit.size()};
    return {hit.first(name_end), hit.sliced(name_end + 1), name_end + 1};
}

std::optional<HitPlace> hit_at(const QStringList &hits, qsizetype position)
{
    if (position < 0)
        return std::nullopt;
    qsizetype start = 0;
    for (qsizetype i = 0; i < hits.size(); ++i) {
        if (position < start + hits[i].size())
            return HitPlace{i, start};
        start += hits[i].size();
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

std::optional<ChapterAndVerse> chapter_and_verse(QStringView line)
{
    const qsizetype colon = line.indexOf(u':');
    if (colon < 0)
        return std::nullopt;
    // The chapter by the chapter selectors' own rule, given the field alone.
    const std::optional<int> chapter = ChapterVerse::chapter_count({line.first(colon + 1).toString()});
    if (!chapter)
        return std::nullopt;
    qint64 verse = 0;
    qsizetype at = colon + 1;
    for (; at < line.size() && line[at] >= u'0' && line[at] <= u'9'; ++at) {
        verse = verse * 10 + (line[at].unicode() - u'0');
        if (verse > INT_MAX)
            return std::nullopt;
    }
    if (at == colon + 1 || verse == 0)
        return std::nullopt;
    return ChapterAndVerse{*chapter, int(verse)};
}

} // namespace keyword_search
