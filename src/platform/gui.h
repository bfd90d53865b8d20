#pragma once

// The toolkit layer. The program waits for one event at a time and dispatches
// on its name; Qt delivers signals. This layer turns one into the other: a
// window is described as rows of keyed elements and built whole, every element
// that reports records (window, key) when the user acts on it, and
// wait_for_event() blocks until such a record is there. Handlers reach a
// window only through it and a key. Nothing of the program outside this
// folder includes a Qt widget header; tests reach the widgets through
// gui_internal.h.

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <functional>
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
    bool binds_return = false; // the Return key anywhere in the window reports this button's event
    // Keys of menu items, by item ("Alt+Left"): anywhere in the window the key
    // reports the item's event, and the menu shows it beside the item.
    QHash<QString, QString> menu_keys{};
};

using Row = QList<Element>;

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
    // For the event of a menu item (or of its key): where in the text of the
    // element it belongs to (the text last given to set_text) the user was:
    // the character under the pointer when the menu was opened by it, else
    // the text cursor (see MenuRule). Nothing for every other event.
    std::optional<qsizetype> at{};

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
Event wait_for_event();

// Whether any event waits to be read (tests use it to drive one turn at a time).
bool event_pending();

// A selector's list from texts or whole numbers, in order.
QVariantList as_choices(const QStringList &texts);
QVariantList as_choices(const QList<int> &numbers);

// Element updates by key. An unknown key is a programming error: the program
// stops at once, naming the key, in every build.
void set_text(Window *window, const QString &key, QString text); // a text handed over as a temporary is not copied
void set_choices(Window *window, const QString &key, const QVariantList &choices);
void set_shown(Window *window, const QString &key, const QVariant &value); // null: nothing shown

// How many times any element's text had been set when this element's text
// was last set (at its building, or by set_text): a handler tells by it
// whether the element still shows what it put there.
quint64 text_version(Window *window, const QString &key);

// Decides, each time an element's right-click menu opens, which of its items
// can be chosen: those for which the rule gives true; the others are shown
// disabled. `at` is where in the element's text (as last given to set_text)
// the menu was opened: the character under the pointer, or, for a menu opened
// from the keyboard, the text cursor; a selection that ends with a line break
// stands at the end of the line it ends. A menu without a rule offers every
// item, and an item's key is left to its handler to weigh.
using MenuRule = std::function<bool(const QString &item, qsizetype at)>;
void set_menu_rule(Window *window, const QString &key, MenuRule rule);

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

// The marks set_marks last gave a text area, as it gave them, so that a
// handler can put back a text exactly as it was marked; none once set_text
// has replaced the text, and none for other kinds of element.
QList<Span> marks(Window *window, const QString &key);

// Where the user is in a text area, in positions of the text last given to
// set_text: a character of the first line in view, the scroll to the right
// in pixels, and the selection, from `anchor` to `position` where the text
// cursor stands (the two equal: no selection).
struct TextView {
    qsizetype top = 0;
    int left = 0;
    qsizetype anchor = 0;
    qsizetype position = 0;
    friend bool operator==(const TextView &, const TextView &) = default;
};

// A text area's view as it stands; elements of other kinds give {}.
TextView text_view(Window *window, const QString &key);

// Puts a text area's view back: the selection (which becomes the
// application's current selection when it holds text), then the line in view
// at the top, as far as the text lets it scroll. Other kinds ignore it.
void set_text_view(Window *window, const QString &key, const TextView &view);

// Selects `span` of a text area's text, with the text cursor at its start,
// and scrolls so that its first line stands in the middle of the area, or as
// near as the text lets it. Other kinds ignore it.
void select_in_middle(Window *window, const QString &key, Span span);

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

// The system clipboard: set_clipboard_text makes `text` its whole content;
// clipboard_text gives the text it holds, or the empty text when it holds none.
void set_clipboard_text(const QString &text);
QString clipboard_text();

// The application icon, read from the location fixed when the program was
// built. A missing or unreadable file gives windows without an icon.
QString icon_path();
void set_icon_path(const QString &path); // another location: for tests and relocated installs

} // namespace platform
