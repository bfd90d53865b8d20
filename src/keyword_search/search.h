#pragma once

#include "keyword_search/hits_by_book.h"
#include "keyword_search/latest_search.h"
#include "platform/gui.h"

#include <QString>
#include <QStringList>

// The keyword search over the current range.
namespace keyword_search {

// "enteredSEARCH", with the search box's text as the key, tested in this
// order: `latest` becomes a search of that key over `files` without hits;
// "exit()" exactly ends the program at once with status 0; the empty key does
// nothing more; a key of spaces only or of one character asks first with the
// long-search warning and is searched only on OK; any other key is searched
// at once (linearsearch). The "hits by book" window `view`, if open, follows.
void on_search(const platform::Event &event, const QStringList &files, LatestSearch &latest, HitsView &view);

// True when every character of `text` is a space (U+0020); the empty text
// gives true. A tab or any other white space gives false.
bool hasonlyspaces(const QString &text);

// Searches the book files of `files`, in order, each read afresh, for the
// lines that hold `searchkey` (not empty) without regard to letter case (see
// matcher.h), and puts what it found in `window` and `latest` as show_latest
// does: the hits (FoundLine), their marks and the count message. Each hit is
// appended to the results scratch file (in the text hits.h gives it, one
// opening per hit) while the books after its own are still being searched,
// as the file is expected to be empty when this starts.
// Book files that cannot be read are left out and named afterwards in one
// message popup. A scratch file that cannot be written or read back is
// reported in a popup, and the result area and count field keep what they
// showed.
void linearsearch(const QString &searchkey, platform::Window *window, const QStringList &files, LatestSearch &latest,
                  HitsView &view);

} // namespace keyword_search
