/*
 * Splits each hit into name and line, and one Matcher appends the line's occurrences, shifted to
 * their place in the joined text.
 */
#include "found_marks.h"

#include "keyword_search/core/hits.h"
#include "keyword_search/core/matcher.h"

namespace keyword_search {

QList<platform::Span> hit_marks(const QStringList &hits, const QString &searchkey)
{
    QList<platform::Span> marks;
    Matcher matcher(searchkey);
    qsizetype offset = 0;
    for (const QString &hit : hits) {
        const Hit parts = parse_hit(hit);
        matcher.occurrences(parts.line, offset + parts.line_start, marks);
        // The whole hit counts, name and line break included.
        offset += hit.size();
    }
    return marks;
}

} // namespace keyword_search
