#include "clipboard_commands.h"

#include "windows/main_window.h"

namespace app {

void on_copy(const platform::Event &event)
{
    // Both menus raise the same "copy", so the selection is asked through the
    // result area whichever menu it came from; the toolkit answers with the
    // one selection of the whole application.
    const std::optional<QString> selection = platform::current_selection(event.window, main_window::keys::result);
    platform::set_clipboard_text(selection.value_or(QStringLiteral("nothing on the clipboard!")));
}

void on_paste(const platform::Event &event)
{
    platform::set_text(event.window, main_window::keys::search_box, platform::clipboard_text());
}

} // namespace app
