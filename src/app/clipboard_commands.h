#pragma once

#include "platform/gui.h"

// The "copy" and "paste" items of the right-click menus.
namespace app {

// Puts the application's current selection on the system clipboard, or
// "nothing on the clipboard!" when there is none.
void on_copy(const platform::Event &event);

// "copy" from the menu (or the key) of a table, whose selected rows are its
// own (platform::selected_rows): those rows, by the same road.
void on_copy_rows(const platform::Event &event, const QString &table);

// Replaces the search box's whole text with the clipboard's text.
void on_paste(const platform::Event &event);

} // namespace app
