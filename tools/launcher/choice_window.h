#pragma once

#include <QList>
#include <QString>

// The window that asks which Bible text to open.
namespace launcher {

// One text the user can open: an installed module, or a folder imported
// from a module that is no longer installed.
struct Entry {
    QString name; // the module's name, which is also its folder's
    QString abbreviation;
    QString language;
    QString description;
    bool installed = false; // the module is installed; `version` is its version
    QString version;
    bool imported = false;    // its folder holds a text; `imported_version` is the record's
    QString imported_version; // empty when the folder has no record
    QString folder;           // where the text is, or goes
    bool legacy = false;      // the text is still in the folder of earlier versions
    int imported_rules = 0;   // the rendering rules the record names (text_home::rendering_rules)
    int old_books = -1;       // how many books of the Old Testament it holds; -1 when not known
    int new_books = -1;       // and of the New Testament
    int further = 0;          // books beyond the catalogue, which are not shown
};

// How much of the Bible an entry holds: "whole Bible", "Old Testament",
// "New Testament" or "N books"; empty when not known.
QString extent_of(const Entry &entry);

// What the list says of an entry beside its description: its extent, the
// books it holds that are not shown, and whether it is imported.
QString status_of(const Entry &entry);

inline const QString choice_window_title = QStringLiteral("Versaloom: choose a Bible text");

// Shows the window "Versaloom: choose a Bible text" with `entries`, the one
// at `chosen` chosen at first and the list holding the keyboard. Gives the
// index the user opens, or -1 when the window is cancelled.
int ask(const QList<Entry> &entries, int chosen);

} // namespace launcher
