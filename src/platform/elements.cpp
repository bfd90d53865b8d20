// Building the elements of a window. Each kind of element has its own group
// of functions (build, size, value, text, selection) in one table, so that a
// new kind is one entry there and nothing else.

#include "area_text.h"
#include "bar_chart.h"
#include "gui_internal.h"
#include "marks.h"
#include "result_area.h"
#include "selector.h"
#include "table.h"
#include "text_view.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QFont>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QSet>
#include <QShortcut>
#include <QStyleHints>
#include <QToolButton>
#include <QValidator>

#include <limits>

namespace platform::internal {

namespace {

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
    // Asked once: the list is built afresh at every call, and six elements ask.
    static const QStringList installed = QFontDatabase::families();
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
//
// Its width is the one set for it where the window has room, and down to
// half of that where it has not: a line edit scrolls what it cannot show.
class KeepSelectionLineEdit : public QLineEdit {
public:
    using QLineEdit::QLineEdit;

    void set_width(int width)
    {
        preferred_width = width;
        setMinimumWidth(width / 2);
        setMaximumWidth(width);
        updateGeometry();
    }

    QSize sizeHint() const override
    {
        const QSize own = QLineEdit::sizeHint();
        return preferred_width > 0 ? QSize(preferred_width, own.height()) : own;
    }

protected:
    void focusOutEvent(QFocusEvent *event) override
    {
        QFocusEvent keep(event->type(), Qt::PopupFocusReason);
        QLineEdit::focusOutEvent(&keep);
    }

private:
    int preferred_width = 0;
};

// A line edit lays out its whole text to paint it, and a blinking cursor
// has it paint at every flash: with a key of many thousands of characters
// the flashes alone would keep a core busy while the program waits for the
// user. So while any line holds more than a long verse's worth, the text
// cursors of the program stand still, and blink again once none does.
class SteadyCursorWhileLong {
public:
    static void watch(QLineEdit *line)
    {
        QObject::connect(line, &QLineEdit::textChanged, line, [line] { update(line, line->text().size() > longest); });
        QObject::connect(line, &QObject::destroyed, [line] { update(line, false); });
    }

private:
    static constexpr qsizetype longest = 1000;
    static inline QSet<const void *> long_lines;
    static inline int flash_time = 0; // the desktop's own, while it is set aside

    static void update(const void *line, bool is_long)
    {
        if (long_lines.contains(line) == is_long)
            return;
        QStyleHints *hints = QGuiApplication::styleHints();
        if (is_long) {
            if (long_lines.isEmpty()) {
                flash_time = hints->cursorFlashTime();
                hints->setCursorFlashTime(0);
            }
            long_lines.insert(line);
        } else {
            long_lines.remove(line);
            if (long_lines.isEmpty())
                hints->setCursorFlashTime(flash_time);
        }
    }
};

QString with_thousands(qint64 number)
{
    return QLocale(QLocale::English).toString(number);
}

QString too_long_message(qint64 characters)
{
    return QStringLiteral("This box takes at most %1 characters, and the text would make it %2 characters long, so "
                          "the box keeps what it held.")
        .arg(with_thousands(longest_input), with_thousands(characters));
}

// What the user types, pastes or drops into an input past longest_input is
// refused by the line edit itself, which then keeps its text; the message
// waits until the edit is over, since a popup in the middle of it would run
// the event loop inside the line edit's own change.
class LengthLimit : public QValidator {
public:
    using QValidator::QValidator;

    State validate(QString &input, int &) const override
    {
        if (input.size() <= longest_input)
            return Acceptable;
        if (!telling) {
            telling = true;
            QMetaObject::invokeMethod(
                qApp,
                [characters = input.size()] {
                    telling = false;
                    message(too_long_message(characters));
                },
                Qt::QueuedConnection);
        }
        return Invalid;
    }

private:
    static inline bool telling = false; // one message for one refused edit
};

// The element that holds the application's one selection, and its kind.
QPointer<QWidget> g_selection_holder;
Kind g_selection_kind = Kind::label;

// Drops the selection an element shows, leaving its text, its scroll
// position and, in a line edit, its cursor where they were.
void drop_selection(QWidget *widget, Kind kind)
{
    if (kind == Kind::text_area) {
        auto *area = static_cast<QPlainTextEdit *>(widget);
        QTextCursor cursor = area->textCursor();
        if (!cursor.hasSelection())
            return;
        const int across = area->horizontalScrollBar()->value(), down = area->verticalScrollBar()->value();
        cursor.clearSelection();
        area->setTextCursor(cursor);
        area->horizontalScrollBar()->setValue(across);
        area->verticalScrollBar()->setValue(down);
    } else if (kind == Kind::input || kind == Kind::output) {
        static_cast<QLineEdit *>(widget)->deselect();
    }
}

void track_selection(QWidget *widget, Kind kind, bool has_selection)
{
    if (has_selection) {
        if (g_selection_holder == widget)
            return;
        // The earlier selection is no longer the one "copy" takes, so it no
        // longer looks selected either.
        const QPointer<QWidget> earlier = g_selection_holder;
        const Kind earlier_kind = g_selection_kind;
        g_selection_holder = widget;
        g_selection_kind = kind;
        if (earlier)
            drop_selection(earlier, earlier_kind);
    } else if (g_selection_holder == widget) {
        g_selection_holder = nullptr;
    }
}

// The next text version (text_version in gui.h): every element's text set,
// at its building or since, takes one.
quint64 next_text_version()
{
    static quint64 versions = 0;
    return ++versions;
}

int char_width(const QWidget *widget, int chars)
{
    return widget->fontMetrics().averageCharWidth() * chars;
}

void report_on(QAbstractButton *button, Window *window, const QString &key)
{
    QObject::connect(button, &QAbstractButton::clicked, window, [window, key] { record(window, key); });
}

// What every kind of element does, in one place.
struct KindOps {
    // Makes the widget; `window` is where its events go.
    QWidget *(*build)(Window *window, const Element &e);
    // Sizes it from (width in characters, height in rows); null: the
    // toolkit's own size.
    void (*size)(QWidget *widget, QSize size);
    // Its value in the event record; null: it gives none.
    QVariant (*value)(QWidget *widget);
    // Shows a new text; null: it has none to change.
    void (*write)(QWidget *widget, QString text);
    // The text the user has selected in it; null: nothing can be selected.
    QString (*selected)(QWidget *widget);
    // It takes the room its row is given, rather than its own size.
    bool grows = false;
    // Where in its text the character under a point of the widget stands,
    // and where its text cursor does; null: it holds no text of that kind.
    qsizetype (*pointer_at)(QWidget *widget, QPoint point);
    qsizetype (*cursor_at)(QWidget *widget);
};

const KindOps label_ops = {
    .build = [](Window *, const Element &e) -> QWidget * {
        auto *label = new QLabel(e.text);
        label->setTextFormat(Qt::PlainText); // a text, never markup
        return label;
    },
    .size = nullptr,
    .value = nullptr,
    .write = [](QWidget *w, QString text) { static_cast<QLabel *>(w)->setText(text); },
    .selected = nullptr,
    .pointer_at = nullptr,
    .cursor_at = nullptr,
};

QWidget *build_line(Window *window, const Element &e)
{
    auto *line = new KeepSelectionLineEdit(e.text);
    // A line edit cuts its text at 32,767 characters unless told otherwise;
    // a pasted key or a count message must come through whole, and a text
    // past an input's limit is refused whole, not cut.
    line->setMaxLength(std::numeric_limits<int>::max());
    line->setReadOnly(e.kind == Kind::output);
    if (e.kind == Kind::input)
        line->setValidator(new LengthLimit(line));
    SteadyCursorWhileLong::watch(line);
    if (e.reports_events)
        QObject::connect(line, &QLineEdit::textEdited, window, [window, key = e.key] { record(window, key); });
    QObject::connect(line, &QLineEdit::selectionChanged, line,
                     [line, kind = e.kind] { track_selection(line, kind, line->hasSelectedText()); });
    return line;
}

void write_line(QWidget *w, QString text)
{
    auto *line = static_cast<QLineEdit *>(w);
    line->setText(text);
    // A new text puts the cursor at its end, and a text longer than the field
    // is shown from there; what the program writes, the count message, is
    // read from its start.
    if (line->isReadOnly())
        line->setCursorPosition(0);
}

const KindOps line_ops = {
    .build = build_line,
    .size =
        [](QWidget *w, QSize size) {
            static_cast<KeepSelectionLineEdit *>(w)->set_width(char_width(w, size.width()) + 12);
        },
    .value = [](QWidget *w) { return QVariant(static_cast<QLineEdit *>(w)->text()); },
    .write = write_line,
    .selected = [](QWidget *w) { return static_cast<QLineEdit *>(w)->selectedText(); },
    .pointer_at = [](QWidget *w, QPoint point) -> qsizetype {
        return static_cast<QLineEdit *>(w)->cursorPositionAt(point);
    },
    .cursor_at = [](QWidget *w) -> qsizetype { return static_cast<QLineEdit *>(w)->cursorPosition(); },
};

// The program's own texts for an input (a paste from the clipboard) keep to
// its limit as the user's do.
const KindOps input_ops = {
    .build = build_line,
    .size = line_ops.size,
    .value = line_ops.value,
    .write =
        [](QWidget *w, QString text) {
            if (text.size() > longest_input)
                message(too_long_message(text.size()));
            else
                static_cast<QLineEdit *>(w)->setText(text);
        },
    .selected = line_ops.selected,
    .pointer_at = line_ops.pointer_at,
    .cursor_at = line_ops.cursor_at,
};

// A text button whose padding gives way on a narrow window: it needs room for
// its text and a little margin only, and takes the style's own width where
// the window has room for it.
class GivingButton : public QPushButton {
public:
    using QPushButton::QPushButton;

    QSize minimumSizeHint() const override
    {
        const QFontMetrics metrics = fontMetrics();
        return {metrics.horizontalAdvance(text()) + 2 * metrics.averageCharWidth(), sizeHint().height()};
    }
};

const KindOps button_ops = {
    .build = [](Window *window, const Element &e) -> QWidget * {
        auto *button = new GivingButton(e.text);
        button->setSizePolicy(QSizePolicy::Preferred, button->sizePolicy().verticalPolicy());
        button->setAutoDefault(false);
        report_on(button, window, e.key);
        if (!e.focus_after_press.isEmpty()) {
            QObject::connect(button, &QAbstractButton::clicked, window, [window, key = e.focus_after_press] {
                element(window, key).widget->setFocus(Qt::OtherFocusReason);
            });
        }
        return button;
    },
    .size = [](QWidget *w, QSize size) { w->setMinimumWidth(char_width(w, size.width()) + 12); },
    .value = nullptr,
    .write = nullptr,
    .selected = nullptr,
    .pointer_at = nullptr,
    .cursor_at = nullptr,
};

const KindOps image_button_ops = {
    .build = [](Window *window, const Element &e) -> QWidget * {
        auto *button = new QToolButton;
        const QPixmap picture = QPixmap::fromImage(window->images->get().pictures.value(e.key));
        button->setIcon(QIcon(picture));
        button->setIconSize(picture.size());
        button->setAutoRaise(false);
        report_on(button, window, e.key);
        return button;
    },
    .size = nullptr,
    .value = nullptr,
    .write = nullptr,
    .selected = nullptr,
    .pointer_at = nullptr,
    .cursor_at = nullptr,
};

void show_in_box(QComboBox *box, const QVariant &value)
{
    box->setCurrentIndex(value.isNull() ? -1 : box->findData(value));
}

const KindOps selector_ops = {
    .build = [](Window *window, const Element &e) -> QWidget * {
        auto *box = new Selector;
        box->set_entries(e.choices);
        show_in_box(box, e.shown);
        if (e.size.isValid())
            box->setMaxVisibleItems(qMax(1, e.size.height()));
        // A choice from the list is the only thing that reports: `activated`
        // comes from the user alone, never from the program changing the list.
        QObject::connect(box, &QComboBox::activated, window, [window, key = e.key] { record(window, key); });
        return box;
    },
    .size = [](QWidget *w, QSize size) { static_cast<Selector *>(w)->set_width_in_chars(size.width()); },
    .value =
        [](QWidget *w) {
            auto *box = static_cast<QComboBox *>(w);
            return box->currentIndex() < 0 ? QVariant(QString()) : box->currentData();
        },
    .write = nullptr,
    .selected = nullptr,
    .pointer_at = nullptr,
    .cursor_at = nullptr,
};

const KindOps text_area_ops = {
    .build = [](Window *, const Element &e) -> QWidget * {
        auto *area = new ResultArea;
        // Its face is monospaced, and fully hinted its characters are whole
        // pixels wide: each is drawn once, where at a fractional width it is
        // drawn anew for every sub-pixel place it falls on, and a screen of
        // lines paints in about three quarters of the time.
        QFont font = area->font();
        font.setHintingPreference(QFont::PreferFullHinting);
        area->setFont(font);
        make_markable(area);
        area->setReadOnly(true);
        area->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        area->setUndoRedoEnabled(false);
        show_text(area, e.text);
        QObject::connect(area, &QPlainTextEdit::selectionChanged, area,
                         [area] { track_selection(area, Kind::text_area, area->textCursor().hasSelection()); });
        return area;
    },
    // Its nominal size is far larger than a screen; it takes the room the
    // window gives it and scrolls the rest.
    .size =
        [](QWidget *w, QSize) {
            w->setMinimumSize(200, 100);
            w->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        },
    // Its megabytes are left out of every event record.
    .value = nullptr,
    .write = [](QWidget *w, QString text) { show_text(static_cast<ResultArea *>(w), std::move(text)); },
    .selected = [](QWidget *w) { return selected_text(static_cast<ResultArea *>(w)); },
    .grows = true,
    .pointer_at =
        [](QWidget *w, QPoint point) {
            auto *area = static_cast<ResultArea *>(w);
            return position_under(area, area->viewport()->mapFrom(area, point));
        },
    .cursor_at = [](QWidget *w) { return cursor_line_position(static_cast<ResultArea *>(w)); },
};

const KindOps bar_chart_ops = {
    .build = [](Window *window, const Element &e) -> QWidget * {
        return new BarChart(window, e.key, e.reports_events);
    },
    .size = nullptr,
    // The bar last opened: what the event of opening one is about.
    .value = [](QWidget *w) { return QVariant(static_cast<BarChart *>(w)->opened()); },
    .write = nullptr,
    .selected = nullptr,
    .grows = true,
    .pointer_at = nullptr,
    .cursor_at = nullptr,
};

const KindOps table_ops = {
    .build = [](Window *window, const Element &e) -> QWidget * {
        return new TableElement(window, e.key, e.reports_events);
    },
    .size = nullptr,
    // The row last clicked: what the event of a click is about.
    .value = [](QWidget *w) { return QVariant(qlonglong(static_cast<TableElement *>(w)->opened())); },
    .write = nullptr,
    // Its rows stay selected as a list's do, apart from the one selection
    // of the texts (see selected_rows).
    .selected = nullptr,
    .grows = true,
    .pointer_at = nullptr,
    .cursor_at = nullptr,
};

const KindOps check_list_ops = {
    .build = [](Window *window, const Element &e) -> QWidget * {
        auto *list = new CheckList(window, e.key, e.text, e.reports_events);
        list->set_items(e.choices);
        list->check(e.shown);
        return list;
    },
    .size = nullptr,
    .value = [](QWidget *w) { return QVariant(static_cast<CheckList *>(w)->checked()); },
    .write = nullptr,
    .selected = nullptr,
    .pointer_at = nullptr,
    .cursor_at = nullptr,
};

const KindOps &ops(Kind kind)
{
    switch (kind) {
    case Kind::label: return label_ops;
    case Kind::input: return input_ops;
    case Kind::output: return line_ops;
    case Kind::button: return button_ops;
    case Kind::image_button: return image_button_ops;
    case Kind::selector: return selector_ops;
    case Kind::text_area: return text_area_ops;
    case Kind::bar_chart: return bar_chart_ops;
    case Kind::table: return table_ops;
    case Kind::check_list: return check_list_ops;
    }
    qFatal("platform: element kind %d has no functions", int(kind));
}

void set_colours(QWidget *widget, const Element &e)
{
    if (e.background.isEmpty() && e.foreground.isEmpty())
        return;
    QPalette palette = widget->palette();
    if (!e.background.isEmpty()) {
        const QColor bg(e.background);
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
    widget->setAutoFillBackground(true);
}

// Opens an element's right-click menu itself rather than leaving it to the
// toolkit, in the same way the toolkit does, so that the items its rule
// refuses at that point are shown disabled, and each item's event can tell
// where the menu was opened.
class MenuOpener : public QObject {
public:
    MenuOpener(Window *window, QWidget *widget, const Element &e)
        : QObject(widget), window(window), widget(widget), key(e.key), kind(e.kind)
    {
    }

    // Where the user is for an item's event: where its menu was opened, or
    // for an item's key the text cursor.
    std::optional<qsizetype> at() const
    {
        if (open_at)
            return open_at;
        if (const auto cursor_at = ops(kind).cursor_at)
            return cursor_at(widget);
        return std::nullopt;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::ContextMenu)
            return false;
        auto *menu_event = static_cast<QContextMenuEvent *>(event);
        const KindOps &kind_ops = ops(kind);
        // A scrolling element takes the mouse's event on its viewport.
        const QPoint point =
            watched == widget ? menu_event->pos() : static_cast<QWidget *>(watched)->mapTo(widget, menu_event->pos());
        if (menu_event->reason() != QContextMenuEvent::Keyboard && kind_ops.pointer_at)
            open_at = kind_ops.pointer_at(widget, point);
        else if (kind_ops.cursor_at)
            open_at = kind_ops.cursor_at(widget);

        const QList<QAction *> items = widget->actions();
        const MenuRule rule = window->menu_rules.value(key);
        if (rule && open_at) {
            for (QAction *item : items)
                item->setEnabled(rule(item->text(), *open_at));
        }
        QMenu::exec(items, menu_event->globalPos(), nullptr, widget);
        // The items' keys work whatever the rule said here.
        for (QAction *item : items)
            item->setEnabled(true);
        open_at.reset();
        return true;
    }

private:
    Window *window;
    QWidget *widget;
    QString key;
    Kind kind;
    std::optional<qsizetype> open_at;
};

void add_menu(Window *window, QWidget *widget, const Element &e)
{
    if (!e.menu.isEmpty()) {
        widget->setContextMenuPolicy(Qt::ActionsContextMenu);
        auto *opener = new MenuOpener(window, widget, e);
        widget->installEventFilter(opener);
        if (auto *scroll = qobject_cast<QAbstractScrollArea *>(widget))
            scroll->viewport()->installEventFilter(opener);
        for (const QString &item : e.menu) {
            auto *action = new QAction(item, widget);
            if (const QString keys = e.menu_keys.value(item); !keys.isEmpty()) {
                action->setShortcut(QKeySequence(keys, QKeySequence::PortableText));
                action->setShortcutContext(Qt::WindowShortcut);
            }
            QObject::connect(action, &QAction::triggered, window,
                             [window, item, opener] { record(window, item, opener->at()); });
            widget->addAction(action);
        }
    } else if (ops(e.kind).selected) {
        // No menu of the toolkit's own either: only the program's items.
        widget->setContextMenuPolicy(Qt::NoContextMenu);
    }
}

void bind_keys(Window *window, const Element &e, const QList<QKeySequence> &keys)
{
    for (const QKeySequence &key : keys) {
        auto *shortcut = new QShortcut(key, window);
        shortcut->setContext(Qt::WindowShortcut);
        QObject::connect(shortcut, &QShortcut::activated, window, [window, k = e.key] { record(window, k); });
    }
}

} // namespace

WindowImages decode_images(const QString &icon_path, const QList<Row> &rows)
{
    WindowImages images;
    images.icon = read_icon(icon_path);
    for (const Row &row : rows) {
        for (const Element &e : row) {
            if (e.kind == Kind::image_button)
                images.pictures.insert(e.key, QImage::fromData(e.image, "PNG"));
        }
    }
    return images;
}

QWidget *make_element(Window *window, const Element &e)
{
    const KindOps &kind = ops(e.kind);
    QWidget *widget = kind.build(window, e);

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
    if (!e.name.isEmpty()) {
        widget->setAccessibleName(e.name);
        // Where screen readers name a drop-down list by the label that
        // stands for it (on Linux its own name is its shown value), it gets
        // one, unseen.
        if (e.kind == Kind::selector) {
            auto *label = new QLabel(e.name, window);
            label->hide();
            label->setBuddy(widget);
        }
    }
    if (e.size.isValid() && kind.size)
        kind.size(widget, e.size);
    add_menu(window, widget, e);
    if (e.binds_return)
        bind_keys(window, e, {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
    if (!e.shortcut.isEmpty())
        bind_keys(window, e, {QKeySequence(e.shortcut)});

    const quint64 version = next_text_version();
    if (!e.key.isEmpty()) {
        widget->setObjectName(e.key);
        window->elements.insert(e.key, {widget, e.kind, version});
    }
    return widget;
}

bool grows(Kind kind)
{
    return ops(kind).grows;
}

QVariant value_of(const Window::Entry &entry)
{
    const KindOps &kind = ops(entry.kind);
    return kind.value ? kind.value(entry.widget) : QVariant();
}

void write_text(Window::Entry &entry, QString text)
{
    if (const KindOps &kind = ops(entry.kind); kind.write)
        kind.write(entry.widget, std::move(text));
    entry.text_version = next_text_version();
}

void write_text(Window::Entry &entry, QString text, QList<Span> marks)
{
    if (entry.kind != Kind::text_area) {
        write_text(entry, std::move(text));
        return;
    }
    show_text(static_cast<ResultArea *>(entry.widget), std::move(text), std::move(marks));
    entry.text_version = next_text_version();
}

void fill_selector(const Window::Entry &entry, const QVariantList &choices)
{
    if (entry.kind == Kind::selector)
        static_cast<Selector *>(entry.widget)->set_entries(choices);
    else if (entry.kind == Kind::check_list)
        static_cast<CheckList *>(entry.widget)->set_items(choices);
}

void show_in_selector(const Window::Entry &entry, const QVariant &value)
{
    if (entry.kind == Kind::selector)
        show_in_box(static_cast<QComboBox *>(entry.widget), value);
    else if (entry.kind == Kind::check_list)
        static_cast<CheckList *>(entry.widget)->check(value);
}

std::optional<QString> selection()
{
    if (!g_selection_holder)
        return std::nullopt;
    return ops(g_selection_kind).selected(g_selection_holder);
}

} // namespace platform::internal
