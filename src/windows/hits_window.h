#pragma once

#include "platform/gui.h"

#include <QString>

// The "hits by book" window: how a search's hits spread over the books of
// its range, and over one book's chapters, as bars and as a table. It stays
// open beside the main window while the user reads on there.
namespace hits_window {

// The window's element keys; those of the chart and the buttons are also the
// names of their events.
namespace keys {
inline const QString chart = QStringLiteral("--hits-chart--");
inline const QString all_books = QStringLiteral("--all-books--");
inline const QString save = QStringLiteral("--save-image--");
} // namespace keys

// Builds and shows the window with `chart` in it, beside `main` (the main
// window), and gives the keyboard to the chart. It is not modal: the main
// window goes on taking input while it is open.
platform::Window *create_hits_window(const platform::Chart &chart, platform::Window *main);

} // namespace hits_window
