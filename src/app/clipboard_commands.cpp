#include "clipboard_commands.h"

#include "windows/main_window.h"

namespace app {

namespace {

void put(const std::optional<QString> &selection)
{
    platform::set_clipboard_text(selection.value_or(QStringLiteral("nothing on the clipboard!")));
}

} // namespace

void on_copy(const platform::Event &event)
{
    // Both menus raise the same "copy", so the selection is asked through the
    // result area whichever menu it came from; the toolkit answers with the
    // one selection of the whole application.
    put(platform::current_selection(event.window, main_window::keys::result));
}

void on_copy_rows(const platform::Event &event, const QString &table)
{
    put(platform::selected_rows(event.window, table));
}

void on_paste(const platform::Event &event)
{
    platform::set_text(event.window, main_window::keys::search_box, platform::clipboard_text());
}

} // namespace app
