/*
 * Describes the main window as two rows of elements and hands them to platform::open_window, whose
 * handle goes straight back to the caller. The first row holds the search box, its buttons, the
 * count field and the three selectors; the second holds the result area alone. Only the book
 * selector gets its choices here: the chapter and verse selectors start empty. The picture of the
 * home button is read before the layout is put together, and the window stays hidden until the
 * caller shows it.
 */
#include "main_window.h"

#include <QFile>

namespace main_window {

namespace {

// Gives the bytes of the home button's picture, or an empty array when it cannot be opened, so
// that a failed read does not stop the window from being built.
QByteArray home_image()
{
    // The ":/" prefix names a Qt resource, which is found whatever the current folder is.
    QFile file(QStringLiteral(":/home.png"));
    // The file is open only within this expression's first branch, and `file` closes it on return.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// An empty `book_names` is allowed: value(0) then gives an empty string, where an index would be
// out of range. A menu_keys entry refers to its item by text, so an item renamed in one list has
// to be renamed in the other; using the menu_items constants in both keeps them equal.
platform::Window *create_main_window(const QStringList &book_names)
{
    using platform::Element;
    using platform::Kind;

    // The layout is a table, one element to a line or two; kept as written.
    // clang-format off
    // Row 1, left to right.
    const QList<Element> row1 = {
        {.kind = Kind::label, .key = keys::intro, .text = QStringLiteral("enter search keywords: "),
         .font = QStringLiteral("Corbel"), .tooltip = QStringLiteral("enter search keywords to search entire bible")},
        {.kind = Kind::input, .key = keys::search_box, .size = {40, 4}, .font = QStringLiteral("Corbel"),
         .name = QStringLiteral("search keywords"), .reports_events = true,
         .menu = {menu_items::copy, menu_items::paste, menu_items::search_range, menu_items::go_to},
         .menu_keys = {{menu_items::go_to, QStringLiteral("Ctrl+L")}}},
        {.kind = Kind::button, .key = keys::clear, .text = QStringLiteral("clear"), .font = QStringLiteral("Fixedsys"),
         .tooltip = QStringLiteral("clear search bar"), .reports_events = true,
         .focus_after_press = keys::search_box},
        {.kind = Kind::image_button, .key = keys::home, .size = {4, 4}, .tooltip = QStringLiteral("home"),
         .name = QStringLiteral("home"), .reports_events = true, .image = home_image()},
        {.kind = Kind::button, .key = keys::search, .text = QStringLiteral("SEARCH"), .font = QStringLiteral("Fixedsys"),
         .tooltip = QStringLiteral("search keyword"), .reports_events = true, .binds_return = true},
        {.kind = Kind::output, .key = keys::count, .text = QStringLiteral("No search results yet"), .size = {37, 4},
         .font = QStringLiteral("Fixedsys"), .font_size = 5, .background = QStringLiteral("lightgrey"),
         .foreground = QStringLiteral("black"), .name = QStringLiteral("count")},
        {.kind = Kind::selector, .key = keys::books, .size = {20, 10}, .background = QStringLiteral("silver"),
         .tooltip = QStringLiteral("choose book of Bible to be displayed"), .name = QStringLiteral("book"),
         .reports_events = true,
         .choices = platform::as_choices(book_names), .shown = book_names.value(0)},
        {.kind = Kind::selector, .key = keys::chapters, .size = {3, 7}, .background = QStringLiteral("silver"),
         .tooltip = QStringLiteral("choose chapter from selected book at left to be displayed"),
         .name = QStringLiteral("chapter"), .reports_events = true},
        {.kind = Kind::selector, .key = keys::verses, .size = {3, 7}, .background = QStringLiteral("silver"),
         .tooltip = QStringLiteral("choose verse from chapter of book selected at left to be displayed"),
         .name = QStringLiteral("verse"), .reports_events = true},
    };

    // The menu shows its items in the order listed here, and the test of the right-click menus
    // compares that order, so a new or moved item needs a change there too.
    const QList<Element> row2 = {
        {.kind = Kind::text_area, .key = keys::result, .size = {300, 200},
         .font = QStringLiteral("Consolas"), .name = QStringLiteral("text"),
         .menu = {menu_items::copy, menu_items::show_in_chapter, menu_items::original_word,
                  menu_items::back_to_the_hits, menu_items::side_by_side, menu_items::hits_by_book,
                  menu_items::next_chapter,
                  menu_items::previous_chapter},
         .menu_keys = {{menu_items::back_to_the_hits, QStringLiteral("Alt+Left")},
                       {menu_items::next_chapter, QStringLiteral("Ctrl+PgDown")},
                       {menu_items::previous_chapter, QStringLiteral("Ctrl+PgUp")}}},
    };

    // clang-format on
    return platform::open_window({
        .title = QStringLiteral("Versaloom"),
        .size = {1000, 700},
        .resizable = true,
        .maximised = true,
        .rows = {row1, row2},
        .shown = false,
    });
}

} // namespace main_window
