#pragma once

#include "platform/gui.h"

#include <QString>
#include <QStringList>

// What the range window does: it narrows the search to a run of books or
// resets it.
namespace keyword_search {

// "set range": takes the two chosen books from the event; when both are
// chosen, both are in `files` and the start does not come after the end,
// `files` becomes that run and the answer is true: the range window is done
// and the caller closes it. Otherwise a message popup says what is wrong, and
// the answer is false: the window stays open with the choices made and
// `files` as it was.
bool on_set_range(const platform::Event &event, QStringList &files);

// "reset to defuault": every book the text holds again (`books`, the whole
// catalogue for a text of all 66); the range window is done and the caller
// closes it.
void on_reset_range(const QStringList &books, QStringList &files);

// The run of `listoffiles` from the book file of display name `startbook` to
// that of `endbook` (each found by disclean, at its first occurrence), both
// included, as a new list; `listoffiles` is left as it is. The caller makes
// sure that both are there and in order; should they not be, the whole of
// `listoffiles` comes back, so that the range is never lost or emptied.
QStringList setsearchrange(const QString &startbook, const QString &endbook, const QStringList &listoffiles);

} // namespace keyword_search
