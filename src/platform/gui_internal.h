#pragma once

// The toolkit layer's inside: what its source files share, and the one seam
// through which tests reach the widgets behind a window. Nothing of the
// program outside this folder includes it.

#include "gui.h"
#include "platform/core/workers.h"

#include <QHash>
#include <QImage>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>

class QCloseEvent;

namespace platform {

namespace internal {

// The pictures a window shows: the application icon, in every size its file
// holds (empty when it cannot be read), and the image buttons' pictures, by
// key. They are decoded on a thread of their own while the window's elements
// are built: the first decoding loads the toolkit's image plugins, some
// milliseconds that the building need not wait for.
struct WindowImages {
    QList<QImage> icon;
    QHash<QString, QImage> pictures;
};

} // namespace internal

class Window : public QWidget {
public:
    // A window of its own; with `owner`, a companion that the window
    // manager keeps over the owner (a transient of it, as X11 marks only
    // dialogs and tool windows), and that goes with it.
    explicit Window(QWidget *owner = nullptr) : QWidget(owner, owner ? Qt::Dialog : Qt::Window) {}

    // An element of the window, by key: its widget and what kind it is, so
    // that every operation on it goes to its kind's own functions; and what
    // the layer keeps of it beside the widget.
    struct Entry {
        QWidget *widget = nullptr;
        Kind kind = Kind::label;
        quint64 text_version = 0; // see text_version in gui.h
        // The size its font had as it was built, before any size of ours
        // (text_size.cpp): taken as the first size is given to it.
        std::optional<double> base_points = std::nullopt;
    };
    QHash<QString, Entry> elements;
    bool closing = false; // set by close_window: this close is the program's own
    bool maximised = false; // shown maximised, as its layout asks
    // The rules of the elements' menus, by element key.
    QHash<QString, MenuRule> menu_rules;
    // What runs before an element's text is replaced, by element key.
    QHash<QString, std::function<void()>> replace_hooks;
    // While the window is built: its pictures, as they are decoded.
    std::unique_ptr<Task<internal::WindowImages>> images;

    // A companion's owner that gave up room for it (see WindowLayout::beside),
    // and what the owner had: its geometry, or null when maximised.
    QPointer<Window> yielding;
    QRect yielded_from;

protected:
    void closeEvent(QCloseEvent *event) override;
};

// The widget of a window: for tests, which drive it as a user would.
inline QWidget *widget_of(Window *window)
{
    return static_cast<QWidget *>(window);
}

namespace internal {

// Puts an event in the queue that wait_for_event() reads, and ends its wait.
// A null name is the window-closed event; `at` goes into the record.
void record(Window *window, std::optional<QString> name, std::optional<qsizetype> at = std::nullopt);

// The element of the window with that key. An unknown key is a programming
// error, in every build: the program stops and names the key, rather than
// changing nothing in silence.
Window::Entry &element(Window *window, const QString &key);

// Builds the widget of an element, with everything the element asks for, and
// enters it in the window under its key.
QWidget *make_element(Window *window, const Element &element);

// Whether an element of that kind takes the room of its row.
bool grows(Kind kind);

// What an element of that kind gives the event record; null for kinds that
// hold no value there.
QVariant value_of(const Window::Entry &entry);

// Replaces the text an element shows, and gives it the next text version.
void write_text(Window::Entry &entry, QString text);
// The same, the text marked as set_marks marks it (ignored by elements
// other than text areas).
void write_text(Window::Entry &entry, QString text, QList<Span> marks);

// A selector's list and shown value.
void fill_selector(const Window::Entry &entry, const QVariantList &choices);
void show_in_selector(const Window::Entry &entry, const QVariant &value);

// The application's one current selection, as the user sees it; nothing when
// no element holds one.
std::optional<QString> selection();

// The application icon as it stands at its location now; empty when missing.
QIcon app_icon();

// The sizes of the application icon at `path`, read on any thread; and the
// icon they make, on the toolkit's.
QList<QImage> read_icon(const QString &path);
QIcon icon_of(const QList<QImage> &sizes);

// The text size (set_text_size) given to the window's texts that are read,
// the keys that change it bound in the window, and a change by `steps`
// points, as the reader makes it.
void apply_text_size(Window *window);
void bind_text_size_keys(Window *window);
void step_text_size(int steps);

// A window's pictures, decoded on any thread.
WindowImages decode_images(const QString &icon_path, const QList<Row> &rows);

} // namespace internal

} // namespace platform
