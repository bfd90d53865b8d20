#pragma once

#include <QString>

// The names by which the main window's elements are addressed and by which its
// events come back to the loop. The window is built by the application module,
// but navigation and the search, which sit below it, read and change the same
// elements; so the names live here, below all three, written once.
namespace main_window {

// Element keys. Those of elements that report are also the names of their
// events.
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

// Right-click menu items: each item's text is the name of the event it reports.
namespace menu_items {
inline const QString copy = QStringLiteral("copy");
inline const QString paste = QStringLiteral("paste");
inline const QString search_range = QStringLiteral("search range");
} // namespace menu_items

} // namespace main_window
