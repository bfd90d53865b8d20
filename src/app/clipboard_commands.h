#pragma once

#include "platform/gui.h"

// The "copy" and "paste" items of the right-click menus.
namespace app {

// Puts the application's current selection on the system clipboard, or
// "nothing on the clipboard!" when there is none.
void on_copy(const platform::Event &event);

// Replaces the search box's whole text with the clipboard's text.
void on_paste(const platform::Event &event);

} // namespace app
