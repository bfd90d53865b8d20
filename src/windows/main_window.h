#pragma once

#include "platform/gui.h"

#include <QString>
#include <QStringList>

// The main window: the search row and the result area. Its element keys and
// menu items live here, with its layout, so that start-up, navigation and the
// search, which all read and change the same elements, spell each name one way.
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
inline const QString hits_by_book = QStringLiteral("hits by book");
inline const QString show_in_chapter = QStringLiteral("show in chapter");
inline const QString original_word = QStringLiteral("original word");
inline const QString back_to_the_hits = QStringLiteral("back to the hits");
inline const QString next_chapter = QStringLiteral("next chapter");
inline const QString previous_chapter = QStringLiteral("previous chapter");
inline const QString go_to = QStringLiteral("go to");
inline const QString side_by_side = QStringLiteral("texts side by side");
} // namespace menu_items

// Builds the main window complete, with `book_names` (display names) in the
// book selector, the first of them shown ("Genesis" for the whole text), and
// the result area empty, and leaves it hidden: its caller shows it with
// platform::show_window, which maximises it, and then puts the whole text
// in (read meanwhile). The window comes back to the loop with each event it
// reports.
platform::Window *create_main_window(const QStringList &book_names);

} // namespace main_window
