#include "loop.h"

#include "app/clipboard_commands.h"
#include "app/main_window.h"
#include "app/state.h"
#include "keyword_search/range.h"
#include "keyword_search/search.h"
#include "scripture/navigation.h"
#include "scripture/results_file.h"

#include <array>
#include <functional>

namespace app {

namespace {

using Handler = std::function<void(const platform::Event &)>;

struct Row {
    QString event;
    Handler handler;
};

// The dispatch table, in order. The window-closed event carries no name and
// is taken before the table (see dispatch).
const std::array<Row, 11> &table()
{
    static const std::array<Row, 11> rows = {{
        {QStringLiteral("clear"), [](const platform::Event &e) { platform::set_text(e.window, keys::search_box, {}); }},
        {QStringLiteral("home"), [](const platform::Event &e) { show_whole_text(e.window); }},
        {QStringLiteral("booksOfBible"), [](const platform::Event &e) { scripture::on_book_chosen(e, state().combo); }},
        {QStringLiteral("chaptersInBook"),
         [](const platform::Event &e) {
             scripture::on_chapter_chosen(e, state().combo, state().fileFromUser, state().chapterFromUser);
         }},
        {QStringLiteral("versesInChapter"),
         [](const platform::Event &e) {
             scripture::on_verse_chosen(e, state().fileFromUser, state().chapterFromUser);
         }},
        {QStringLiteral("copy"), [](const platform::Event &e) { on_copy(e); }},
        {QStringLiteral("paste"), [](const platform::Event &e) { on_paste(e); }},
        {QStringLiteral("search range"),
         [](const platform::Event &) { state().window2 = keyword_search::on_open_range(state().files); }},
        {QStringLiteral("--submit-search-range-values--"),
         [](const platform::Event &e) { keyword_search::on_set_range(e, state().files, state().window2); }},
        {QStringLiteral("--reset-to-defualt--"),
         [](const platform::Event &) { keyword_search::on_reset_range(state().files, state().window2); }},
        {QStringLiteral("enteredSEARCH"),
         [](const platform::Event &e) { keyword_search::on_search(e, state().files, state().multiple_results); }},
    }};
    return rows;
}

void empty_results_file()
{
    QString why;
    if (!scripture::results_file::empty(&why))
        platform::message(QStringLiteral("The results file could not be emptied: ") + why);
}

} // namespace

platform::Window *start()
{
    reset_state();
    platform::apply_theme(QStringLiteral("green"));
    QString why;
    if (!scripture::results_file::empty(&why)) {
        platform::message(QStringLiteral("Versaloom cannot start, since it needs to write its results file: ") + why);
        return nullptr;
    }
    platform::Window *main_window = create_main_window();
    state().window2 = nullptr;
    return main_window;
}

bool dispatch(const platform::Event &event)
{
    if (event.closed()) {
        // Window-closed rule: the range window just goes; the main window
        // ends the loop.
        if (state().window2 && event.window == state().window2) {
            platform::close_window(state().window2);
            state().window2 = nullptr;
            return true;
        }
        platform::close_window(event.window);
        return false;
    }
    for (const Row &row : table()) {
        if (row.event == *event.event) {
            row.handler(event);
            break;
        }
    }
    return true;
}

bool turn()
{
    empty_results_file();
    return dispatch(platform::read_all_windows());
}

int run()
{
    if (!start())
        return 1;
    while (turn()) {
    }
    return 0;
}

} // namespace app
