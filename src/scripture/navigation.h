#pragma once

#include "platform/gui.h"

#include <QString>
#include <QStringList>
#include <optional>

// Reading by book, chapter and verse through the main window's three selectors.
namespace scripture {

// Where the reader stands: the application state's current book (`combo`),
// and the book file and chapter of chapter and verse lookups, which the
// handlers here set and read.
struct Reading {
    std::optional<QString> &combo;
    std::optional<QString> &fileFromUser;
    std::optional<int> &chapterFromUser;
};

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

// Opens chapter `chapter` of the book file `file` (a catalogue name, such as
// "first_samuel.txt") in the main window `window`, as choosing that book in
// the book selector and then that chapter in the chapter selector does: the
// book selector shows the book, the chapter selector offers the book's
// chapters and shows this one, the verse selector offers the chapter's verse
// positions and shows nothing, the result area shows the chapter's lines by
// way of the results scratch file, and `reading` is set as those two choices
// set it. Gives the chapter's lines as shown, each with its line end (none
// for a chapter no line bears). When the book file cannot be read or is not
// sound, or the scratch file fails, a message popup says so and nothing is
// changed; then it gives nothing.
std::optional<QStringList> show_chapter(platform::Window *window, const QString &file, int chapter, Reading reading);

} // namespace scripture
