/*
 * Lays out two buttons above a bar chart, opens the window beside the main one, then fills the
 * chart and hands it the keyboard. Both later calls find the chart by window and key, so they have
 * to come after open_window.
 */
#include "hits_window.h"

namespace hits_window {

platform::Window *create_hits_window(const platform::Chart &chart, platform::Window *main)
{
    using platform::Element;
    using platform::Kind;

    // clang-format off
    const QList<platform::Row> rows = {
        {{.kind = Kind::button, .key = keys::all_books, .text = QStringLiteral("all books"),
          .tooltip = QStringLiteral("back to the hits of every book (Backspace)"), .reports_events = true,
          .shortcut = QStringLiteral("Backspace")},
         {.kind = Kind::button, .key = keys::save, .text = QStringLiteral("save image"),
          .tooltip = QStringLiteral("save the chart as a PNG image"), .reports_events = true}},
        {{.kind = Kind::bar_chart, .key = keys::chart, .reports_events = true}},
    };
    // clang-format on
    platform::Window *window = platform::open_window({
        .title = QStringLiteral("hits by book"),
        .size = {1000, 660},
        .beside = main,
        .rows = rows,
    });
    // The row above only declares the chart element; its data arrives here, under the same key.
    platform::set_chart(window, keys::chart, chart);
    platform::give_focus(window, keys::chart);
    return window;
}

} // namespace hits_window
