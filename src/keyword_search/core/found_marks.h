#pragma once

#include "keyword_search/core/hits.h"
#include "platform/core/span.h"

#include <QList>
#include <QString>
#include <QStringList>

// Where a search's key stands in what the search shows, so that the result
// area can mark it. Qt Core alone.
namespace keyword_search {

// The marks of a search's hits in the result area, which shows `hits` one
// after another (joined_hits in hits.h): in each hit the key's occurrences in its line,
// found as the search found the line (Matcher::occurrences), so that nothing
// is marked across two hits. The display name is no part of what was
// searched, so a name that holds the key is not marked.
QList<platform::Span> hit_marks(const QList<FoundLine> &hits, const QString &searchkey);

} // namespace keyword_search
