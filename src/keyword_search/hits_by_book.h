#pragma once

#include "keyword_search/latest_search.h"
#include "platform/gui.h"
#include "scripture/navigation.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <optional>

// The "hits by book" window's handlers: the latest search's hits counted by
// book and by chapter, drawn as bars, down to the chapter to read. Every
// figure comes from the hit list itself; no book is searched again.
namespace keyword_search {

// What the window shows, from one event to the next, of the latest search
// (its key and range are the latest search's).
struct HitsView {
    platform::Window *window = nullptr; // the open window; none once it is destroyed (with the main window too)
    platform::Window *main = nullptr;   // the main window, where a chapter is shown
    QStringList books;                  // the books of the text: a search over them all is not narrowed
    std::optional<QString> book;        // the book file whose chapters are shown; none: every book
};

// The chapter a hit stands in on the chart: the number before the ":" of its
// line (1 to 10,000, written as a chapter field is); none for a line that is
// no verse line.
std::optional<int> chart_chapter(const FoundLine &hit);

// The hits of one book of the range.
struct BookHits {
    QString file;               // the book file
    qint64 hits = 0;            // all of its hits
    QMap<int, qint64> chapters; // the hits of each chapter that holds some
};

// The hits of each book of `range`, in the range's order, books without hits
// included; hits of books outside the range are left out.
QList<BookHits> hits_per_book(const QList<FoundLine> &hits, const QStringList &range);

// The bars of every book of the range, coloured by testament, with the key
// and the total above them, and the range when it is narrower than the
// text's books `text_books`; no bars at all when there are no hits.
platform::Chart books_chart(const QString &key, const QStringList &range, const QList<BookHits> &books,
                            const QStringList &text_books);

// The bars of the chapters 1 to `chapter_count` of one book (more, when a hit
// stands in a chapter past it).
platform::Chart chapters_chart(const QString &key, const BookHits &book, int chapter_count);

// The file name a saved image of the chart is offered under: the key's letters
// and digits (the rest made "_"), with the book's name when its chapters are
// shown, and ".png".
QString image_name(const QString &key, const HitsView &view);

// The result area's item "hits by book": opens the window beside the main
// window (`event.window`) with the bars of every book, or brings it to the
// front when it is open already. `books` are the text's books.
void on_hits_by_book(const platform::Event &event, const LatestSearch &latest, const QStringList &books,
                     HitsView &view);

// Whenever the latest search is new: the open window shows its hits, every
// book's bars (none, for a search that found none or did not run).
void follow_latest(const LatestSearch &latest, HitsView &view);

// The rule of the result area's menu for "hits by book": it can be chosen
// once a search has found hits. Any other item: always.
bool hits_item_enabled(const QString &item, const LatestSearch &latest);

// A click or Return on a bar. A book's shows its chapters. A chapter's opens
// the chapter's first hit in its chapter in the main window, as "show in
// chapter" opens a hit (open_hit_in_chapter, which sets `reading` and has
// "back to the hits" come back to that hit), with the main window brought
// into view: the chart keeps the keyboard.
void on_bar_opened(const platform::Event &event, LatestSearch &latest, HitsView &view, scripture::Reading reading);

// "all books", or Backspace: every book's bars again.
void on_all_books(const LatestSearch &latest, HitsView &view);

// "save image": asks where, and saves the chart as a PNG; a failure is
// reported and leaves the window, and any file that was there, as they were.
void on_save_image(const LatestSearch &latest, const HitsView &view);

} // namespace keyword_search
