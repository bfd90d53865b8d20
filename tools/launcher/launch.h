#pragma once

#include "choice_window.h"

#include <QElapsedTimer>
#include <QList>
#include <QProcess>
#include <QMessageBox>
#include <QString>

#include <memory>

// What versaloom-start decides before it starts the program: which text,
// imported or updated first when needed. The start itself (chdir, exec)
// is main's.
namespace launcher {

struct Programs {
    QString program;  // versaloom
    QString importer; // versaloom-import
};

// A lock on the folder of all texts while it is being looked at or changed:
// shared for a start that only opens, exclusive for one that asks, imports
// or moves. It ends when the launcher execs the program.
class TextsLock {
public:
    TextsLock() = default;
    ~TextsLock();
    TextsLock(const TextsLock &) = delete;
    TextsLock &operator=(const TextsLock &) = delete;
    // Takes the lock without waiting; false when another start holds it or
    // the folder cannot be opened.
    bool try_take(const QString &folder, bool exclusive);
    // The descriptor that holds it, or -1.
    int descriptor() const { return fd_; }

private:
    int fd_ = -1;
};

struct Outcome {
    enum Kind { open, quit, failed };
    Kind kind = quit;
    QString folder;  // for open
    int status = 0;  // for quit
    QString message; // for failed: what to tell the user
    QString details; // for failed: the whole report of a tool, when the message holds its last lines only
    std::unique_ptr<TextsLock> lock;
};

// The start without a window: the remembered text, when its folder holds
// the text imported from the installed module's present version. Gives an
// Outcome of kind `quit` when that does not hold and the long way is needed.
Outcome quick_open();

// The long way, with windows (a QApplication must exist): lists the
// installed texts, asks which one when there is a choice to make (always
// with `choose`), imports or updates it, remembers the choice.
Outcome launch(const Programs &programs, bool choose);

// The texts the user can open: the installed modules as `importer` lists
// them, with what is imported of each, then the folders of modules that are
// gone. Gives false, with the reason, when the importer fails.
bool list_entries(const QString &importer, QList<Entry> *entries, QString *error);

// The same list, asked ahead of need: the importer runs while the caller
// goes on (its output read as the caller's event loop turns), writes
// nothing but its output to this process, ends should this process end
// first, and is stopped when the Listing goes.
class Listing {
public:
    explicit Listing(QString importer);
    ~Listing();
    Listing(const Listing &) = delete;
    Listing &operator=(const Listing &) = delete;
    // Starts the importer, unless it was started before.
    void start();
    // Whether the importer was started and has ended.
    bool done() const;
    // What list_entries gives: the importer started now if not yet, waited
    // for while it runs (a minute from its start at most). Asked once.
    bool take(QList<Entry> *entries, QString *error);

private:
    QString importer;
    std::unique_ptr<QProcess> process;
    QElapsedTimer since;
};

// While a program reads a text folder it holds this lock on the folder's
// Bible.txt (a descriptor it inherits at exec), so that no update swaps the
// folder from under it. Gives the descriptor, or -1.
int hold_in_use(const QString &folder);
// Imports the text of `entry` (installed, not yet imported or of an older
// version) into its folder for a program that reads it beside another: as a
// start imports it, under the exclusive lock on the folder of all texts
// (waiting for another start, with the launcher's window that says so), with
// the launcher's progress window, and its error window when the import
// fails. Gives whether the folder holds a text afterwards.
bool import_for_reading(const Entry &entry, const QString &importer);

// Whether a program reads the folder: that lock, or the claim every program
// holds on its folder however it was started (by hand too).
bool in_use(const QString &folder);

// A tool's report (the importer's errors: thousands of lines of the module
// library's complaints, at times) as a window can show it: its last lines,
// each of a few hundred characters at most. When that is not all of it,
// `details` gets the whole.
QString last_lines(const QString &report, QString *details);

// A message window of the launcher: plain text, and `details`, when there
// are any, in the part the user opens with "Show Details...".
int show_message(QMessageBox::Icon icon, const QString &title, const QString &message, const QString &details,
                 QMessageBox::StandardButton button);

} // namespace launcher
