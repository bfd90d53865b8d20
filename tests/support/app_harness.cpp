#include "app_harness.h"

#include "app/loop.h"
#include "app/state.h"
#include "platform/area_text.h"
#include "platform/gui_internal.h"
#include "platform/result_area.h"
#include "scripture/core/results_file.h"
#include "windows/main_window.h"
#include "windows/range_window.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWindow>

namespace harness {

Folder::Folder()
{
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
}

QString Folder::settings() const
{
    return config.path() + QStringLiteral("/versaloom");
}

Folder::~Folder()
{
    // Whatever a test left open goes with its folder.
    platform::close_all_windows();
    app::reset_state();
    while (platform::event_pending())
        platform::wait_for_event();
}

platform::Window *start()
{
    platform::Window *window = app::start();
    if (auto *top = platform::widget_of(window)) {
        // A window manager would make the new window the active one; keys
        // bound to the window need that.
        top->activateWindow();
        if (!QTest::qWaitForWindowActive(top))
            qWarning("the main window did not become active");
    }
    return window;
}

bool turn()
{
    if (!platform::event_pending()) {
        QTest::qFail("no event is waiting for a loop turn", __FILE__, __LINE__);
        return false;
    }
    return app::turn();
}

int settle()
{
    int turns = 0;
    while (platform::event_pending()) {
        app::turn();
        ++turns;
    }
    return turns;
}

bool act_at_wait(const std::function<void()> &action)
{
    if (platform::event_pending()) {
        QTest::qFail("an earlier event still waits; the action would not run inside the wait", __FILE__, __LINE__);
        return false;
    }
    // A zero timer fires from the first event loop that runs, which is the
    // one the wait blocks in.
    QTimer::singleShot(0, qApp, [action] {
        action();
        if (platform::event_pending())
            return;
        QTest::qFail("the action raised no event", __FILE__, __LINE__);
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (w->isVisible() && !qobject_cast<QDialog *>(w) && w->windowTitle() == QStringLiteral("Versaloom")) {
                w->close();
                return;
            }
        }
    });
    return app::turn();
}

bool act(const Folder &folder, const std::function<void()> &action)
{
    QByteArray scratch = "<not read>";
    const bool going = act_at_wait([&] {
        scratch = folder.read(scripture::results_file::name);
        action();
    });
    if (!scratch.isEmpty()) {
        QTest::qFail(qPrintable("the scratch file held \"" + QString::fromUtf8(scratch) + "\" at the wait"), __FILE__,
                     __LINE__);
        return false;
    }
    return going;
}

bool pick(const Folder &folder, platform::Window *window, const QString &key, const QString &text)
{
    return act(folder, [&] { choose(selector(window, key), text); });
}

QWidget *widget(platform::Window *window, const QString &key)
{
    auto *top = platform::widget_of(window);
    QWidget *w = top ? top->findChild<QWidget *>(key) : nullptr;
    if (!w)
        qFatal("no element %s", qPrintable(key));
    return w;
}

QString result_of(platform::Window *window)
{
    return platform::internal::whole_text(result_area(window));
}

void type(QWidget *target, const QString &text)
{
    for (const char32_t point : text.toUcs4()) {
        if (point < 0x80)
            QTest::keyClick(target, char(point));
        else
            QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, QString::fromUcs4(&point, 1), Qt::NoModifier);
    }
}

QLineEdit *line(platform::Window *window, const QString &key)
{
    return qobject_cast<QLineEdit *>(widget(window, key));
}

QComboBox *selector(platform::Window *window, const QString &key)
{
    return qobject_cast<QComboBox *>(widget(window, key));
}

QPlainTextEdit *area(platform::Window *window, const QString &key)
{
    return qobject_cast<QPlainTextEdit *>(widget(window, key));
}

platform::internal::ResultArea *result_area(platform::Window *window)
{
    // Every text area of the layer's is one.
    return static_cast<platform::internal::ResultArea *>(area(window, main_window::keys::result));
}

void choose(QComboBox *box, const QString &text)
{
    const int index = box->findText(text);
    if (index < 0)
        qFatal("no entry %s", qPrintable(text));
    box->showPopup();
    QAbstractItemView *list = box->view();
    list->scrollTo(list->model()->index(index, 0));
    // In a narrow selector the entry's rect can run past the viewport (the
    // list lays its items out wider than the drop-down it sits in); a click
    // at the rect's centre would then land outside the list.
    const QRect rect = list->visualRect(list->model()->index(index, 0)).intersected(list->viewport()->rect());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
    if (box->view()->isVisible())
        box->hidePopup();
    // The offscreen platform leaves the closed list as the active window,
    // where a window manager would give the selector's window back its focus.
    activate(box->window());
}

void enter(platform::Window *window, const QString &key, bool with_button)
{
    QLineEdit *box = line(window, main_window::keys::search_box);
    box->setFocus();
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_Backspace);
    type(box, key);
    settle();
    QCOMPARE(box->text(), key);
    // The Return key needs the main window active; the offscreen platform
    // leaves that to us.
    activate(platform::widget_of(window));
    if (with_button)
        QTest::mouseClick(qobject_cast<QPushButton *>(widget(window, main_window::keys::search)), Qt::LeftButton);
    else
        QTest::keyClick(box, Qt::Key_Return);
}

bool search(platform::Window *window, const QString &key)
{
    enter(window, key);
    return turn();
}

platform::Window *open_range(platform::Window *window)
{
    const QStringList offered =
        choose_menu_item(widget(window, main_window::keys::search_box), main_window::menu_items::search_range);
    if (!offered.contains(main_window::menu_items::search_range) || !turn())
        return nullptr;
    return app::state().window2;
}

void choose_range(platform::Window *range, const QString &start, const QString &end)
{
    if (!start.isEmpty())
        choose(selector(range, range_window::keys::start), start);
    if (!end.isEmpty())
        choose(selector(range, range_window::keys::end), end);
    settle();
}

bool narrow(platform::Window *window, const QString &start, const QString &end)
{
    platform::Window *range = open_range(window);
    if (!range)
        return false;
    choose_range(range, start, end);
    QTest::mouseClick(qobject_cast<QPushButton *>(widget(range, range_window::keys::set)), Qt::LeftButton);
    return turn() && !app::state().window2;
}

namespace {

QWindow *focus_window()
{
    QWindow *target = QGuiApplication::focusWindow();
    // An open list or menu takes the keys even where the platform left the
    // focus on the window under it.
    if (QWidget *popup = QApplication::activePopupWidget())
        target = popup->windowHandle();
    // The offscreen platform only queues the activation that activate() asks for.
    if (!target && QApplication::activeWindow())
        target = QApplication::activeWindow()->windowHandle();
    if (!target)
        qFatal("no window has the keyboard focus");
    return target;
}

} // namespace

void press(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QTest::keyClick(focus_window(), key, modifiers);
}

void press(char character)
{
    QTest::keyClick(focus_window(), character);
}

void activate(QWidget *top)
{
    // isActiveWindow() also answers yes while a popup of the window is the
    // active one, which takes the window's key bindings away; ask the
    // application instead.
    if (QApplication::activeWindow() == top)
        return;
    top->activateWindow();
    QApplication::setActiveWindow(top); // the offscreen platform would only queue it
    if (QApplication::activeWindow() != top)
        qWarning("the window did not become active again");
}

QStringList choose_menu_item(QWidget *target, const QString &item)
{
    // A right-click, as the user makes it: on a scrolling element it lands on
    // the viewport, and the window turns the press into a context-menu event.
    QWidget *receiver = target;
    if (auto *scroll = qobject_cast<QAbstractScrollArea *>(target))
        receiver = scroll->viewport();
    const QPoint at = receiver->rect().center();
    const QStringList offered = choose_from_menu(
        [&] {
            QTest::mouseMove(receiver, at);
            QTest::mousePress(receiver, Qt::RightButton, {}, at);
            QTest::mouseRelease(receiver, Qt::RightButton, {}, at);
        },
        item);
    if (!offered.isEmpty())
        return offered;
    // Qt Test hands the press straight to the widget, past the window that
    // would make the context-menu event of it; make that event here.
    return choose_from_menu(
        [&] {
            QContextMenuEvent event(QContextMenuEvent::Mouse, at, receiver->mapToGlobal(at));
            QApplication::sendEvent(receiver, &event);
        },
        item);
}

QStringList choose_from_menu(const std::function<void()> &open, const QString &item)
{
    QStringList offered;
    bool chosen = false;
    // The menu runs a loop of its own once shown; the click on the item is
    // queued so that it lands inside that loop.
    struct Watcher : QObject {
        QStringList *offered;
        QString item;
        bool *chosen;
        bool eventFilter(QObject *o, QEvent *e) override
        {
            if (e->type() == QEvent::Show) {
                if (auto *menu = qobject_cast<QMenu *>(o)) {
                    for (QAction *a : menu->actions())
                        offered->append(a->text());
                    QMetaObject::invokeMethod(
                        menu,
                        [menu, this] {
                            for (QAction *a : menu->actions()) {
                                if (a->text() == item) {
                                    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(a).center());
                                    *chosen = true;
                                    return;
                                }
                            }
                            menu->close();
                        },
                        Qt::QueuedConnection);
                }
            }
            return false;
        }
    } watcher;
    watcher.offered = &offered;
    watcher.item = item;
    watcher.chosen = &chosen;
    qApp->installEventFilter(&watcher);
    open();
    qApp->removeEventFilter(&watcher);
    return offered;
}

struct PopupAnswerer::Impl : QObject {
    QString button;
    QList<Popup> seen;
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() != QEvent::Show)
            return false;
        auto *dialog = qobject_cast<QDialog *>(o);
        if (!dialog)
            return false;
        Popup popup;
        popup.seen = true;
        if (auto *label = dialog->findChild<QLabel *>())
            popup.text = label->text();
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (top != dialog && top->isVisible())
                popup.under.append(top->windowTitle());
        }
        seen.append(popup);
        const QString which = button;
        const qsizetype index = seen.size() - 1;
        QMetaObject::invokeMethod(
            dialog,
            [this, index, dialog, which] {
                Popup &shown = seen[index];
                shown.frame = dialog->frameGeometry();
                if (const QScreen *screen = dialog->screen())
                    shown.screen = screen->availableGeometry();
                if (which.isEmpty()) {
                    dialog->close();
                    return;
                }
                auto *b = dialog->findChild<QPushButton *>(which);
                if (b)
                    shown.button_frame = QRect(b->mapToGlobal(QPoint(0, 0)), b->size());
                if (b)
                    QTest::mouseClick(b, Qt::LeftButton);
                else
                    dialog->close();
            },
            Qt::QueuedConnection);
        return false;
    }
};

PopupAnswerer::PopupAnswerer(const QString &button) : impl(std::make_unique<Impl>())
{
    impl->button = button;
    qApp->installEventFilter(impl.get());
}

PopupAnswerer::~PopupAnswerer()
{
    qApp->removeEventFilter(impl.get());
}

const QList<Popup> &PopupAnswerer::popups() const
{
    return impl->seen;
}

namespace {

struct PaintWatch : QObject {
    bool painted = false;
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Paint)
            painted = true;
        return false;
    }
};

} // namespace

void until_painted(platform::Window *window)
{
    QWidget *viewport = area(window, main_window::keys::result)->viewport();
    PaintWatch watch;
    viewport->installEventFilter(&watch);
    viewport->update();
    while (!watch.painted)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    viewport->removeEventFilter(&watch);
}

QList<QWidget *> windows_titled(const QString &title)
{
    QList<QWidget *> found;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->isVisible() && w->windowTitle() == title)
            found.append(w);
    }
    return found;
}

} // namespace harness

namespace {

// The program reads its icon where `cmake --install` puts it; a build tree
// that has not been installed has none there yet. The tests read the icon of
// the source tree instead, which the install copies, so that a plain build's
// tests see the windows the user sees. Set once, when the test's application
// is made, so that a test may still put another location in its place.
void read_the_icon_of_the_source_tree()
{
    platform::set_icon_path(QStringLiteral(VL_SOURCE_ICON_FILE));
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(read_the_icon_of_the_source_tree)
