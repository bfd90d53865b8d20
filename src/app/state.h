#pragma once

#include "keyword_search/hits_by_book.h"
#include "keyword_search/latest_search.h"
#include "keyword_search/original_word.h"
#include "platform/gui.h"
#include "side_by_side/side_view.h"

#include <QString>
#include <QStringList>
#include <optional>

// The values that live from one event to the next, together in one plain
// place. None of them is saved: every start begins with a fresh set.
namespace app {

struct State {
    QStringList books;                    // the books the text holds, in catalogue order (text_books.h)
    QStringList files;                    // the current range: a contiguous, non-empty run of `books`
    std::optional<QString> combo;         // the chosen book's display name, spaces made "_"
    std::optional<QString> fileFromUser;  // the book file of chapter and verse lookups
    std::optional<int> chapterFromUser;   // the chapter last chosen
    scripture::Passage passage;           // what the result area shows of a book, chapter or verse
    platform::Window *main_window = nullptr; // the main window, from start-up until it is closed
    platform::Window *window2 = nullptr;  // the open range window, if any; none once it is destroyed
    keyword_search::LatestSearch latest;  // the latest search: its hits, and how the result area shows them
    keyword_search::HitsView hits_view;   // the "hits by book" window, if open, and what it shows
    keyword_search::WordView word_view;   // the "original word" window, if open, and its numbers
    side_by_side::SideView side;          // the "texts side by side" window, if open, and what it shows
    quint64 whole_text_as = 0;            // the result area's text version while it shows the whole text
    bool told_results_file_stuck = false; // the user knows the scratch file cannot be emptied, and it still cannot
};

// The one set of shared state.
State &state();

// Puts the start-up values back: the whole catalogue as the text's books and
// the range, nothing chosen, no range window, no hits. (Start-up then takes
// the books the folder records.)
void reset_state();

} // namespace app
