#include "loop.h"

#include "app/clipboard_commands.h"
#include "app/home.h"
#include "app/ending.h"
#include "app/one_per_folder.h"
#include "app/side_follow.h"
#include "app/state.h"
#include "app/text_size.h"
#include "keyword_search/hit_navigation.h"
#include "keyword_search/hits_by_book.h"
#include "keyword_search/original_word.h"
#include "keyword_search/range.h"
#include "keyword_search/search.h"
#include "platform/core/textfile.h"
#include "scripture/core/book_names.h"
#include "scripture/core/results_file.h"
#include "scripture/core/text_books.h"
#include "scripture/navigation.h"
#include "windows/hits_window.h"
#include "windows/main_window.h"
#include "windows/range_window.h"
#include "windows/side_window.h"
#include "windows/word_window.h"

#include <QDir>
#include <QScopeGuard>

#include <algorithm>
#include <array>
#include <functional>

namespace app {

namespace {

scripture::Reading reading()
{
    return {state().combo, state().fileFromUser, state().chapterFromUser, state().passage};
}

// What a handler tells the loop about the window its event came from.
enum class After {
    stay,        // the window goes on
    window_done, // the loop closes the window
};

using Handler = std::function<After(const platform::Event &)>;

struct Row {
    QString event;
    Handler handler;
};

// A handler that leaves its window open, as most do.
template <typename F>
Handler staying(F f)
{
    return [f](const platform::Event &e) {
        f(e);
        return After::stay;
    };
}

// The dispatch table, in order. The window-closed event carries no name and
// is taken before the table (see dispatch).
const auto &table()
{
    static const auto rows = std::to_array<Row>({
        {main_window::keys::clear, staying([](const platform::Event &e) {
             platform::set_text(e.window, main_window::keys::search_box, {});
             // The hits stay; the marks of a search the box no longer holds go.
             platform::set_marks(e.window, main_window::keys::result, {});
         })},
        {main_window::keys::home, staying([](const platform::Event &e) {
             const quint64 before = platform::text_version(e.window, main_window::keys::result);
             show_whole_text(e.window);
             if (platform::text_version(e.window, main_window::keys::result) != before)
                 state().whole_text_as = platform::text_version(e.window, main_window::keys::result);
         })},
        {main_window::keys::books,
         staying([](const platform::Event &e) { scripture::on_book_chosen(e, state().combo, state().passage); })},
        {main_window::keys::chapters, staying([](const platform::Event &e) {
             scripture::on_chapter_chosen(e, state().combo, state().fileFromUser, state().chapterFromUser,
                                          state().passage);
         })},
        {main_window::keys::verses, staying([](const platform::Event &e) {
             scripture::on_verse_chosen(e, state().fileFromUser, state().chapterFromUser, state().passage);
         })},
        {main_window::menu_items::next_chapter, staying([](const platform::Event &e) {
             scripture::on_chapter_step(e, scripture::Step::next, state().books, reading());
         })},
        {main_window::menu_items::previous_chapter, staying([](const platform::Event &e) {
             scripture::on_chapter_step(e, scripture::Step::previous, state().books, reading());
         })},
        {main_window::menu_items::go_to,
         staying([](const platform::Event &e) { scripture::on_go_to(e, state().books, reading()); })},
        {main_window::menu_items::copy, staying([](const platform::Event &e) {
             if (e.window == state().side.window)
                 on_copy_rows(e, side_window::keys::rows);
             else
                 on_copy(e);
         })},
        {main_window::menu_items::paste, staying([](const platform::Event &e) { on_paste(e); })},
        {main_window::menu_items::show_in_chapter, staying([](const platform::Event &e) {
             keyword_search::on_show_in_chapter(e, state().latest, reading());
         })},
        {main_window::menu_items::original_word, staying([](const platform::Event &e) {
             keyword_search::on_original_word(e, state().passage, state().books, state().word_view);
         })},
        {main_window::menu_items::back_to_the_hits, staying([](const platform::Event &e) {
             keyword_search::on_back_to_the_hits(e, state().latest);
         })},
        {main_window::menu_items::search_range,
         staying([](const platform::Event &) {
             state().window2 = range_window::create_range_window(scripture::cleanlist(state().files));
             platform::on_window_gone(state().window2, [gone = state().window2] {
                 if (state().window2 == gone)
                     state().window2 = nullptr;
             });
         })},
        {range_window::keys::set,
         [](const platform::Event &e) {
             return keyword_search::on_set_range(e, state().files) ? After::window_done : After::stay;
         }},
        {range_window::keys::reset,
         [](const platform::Event &) {
             keyword_search::on_reset_range(state().books, state().files);
             return After::window_done;
         }},
        {main_window::keys::search, staying([](const platform::Event &e) {
             keyword_search::on_search(e, state().files, state().latest, state().hits_view);
         })},
        {main_window::menu_items::hits_by_book, staying([](const platform::Event &e) {
             keyword_search::on_hits_by_book(e, state().latest, state().books, state().hits_view);
         })},
        {hits_window::keys::chart, staying([](const platform::Event &e) {
             keyword_search::on_bar_opened(e, state().latest, state().hits_view, reading());
         })},
        {hits_window::keys::all_books,
         staying([](const platform::Event &) { keyword_search::on_all_books(state().latest, state().hits_view); })},
        {hits_window::keys::save, staying([](const platform::Event &) {
             keyword_search::on_save_image(state().latest, state().hits_view);
         })},
        {main_window::menu_items::side_by_side, staying([](const platform::Event &e) {
             side_by_side::on_side_by_side(e, state().side, main_view(e.window));
         })},
        {side_window::keys::texts, staying([](const platform::Event &e) {
             side_by_side::on_texts_chosen(e, state().side, main_view(state().side.main));
         })},
        {side_window::keys::rows, staying([](const platform::Event &e) { on_side_row(e); })},
        // A scroll of the result area: the side window follows, as after any event.
        {side_window::main_view_changed, staying([](const platform::Event &) {})},
    });
    return rows;
}

// The rows of the "original word" window's buttons, one for each section it
// can show, after the table's.
const QList<Row> &word_rows()
{
    static const QList<Row> rows = [] {
        QList<Row> made;
        for (int section = 0; section < word_window::max_sections; ++section)
            made.append({word_window::keys::find(section), staying([section](const platform::Event &) {
                             keyword_search::on_find_every_verse(section, state().word_view, state().main_window,
                                                                 state().files, state().latest, state().hits_view);
                         })});
        return made;
    }();
    return rows;
}

// Every window the program closes goes through here. The companions'
// handles let go of them as they are destroyed (on_window_gone), with the
// main window too.
void close(platform::Window *window)
{
    if (window && window == state().main_window)
        state().main_window = nullptr;
    if (window && window == state().side.window)
        side_by_side::closed(state().side);
    platform::close_window(window);
}

// Empties the scratch file, and has the ending signals empty the same file
// should one of them end the program before the next turn.
bool empty_and_track(platform::Fault *fault)
{
    if (!scripture::results_file::empty(fault))
        return false;
    ending::track_results_file(platform::textfile::resolve(scripture::results_file::name));
    return true;
}

// A failure here comes from no action of the user's and would come back at
// every turn, while the user may be typing: they are told once, in a popup
// that leaves the keyboard to them, and again only once emptying has worked
// in between and then fails anew.
void empty_results_file()
{
    platform::Fault fault;
    if (empty_and_track(&fault)) {
        state().told_results_file_stuck = false;
        return;
    }
    if (state().told_results_file_stuck)
        return;
    state().told_results_file_stuck = true;
    platform::notice(QStringLiteral("The results file could not be emptied: ") + fault.words());
}

// Start-up up to the first thing it writes: fresh state, the folder noted,
// the ending signals, the theme (before any popup); then whether the folder
// is a text folder, the user told when it is not. A start in any other
// folder (a home folder, from a terminal) would leave the scratch file there.
bool prepare()
{
    reset_state();
    platform::textfile::remember_folder();
    ending::install();
    platform::apply_theme(QStringLiteral("green"));
    return in_text_folder();
}

// The rest of start-up: the text's books, the scratch file emptied, the main
// window.
platform::Window *open_up()
{
    // The text's books are the range, the book selector's list and what a
    // reset gives back, from the first window on.
    const scripture::TextBooks books = scripture::text_books();
    state().books = books.files;
    state().files = books.files;
    platform::Fault fault;
    if (!empty_and_track(&fault)) {
        platform::message(QStringLiteral("Versaloom cannot start, since it needs to write its results file: ")
                          + fault.words());
        return nullptr;
    }
    keep_text_size();
    platform::Window *main_window = open_main_window();
    state().main_window = main_window;
    state().window2 = nullptr;
    if (books.fault)
        platform::message(QStringLiteral("Which books this text holds cannot be told, so every book of the "
                                         "catalogue is offered: ")
                          + books.fault->words());
    keyword_search::follow_result_area(main_window, state().latest);
    platform::set_menu_rule(main_window, main_window::keys::result, [main_window](const QString &item, qsizetype at) {
        return keyword_search::item_enabled(item, at, state().latest)
               && keyword_search::hits_item_enabled(item, state().latest)
               && scripture::chapter_item_enabled(main_window, item, state().passage, state().books)
               && keyword_search::word_item_enabled(main_window, item, at, state().passage, state().books)
               && (item != main_window::menu_items::side_by_side || side_by_side::item_enabled(state().side));
    });
    state().whole_text_as = platform::text_version(main_window, main_window::keys::result);
    prepare_side_view(state().side);
    // Listed while the reader looks at the first screen, the texts are there
    // when the menu first opens. Not at once: the importer's start would
    // compete with the window's settling at the size the window manager gives.
    platform::after_first_frame(main_window, 400, [] { side_by_side::list_ahead(state().side); });
    return main_window;
}

} // namespace

platform::Window *start()
{
    return prepare() ? open_up() : nullptr;
}

bool dispatch(const platform::Event &event)
{
    if (event.closed()) {
        // Closing the main window closes it and ends the loop; closing a
        // companion (the range window, the hits window, the "original word" window) only closes it.
        const bool main_window = event.window == state().main_window;
        close(event.window);
        return !main_window;
    }
    // Whatever the event did, the side window shows what the main window shows now.
    const auto follow = qScopeGuard([] {
        if (state().side.window)
            side_by_side::follow(state().side, main_view(state().side.main));
    });
    const auto run = [&event](const Row &row) {
        if (row.event != *event.event)
            return false;
        if (row.handler(event) == After::window_done)
            close(event.window);
        return true;
    };
    if (!std::any_of(table().cbegin(), table().cend(), run))
        std::any_of(word_rows().cbegin(), word_rows().cend(), run);
    return true;
}

bool turn()
{
    empty_results_file();
    return dispatch(platform::wait_for_event());
}

int run()
{
    // Before the claim, so that a start in a folder that is no text folder
    // leaves nothing behind anywhere, not even the claim's files.
    if (!prepare())
        return 1;
    switch (one_per_folder::claim()) {
    case one_per_folder::Claim::another:
        return 0; // the program already there has been asked to the front
    case one_per_folder::Claim::unanswered:
        // Two programs in one folder would write its scratch file between
        // each other, so this one does not start beside it.
        platform::message(QStringLiteral("Another Versaloom runs in the folder \"%1\", but it cannot be asked to "
                                         "come to the front: %2. Switch to its window, or end it and start "
                                         "again; two cannot run in one folder.")
                              .arg(QDir::currentPath(), one_per_folder::why_unanswered()));
        return 1;
    case one_per_folder::Claim::ours:
        break;
    }
    one_per_folder::on_asked_to_front([] { platform::bring_to_front(); });
    if (!open_up())
        return 1;
    while (turn()) {
    }
    return 0;
}

} // namespace app
