#pragma once

#include "platform/gui.h"

#include <QStringList>

// The range window, which narrows the search to a run of books or resets it.
namespace keyword_search {

// "search range": opens the range window on the current range; the handle is
// what `window2` holds.
platform::Window *on_open_range(const QStringList &files);

// "set range": tests the two chosen books and narrows `files`, closing the
// range window, or refuses with a message popup and leaves all as it was.
void on_set_range(const platform::Event &event, QStringList &files, platform::Window *&window2);

// "reset to defuault": the whole catalogue again, and the window closes.
void on_reset_range(QStringList &files, platform::Window *&window2);

} // namespace keyword_search
