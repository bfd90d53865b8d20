#pragma once

#include "platform/gui.h"
#include "side_by_side/side_view.h"

// Between the program's state and the "texts side by side" window: what the
// main window shows, told as the window's rows need it, and a row's verse
// taken to the main window.
namespace app {

// What the main window `main` shows now, from the state the handlers keep.
side_by_side::MainView main_view(platform::Window *main);

// The side window's ways of finding the installed texts and importing one:
// the launcher's, through versaloom-import beside the program.
void prepare_side_view(side_by_side::SideView &view);

// A click (or Return) on a row: the row's verse selected in the main
// window's result area, in its chapter, as "show in chapter" shows a hit
// (for the hits of a search, that road itself, so that "back to the hits"
// comes back to them).
void on_side_row(const platform::Event &event);

} // namespace app
