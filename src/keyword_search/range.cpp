/*
 * Narrows the list of searched books to a run between two chosen ones, or sets it back to the full
 * list. on_set_range checks the choices, then leaves the cut to setsearchrange. It looks names up
 * in the current `files`, so repeated calls cannot widen the range; on_reset_range does that.
 */
#include "range.h"

#include "helpers/list_and_str_ops.h"
#include "scripture/core/book_names.h"
#include "windows/range_window.h"

namespace keyword_search {

bool on_set_range(const platform::Event &event, QStringList &files)
{
    const QString startbook = event.value(range_window::keys::start).toString();
    const QString endbook = event.value(range_window::keys::end).toString();

    // Must come before the next test, which is also true when both are empty.
    if (startbook.isEmpty() && endbook.isEmpty()) {
        platform::message(QStringLiteral("You must select a book!"));
        return false;
    }
    if (startbook.isEmpty() || endbook.isEmpty()) {
        platform::message(QStringLiteral("You must fill in all the choices!"));
        return false;
    }
    const qsizetype start = files.indexOf(list_and_str_ops::disclean(startbook));
    const qsizetype end = files.indexOf(list_and_str_ops::disclean(endbook));
    if (start < 0 || end < 0) {
        // The selectors offer only the books of the range, so this takes a
        // name from elsewhere; refusing keeps the range whole and contiguous.
        platform::message(QStringLiteral("\"%1\" is not a book of the range being searched now.")
                              .arg(start < 0 ? startbook : endbook));
        return false;
    }
    // Equal positions pass and give a range of one book.
    if (start > end) {
        platform::message(QStringLiteral(
            "The end of the range comes before the start of the range.\nFor best results, please change this."));
        return false;
    }
    files = setsearchrange(startbook, endbook, files);
    return true;
}

void on_reset_range(const QStringList &books, QStringList &files)
{
    files = books;
}

QStringList setsearchrange(const QString &startbook, const QString &endbook, const QStringList &listoffiles)
{
    const qsizetype start = listoffiles.indexOf(list_and_str_ops::disclean(startbook));
    const qsizetype end = listoffiles.indexOf(list_and_str_ops::disclean(endbook));
    // A missing end book is -1, which the second test catches once start is at least 0.
    if (start < 0 || end < start)
        return listoffiles;
    // Both ends count: start 2 and end 4 take 3 books.
    return listoffiles.mid(start, end - start + 1);
}

} // namespace keyword_search
