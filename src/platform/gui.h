#pragma once

// The toolkit layer. The program waits for one event at a time and dispatches
// on its name; Qt delivers signals. This layer turns one into the other: a
// window is described as rows of keyed elements and built whole, every element
// that reports records (window, key) when the user acts on it, and
// wait_for_event() blocks until such a record is there. Handlers reach a
// window only through it and a key. Nothing of the program outside this
// folder includes a Qt widget header; tests reach the widgets through
// gui_internal.h.

#include "platform/core/fault.h"
#include "platform/core/span.h"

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
    input,        // single-line text input, editable; takes at most longest_input characters
    output,       // single-line text input, read-only for the user
    button,       // text button
    image_button, // button that shows PNG data
    selector,     // drop-down list; the user can only choose from it
    text_area,    // multi-line text, read-only for the user, selectable
    bar_chart,    // figures drawn as bars, with a table of them under it (see Chart)
    table,        // rows of texts under column headings, rows selectable (see Table)
    check_list,   // a button whose menu checks any number of its choices
};

// The most characters an input takes, whether typed, pasted, dropped or set by
// the program: far beyond any search key (a whole chapter is some thousands),
// and few enough that the box answers every key and button at once. A text
// that would make it longer is refused with a message that names the limit,
// and the input keeps what it held.
inline constexpr int longest_input = 100000;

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
    QString name{}; // what screen readers call it; empty: the toolkit's choice (its text)
    bool reports_events = false;
    QStringList menu{};        // right-click items; each reports an event named by its text
    QVariantList choices{};    // a selector's list (texts or whole numbers)
    QVariant shown{};          // a selector's shown value; null: nothing shown
    QByteArray image{};        // PNG data of an image button
    // The Return key anywhere in the window reports this button's event. In a
    // window where no button binds it, Return and keypad Enter press the
    // focused button, as in any dialog.
    bool binds_return = false;
    QString shortcut{}; // a key ("Backspace") that anywhere in the window reports this button's event
    // Keys of menu items, by item ("Alt+Left"): anywhere in the window the key
    // reports the item's event, and the menu shows it beside the item.
    QHash<QString, QString> menu_keys{};
    QString focus_after_press{}; // a button's press hands the keyboard to the element with this key
};

using Row = QList<Element>;

// An open window. Opaque to handlers; valid until close_window(), or until
// its owner's close_window() for a companion window (which goes with it):
// on_window_gone tells when.
class Window;

// A window's rows, top to bottom. A row of several elements and no text area
// gives way where the window is narrower than the elements' set sizes: first
// the inputs and the buttons' padding shrink, then the row breaks into two
// lines; where the window has room, every element keeps its set size.
struct WindowLayout {
    QString title{};
    QSize size{}; // pixels
    bool resizable = true;
    bool modal = false; // application modal: no other window takes input
    // Escape anywhere in the window does what its close control does, as it
    // always does in a modal window.
    bool closes_on_escape = false;
    bool maximised = false;
    // A companion of that window, beside it and never over it: on the side
    // of the screen that window leaves free, or else that window gives it
    // room (unmaximised beside it) until the companion closes. Kept over it
    // by the window manager and closed with it; both take input.
    Window *beside = nullptr;
    QList<Row> rows{};
    // False: the window is built complete but left hidden, for its caller to
    // show with show_window (the main window's caller shows it, and then
    // puts in the text it opens with).
    bool shown = true;
};

// The event record of one wait. `event` is empty for the window-closed event,
// which carries no name. `values` holds the value, as it was when the user
// made the event, of every element of `window` that has one (inputs and text
// areas: text; selectors: the shown value, or the empty text when nothing is
// shown) except text areas, whose megabytes no handler needs and which are
// not copied at every event.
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

// Shows a window built hidden (see WindowLayout::shown) as open_window
// would have: maximised, when its layout asks.
void show_window(Window *window);

// Brings an open window to the front, with the keyboard, as the window
// manager allows.
void raise_window(Window *window);

// Puts a window in view (shown again when minimised, and over the
// program's other windows but its companions) without taking the keyboard
// from the window that has it.
void show_in_view(Window *window);

// Closes and destroys the window; it reports nothing more.
void close_window(Window *window);

// Runs `gone` when the window is destroyed, by close_window() or with the
// window that owns it, so that a handle kept of it can be let go.
void on_window_gone(Window *window, std::function<void()> gone);

// Runs `then` once, from the event loop, `milliseconds` after the window's
// first frame has gone to the screen: for work that the first screen is not
// to wait on, nor the window's settling at its size after it. Nothing runs
// should the window never be painted.
void after_first_frame(Window *window, int milliseconds, std::function<void()> then);

// The size, in points, of the texts that are read: the text areas' and the
// charts' with their tables (the inputs, buttons and selectors keep their
// own); 0 is the toolkit's own size. The reader changes it with Ctrl+plus,
// Ctrl+minus and Ctrl+0 (back to the toolkit's size) in a window that shows
// such a text, and with Ctrl and the wheel over a text area.
inline constexpr int smallest_text_size = 6, largest_text_size = 72;
int text_size();
// Sets it for every open window and every window opened later; a size
// outside the range above is brought into it.
void set_text_size(int points);
// `changed` is called with the new size each time the reader changes it.
void on_text_size_changed(std::function<void(int points)> changed);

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

// One bar of a bar chart.
struct Bar {
    QString label;    // under the bar, and its row's name in the table
    qint64 value = 0; // its height, on the count axis, and its row's count
    int group = 0;    // 0 or 1: which of the two colours it is drawn in
    QString caption;  // shown while the pointer or the keyboard is on the bar
};

// What a bar chart shows. Its bars stand side by side in the order given, each
// in a place of its own, so a bar of value 0 keeps its place with no bar
// drawn. The pointer over a bar, or the keyboard on it (Left, Right, Home,
// End), shows its caption; a click on a bar of some value, or Return on it,
// reports the element's event, with that bar's label as the element's value
// in the record (the empty text before any bar was opened). The table under
// the drawing holds the same figures, a row a bar, sortable by either column
// (the first in the bars' order); Return or a double-click on a row opens its
// bar as well.
struct Chart {
    QString heading{};    // above the bars
    QString axis{};       // the name of the count axis, and the heading of the table's count column
    QString labels{};     // what the bars stand for, the heading of the table's first column
    QStringList groups{}; // the names of the two colours, for the key; empty: no key
    QList<Bar> bars{};
    qsizetype current = 0; // the bar the keyboard stands on when it comes to the chart
};

// One cell of a table: its text, stretches of it marked as found words are
// in a text area, and whether it is a quiet one (a verse that is not there:
// "—", or a note), shown in the theme's muted colour.
struct Cell {
    QString text{};
    QList<Span> marks{};
    bool quiet = false;
};

struct TableRow {
    QList<Cell> cells{}; // one a column; a row with fewer leaves the rest empty
    QString copied{};    // what copy takes of the row when it is selected
};

struct Column {
    QString heading{};
    bool right_to_left = false; // its texts are laid out and set from the right
};

// What a table shows. Each cell's text wraps within its column, the first
// column as wide as its texts and the others sharing the rest; the rows
// stand as high as their texts. The user selects rows (a click, Shift and
// Ctrl with it, the arrows); they stay selected as a list's rows do, apart
// from the application's one selection of text (selected_rows). A click
// on a row, or Return on the current one, reports the element's event with
// that row's index as the element's value in the record (-1 before any).
// The texts read at the text size (set_text_size), as the text areas do.
struct Table {
    QList<Column> columns{};
    QList<TableRow> rows{};
};

// Replaces what a table shows, its selection dropped and its view at the
// top. Elements of other kinds ignore it.
void set_table(Window *window, const QString &key, const Table &table);

// Selects row `row` of a table (nothing, for a row out of range) and
// scrolls it into view, without taking the keyboard. Other kinds ignore it.
void select_row(Window *window, const QString &key, qsizetype row);

// What a table shows now, as set_table gave it; {} for other kinds.
Table table_of(Window *window, const QString &key);

// The `copied` texts of a table's selected rows, in the rows' order, joined
// by "\n"; nothing when no row is selected, and for other kinds.
std::optional<QString> selected_rows(Window *window, const QString &key);

// A check list's element text is its button's text; its `choices` are the
// items of its menu (texts) and its `shown` value the list of those checked
// (a QStringList). Each item the user checks or unchecks reports the
// element's event, with the checked items, in the choices' order, as its
// value in the record. set_choices replaces the items (those of the same
// text keep their check) and set_shown checks exactly the given ones.

// Has a text area report `event` each time the user scrolls it to another
// line at its top, one at a time: while one such event waits to be read, a
// further scroll adds none. Nothing stops it: an empty `event`.
void report_view_changes(Window *window, const QString &key, const QString &event);

// Replaces what a bar chart shows; no bar is current any more. Elements of
// other kinds ignore it.
void set_chart(Window *window, const QString &key, const Chart &chart);

// Saves the drawing of a bar chart (not its table), as the screen shows it
// but without the marks of the pointer and the keyboard, as a PNG file of the
// drawing's size at `path`. The file is written whole under a name of its own
// beside `path` and then put in its place, so a failed save (a folder that
// cannot be written, a full disk) leaves whatever was at `path` as it was.
// A `path` that names a folder, FIFO, device or socket is refused. On failure
// `fault` says why (of the chart_image subject), with the system's error
// where it has one.
bool save_chart_image(Window *window, const QString &key, const QString &path, Fault *fault);

// A modal save dialog with the application icon: the user picks a file for
// `proposed_name` (a file name, offered in the folder last saved into) of the
// type `filter` describes, whose suffix is added when the name typed has
// none. Gives the path chosen, or nothing when the user cancels.
std::optional<QString> ask_save_path(const QString &title, const QString &proposed_name, const QString &filter,
                                     const QString &suffix);

// Gives the keyboard focus to the element (the drawing of a bar chart); it
// takes effect when its window is active.
void give_focus(Window *window, const QString &key);
// How many times any element's text had been set when this element's text
// was last set (at its building, or by set_text): a handler tells by it
// whether the element still shows what it put there.
quint64 text_version(Window *window, const QString &key);

// The text last given to set_text of a text area, as it was given (the
// empty text for other kinds of element): the text the events' `at` and a
// menu rule's positions count in.
QString text_of(Window *window, const QString &key);

// Runs `before` each time the element's text is about to be replaced by
// set_text (in either form), while it still shows the text before: what put
// a text there learns when it goes. One for an element; a new one takes the
// place of the one before.
void on_text_replaced(Window *window, const QString &key, std::function<void()> before);

// Decides, each time an element's right-click menu opens, which of its items
// can be chosen: those for which the rule gives true; the others are shown
// disabled. `at` is where in the element's text (as last given to set_text)
// the menu was opened: the character under the pointer, or, for a menu opened
// from the keyboard, the text cursor; a selection that ends with a line break
// stands at the end of the line it ends. A menu without a rule offers every
// item, and an item's key is left to its handler to weigh.
using MenuRule = std::function<bool(const QString &item, qsizetype at)>;
void set_menu_rule(Window *window, const QString &key, MenuRule rule);

// Marks stretches of a text area's text with the theme's mark background, as
// found words stand out; the characters, and what copy and the accessibility
// bridge give, stay as they are. `spans` count in the text last given to
// set_text, ascending and not overlapping. They replace the marks before; an
// empty list removes them, and every set_text of the area removes them too.
// Marking costs nothing up front: each block of the text takes its marks when
// it is first laid out, so a text with many thousands of them scrolls as
// freely as a plain one. Elements other than text areas ignore it.
void set_marks(Window *window, const QString &key, QList<Span> spans);

// set_text, then set_marks on the text, in one: the text's lines are laid out
// with their marks from the first, not first without them.
void set_text(Window *window, const QString &key, QString text, QList<Span> marks);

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

// Brings the program's windows to the front, a minimised one shown again, and
// gives the keyboard to the one that takes input (a popup or the range window
// over the main window): what a second start in the same folder asks for.
void bring_to_front();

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
