/*
 * Builds the "texts side by side" window from two rows, the choice of texts above the table of
 * verses, and leaves the table empty for its caller to fill.
 */
#include "side_window.h"

namespace side_window {

// The entries of `chosen` have to be spelled as in `texts`, since they are matched to the choices
// by name.
platform::Window *create_side_window(const QStringList &texts, const QStringList &chosen, platform::Window *main)
{
    using platform::Element;
    using platform::Kind;

    // clang-format off
    const QList<platform::Row> rows = {
        {{.kind = Kind::check_list, .key = keys::texts, .text = QStringLiteral("texts"),
          .tooltip = QStringLiteral("choose the texts shown beside the open one"), .reports_events = true,
          .choices = platform::as_choices(texts), .shown = chosen}},
        {{.kind = Kind::table, .key = keys::rows, .name = title, .reports_events = true, .menu = {copy_item},
          .menu_keys = {{copy_item, copy_key}}}},
    };
    // clang-format on
    return platform::open_window({
        .title = title,
        .size = {760, 520},
        .beside = main,
        .rows = rows,
    });
}

} // namespace side_window
