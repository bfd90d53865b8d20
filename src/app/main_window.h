#pragma once

#include "platform/gui.h"

// The main window: the search row and the result area.
namespace app {

// Element keys of the main window that handlers address.
namespace keys {
inline const QString intro = QStringLiteral("intro");
inline const QString search_box = QStringLiteral("!searched_term!");
inline const QString clear = QStringLiteral("clear");
inline const QString home = QStringLiteral("home");
inline const QString search = QStringLiteral("enteredSEARCH");
inline const QString count = QStringLiteral("howMany");
inline const QString books = QStringLiteral("booksOfBible");
inline const QString chapters = QStringLiteral("chaptersInBook");
inline const QString verses = QStringLiteral("versesInChapter");
inline const QString result = QStringLiteral("RESULT");
} // namespace keys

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
