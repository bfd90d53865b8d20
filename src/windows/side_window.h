#pragma once

#include "platform/gui.h"

#include <QString>
#include <QStringList>

// The "texts side by side" window: the verses the main window shows, in the
// open text and the others chosen, a row a verse. It stays open beside the
// main window, which keeps the keyboard while the reader goes on there.
namespace side_window {

inline const QString title = QStringLiteral("texts side by side");

// The window's element keys; also the names of their events.
namespace keys {
inline const QString texts = QStringLiteral("--side-texts--"); // which texts stand beside the open one
inline const QString rows = QStringLiteral("--side-rows--");   // the table
} // namespace keys

// The item of the table's menu, and its key; the event is the main
// window's "copy".
inline const QString copy_item = QStringLiteral("copy");
inline const QString copy_key = QStringLiteral("Ctrl+C");

// The main window's event of a scroll of its result area, while this
// window follows it.
inline const QString main_view_changed = QStringLiteral("--result-view-changed--");

// Builds and shows the window beside `main`, with `texts` (each installed
// text as "Description (ABBREVIATION)") in its choice, `chosen` of them
// checked. It is not modal.
platform::Window *create_side_window(const QStringList &texts, const QStringList &chosen, platform::Window *main);

} // namespace side_window
