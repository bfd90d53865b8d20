/*
 * Builds windows out of rows of element descriptions and turns what the user does in them into a
 * queue of events that the program fetches one by one. Widget signals end in record(), which only
 * appends to the queue and ends the current wait; read_all_windows() blocks on that queue and adds
 * the window's current field values to the event it returns. The queue, the list of open windows,
 * the running wait loop and the widget holding the selection are state shared by all windows. A
 * Toolkit has to exist before any window or popup is made, since it holds the QApplication. Popups
 * run their own loop and return their answer directly, past the queue.
 */
#include "gui.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QClipboard>
#include <QEventLoop>
#include <QFile>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QStyleFactory>
#include <QToolButton>
#include <QVBoxLayout>
#include <QCloseEvent>
#include <QFocusEvent>

#include <deque>

namespace platform {

namespace {

// Starts as the path set at build time; app_icon() reads it afresh for each window or popup, so a
// change affects only those made later.
QString g_icon_path = QStringLiteral(VERSALOOM_ICON_FILE);

QIcon app_icon()
{
    // Checking that the file can be decoded, not just that it exists, makes a damaged file give a
    // null icon like a missing one.
    if (!QFile::exists(g_icon_path) || !QImageReader(g_icon_path).canRead())
        return QIcon();
    return QIcon(g_icon_path);
}

// The Windows families of the window tables are rarely installed here, so each
// has a list of look-alikes; the first one present wins.
QString font_family(const QString &wanted)
{
    static const QHash<QString, QStringList> look_alikes = {
        {QStringLiteral("Corbel"),
         {QStringLiteral("Corbel"), QStringLiteral("Carlito"), QStringLiteral("Cantarell"),
          QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans")}},
        {QStringLiteral("Consolas"),
         {QStringLiteral("Consolas"), QStringLiteral("Inconsolata"), QStringLiteral("DejaVu Sans Mono"),
          QStringLiteral("Liberation Mono")}},
        {QStringLiteral("Fixedsys"),
         {QStringLiteral("Fixedsys"), QStringLiteral("Terminus"), QStringLiteral("DejaVu Sans Mono"),
          QStringLiteral("Liberation Mono")}},
    };
    const QStringList installed = QFontDatabase::families();
    // A family that is not in the table is tried under its own name alone. With "Corbel" wanted
    // and only DejaVu Sans installed, the first three names miss and "DejaVu Sans" is returned; if
    // nothing matches, the system's general font is used.
    for (const QString &family : look_alikes.value(wanted, {wanted})) {
        if (installed.contains(family, Qt::CaseInsensitive))
            return family;
    }
    return QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
}

// Qt's line edit drops its selection whenever focus leaves it, so a selection
// in the search box would vanish the moment the user right-clicks the result
// area to copy it. Keeping the selection across focus changes makes the one
// application-wide selection behave as the user sees it.
class KeepSelectionLineEdit : public QLineEdit {
public:
    using QLineEdit::QLineEdit;

protected:
    // QLineEdit keeps its selection when focus goes to a popup, so the base class is handed a copy
    // of the event that gives that as the reason, whatever the real one was.
    void focusOutEvent(QFocusEvent *event) override
    {
        QFocusEvent keep(event->type(), Qt::PopupFocusReason);
        QLineEdit::focusOutEvent(&keep);
    }
};

// An event waiting to be read. An empty name means that the window's close control was used; a
// null window means that the window is gone and the event is to be skipped.
struct PendingEvent {
    QPointer<Window> window;
    std::optional<QString> name;
};

std::deque<PendingEvent> g_pending;
QList<QPointer<Window>> g_open;
// Points to a loop on the stack of read_all_windows(), set just before that loop runs and cleared
// right after, so record() must test it before use.
QEventLoop *g_wait = nullptr;
// The widget that last reported a selection. It turns null by itself when the widget is deleted
// along with its window.
QPointer<QWidget> g_selection_holder;

// Declared ahead because Window::closeEvent() calls it, while its body needs the complete Window
// type.
void record(Window *window, std::optional<QString> name);

} // namespace

// A top-level window with its elements by key. Both tables are filled together in make_element()
// and must stay in step, because read_all_windows() picks its casts by the recorded kind.
class Window : public QWidget {
public:
    // Holds only elements with a key. The widgets belong to the window through Qt's parent
    // relation, not to this table; a key used twice leaves only the later widget reachable.
    QHash<QString, QWidget *> elements;
    QHash<QString, Kind> kinds;
    // Set by close_window() alone; it tells the program's own close from the user's.
    bool closing = false;

protected:
    void closeEvent(QCloseEvent *event) override
    {
        if (closing) {
            event->accept();
            return;
        }
        // The close control only asks; the program closes the window itself.
        event->ignore();
        record(this, std::nullopt);
    }
};

namespace {

// Only queues, so the program handles an event after the widget's signal has returned and may then
// delete the window. Between waits g_wait is null and the event simply stays in the queue.
void record(Window *window, std::optional<QString> name)
{
    g_pending.push_back({window, std::move(name)});
    if (g_wait)
        g_wait->quit();
}

// Only the holder can give up its place: after selecting in A and then in B, clearing A leaves B
// as the holder.
void track_selection(QWidget *widget, bool has_selection)
{
    if (has_selection)
        g_selection_holder = widget;
    else if (g_selection_holder == widget)
        g_selection_holder = nullptr;
}

QString selected_text(QWidget *widget)
{
    if (auto *line = qobject_cast<QLineEdit *>(widget))
        return line->selectedText();
    if (auto *area = qobject_cast<QPlainTextEdit *>(widget)) {
        QString text = area->textCursor().selectedText();
        // Qt marks the line breaks inside a selection as separators.
        text.replace(QChar::ParagraphSeparator, u'\n');
        // These separators come from as_area_text(), which puts them in place of most line breaks;
        // without this step, copied text would carry them instead of "\n".
        text.replace(QChar::LineSeparator, u'\n');
        return text;
    }
    return {};
}

// A text document spends most of its time on the making of blocks, one per
// line: the whole Bible as 31,000 blocks takes a quarter of a second to load.
// Lines joined into blocks of a few dozen by line separators, which the area
// shows and moves through as line breaks and gives back as "\n", load about
// four times faster.
QString as_area_text(QString text)
{
    // The counter moves only on a line break, and each 32nd break is left as it is. In a text of
    // 64 lines, breaks 1 to 31 and 33 to 63 become separators and break 32 stays, giving two
    // blocks of 32 lines. One character replaces one, so positions in the text do not shift.
    constexpr int lines_per_block = 32;
    int line = 0;
    // The text was taken by value, and data() detaches it, so the caller's string is not changed.
    QChar *c = text.data();
    QChar *const end = c + text.size();
    for (; c != end; ++c) {
        if (*c == u'\n' && ++line % lines_per_block != 0)
            *c = QChar::LineSeparator;
    }
    return text;
}

void show_in_area(QPlainTextEdit *area, const QString &text)
{
    area->setPlainText(as_area_text(text));
}

// Measures with the widget's present font, so the font has to be set first. With an average width
// of 7 pixels, 20 characters give 140.
int char_width(const QWidget *widget, int chars)
{
    return widget->fontMetrics().averageCharWidth() * chars;
}

void set_colours(QWidget *widget, const Element &e)
{
    if (e.background.isEmpty() && e.foreground.isEmpty())
        return;
    QPalette palette = widget->palette();
    if (!e.background.isEmpty()) {
        const QColor bg(e.background);
        // All three groups are set so that the colours stay the same when the window loses focus
        // or the widget is disabled. The three roles cover the different widgets: fields paint
        // with Base, buttons with Button, labels with Window.
        for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
            palette.setColor(group, QPalette::Base, bg);
            palette.setColor(group, QPalette::Button, bg);
            palette.setColor(group, QPalette::Window, bg);
        }
    }
    if (!e.foreground.isEmpty()) {
        const QColor fg(e.foreground);
        for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
            palette.setColor(group, QPalette::Text, fg);
            palette.setColor(group, QPalette::ButtonText, fg);
            palette.setColor(group, QPalette::WindowText, fg);
        }
    }
    widget->setPalette(palette);
    // A label does not paint its own background, so without this its background colour would not
    // show.
    widget->setAutoFillBackground(true);
}

// Each item shows the choice as text and carries the original value as its data, which is what
// events report and show_in_selector() searches for.
void fill_selector(QComboBox *box, const QVariantList &choices)
{
    box->clear();
    for (const QVariant &choice : choices)
        box->addItem(choice.toString(), choice);
    // A combo box selects the first item added to an empty list by itself; this puts it back to
    // showing nothing.
    box->setCurrentIndex(-1);
}

// A null value clears the display, and so does one not in the list, as findData() then gives -1.
// With choices 10, 20 and 30, the value 20 selects index 1 and 25 selects none.
void show_in_selector(QComboBox *box, const QVariant &value)
{
    box->setCurrentIndex(value.isNull() ? -1 : box->findData(value));
}

// Creates the widget, then sets font, colours, size, menu and Return key, and last enters it under
// its key. It has no parent until open_window() adds it to a layout. The first switch must cover
// every Kind, since the widget is used unchecked after it.
QWidget *make_element(Window *window, const Element &e)
{
    QWidget *widget = nullptr;
    switch (e.kind) {
    case Kind::label:
        widget = new QLabel(e.text);
        break;
    case Kind::input:
    case Kind::output: {
        auto *line = new KeepSelectionLineEdit(e.text);
        line->setReadOnly(e.kind == Kind::output);
        // textEdited comes from the user's typing only, so a set_text() by the program queues no
        // event.
        if (e.reports_events) {
            QObject::connect(line, &QLineEdit::textEdited, window, [window, key = e.key] { record(window, key); });
        }
        QObject::connect(line, &QLineEdit::selectionChanged, line,
                         [line] { track_selection(line, line->hasSelectedText()); });
        widget = line;
        break;
    }
    case Kind::button: {
        auto *button = new QPushButton(e.text);
        button->setAutoDefault(false);
        QObject::connect(button, &QPushButton::clicked, window, [window, key = e.key] { record(window, key); });
        widget = button;
        break;
    }
    case Kind::image_button: {
        auto *button = new QToolButton;
        QPixmap picture;
        picture.loadFromData(e.image, "PNG");
        button->setIcon(QIcon(picture));
        // The icon size follows the picture, so it is shown at its own size rather than scaled to
        // the style's default.
        button->setIconSize(picture.size());
        button->setAutoRaise(false);
        QObject::connect(button, &QToolButton::clicked, window, [window, key = e.key] { record(window, key); });
        widget = button;
        break;
    }
    case Kind::selector: {
        auto *box = new QComboBox;
        box->setEditable(false);
        fill_selector(box, e.choices);
        show_in_selector(box, e.shown);
        if (e.size.isValid())
            box->setMaxVisibleItems(qMax(1, e.size.height()));
        // A choice from the list is the only thing that reports: `activated`
        // comes from the user alone, never from the program changing the list.
        QObject::connect(box, &QComboBox::activated, window, [window, key = e.key] { record(window, key); });
        widget = box;
        break;
    }
    case Kind::text_area: {
        auto *area = new QPlainTextEdit;
        area->setReadOnly(true);
        // setReadOnly() sets the interaction flags itself, so this must come after it for
        // selection by keyboard to hold.
        area->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        area->setUndoRedoEnabled(false);
        show_in_area(area, e.text);
        QObject::connect(area, &QPlainTextEdit::selectionChanged, area,
                         [area] { track_selection(area, area->textCursor().hasSelection()); });
        widget = area;
        break;
    }
    }

    // The font comes before the sizes below, because char_width() measures with it.
    if (!e.font.isEmpty() || e.font_size > 0) {
        QFont font = widget->font();
        if (!e.font.isEmpty())
            font.setFamily(font_family(e.font));
        if (e.font_size > 0)
            font.setPointSize(e.font_size);
        widget->setFont(font);
    }
    set_colours(widget, e);
    if (!e.tooltip.isEmpty())
        widget->setToolTip(e.tooltip);

    // Without a valid size the widget keeps its natural one. Widths are given in characters: at 7
    // pixels on average, an input of 20 is fixed at 20 * 7 + 12 = 152 pixels.
    if (e.size.isValid()) {
        switch (e.kind) {
        case Kind::input:
        case Kind::output:
            widget->setFixedWidth(char_width(widget, e.size.width()) + 12);
            break;
        case Kind::selector:
            // Room for the text and the drop-down arrow.
            widget->setFixedWidth(char_width(widget, e.size.width()) + 36);
            break;
        case Kind::button:
            // A minimum rather than a fixed width, so a caption longer than the nominal size still
            // fits.
            widget->setMinimumWidth(char_width(widget, e.size.width()) + 12);
            break;
        case Kind::text_area:
            // Its nominal size is far larger than a screen; it takes the room
            // the window gives it and scrolls the rest.
            widget->setMinimumSize(200, 100);
            widget->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
            break;
        case Kind::image_button:
        case Kind::label:
            break;
        }
    }

    if (!e.menu.isEmpty()) {
        widget->setContextMenuPolicy(Qt::ActionsContextMenu);
        for (const QString &item : e.menu) {
            auto *action = new QAction(item, widget);
            // The event carries the item's text as its name, in the same place where other events
            // carry an element's key. An item worded like a key could not be told from that
            // element.
            QObject::connect(action, &QAction::triggered, window, [window, item] { record(window, item); });
            widget->addAction(action);
        }
    } else if (e.kind == Kind::input || e.kind == Kind::output || e.kind == Kind::text_area) {
        // No menu of the toolkit's own either: only the program's items.
        widget->setContextMenuPolicy(Qt::NoContextMenu);
    }

    if (e.binds_return) {
        // Return and the keypad's Enter are separate keys in Qt, so each needs its shortcut. Only
        // one element in a window may bind them: with two, Qt finds the shortcut ambiguous and
        // does not emit activated.
        for (int key : {Qt::Key_Return, Qt::Key_Enter}) {
            auto *shortcut = new QShortcut(QKeySequence(key), window);
            shortcut->setContext(Qt::WindowShortcut);
            QObject::connect(shortcut, &QShortcut::activated, window, [window, k = e.key] { record(window, k); });
        }
    }

    // An element without a key, such as a plain label, cannot be reached by set_text() and the
    // like, and its value is not part of any event.
    if (!e.key.isEmpty()) {
        widget->setObjectName(e.key);
        window->elements.insert(e.key, widget);
        window->kinds.insert(e.key, e.kind);
    }
    return widget;
}

// An unknown key stops the program only where Qt's asserts are compiled in; elsewhere the result
// is null.
QWidget *element(Window *window, const QString &key)
{
    QWidget *widget = window ? window->elements.value(key) : nullptr;
    Q_ASSERT_X(widget, "platform", qPrintable(QStringLiteral("no element with key ") + key));
    return widget;
}

} // namespace

// QApplication keeps references to argc and argv, so both must outlive this object.
struct Toolkit::Impl {
    QApplication application;
    Impl(int &argc, char **argv) : application(argc, argv) {}
};

Toolkit::Toolkit(int &argc, char **argv) : impl(new Impl(argc, argv))
{
    QApplication::setApplicationName(QStringLiteral("Versaloom"));
}

// Ends the QApplication, so the windows have to be closed before this point.
Toolkit::~Toolkit()
{
    delete impl;
}

void apply_theme(const QString &name)
{
    // Any other name leaves the desktop's own style and palette in place.
    if (name != u"green")
        return;
    // Fusion draws itself from the palette, whereas a native style may ignore parts of it.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QPalette p;
    const QColor window(0xd9, 0xe8, 0xcf), text(0x1d, 0x3b, 0x1d), base(Qt::white);
    const QColor button(0x8c, 0xb8, 0x7a), highlight(0x2e, 0x6b, 0x2e);
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, base);
    p.setColor(QPalette::AlternateBase, window);
    p.setColor(QPalette::Text, Qt::black);
    p.setColor(QPalette::Button, button);
    p.setColor(QPalette::ButtonText, Qt::black);
    p.setColor(QPalette::Highlight, highlight);
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::ToolTipBase, QColor(0xf4, 0xfb, 0xe9));
    p.setColor(QPalette::ToolTipText, Qt::black);
    // Setting a role without a group sets it for all groups, so the disabled colours must come
    // after the general ones or they would be overwritten.
    p.setColor(QPalette::Disabled, QPalette::Text, QColor(0x70, 0x70, 0x70));
    p.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x70, 0x70, 0x70));
    QApplication::setPalette(p);
}

Window *open_window(const WindowSpec &layout)
{
    auto *window = new Window;
    g_open.append(window);
    // Closing does not free the window; close_window() deletes it, and must still be able to use
    // it after close().
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    window->setWindowTitle(layout.title);
    window->setWindowIcon(app_icon());
    if (layout.modal)
        window->setWindowModality(Qt::ApplicationModal);

    auto *rows = new QVBoxLayout(window);
    for (const Row &row : layout.rows) {
        auto *line = new QHBoxLayout;
        bool stretches = false;
        for (const Element &e : row) {
            QWidget *widget = make_element(window, e);
            // Only text areas take up spare room. A row with one gets the window's extra height,
            // while any other row keeps its height and has its elements pushed to the left by the
            // stretch added below.
            const bool grows = e.kind == Kind::text_area;
            stretches = stretches || grows;
            line->addWidget(widget, grows ? 1 : 0);
        }
        if (!stretches)
            line->addStretch(1);
        rows->addLayout(line, stretches ? 1 : 0);
    }

    window->resize(layout.size);
    if (!layout.resizable)
        window->setFixedSize(layout.size);
    // The active window is looked up before the new one is shown, as the new one could otherwise
    // be found itself. With that window centred at (800, 500) and a size of 400 by 200, the new
    // one goes to (600, 400).
    if (layout.modal) {
        // A window that holds all others up belongs over the one the user
        // was working in, not wherever the window manager would put it.
        if (QWidget *over = QApplication::activeWindow())
            window->move(over->frameGeometry().center() - QPoint(layout.size.width() / 2, layout.size.height() / 2));
    }
    if (layout.maximised)
        window->showMaximized();
    else
        window->show();
    return window;
}

void close_window(Window *window)
{
    if (!window)
        return;
    g_open.removeAll(window);
    // Must come before close(), or closeEvent() would refuse and queue another close request.
    window->closing = true;
    window->close();
    // The entries stay in the queue without a window; read_all_windows() and event_pending() pass
    // over them.
    for (PendingEvent &pending : g_pending) {
        if (pending.window == window)
            pending.window = nullptr;
    }
    delete window;
}

void close_all_windows()
{
    // Works on a copy, because close_window() removes entries from g_open while this loop runs.
    const QList<QPointer<Window>> open = g_open;
    for (const QPointer<Window> &w : open)
        close_window(w);
    g_open.clear();
    g_pending.clear();
}

// Blocks until there is an event whose window still exists, and returns events in the order they
// were recorded. The values are read when the event is fetched, not when it was recorded, so they
// include what the user typed in between.
Event read_all_windows()
{
    for (;;) {
        // A loop rather than a single test: should the wait end without anything queued, it starts
        // again with a fresh event loop.
        while (g_pending.empty()) {
            QEventLoop wait;
            g_wait = &wait;
            wait.exec();
            g_wait = nullptr;
        }
        PendingEvent pending = g_pending.front();
        g_pending.pop_front();
        if (!pending.window)
            continue; // its window was closed meanwhile

        Event event;
        event.window = pending.window;
        event.event = pending.name;
        // Fields and selectors only; labels, buttons and text areas have no entry in the values.
        for (auto it = pending.window->elements.cbegin(); it != pending.window->elements.cend(); ++it) {
            const Kind kind = pending.window->kinds.value(it.key());
            if (kind == Kind::input || kind == Kind::output) {
                event.values.insert(it.key(), static_cast<QLineEdit *>(it.value())->text());
            } else if (kind == Kind::selector) {
                auto *box = static_cast<QComboBox *>(it.value());
                // A selector showing nothing still gets an entry, with an empty string instead of
                // a choice's value.
                event.values.insert(it.key(), box->currentIndex() < 0 ? QVariant(QString()) : box->currentData());
            }
        }
        return event;
    }
}

// Looks only at events already recorded. It does not let Qt process input, so a click not yet
// delivered is not seen here.
bool event_pending()
{
    for (const PendingEvent &pending : g_pending) {
        if (pending.window)
            return true;
    }
    return false;
}

// Works on fields, text areas and labels; for a button or a selector it does nothing.
void set_text(Window *window, const QString &key, const QString &text)
{
    QWidget *widget = element(window, key);
    if (auto *line = qobject_cast<QLineEdit *>(widget))
        line->setText(text);
    else if (auto *area = qobject_cast<QPlainTextEdit *>(widget))
        show_in_area(area, text);
    else if (auto *label = qobject_cast<QLabel *>(widget))
        label->setText(text);
}

QString text_of(Window *window, const QString &key)
{
    QWidget *widget = element(window, key);
    if (auto *line = qobject_cast<QLineEdit *>(widget))
        return line->text();
    // toPlainText() gives the separators put in by as_area_text() back as "\n", so the text comes
    // out as it was set.
    if (auto *area = qobject_cast<QPlainTextEdit *>(widget))
        return area->toPlainText();
    if (auto *label = qobject_cast<QLabel *>(widget))
        return label->text();
    if (auto *box = qobject_cast<QComboBox *>(widget))
        return box->currentText();
    return {};
}

QVariantList as_choices(const QStringList &texts)
{
    QVariantList choices;
    choices.reserve(texts.size());
    for (const QString &t : texts)
        choices.append(t);
    return choices;
}

// The numbers stay integers inside the variants: the choice 5 is shown as "5" but reported as the
// int 5, and set_shown() finds it by that value.
QVariantList as_choices(const QList<int> &numbers)
{
    QVariantList choices;
    choices.reserve(numbers.size());
    for (int n : numbers)
        choices.append(n);
    return choices;
}

// Leaves nothing selected, even if the old choice is in the new list, so set_shown() has to follow
// where a choice should be visible.
void set_choices(Window *window, const QString &key, const QVariantList &choices)
{
    if (auto *box = qobject_cast<QComboBox *>(element(window, key)))
        fill_selector(box, choices);
}

void set_shown(Window *window, const QString &key, const QVariant &value)
{
    if (auto *box = qobject_cast<QComboBox *>(element(window, key)))
        show_in_selector(box, value);
}

std::optional<QString> current_selection(Window *window, const QString &key)
{
    // The key is only checked for existence. The result is the application-wide selection, which
    // may be in another element or window.
    element(window, key);
    if (!g_selection_holder)
        return std::nullopt;
    return selected_text(g_selection_holder);
}

namespace {

// Popups are plain dialogs rather than message boxes so that closing one
// without an answer can be told from pressing Cancel.
Answer popup(const QString &text, bool with_cancel)
{
    QDialog dialog(QApplication::activeWindow());
    dialog.setWindowTitle(QStringLiteral("Versaloom"));
    dialog.setWindowIcon(app_icon());
    dialog.setWindowModality(Qt::ApplicationModal);
    auto *layout = new QVBoxLayout(&dialog);
    auto *label = new QLabel(text);
    // A text of up to 80 characters stays on one line; from 81 on it wraps.
    label->setWordWrap(text.size() > 80);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(label);
    auto *buttons = new QDialogButtonBox;
    QPushButton *ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("OK"));
    ok->setDefault(true);
    if (with_cancel) {
        QPushButton *cancel = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
        cancel->setObjectName(QStringLiteral("Cancel"));
    }
    layout->addWidget(buttons);

    // Stands unless one of the buttons is pressed: the title bar's close control and Escape run
    // neither of the handlers below.
    Answer answer = Answer::closed;
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, [&] {
        answer = Answer::ok;
        dialog.accept();
    });
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, [&] {
        answer = Answer::cancel;
        dialog.reject();
    });
    // Runs a nested loop until the dialog ends, so the handlers' references to the locals here
    // stay valid. Events recorded meanwhile wait in the queue.
    dialog.exec();
    return answer;
}

} // namespace

void message(const QString &text)
{
    popup(text, false);
}

Answer confirm(const QString &text)
{
    return popup(text, true);
}

// Qt stacks override cursors and the destructor takes off one, so these objects may be nested; the
// normal cursor returns with the last of them.
BusyCursor::BusyCursor()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

BusyCursor::~BusyCursor()
{
    QApplication::restoreOverrideCursor();
}

void put_text(const QString &text)
{
    QGuiApplication::clipboard()->setText(text, QClipboard::Clipboard);
}

// An empty result can mean no text on the clipboard as well as an empty one. The data belongs to
// the clipboard and must not be deleted here.
QString get_text()
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
    if (!data || !data->hasText())
        return {};
    return data->text();
}

QString icon_path()
{
    return g_icon_path;
}

void set_icon_path(const QString &path)
{
    g_icon_path = path;
}

} // namespace platform
