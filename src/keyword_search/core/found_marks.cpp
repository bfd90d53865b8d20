/*
 * Runs one Matcher over each hit's line, shifting its spans by a running offset into the joined
 * text.
 */
#include "found_marks.h"

#include "keyword_search/core/hits.h"
#include "keyword_search/core/matcher.h"

namespace keyword_search {

QList<platform::Span> hit_marks(const QList<FoundLine> &hits, const QString &searchkey)
{
    QList<platform::Span> marks;
    Matcher matcher(searchkey);
    DisplayNames names;
    qsizetype offset = 0;
    for (const FoundLine &hit : hits) {
        const qsizetype line_start = names.of(hit.file).size() + 1;
        matcher.occurrences(hit.line, offset + line_start, marks);
        // Must advance by exactly what joined_hits writes per hit, or later marks shift.
        offset += line_start + hit.line.size();
    }
    return marks;
}

} // namespace keyword_search
