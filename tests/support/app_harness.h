#pragma once

// Drives the real program in-process, on the offscreen platform, the way a
// user does: a text folder made in a temporary directory (support/folder.h),
// start-up as the program does it, then one loop turn at a time after each
// user action.

#include "platform/gui.h"
#include "support/folder.h"

#include <QByteArray>
#include <QRect>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QWidget;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;

namespace platform::internal {
class ResultArea;
}

namespace harness {

// The text folder of fixture::Folder, whose going also closes every window of
// the program and drops its state and waiting events, so that no test leaves
// anything to the next.
// The program's settings folder is one of the test's own, empty, while it
// lives.
class Folder : public fixture::Folder {
public:
    Folder();
    ~Folder();
    // The settings folder (XDG_CONFIG_HOME/versaloom).
    QString settings() const;

private:
    QTemporaryDir config;
};

using fixture::book_file;
using fixture::write_small_bible;

// The program's start-up in the current folder; the main window.
platform::Window *start();

// One loop turn for an event the test has caused. Fails the test (returns
// false) instead of blocking when no event is waiting.
bool turn();

// Turns until no event waits; the number of turns.
int settle();

// One loop turn in which the user acts while the program waits: the loop
// empties the scratch file and blocks as it always does, `action` runs from
// inside that wait (so it sees what a user would see then), and the event it
// causes is handled. Gives what turn() gives. The action runs from the first
// event loop of the turn, so a turn that opens a modal popup of its own before
// it waits is driven with turn() instead.
// An action that raises no event fails the test, and the main window is closed
// so that the wait ends rather than blocking for ever.
bool act_at_wait(const std::function<void()> &action);

// act_at_wait(action), where the action must also find the scratch file of
// `folder` empty at the wait, as it is whenever the program waits; the test
// fails when it is not.
bool act(const Folder &folder, const std::function<void()> &action);

// act() of choosing the entry `text` in the main window's selector `key`.
bool pick(const Folder &folder, platform::Window *window, const QString &key, const QString &text);

// The widget of the main window (or `window`) with that key.
QWidget *widget(platform::Window *window, const QString &key);
QLineEdit *line(platform::Window *window, const QString &key);
QComboBox *selector(platform::Window *window, const QString &key);
QPlainTextEdit *area(platform::Window *window, const QString &key);
// The main window's result area as the toolkit layer made it, for what only
// that layer can tell of it (the block breaks of its own in its document).
platform::internal::ResultArea *result_area(platform::Window *window);

// The whole text the result area shows.
QString result_of(platform::Window *window);

// Types the text into the widget one key press per character (per code
// point, so a character outside the Basic Multilingual Plane is one press),
// each carrying its character as a keyboard layout that has it delivers it;
// QTest's own keyClicks knows Latin-1 only.
void type(QWidget *target, const QString &text);

// Chooses the entry shown as `text` from a selector's list as a user does:
// opens the list with a click and clicks the entry.
void choose(QComboBox *box, const QString &text);

// Replaces the search box's text by typing it (type() above), lets the
// typing's events pass, gives the main window the keyboard back as a window
// manager would once a popup or the range window has gone, and starts the
// search with Return, or with the SEARCH button when `with_button`. The
// search's own turn is left to the caller.
void enter(platform::Window *window, const QString &key, bool with_button = false);

// enter(), then the search's turn: what turn() gives.
bool search(platform::Window *window, const QString &key);

// The range window, opened from the search box's right-click menu as the
// user opens it; null when the menu did not offer it or it did not open.
platform::Window *open_range(platform::Window *window);

// Chooses the start and end books in the range window (an empty text leaves
// that selector alone) and lets their events pass.
void choose_range(platform::Window *range, const QString &start, const QString &end);

// Narrows the search range as the user does: opens the range window, chooses
// the two books and presses "set range". Whether the window opened and was
// gone again after the turn.
bool narrow(platform::Window *window, const QString &start, const QString &end);

// Presses a key as the user does: it goes to the window that has the
// keyboard focus (an open list or menu, when one is open), and through the
// toolkit's whole road there, shortcuts of the window included, not straight
// to one widget.
void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// The same for one printable ASCII character, which it carries as its text.
void press(char character);

// Makes the window the active one, as a window manager does when a popup or
// another window has gone.
void activate(QWidget *top);

// Right-clicks the widget and clicks the menu item with that text. Gives the
// texts of the menu's items as offered, in order.
QStringList choose_menu_item(QWidget *widget, const QString &item);

// Runs `open`, which is to open a right-click menu (a key, a click), and
// clicks the menu item with that text; an empty text closes the menu without
// a choice. Gives the texts of the menu's items as offered, in order: none
// when no menu opened.
QStringList choose_from_menu(const std::function<void()> &open, const QString &item);

// What the next popup showed, and how it was answered.
struct Popup {
    bool seen = false;
    QString text;
    QStringList under; // the titles of the other windows on the screen as it showed
    // Where it stood, laid out, as it was answered: its frame, the button it
    // was answered with (empty when it had none) and the screen it was on.
    QRect frame;
    QRect button_frame;
    QRect screen;
};

// Answers every popup that opens while it lives by clicking the button named
// `button` ("OK", "Cancel"), or by closing the popup with its close control
// when `button` is empty. Records each popup's text.
class PopupAnswerer {
public:
    explicit PopupAnswerer(const QString &button = QStringLiteral("OK"));
    ~PopupAnswerer();
    const QList<Popup> &popups() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};

// Lets Qt run until the window's result area has been painted once more.
void until_painted(platform::Window *window);

// Every open top-level window of the program with that title.
QList<QWidget *> windows_titled(const QString &title);

} // namespace harness
