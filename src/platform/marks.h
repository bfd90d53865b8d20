#pragma once

// Marks in a text area (set_marks in gui.h): the document layout that gives
// each block its marks when the block is laid out.

#include "platform/core/span.h"

#include <QList>

class QColor;

namespace platform::internal {

class ResultArea;

// Gives the area a document whose blocks take their marks as they are laid
// out, and its layout to the area (ResultArea::marking). Called once, when
// the area is made, before any text is set in it, and before anything below.
void make_markable(ResultArea *area);

// The text about to be put into the area whole: its marks, `spans` counted
// in that text as given, `inserted` the block breaks of ours in its shown
// form of `size` units. Until the document holds that many units, no block
// is laid out; then the document takes the marks, so that no line of the
// text is laid out before it has its marks (new marks make a block lay its
// lines out anew). end_expecting(), once the text is in, sets the marks if
// the text came otherwise than expected.
void expect_text(ResultArea *area, QList<Span> spans, const QList<qsizetype> &inserted, qsizetype size);
void end_expecting(ResultArea *area);

// While held, the area lays out no block: for a text put in before its
// window has the size the window manager gives it, whose lines would be laid
// out at the size of the moment only to be laid out again at the window's.
void hold_layout(ResultArea *area, bool held);

// Whether the area's text has lines laid out right to left: the blocks of
// them are then set against the right edge, where the plain text layout sets
// every block against the left. Told before the text goes in (and as more of
// it comes in); a text without such lines costs nothing for it.
void align_right_to_left(ResultArea *area, bool some);

// set_marks on the area itself.
void mark(ResultArea *area, QList<Span> spans);

// The background of a marked character.
QColor mark_background();

} // namespace platform::internal
