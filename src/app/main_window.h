#pragma once

#include "keys/main_window.h"
#include "platform/gui.h"

// The main window: the search row and the result area.
namespace app {

// The main window's element keys and menu items, as handlers address them.
namespace keys = ::main_window::keys;
namespace menu_items = ::main_window::menu_items;

// Builds the main window complete, with the display names of the current
// range in the book selector and the whole text of "Bible.txt" in the result
// area, shows it and maximises it. When "Bible.txt" cannot be read the result
// area starts empty and a message popup says why. The window comes back to
// the loop with each event it reports; the handle is returned for tests.
platform::Window *create_main_window();

// Reads "Bible.txt" afresh into the result area. On failure a message popup
// says why and the result area keeps what it showed.
void show_whole_text(platform::Window *window);

} // namespace app
