#pragma once

// The toolkit layer. The program waits for one event at a time and dispatches
// on its name; Qt delivers signals. This layer turns one into the other: a
// window is described as rows of keyed elements and built whole, every element
// that reports records (window, key) when the user acts on it, and
// read_all_windows() blocks until such a record is there. Handlers reach a
// window only through it and a key. Nothing of the program outside this
// folder includes a Qt widget header; tests reach the widgets through
// gui_internal.h.

#include <QByteArray>
#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <memory>
#include <optional>

namespace platform {

enum class Kind {
    label,        // static text
    input,        // single-line text input, editable
    output,       // single-line text input, read-only for the user
    button,       // text button
    image_button, // button that shows PNG data
    selector,     // drop-down list; the user can only choose from it
    text_area,    // multi-line text, read-only for the user, selectable
};

// One element of a window, as data. A size is (width in characters, height in
// rows); an invalid size leaves the toolkit's default. A selector's height is
// the number of rows its open list shows.
struct Element {
    Kind kind = Kind::label;
    QString key{};  // the event name it reports and the name handlers address it by
    QString text{}; // label and button text; the start text of inputs and text areas
    QSize size{};
    QString font{};       // a family from the font table below; empty: toolkit default
    int font_size = 0;    // points; 0: the family's default size
    QString background{}; // colour names as Qt reads them ("lightgrey", "#1b80b8")
    QString foreground{};
    QString tooltip{};
    bool reports_events = false;
    QStringList menu{};        // right-click items; each reports an event named by its text
    QVariantList choices{};    // a selector's list (texts or whole numbers)
    QVariant shown{};          // a selector's shown value; null: nothing shown
    QByteArray image{};        // PNG data of an image button
    // The Return key anywhere in the window reports this button's event. In a
    // window where no button binds it, Return and keypad Enter press the
    // focused button, as in any dialog.
    bool binds_return = false;
    QString focus_after_press{}; // a button's press hands the keyboard to the element with this key
};

using Row = QList<Element>;

// A window's rows, top to bottom. A row of several elements and no text area
// gives way where the window is narrower than the elements' set sizes: first
// the inputs and the buttons' padding shrink, then the row breaks into two
// lines; where the window has room, every element keeps its set size.
struct WindowLayout {
    QString title{};
    QSize size{}; // pixels
    bool resizable = true;
    bool modal = false; // application modal: no other window takes input
    bool maximised = false;
    QList<Row> rows{};
};

// An open window. Opaque to handlers; valid until close_window().
class Window;

// The event record of one wait. `event` is empty for the window-closed event,
// which carries no name. `values` holds the current value of every element of
// `window` that has one (inputs and text areas: text; selectors: the shown
// value, or the empty text when nothing is shown) except text areas, whose
// megabytes no handler needs and which are not copied at every event.
struct Event {
    Window *window = nullptr;
    std::optional<QString> event;
    QVariantMap values;

    bool closed() const { return !event.has_value(); }
    QVariant value(const QString &key) const { return values.value(key); }
};

// The toolkit itself: one for the program's whole run, made before any window.
// It takes the command line for the toolkit's own options (-platform,
// -display) only.
class Toolkit {
public:
    Toolkit(int &argc, char **argv);
    ~Toolkit();
    Toolkit(const Toolkit &) = delete;
    Toolkit &operator=(const Toolkit &) = delete;

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};

// Applies the named colour theme to everything built afterwards. Only "green"
// is known; another name leaves the toolkit's own look.
void apply_theme(const QString &name);

// Builds the window complete, shows it and, when asked, maximises it.
Window *open_window(const WindowLayout &layout);

// Closes and destroys the window; it reports nothing more.
void close_window(Window *window);

// Closes every open window, dropping their waiting events.
void close_all_windows();

// Blocks, with no time-out, until some open window has reported an event, and
// gives its record. Events arrive in the order the user made them. A window's
// close control does not close it: it reports the window-closed event, and the
// program decides with close_window().
Event read_all_windows();

// Whether any event waits to be read (tests use it to drive one turn at a time).
bool event_pending();

// A selector's list from texts or whole numbers, in order.
QVariantList as_choices(const QStringList &texts);
QVariantList as_choices(const QList<int> &numbers);

// Element updates by key. An unknown key is a programming error: the program
// stops at once, naming the key, in every build.
void set_text(Window *window, const QString &key, const QString &text);
void set_choices(Window *window, const QString &key, const QVariantList &choices);
void set_shown(Window *window, const QString &key, const QVariant &value); // null: nothing shown

// A stretch of an element's text: its first unit and how many units it holds.
struct Span {
    qsizetype start = 0;
    qsizetype length = 0;
    friend bool operator==(const Span &, const Span &) = default;
};

// Marks stretches of a text area's text with the theme's mark background, as
// found words stand out; the characters, and what copy and the accessibility
// bridge give, stay as they are. `spans` count in the text last given to
// set_text, ascending and not overlapping. They replace the marks before; an
// empty list removes them, and every set_text of the area removes them too.
// Marking costs nothing up front: each block of the text takes its marks when
// it is first laid out, so a text with many thousands of them scrolls as
// freely as a plain one. Elements other than text areas ignore it.
void set_marks(Window *window, const QString &key, QList<Span> spans);

// The application's one current text selection: the text last selected in any
// input or text area of any window, or nothing when the element that held it
// has no selection any more. Asked through an element of `window`, as the
// toolkit would; the answer is the same whichever element is asked.
std::optional<QString> current_selection(Window *window, const QString &key);

// A modal message popup with an OK button and the application icon; returns
// when it is answered or closed.
void message(const QString &text);

// A message the user did not ask for, from no action of theirs: shown with
// an OK button and the application icon, but neither modal nor taking the
// keyboard, so that what the user goes on typing lands where it always
// does. Returns at once; the popup stays until the user closes it. A new
// one takes the place of one still open.
void notice(const QString &text);

enum class Answer { ok, cancel, closed };

// A modal question with OK and Cancel and the application icon.
Answer confirm(const QString &text);

// Shows the busy cursor over every window while it lives.
class BusyCursor {
public:
    BusyCursor();
    ~BusyCursor();
    BusyCursor(const BusyCursor &) = delete;
    BusyCursor &operator=(const BusyCursor &) = delete;
};

// The system clipboard. put_text makes `text` the clipboard's whole content;
// get_text gives the text it holds, or the empty text when it holds none.
void put_text(const QString &text);
QString get_text();

// The application icon, read from the location fixed when the program was
// built. A missing or unreadable file gives windows without an icon.
QString icon_path();
void set_icon_path(const QString &path); // another location: for tests and relocated installs

} // namespace platform
