#include "home.h"

#include "app/state.h"
#include "platform/core/textfile.h"
#include "scripture/core/book_names.h"
#include "scripture/core/text_folder.h"
#include "windows/main_window.h"

namespace app {

namespace {

void say_why(const QString &why)
{
    platform::message(QStringLiteral("The whole text cannot be shown: ") + why);
}

} // namespace

platform::Window *open_main_window()
{
    QString why;
    const std::optional<QString> whole_text = platform::textfile::read_all(scripture::text_folder::whole_text, &why);
    platform::Window *window =
        main_window::create_main_window(scripture::cleanlist(state().files), whole_text.value_or(QString()));
    if (!whole_text)
        say_why(why);
    return window;
}

void show_whole_text(platform::Window *window)
{
    QString why;
    const std::optional<QString> whole_text = platform::textfile::read_all(scripture::text_folder::whole_text, &why);
    if (!whole_text) {
        say_why(why);
        return;
    }
    platform::set_text(window, main_window::keys::result, *whole_text);
}

} // namespace app
