#pragma once

#include "platform/gui.h"

// Start-up, the event loop and its dispatch table.
namespace app {

// Start-up: the whole catalogue as the current range, the theme, an empty
// results scratch file, the main window, no range window. Returns the main
// window, or nothing when the working directory is no text folder (it holds
// no "Bible.txt"; then nothing is written there) or the scratch file cannot
// be created; the user has been told why.
platform::Window *start();

// One loop turn: empty the results scratch file, wait for the next event,
// run the handler of the first matching row. False once the main window was
// closed and the loop is to end.
bool turn();

// Runs the handler of the event's row of the dispatch table; an event that
// matches no row does nothing. False when the event closed the main window.
bool dispatch(const platform::Event &event);

// The whole program: start-up, then turns until the main window closes.
// Gives the exit status. A start in a folder where another program runs
// brings that one to the front and gives 0 at once.
int run();

} // namespace app
