#pragma once

#include "platform/gui.h"

#include <QString>
#include <optional>

// Reading by book, chapter and verse through the main window's three selectors.
namespace scripture {

// A choice in the book selector: shows the whole book, offers its chapters,
// empties the verse selector. Sets `combo`.
void on_book_chosen(const platform::Event &event, std::optional<QString> &combo);

// A choice in the chapter selector: shows the chapter through the results
// scratch file and offers its verse positions. Sets `fileFromUser` and
// `chapterFromUser` from `combo` and the choice.
void on_chapter_chosen(const platform::Event &event, const std::optional<QString> &combo,
                       std::optional<QString> &fileFromUser, std::optional<int> &chapterFromUser);

// A choice in the verse selector: shows that one verse line of the chapter
// chosen last.
void on_verse_chosen(const platform::Event &event, const std::optional<QString> &fileFromUser,
                     const std::optional<int> &chapterFromUser);

} // namespace scripture
