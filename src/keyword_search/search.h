#pragma once

#include "platform/gui.h"

#include <QString>
#include <QStringList>

// The keyword search over the current range.
namespace keyword_search {

// "enteredSEARCH", with the search box's text as the key, tested in this
// order: the hit list is emptied; "exit()" exactly ends the program at once
// with status 0; the empty key does nothing; a key of spaces only or of one
// character asks first with the long-search warning and is searched only on
// OK; any other key is searched at once. The search covers `files` and
// collects into `multiple_results`.
void on_search(const platform::Event &event, const QStringList &files, QStringList &multiple_results);

// True when every character of `text` is a space (U+0020); the empty text
// gives true. A tab or any other white space gives false.
bool hasonlyspaces(const QString &text);

// Searches the book files of `files`, in order, each read afresh, for the
// lines that hold `searchkey` (not empty) without regard to letter case (see
// matcher.h). Each hit (hits.h: the book's display name, "\n", the line as read)
// is appended to `multiple_results` and then to the results scratch file, one
// opening per hit, as the file is expected to be empty when this starts. The
// result area of `window` then shows the file read back, or the no-results
// text, and the count field the count message.
// Book files that cannot be read are left out and named afterwards in one
// message popup. A scratch file that cannot be written or read back is
// reported in a popup, and the result area and count field keep what they
// showed.
void linearsearch(const QString &searchkey, platform::Window *window, const QStringList &files,
                  QStringList &multiple_results);

} // namespace keyword_search
