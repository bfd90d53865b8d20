// Windows, the event queue and the one blocking wait, and the updates that
// handlers make to a window through its keys.

#include "area_text.h"
#include "bar_chart.h"
#include "gui_internal.h"
#include "result_area.h"
#include "row_layout.h"
#include "table.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <deque>

namespace platform {

namespace {

struct PendingEvent {
    QPointer<Window> window;
    std::optional<QString> name;
    std::optional<qsizetype> at;
    QVariantMap values; // as they stood when the event was made
};

std::deque<PendingEvent> g_pending;
QList<QPointer<Window>> g_open;
QEventLoop *g_wait = nullptr;

// The platform turns the Menu key into a context-menu event for the focused
// element; Shift+F10, the other usual key for it, is left to the program.
void open_menu_by_key(Window *window)
{
    auto *shortcut = new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F10), window);
    shortcut->setContext(Qt::WindowShortcut);
    QObject::connect(shortcut, &QShortcut::activated, window, [window] {
        QWidget *focus = QApplication::focusWidget();
        if (!focus || focus->window() != window)
            return;
        // At the text cursor, as the Menu key does, when that is in view.
        QPoint at = focus->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
        if (!focus->rect().contains(at))
            at = focus->rect().center();
        QContextMenuEvent event(QContextMenuEvent::Keyboard, at, focus->mapToGlobal(at));
        QApplication::sendEvent(focus, &event);
    });
}

// A window that holds all others up is left with Escape, as a dialog is: the
// key does what its close control does.
void close_by_escape(Window *window)
{
    auto *shortcut = new QShortcut(QKeySequence(Qt::Key_Escape), window);
    shortcut->setContext(Qt::WindowShortcut);
    QObject::connect(shortcut, &QShortcut::activated, window, [window] { internal::record(window, std::nullopt); });
}

// Where no button of the window takes the Return key for itself, Return and
// keypad Enter press the focused button, as in any dialog.
void press_focused_button_on_return(Window *window)
{
    for (const Window::Entry &entry : std::as_const(window->elements)) {
        if (entry.kind == Kind::button)
            static_cast<QPushButton *>(entry.widget)->setAutoDefault(true);
    }
}

// The window manager's frame around a window's contents, as it stands
// around `window` (none before it has been shown).
QMargins frame_of(const QWidget *window)
{
    const QRect frame = window->frameGeometry(), inside = window->geometry();
    return {inside.left() - frame.left(), inside.top() - frame.top(), frame.right() - inside.right(),
            frame.bottom() - inside.bottom()};
}

// A companion window stands beside the one it accompanies, never over it,
// so that what the companion opens there is in view: on the side of the
// screen that window leaves free, when one has room for it (half the screen,
// or less when the companion is smaller); else the window it accompanies
// gives it room, unmaximised beside it, until the companion closes.
void place_beside(Window *window, Window *other)
{
    const QRect screen = other->screen()->availableGeometry();
    QRect frame = other->frameGeometry().intersected(screen);
    if (frame.isEmpty())
        frame = screen;
    // The companion's frame will be as the other's is; but a maximised
    // window's frame may lack the borders that a window of its own size
    // has, so a few pixels are kept for those, lest the frames overlap.
    constexpr int border = 6;
    const QMargins given = frame_of(other);
    const QMargins margins(std::max(given.left(), border), given.top() + (other->isMaximized() ? 2 : 0),
                           std::max(given.right(), border),
                           std::max(given.bottom(), border));
    const QSize framed = window->size().grownBy(margins);
    // Half the screen at most, and what the other leaves at its narrowest.
    const int narrowest = other->minimumSizeHint().expandedTo(other->minimumSize()).width()
                          + margins.left() + margins.right();
    const int width = std::max(std::min({framed.width(), screen.width() / 2, screen.width() - narrowest}),
                               window->minimumSizeHint().width() + margins.left() + margins.right());
    const int height = std::min(framed.height(), screen.height());
    const int free_right = screen.right() - frame.right();
    const int free_left = frame.left() - screen.left();

    int left = 0;
    if (free_right >= width) {
        left = frame.right() + 1;
    } else if (free_left >= width) {
        left = frame.left() - width;
    } else {
        window->yielding = other;
        window->yielded_from = other->isMaximized() ? QRect() : other->geometry();
        frame = QRect(screen.left(), frame.top(), screen.width() - width, frame.height());
        if (other->isMaximized())
            frame = QRect(screen.left(), screen.top(), screen.width() - width, screen.height());
        other->showNormal();
        other->setGeometry(frame.marginsRemoved(margins));
        left = frame.right() + 1;
    }
    const int top = std::clamp(frame.top(), screen.top(), screen.bottom() + 1 - height);
    window->resize(QSize(width, height).shrunkBy(margins));
    window->move(left, top);
}

// The window that gave a companion room takes it back as it was.
void take_room_back(Window *companion)
{
    Window *owner = companion->yielding;
    if (!owner)
        return;
    companion->yielding = nullptr;
    if (companion->yielded_from.isNull())
        owner->showMaximized();
    else
        owner->setGeometry(companion->yielded_from);
}

} // namespace

void Window::closeEvent(QCloseEvent *event)
{
    if (closing) {
        event->accept();
        return;
    }
    // The close control only asks; the program closes the window itself.
    event->ignore();
    internal::record(this, std::nullopt);
}

namespace internal {

void record(Window *window, std::optional<QString> name, std::optional<qsizetype> at)
{
    // The values go with the event as the user left them at that moment:
    // keys typed after Return, while a long search still holds the program,
    // belong to the box and to later events, not to the search already
    // asked for. Texts are shared, so this copies no characters.
    QVariantMap values;
    if (window) {
        for (auto it = window->elements.cbegin(); it != window->elements.cend(); ++it) {
            const QVariant value = value_of(it.value());
            if (value.isValid())
                values.insert(it.key(), value);
        }
    }
    g_pending.push_back({window, std::move(name), at, std::move(values)});
    if (g_wait)
        g_wait->quit();
}

Window::Entry &element(Window *window, const QString &key)
{
    if (window) {
        const auto it = window->elements.find(key);
        if (it != window->elements.end())
            return *it;
    }
    qFatal("platform: no element with key \"%s\"", qPrintable(key));
}

} // namespace internal

Window *open_window(const WindowLayout &layout)
{
    auto *window = new Window(layout.beside);
    g_open.append(window);
    window->images = std::make_unique<Task<internal::WindowImages>>(
        "images", [icon = icon_path(), rows = layout.rows] { return internal::decode_images(icon, rows); });
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    window->setWindowTitle(layout.title);
    if (layout.modal)
        window->setWindowModality(Qt::ApplicationModal);
    if (layout.modal || layout.closes_on_escape)
        close_by_escape(window);

    auto *rows = new QVBoxLayout(window);
    bool return_bound = false;
    for (const Row &row : layout.rows) {
        const bool stretches =
            std::any_of(row.cbegin(), row.cend(), [](const Element &e) { return internal::grows(e.kind); });
        if (!stretches && row.size() > 1) {
            auto *line = new internal::GivingRow;
            for (const Element &e : row)
                line->addWidget(internal::make_element(window, e));
            rows->addLayout(line, 0);
        } else {
            auto *line = new QHBoxLayout;
            for (const Element &e : row)
                line->addWidget(internal::make_element(window, e), internal::grows(e.kind) ? 1 : 0);
            if (!stretches)
                line->addStretch(1);
            rows->addLayout(line, stretches ? 1 : 0);
        }
        for (const Element &e : row)
            return_bound = return_bound || e.binds_return;
    }
    if (!return_bound)
        press_focused_button_on_return(window);

    open_menu_by_key(window);
    internal::apply_text_size(window);
    internal::bind_text_size_keys(window);
    window->setWindowIcon(internal::icon_of(window->images->get().icon));
    window->images.reset();

    window->resize(layout.size);
    if (!layout.resizable)
        window->setFixedSize(layout.size);
    if (layout.modal) {
        // A window that holds all others up belongs over the one the user
        // was working in, not wherever the window manager would put it.
        if (QWidget *over = QApplication::activeWindow())
            window->move(over->frameGeometry().center() - QPoint(layout.size.width() / 2, layout.size.height() / 2));
    }
    if (layout.beside)
        place_beside(window, layout.beside);
    window->maximised = layout.maximised;
    if (layout.shown)
        show_window(window);
    return window;
}

void show_window(Window *window)
{
    if (window->maximised)
        window->showMaximized();
    else
        window->show();
}

void raise_window(Window *window)
{
    if (!window)
        return;
    if (window->isMinimized())
        window->showNormal();
    window->show();
    window->raise();
    window->activateWindow();
}

void show_in_view(Window *window)
{
    if (!window)
        return;
    if (window->isMinimized())
        window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
}

void close_window(Window *window)
{
    if (!window)
        return;
    g_open.removeAll(window);
    window->closing = true;
    window->close();
    take_room_back(window);
    for (PendingEvent &pending : g_pending) {
        if (pending.window == window)
            pending.window = nullptr;
    }
    delete window;
}

void on_window_gone(Window *window, std::function<void()> gone)
{
    QObject::connect(window, &QObject::destroyed, [gone = std::move(gone)] { gone(); });
}

namespace {

// Waits for a window's first paint; the frame it paints goes to the screen
// before the event loop takes its next event.
class FirstPaint final : public QObject {
public:
    FirstPaint(Window *window, int milliseconds, std::function<void()> then)
        : QObject(window), then(std::move(then)), milliseconds(milliseconds)
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !painted) {
            painted = true;
            QTimer::singleShot(milliseconds, this, [this] {
                const std::function<void()> run = std::move(then);
                deleteLater();
                run();
            });
        }
        return false;
    }

private:
    std::function<void()> then;
    const int milliseconds;
    bool painted = false;
};

} // namespace

void after_first_frame(Window *window, int milliseconds, std::function<void()> then)
{
    new FirstPaint(window, milliseconds, std::move(then));
}

void close_all_windows()
{
    const QList<QPointer<Window>> open = g_open;
    for (const QPointer<Window> &w : open)
        close_window(w);
    g_open.clear();
    g_pending.clear();
}

Event wait_for_event()
{
    for (;;) {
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
        event.event = std::move(pending.name);
        event.at = pending.at;
        event.values = std::move(pending.values);
        return event;
    }
}

bool event_pending()
{
    for (const PendingEvent &pending : g_pending) {
        if (pending.window)
            return true;
    }
    return false;
}

namespace {

// The element, once what waits for its text to go has run.
Window::Entry &element_to_replace(Window *window, const QString &key)
{
    Window::Entry &entry = internal::element(window, key);
    if (const auto hook = window->replace_hooks.constFind(key); hook != window->replace_hooks.cend())
        (*hook)();
    return entry;
}

} // namespace

void set_text(Window *window, const QString &key, QString text)
{
    internal::write_text(element_to_replace(window, key), std::move(text));
}

void set_text(Window *window, const QString &key, QString text, QList<Span> marks)
{
    internal::write_text(element_to_replace(window, key), std::move(text), std::move(marks));
}

void on_text_replaced(Window *window, const QString &key, std::function<void()> before)
{
    internal::element(window, key);
    window->replace_hooks.insert(key, std::move(before));
}

quint64 text_version(Window *window, const QString &key)
{
    return internal::element(window, key).text_version;
}

QString text_of(Window *window, const QString &key)
{
    const Window::Entry &entry = internal::element(window, key);
    return entry.kind == Kind::text_area ? internal::given_text(static_cast<internal::ResultArea *>(entry.widget)) : QString();
}

void set_menu_rule(Window *window, const QString &key, MenuRule rule)
{
    internal::element(window, key);
    window->menu_rules.insert(key, std::move(rule));
}

void set_choices(Window *window, const QString &key, const QVariantList &choices)
{
    internal::fill_selector(internal::element(window, key), choices);
}

void set_shown(Window *window, const QString &key, const QVariant &value)
{
    internal::show_in_selector(internal::element(window, key), value);
}

void give_focus(Window *window, const QString &key)
{
    internal::element(window, key).widget->setFocus(Qt::OtherFocusReason);
}

void set_chart(Window *window, const QString &key, const Chart &chart)
{
    internal::show_chart(internal::element(window, key), chart);
}

bool save_chart_image(Window *window, const QString &key, const QString &path, Fault *fault)
{
    return internal::save_chart(internal::element(window, key), path, fault);
}

void set_table(Window *window, const QString &key, const Table &table)
{
    internal::show_table(internal::element(window, key), table);
}

void select_row(Window *window, const QString &key, qsizetype row)
{
    internal::select_table_row(internal::element(window, key), row);
}

Table table_of(Window *window, const QString &key)
{
    const Window::Entry &entry = internal::element(window, key);
    return entry.kind == Kind::table ? static_cast<internal::TableElement *>(entry.widget)->table() : Table{};
}

std::optional<QString> selected_rows(Window *window, const QString &key)
{
    const Window::Entry &entry = internal::element(window, key);
    if (entry.kind != Kind::table)
        return std::nullopt;
    auto *table = static_cast<internal::TableElement *>(entry.widget);
    if (!table->selectionModel()->hasSelection())
        return std::nullopt;
    return table->selected_text();
}

void report_view_changes(Window *window, const QString &key, const QString &event)
{
    const Window::Entry &entry = internal::element(window, key);
    auto *scroll = qobject_cast<QAbstractScrollArea *>(entry.widget);
    if (!scroll)
        return;
    const char *const watched = "vl_view_watch";
    if (auto *earlier = scroll->findChild<QObject *>(QLatin1String(watched), Qt::FindDirectChildrenOnly))
        delete earlier;
    if (event.isEmpty())
        return;
    auto *watch = new QObject(scroll);
    watch->setObjectName(QLatin1String(watched));
    QObject::connect(scroll->verticalScrollBar(), &QScrollBar::valueChanged, watch, [window, event] {
        const bool waiting = std::any_of(g_pending.cbegin(), g_pending.cend(),
                                         [&](const PendingEvent &p) { return p.window == window && p.name == event; });
        if (!waiting)
            internal::record(window, event);
    });
}

std::optional<QString> current_selection(Window *window, const QString &key)
{
    internal::element(window, key);
    return internal::selection();
}

QVariantList as_choices(const QStringList &texts)
{
    QVariantList choices;
    choices.reserve(texts.size());
    for (const QString &t : texts)
        choices.append(t);
    return choices;
}

QVariantList as_choices(const QList<int> &numbers)
{
    QVariantList choices;
    choices.reserve(numbers.size());
    for (int n : numbers)
        choices.append(n);
    return choices;
}

} // namespace platform
