#pragma once

#include "keyword_search/latest_search.h"
#include "platform/core/fault.h"
#include "platform/gui.h"
#include "scripture/core/text_words.h"
#include "scripture/navigation.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// The original words behind the text's words: the "original word" window,
// with the dictionary's entry of each Strong's number a word carries and how
// much of the text uses it. The numbers and the entries come from the text
// folder's own records (scripture/core/text_words.h, dictionary.h), read
// afresh at every use.
namespace keyword_search {

// What the "original word" window shows, from one event to the next.
struct WordView {
    platform::Window *window = nullptr; // the open window; none while it is closed
    QStringList numbers;                // its sections' numbers, in order
    QStringList words;                  // their original words (empty where the dictionary has none)
};

// How much of the text uses a number: "106 verses in 24 books",
// "1 verse in 1 book".
QString uses_text(const QList<scripture::TextWords::Use> &uses);

// The window's sections for `numbers`: each number's dictionary entry (its
// fields empty, and a definition that says so, where the folder has none)
// and its uses over all of the text's books. A dictionary that cannot be
// read is said in `fault` (the sections are then made without it).
struct WordSection {
    QString number, word, sound, definition, uses;
};
QList<WordSection> word_sections(const QStringList &numbers, const scripture::TextWords &words,
                                 platform::Fault *fault);

// Opens the window for `numbers` (the first word_window::max_sections of
// them) beside `main` (closing one open before: there is one at a time), and
// notes it in `view`. A words record or a
// dictionary that cannot be read is reported in a popup; without a words
// record nothing opens.
void open_original_word(platform::Window *main, const QStringList &numbers, WordView &view);

// The numbers of the word at `at` of the main window's result area, which
// shows the passage `passage` when its text version says so, else hits or
// the whole text (see place_in_books); none where no word with numbers is.
QStringList numbers_under(platform::Window *main, qsizetype at, const scripture::Passage &passage,
                          const QStringList &books);

// The rule of the result area's menu for "original word": enabled where the
// word at `at` has numbers. Any other item: always.
bool word_item_enabled(platform::Window *main, const QString &item, qsizetype at, const scripture::Passage &passage,
                       const QStringList &books);

// "original word", from the menu: the window for the numbers of the word at
// the event's position. Does nothing where the item is disabled.
void on_original_word(const platform::Event &event, const scripture::Passage &passage, const QStringList &books,
                      WordView &view);

// "find every verse" of the window's section `section`: every verse of the
// search range `range` whose words carry its number, made the latest search
// and shown as a search's hits are (show_latest): its key the number, the
// count "106 verses with G26 (ἀγάπη)", the words that render it marked. A
// words record or a book file that cannot be read is reported in a popup,
// and nothing changes.
void on_find_every_verse(int section, const WordView &view, platform::Window *main, const QStringList &range,
                         LatestSearch &latest, HitsView &hits_view);

// Where a position of the result area's text stands in the text's books.
struct PlaceInBook {
    QString file;         // the book file, its catalogue name
    qsizetype line = 0;   // the line's place among the file's lines
    qsizetype offset = 0; // the position's place in that line
};

// The place of unit `at` of `shown` (the result area's text), which must lie
// in a verse line ("C:V text"): of `book` when the area shows a passage of
// that book (a book, a chapter, a verse; its file as the choices name it),
// else of the book whose display name stands on the nearest line above it
// that is no verse line (a hit's heading, a book's name in the whole text),
// among `books`. The line's place is that of the first line of the book file
// that is the same line. Nothing for any other position, or when the book
// file cannot be read.
std::optional<PlaceInBook> place_in_books(const QString &shown, qsizetype at, const std::optional<QString> &book,
                                          const QStringList &books);

// The numbers of the word at `place`, from the folder's words record;
// none when the folder has none, or it cannot be read.
QStringList numbers_at(const PlaceInBook &place);

// Every verse of the books `range` whose words carry `number`, as the search
// reads lines: each line exactly as its book file holds it ("\n" included),
// with the spans of the words of it that carry the number; in range order,
// then line order. A words record or a book file that cannot be read leaves
// `fault` saying so, and gives nothing.
struct NumberVerse {
    QString file;
    qsizetype line_number = 0;
    QString line;
    QList<platform::Span> words; // in the line
};
QList<NumberVerse> verses_with(const QString &number, const QStringList &range, platform::Fault *fault);

// The count field's text for them: "106 verses with G26 (ἀγάπη)", "1 verse
// with G26 (ἀγάπη)"; without the word where the folder has no entry for it.
QString verses_count_text(qsizetype verses, const QString &number, const QString &word);

} // namespace keyword_search
