#pragma once

// Positions in a text area as the user's text counts them (the text last
// given to set_text), whatever block breaks of ours its document holds:
// where a menu was opened, and the view that text_view and set_text_view
// keep and put back.

#include <QPoint>
#include <QtGlobal>

namespace platform::internal {

class ResultArea;

// The position of the character under `point` (viewport coordinates), or the
// nearest one, as the text cursor would land there.
qsizetype position_under(const ResultArea *area, QPoint point);

// The text cursor's position; a selection that ends with a line break (as a
// triple-clicked line does) stands at the end of the line it ends, not at the
// start of the next.
qsizetype cursor_line_position(const ResultArea *area);

} // namespace platform::internal
