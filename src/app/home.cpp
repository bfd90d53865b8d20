#include "home.h"

#include "app/state.h"
#include "platform/core/textfile.h"
#include "platform/core/workers.h"
#include "scripture/core/book_names.h"
#include "scripture/core/text_folder_files.h"
#include "windows/main_window.h"

#include <cstdio>

namespace app {

namespace {

// "Bible.txt" as read, or why it could not be.
struct WholeText {
    std::optional<QString> text;
    platform::Fault fault; // when there is no text
};

WholeText read_whole_text()
{
    WholeText whole;
    whole.text = platform::textfile::read_all(scripture::text_folder::whole_text, &whole.fault);
    return whole;
}

void say_why(const platform::Fault &fault)
{
    platform::message(QStringLiteral("The whole text cannot be shown: ") + fault.words());
}

} // namespace

bool in_text_folder()
{
    if (!platform::textfile::absent(scripture::text_folder::whole_text))
        return true;
    const QString text =
        QStringLiteral("Versaloom cannot start: there is no ") + platform::textfile::where(scripture::text_folder::whole_text)
        + QStringLiteral(", so it is no text folder. To read a Bible text installed on this machine, start Versaloom "
                         "from the desktop's menu or with versaloom-start, which imports the text you choose; or "
                         "make a text folder with \"versaloom-import --out DIR\" and start versaloom in DIR.");
    std::fprintf(stderr, "versaloom: %s\n", qPrintable(text));
    platform::message(text);
    return false;
}

platform::Window *open_main_window()
{
    // The text is read on a thread of its own while the window is built (it
    // touches nothing of the toolkit's), and goes in once the window has
    // been asked onto the screen: while the window manager puts it up, and
    // before anything is painted. Put in before, it would be laid out in the
    // window at its size as built, only to be laid out again at the size the
    // window manager gives, and both before the window was even asked for.
    platform::Task<WholeText> reading("whole text", read_whole_text);
    platform::Window *window = main_window::create_main_window(scripture::cleanlist(state().files));
    platform::show_window(window);
    const WholeText &whole = reading.get();
    if (whole.text)
        platform::set_text(window, main_window::keys::result, *whole.text);
    else
        say_why(whole.fault); // over the window, as every message of the program stands
    return window;
}

void show_whole_text(platform::Window *window)
{
    const WholeText whole = read_whole_text();
    if (!whole.text) {
        say_why(whole.fault);
        return;
    }
    platform::set_text(window, main_window::keys::result, *whole.text);
}

} // namespace app
