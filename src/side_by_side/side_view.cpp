/*
 * Runs the side by side window: rows of the verses shown in the main window, with one column for
 * the open text and one for each text chosen beside it. Opening the window and changing the choice
 * both end in choose, which imports what is needed, remembers the choice, loads the texts and
 * fills the table; follow then refills it as the main view moves. The state lives in one SideView,
 * whose entries are listed once and must be listed before a choice can be matched to them. The
 * open text is the one in the current directory, and it stays first in the loaded texts because
 * the King James numbering of the rows is worked out from its map.
 */
#include "side_view.h"

#include "platform/core/settings.h"
#include "platform/core/textfile.h"
#include "scripture/core/bible_file_names.h"
#include "scripture/core/book_names.h"
#include "scripture/core/chapter_verse.h"
#include "scripture/core/text_folder_files.h"
#include "scripture/core/verse_map.h"
#include "text_home.h"
#include "windows/main_window.h"
#include "windows/side_window.h"

#include <QDir>
#include <QFileInfo>

#include <memory>

namespace side_by_side {

namespace {

QString canonical(const QString &folder)
{
    const QString path = QFileInfo(folder).canonicalFilePath();
    // Qt gives an empty canonical path for a folder that does not exist. The cleaned absolute path
    // stands in then, so that two missing folders do not compare equal as empty strings.
    return path.isEmpty() ? QDir::cleanPath(QFileInfo(folder).absoluteFilePath()) : path;
}

// Both paths are made canonical first, so a folder reached through a symbolic link still counts as
// the open text.
bool is_open_text(const launcher::Entry &entry)
{
    return canonical(entry.folder) == canonical(QDir::currentPath());
}

// How the choice names an entry: by its description and abbreviation.
QString label_of(const launcher::Entry &entry)
{
    const QString description = entry.description.isEmpty() ? entry.name : entry.description;
    return entry.abbreviation.isEmpty() ? description : QStringLiteral("%1 (%2)").arg(description, entry.abbreviation);
}

// Fills the entries at the first call and does nothing afterwards.
void list_once(SideView &view)
{
    if (view.listed)
        return;
    // Set before the listing is tried, so a listing that fails is not tried again: the entries are
    // then empty and the view has no other texts.
    view.listed = true;
    QString why;
    if (view.list && !view.list(&view.entries, &why))
        view.entries.clear();
}

// The pointers lead into view.entries, so they hold only while that list is left unchanged.
QList<const launcher::Entry *> others(const SideView &view)
{
    QList<const launcher::Entry *> found;
    for (const launcher::Entry &entry : view.entries) {
        if (!is_open_text(entry))
            found.append(&entry);
    }
    return found;
}

QStringList remembered_choice(const SideView &view)
{
    QStringList names;
    if (const std::optional<QByteArray> bytes = platform::settings::read_setting(chosen_setting)) {
        for (const QString &name : QString::fromUtf8(*bytes).split(u'\n', Qt::SkipEmptyParts)) {
            if (text_home::usable_name(name))
                names.append(name);
        }
        // A setting that exists is taken as it is, even when it names no text: a reader who chose
        // none is not given the first other text again.
        return names;
    }
    // The first time: the first other text, in the launcher's order.
    if (const QList<const launcher::Entry *> other = others(view); !other.isEmpty())
        names.append(other.first()->name);
    return names;
}

Text text_of(const QString &folder, const QString &abbreviation, const QString &heading)
{
    Text text{folder, abbreviation, heading, BibleFileNames::files()};
    // The list starts as the whole catalogue, which is what stands if the record puts nothing in
    // its place. In the same way the map stays the default one when the folder yields none.
    text_home::read_books_record(folder, &text.books);
    if (std::optional<scripture::verses::Map> map = scripture::verses::read_map(folder))
        text.map = std::move(*map);
    return text;
}

// The open text and those chosen that hold a text now, each read anew.
void load_texts(SideView &view)
{
    view.texts.clear();
    const QString here = QDir::currentPath();
    text_home::Record record;
    const bool recorded = text_home::read_record(here, &record);
    // The open text is named by its own record first, then by its folder's name where the record
    // has no abbreviation. A launcher entry for the same folder overrides both below.
    QString abbreviation =
        recorded && !record.abbreviation.isEmpty() ? record.abbreviation : QFileInfo(here).fileName();
    QString heading = recorded && !record.description.isEmpty()
                          ? QStringLiteral("%1 (%2)").arg(record.description, abbreviation)
                          : abbreviation;
    for (const launcher::Entry &entry : std::as_const(view.entries)) {
        if (is_open_text(entry)) {
            heading = label_of(entry);
            if (!entry.abbreviation.isEmpty())
                abbreviation = entry.abbreviation;
        }
    }
    // The open text goes in even when no entry lists it, and before the others: table and
    // show_rows take the first text's numbering as that of the wanted verses.
    view.texts.append(text_of(here, abbreviation, heading));
    for (const QString &name : std::as_const(view.chosen)) {
        for (const launcher::Entry &entry : std::as_const(view.entries)) {
            if (entry.name != name || is_open_text(entry))
                continue;
            // A chosen text without its whole-text file gets no column, though its name stays in
            // the choice.
            if (QFileInfo::exists(entry.folder + u'/' + scripture::text_folder::whole_text))
                view.texts.append(text_of(entry.folder, entry.abbreviation.isEmpty() ? entry.name : entry.abbreviation,
                                          label_of(entry)));
        }
    }
}

// Where each chapter begins in the text the area shows whole: a book file,
// or "Bible.txt", whose books each begin with their display name on a line
// of its own.
QList<std::pair<qsizetype, Wanted>> chapter_starts(const MainView &shown)
{
    QList<std::pair<qsizetype, Wanted>> starts;
    const QString name = shown.kind == MainView::Kind::book ? shown.file : scripture::text_folder::whole_text;
    const std::optional<QString> text = platform::textfile::read_all(name);
    if (!text)
        return starts;
    QHash<QString, QString> files_by_name;
    for (const QString &file : BibleFileNames::files())
        files_by_name.insert(scripture::clean(file), file);
    QString file = shown.kind == MainView::Kind::book ? shown.file : QString();
    // No chapter is numbered 0, so the first verse line of a book always begins a new chapter.
    int chapter = 0;
    qsizetype at = 0;
    for (const QString &line : platform::textfile::split_lines(*text)) {
        const QString bare = line.endsWith(u'\n') ? line.chopped(1) : line;
        if (const std::optional<scripture::verses::Place> place = place_of(bare); place && !file.isEmpty()) {
            if (place->chapter != chapter) {
                chapter = place->chapter;
                // Only the book and chapter are used of this entry, so its verse is left at 0.
                starts.append({at, Wanted{file, {chapter, 0}}});
            }
        } else if (const auto named = files_by_name.constFind(bare); named != files_by_name.cend()) {
            file = *named;
            // Without this, a one-chapter book would swallow the start of the next: Jude ends in
            // chapter 1, and Revelation 1 would look like the same chapter going on.
            chapter = 0;
        }
        // Counts the line with its line end, so the starts are positions in the whole text, to be
        // compared with the view's top.
        at += line.size();
    }
    return starts;
}

// The verses the rows are for, and a key that tells them apart.
QList<Wanted> wanted_of(SideView &view, const MainView &shown, QString *key)
{
    using Kind = MainView::Kind;
    const QString here = QDir::currentPath();
    switch (shown.kind) {
    case Kind::chapter:
        *key = QStringLiteral("chapter %1 %2").arg(shown.file).arg(shown.chapter);
        return chapter_verses(here, shown.file, shown.chapter);
    case Kind::verse: {
        const QList<Wanted> verses = chapter_verses(here, shown.file, shown.chapter);
        *key = QStringLiteral("verse %1 %2 %3").arg(shown.file).arg(shown.chapter).arg(shown.line);
        // The line counts from 1 and the list from 0. A place outside the chapter gives no rows.
        if (shown.line >= 1 && shown.line <= verses.size())
            return {verses[shown.line - 1]};
        return {};
    }
    case Kind::hits: {
        *key = QStringLiteral("hits %1").arg(shown.shown_as);
        return shown.hits;
    }
    case Kind::whole_text:
    case Kind::book: {
        // The starts are found by reading the whole file, so they are kept for as long as the
        // area's text version is the same, and scrolling does not read it again.
        if (view.chapters_for != shown.shown_as) {
            view.chapter_starts = chapter_starts(shown);
            view.chapters_for = shown.shown_as;
        }
        // The chapter the line at the top of the view belongs to: the last
        // that begins there or before, else the first.
        const Wanted *top = nullptr;
        // With starts at 0, 900 and 2000 and the view's top at 950, the loop passes 0 and 900 and
        // stops at 2000, leaving the second chapter. A top before the first start still takes the
        // first, since nothing is held yet.
        for (const auto &[start, chapter] : std::as_const(view.chapter_starts)) {
            if (start > shown.top && top)
                break;
            top = &chapter;
        }
        if (!top)
            return {};
        *key = QStringLiteral("chapter %1 %2").arg(top->file).arg(top->place.chapter);
        return chapter_verses(here, top->file, top->place.chapter);
    }
    case Kind::other: break;
    }
    *key = QStringLiteral("none");
    return {};
}

// The key spares a refill while the same verses are shown, as when scrolling within one chapter.
// `anew` is for a change of texts, which the key does not tell.
void show_rows(SideView &view, const MainView &shown, bool anew)
{
    QString key;
    const QList<Wanted> wanted = wanted_of(view, shown, &key);
    if (!anew && key == view.shown)
        return;
    view.shown = key;
    const platform::Table rows = table(view.texts, wanted);
    // Which of the open text's verses each row is, for a click on it.
    view.row_verses.clear();
    // The references are built just as table writes them in a row's first cell, for that text is
    // the link from a row back to its verse. Where two verses of the open text are one King James
    // verse, the later one is kept.
    QHash<QString, Wanted> by_reference;
    for (const Wanted &w : wanted) {
        const scripture::verses::Place king_james = view.texts.first().map.king_james_of(w.file, w.place);
        by_reference.insert(
            QStringLiteral("%1 %2:%3").arg(scripture::clean(w.file)).arg(king_james.chapter).arg(king_james.verse), w);
    }
    for (const platform::TableRow &row : rows.rows) {
        const QString reference = row.cells.isEmpty() ? QString() : row.cells.first().text;
        const auto it = by_reference.constFind(reference);
        // One item is added for each table row, so a row's number is its index here. A note about
        // a lacking book has an empty first cell, matches no reference and gets nothing.
        view.row_verses.append(it == by_reference.cend() ? std::nullopt : std::optional<Wanted>(*it));
    }
    platform::set_table(view.window, side_window::keys::rows, rows);
}

QStringList labels_of(const SideView &view, const QStringList &names)
{
    QStringList labels;
    for (const launcher::Entry *entry : others(view)) {
        if (names.contains(entry->name))
            labels.append(label_of(*entry));
    }
    return labels;
}

// Takes `names` (a copy: it may be the choice it replaces) as the texts chosen: each one not imported yet imported
// now, the choice remembered, and the rows made anew.
void choose(SideView &view, QStringList names, const MainView &shown)
{
    view.chosen.clear();
    // Going through the entries, not the names, puts the choice in the launcher's order and drops
    // names that are no longer listed.
    for (const launcher::Entry *entry : others(view)) {
        if (!names.contains(entry->name))
            continue;
        const bool holds = QFileInfo::exists(entry->folder + u'/' + scripture::text_folder::whole_text);
        if (!holds && entry->installed && !launcher::import_for_reading(*entry, view.importer))
            continue; // the launcher's window has said why
        view.chosen.append(entry->name);
    }
    platform::settings::write_setting(chosen_setting,
                                      view.chosen.join(u'\n').toUtf8() + (view.chosen.isEmpty() ? "" : "\n"));
    // A text whose import failed is not shown as chosen.
    platform::set_shown(view.window, side_window::keys::texts, labels_of(view, view.chosen));
    // The texts must be loaded before the rows are made from them, and the rows are forced because
    // the verses, and so the key, may be unchanged.
    load_texts(view);
    show_rows(view, shown, true);
}

} // namespace

// Both functions share one listing, so what list_ahead starts belongs to the same listing that
// list_once later takes the entries from.
void list_through(SideView &view, const QString &importer)
{
    auto listing = std::make_shared<launcher::Listing>(importer);
    view.list = [listing](QList<launcher::Entry> *entries, QString *why) { return listing->take(entries, why); };
    // Held by `list` alone: replaced, it is gone, and with it what this would start.
    view.list_ahead = [weak = std::weak_ptr(listing)] {
        if (const std::shared_ptr<launcher::Listing> listing = weak.lock())
            listing->start();
    };
}

void list_ahead(SideView &view)
{
    if (!view.listed && view.list_ahead)
        view.list_ahead();
}

// May do the listing itself if nothing has asked for the entries yet.
bool item_enabled(SideView &view)
{
    list_once(view);
    return !others(view).isEmpty();
}

void on_side_by_side(const platform::Event &event, SideView &view, const MainView &shown)
{
    if (view.window) {
        platform::show_in_view(view.window);
        return;
    }
    list_once(view);
    view.main = event.window;
    view.chosen = remembered_choice(view);
    QStringList labels;
    for (const launcher::Entry *entry : others(view))
        labels.append(label_of(*entry));
    view.window = side_window::create_side_window(labels, labels_of(view, view.chosen), view.main);
    // Destroyed with the main window too: then it follows nothing more.
    platform::on_window_gone(view.window, [&view, gone = view.window] {
        // The view may hold a newer window by the time this one is gone; the comparison keeps a
        // late notice from clearing the newer one's state.
        if (view.window == gone) {
            view.window = nullptr;
            view.shown.clear();
            view.row_verses.clear();
        }
    });
    platform::report_view_changes(view.main, main_window::keys::result, side_window::main_view_changed);
    // The reader asked for it: its rows take the keyboard, for the arrows
    // and copy.
    platform::give_focus(view.window, side_window::keys::rows);
    // Comes last because it fills the window made above. It also imports a remembered text that is
    // not imported yet.
    choose(view, view.chosen, shown);
}

// The choice comes back as labels, which are matched to names again here; entries with the same
// label are chosen together.
void on_texts_chosen(const platform::Event &event, SideView &view, const MainView &shown)
{
    const QStringList labels = event.value(side_window::keys::texts).toStringList();
    QStringList names;
    for (const launcher::Entry *entry : others(view)) {
        if (labels.contains(label_of(*entry)))
            names.append(entry->name);
    }
    choose(view, names, shown);
}

// Does nothing while no side window is open.
void follow(SideView &view, const MainView &shown)
{
    if (view.window)
        show_rows(view, shown, false);
}

std::optional<Wanted> verse_of_row(const platform::Event &event, const SideView &view)
{
    const qsizetype row = event.value(side_window::keys::rows).toLongLong();
    if (row < 0 || row >= view.row_verses.size())
        return std::nullopt;
    return view.row_verses[row];
}

// Stops the main window's reports and forgets the window and its rows. The entries stay listed, so
// the next opening does not list them again.
void closed(SideView &view)
{
    if (view.main)
        platform::report_view_changes(view.main, main_window::keys::result, {});
    view.window = nullptr;
    view.shown.clear();
    view.row_verses.clear();
}

} // namespace side_by_side
