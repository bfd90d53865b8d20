#pragma once

// Drives the real program in-process, on the offscreen platform, the way a
// user does: a text folder made in a temporary directory, start-up as the
// program does it, then one loop turn at a time after each user action.

#include "platform/gui.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <memory>

class QWidget;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;

namespace harness {

// A text folder of its own for one test: made empty, made the working
// directory, and left again (with every window of the program closed) when
// the folder goes.
class Folder {
public:
    Folder();
    ~Folder();
    QString path() const;
    QString file_path(const QString &name) const;
    void write(const QString &name, const QByteArray &bytes) const;
    QByteArray read(const QString &name) const;

private:
    QTemporaryDir dir;
    QString previous;
};

// A folder holding a small Bible: every catalogue book file (each a short,
// well-formed book unless `books` gives its text) and a Bible.txt made of them.
void write_small_bible(const Folder &folder, const QList<QPair<QString, QByteArray>> &books = {});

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

// The widget of the main window (or `window`) with that key.
QWidget *widget(platform::Window *window, const QString &key);
QLineEdit *line(platform::Window *window, const QString &key);
QComboBox *selector(platform::Window *window, const QString &key);
QPlainTextEdit *area(platform::Window *window, const QString &key);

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
