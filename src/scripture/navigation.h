#pragma once

#include "platform/gui.h"
#include "scripture/core/chapter_steps.h"

#include <QString>
#include <QStringList>
#include <optional>

// Reading by book, chapter and verse through the main window's three selectors.
namespace scripture {

// What the result area shows of a book by the roads here (a book, a chapter
// or a verse), so that the next and previous chapter know where the reader
// is; it holds only while the area shows that text.
struct Passage {
    quint64 shown_as = 0;       // the result area's text version while it shows it; 0: none yet
    QString file{};             // the book file, as the choices name it ("Song_Of_Solomon.txt")
    std::optional<int> chapter; // nothing: the whole book
    int chapters = 0;           // of the book, as it was last read
    std::optional<int> line{};  // the verse shown alone, by its place in the chapter (from 1); nothing: all of it
};

// Where the reader stands: the application state's current book (`combo`),
// the book file and chapter of chapter and verse lookups, which the
// handlers here set and read, and what of it the result area shows.
struct Reading {
    std::optional<QString> &combo;
    std::optional<QString> &fileFromUser;
    std::optional<int> &chapterFromUser;
    Passage &passage;
};

// A choice in the book selector: shows the whole book, offers its chapters,
// empties the verse selector. Sets `combo` and `passage`.
void on_book_chosen(const platform::Event &event, std::optional<QString> &combo, Passage &passage);

// A choice in the chapter selector: shows the chapter through the results
// scratch file and offers its verse positions. Sets `fileFromUser` and
// `chapterFromUser` from `combo` and the choice, and `passage`.
void on_chapter_chosen(const platform::Event &event, const std::optional<QString> &combo,
                       std::optional<QString> &fileFromUser, std::optional<int> &chapterFromUser, Passage &passage);

// A choice in the verse selector: shows that one verse line of the chapter
// chosen last. Sets `passage`.
void on_verse_chosen(const platform::Event &event, const std::optional<QString> &fileFromUser,
                     const std::optional<int> &chapterFromUser, Passage &passage);

// Whether the result area's menu offers the item: "next chapter" and
// "previous chapter" while the area shows a book, chapter or verse by the
// roads here and there is such a chapter (chapter_step, among the books
// the text holds, `books`); any other item always.
bool chapter_item_enabled(platform::Window *window, const QString &item, const Passage &passage,
                          const QStringList &books);

// "next chapter" or "previous chapter", from the menu or its key: that
// chapter opened as choosing it in the chapter selector opens it
// (show_chapter), from the book, chapter or verse the result area shows,
// through the books the text holds (`books`). Does nothing where the item is
// disabled.
void on_chapter_step(const platform::Event &event, Step step, const QStringList &books, Reading reading);

// "go to", from the search box's menu or its key: the reference the search
// box holds (parse_reference), shown by the book, chapter and verse choices'
// roads: a book whole; a chapter; a verse as the verse choice shows it,
// with the verse selector showing it and the line selected; a run of verses
// as their chapter, with the run selected in the middle of the area. What
// cannot be read, or is not in the text ("John has 21 chapters"; a book not
// among `books`, those the text holds), a message popup names, and nothing
// changes.
void on_go_to(const platform::Event &event, const QStringList &books, Reading reading);

// Opens chapter `chapter` of the book file `file` (a catalogue name, such as
// "first_samuel.txt") in the main window `window`, as choosing that book in
// the book selector and then that chapter in the chapter selector does: the
// book selector shows the book, the chapter selector offers the book's
// chapters and shows this one, the verse selector offers the chapter's verse
// positions and shows nothing, the result area shows the chapter's lines by
// way of the results scratch file, and `reading` is set as those two choices
// set it (its `passage` to the chapter). Gives the chapter's lines as shown, each with its line end (none
// for a chapter no line bears). When the book file cannot be read or is not
// sound, or the scratch file fails, a message popup says so and nothing is
// changed; then it gives nothing.
std::optional<QStringList> show_chapter(platform::Window *window, const QString &file, int chapter, Reading reading);

} // namespace scripture
