/*
 * Lays out the modal window that asks for a starting and an ending book, as a list of rows that
 * the platform layer turns into widgets. Both selectors draw on one converted list of names, so
 * they offer the same books in the same order. No choice is handled or checked here: the caller
 * gets the window's handle, and what the user does comes back as events under the keys the rows
 * carry.
 */
#include "range_window.h"

namespace range_window {

platform::Window *create_range_window(const QStringList &book_names)
{
    using platform::Element;
    using platform::Kind;

    const QVariantList books = platform::as_choices(book_names);
    // The selectors report every choice, but the loop has no row for those
    // events: only the buttons act.
    // clang-format off
    const QList<platform::Row> rows = {
        {{.kind = Kind::label, .text = QStringLiteral("Select the book and/or chapter of the Bible to search in.")}},
        {{.kind = Kind::label, .text = QStringLiteral("starting book: ")}},
        {{.kind = Kind::selector, .key = keys::start, .size = {20, 5}, .reports_events = true, .choices = books}},
        {{.kind = Kind::label, .text = QStringLiteral("ending book: ")}},
        {{.kind = Kind::selector, .key = keys::end, .size = {20, 5}, .reports_events = true, .choices = books}},
        {{.kind = Kind::button, .key = keys::set, .text = QStringLiteral("set range"), .size = {7, 2},
          .reports_events = true}},
        {{.kind = Kind::label,
          .text = QStringLiteral("All the searches you perform will be in the above selected\nrange until you change it.")}},
        {{.kind = Kind::button, .key = keys::reset, .text = QStringLiteral("reset to defuault"), .size = {12, 2},
          .reports_events = true}},
    };
    // clang-format on
    return platform::open_window({
        .title = QStringLiteral("select range to search"),
        .size = {384, 300},
        .modal = true,
        .rows = rows,
    });
}

} // namespace range_window
