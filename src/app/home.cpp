#include "home.h"

#include "app/state.h"
#include "platform/core/textfile.h"
#include "scripture/core/book_names.h"
#include "scripture/core/text_folder.h"
#include "windows/main_window.h"

#include <future>

namespace app {

namespace {

struct Reading {
    std::optional<QString> text;
    QString why; // when there is no text
};

Reading read_whole_text()
{
    Reading reading;
    reading.text = platform::textfile::read_all(scripture::text_folder::whole_text, &reading.why);
    return reading;
}

void say_why(const QString &why)
{
    platform::message(QStringLiteral("The whole text cannot be shown: ") + why);
}

} // namespace

platform::Window *open_main_window()
{
    // The text is read on a thread of its own while the window is built (it
    // touches nothing of the toolkit's), and is in the window before the
    // window is shown: the window manager maximises the window at once, so
    // the text is laid out once, at the size it is painted at.
    std::future<Reading> reading = std::async(std::launch::async | std::launch::deferred, read_whole_text);
    platform::Window *window = main_window::create_main_window(scripture::cleanlist(state().files));
    const Reading whole = reading.get();
    if (whole.text)
        platform::set_text(window, main_window::keys::result, *whole.text);
    platform::show_window(window);
    // Over the window, as every message of the program stands.
    if (!whole.text)
        say_why(whole.why);
    return window;
}

void show_whole_text(platform::Window *window)
{
    const Reading whole = read_whole_text();
    if (!whole.text) {
        say_why(whole.why);
        return;
    }
    platform::set_text(window, main_window::keys::result, *whole.text);
}

} // namespace app
