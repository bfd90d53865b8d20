#pragma once

#include "launch.h"
#include "platform/gui.h"
#include "side_by_side/rows.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// The "texts side by side" window's handlers: which texts stand beside the
// open one, the rows for what the main window shows, and a row's verse
// opened in the main window. The other texts' folders are only read; a
// text not imported yet is imported, as the launcher imports it, the first
// time it is chosen.
namespace side_by_side {

// What the main window's result area shows, as far as the rows need it.
struct MainView {
    enum class Kind {
        other,      // nothing the rows follow (a search that found nothing, a fault)
        whole_text, // "Bible.txt": the chapter at the top of the view
        book,       // a book file: the chapter at the top of the view
        chapter,    // a chapter: its verses
        verse,      // one verse line
        hits,       // a search's hits: their verses
    };
    Kind kind = Kind::other;
    QString file{};       // book, chapter, verse: the catalogue's book file
    int chapter = 0;      // chapter, verse
    int line = 0;         // verse: its place in the chapter, from 1
    QList<Wanted> hits{}; // hits: each hit's verse, with its found words
    qsizetype top = 0;    // whole text, book: where in the area's text its view begins
    quint64 shown_as = 0; // the result area's text version while it shows this
};

// The window and what it shows, from one event to the next.
struct SideView {
    platform::Window *window = nullptr; // the open window; none while it is closed
    platform::Window *main = nullptr;   // the main window it follows
    // The installed texts, as the launcher lists them: how they are found
    // (the importer's list), asked once a run.
    std::function<bool(QList<launcher::Entry> *, QString *)> list{};
    std::function<void()> list_ahead{}; // starts what `list` waits for, where it can be started before
    QString importer{}; // versaloom-import, for a text imported on first use
    bool listed = false;
    QList<launcher::Entry> entries{};
    QStringList chosen{};                      // the entries' names shown beside the open text
    QList<Text> texts{};                       // the open text first, then those chosen that hold a text
    QString shown{};                           // what the rows were made for, so that the same view is not made again
    QList<std::optional<Wanted>> row_verses{}; // of each row of the table: the open text's verse, if any
    // The chapters of the text the area shows whole (a book, or all of it):
    // where each begins in its text, for the text version they were read for.
    quint64 chapters_for = 0;
    QList<std::pair<qsizetype, Wanted>> chapter_starts{};
};

// The name of the setting that remembers the texts chosen (one module name a
// line), in the launcher's configuration folder.
inline const QString chosen_setting = QStringLiteral("side-by-side");

// Has `view` list the installed texts through `importer` (versaloom-import),
// started by list_ahead and answered as the event loop turns. A `list` put
// in its place afterwards is not started ahead.
void list_through(SideView &view, const QString &importer);

// Starts the listing, unless it is done or under way: so that the menu, when
// it opens, finds the answer there and need not wait for it.
void list_ahead(SideView &view);

// Whether the result area's menu offers "texts side by side": when some
// other text than the open one is installed (imported, or importable).
bool item_enabled(SideView &view);

// "texts side by side": opens the window beside the main window
// (`event.window`), with the texts chosen before (the first time, the first
// other text in the launcher's order) and its rows holding the keyboard, or
// brings it into view when open, and shows the rows of `shown`.
void on_side_by_side(const platform::Event &event, SideView &view, const MainView &shown);

// A change of the texts chosen: remembered, a text not yet imported
// imported, and the rows made anew.
void on_texts_chosen(const platform::Event &event, SideView &view, const MainView &shown);

// After every event of the main window (and after a row's click): the rows
// of what it shows now, unless they are those shown already. Does nothing
// while the window is closed; never takes the keyboard.
void follow(SideView &view, const MainView &shown);

// The open text's verse of the row clicked, if the row has one.
std::optional<Wanted> verse_of_row(const platform::Event &event, const SideView &view);

// The window closed: it follows nothing any more.
void closed(SideView &view);

} // namespace side_by_side
