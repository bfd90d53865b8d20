#pragma once

#include "platform/gui.h"

// The whole text: the main window as it opens, and the home button.
namespace app {

// Whether the working directory is a text folder: one that holds the whole
// text, "Bible.txt" (under any letter case; what is wrong with the file, if
// anything, is told when it is read). When it is not, a message popup says
// so and how to open a text, and the same words go to standard error for a
// start from a terminal. Nothing is written either way.
bool in_text_folder();

// Builds the main window on the current range, with the whole text of
// "Bible.txt" in the result area. When "Bible.txt" cannot be read the result
// area starts empty and a message popup says why. The handle is returned for
// the loop and for tests.
platform::Window *open_main_window();

// Reads "Bible.txt" afresh into the result area. On failure a message popup
// says why and the result area keeps what it showed.
void show_whole_text(platform::Window *window);

} // namespace app
