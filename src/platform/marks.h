#pragma once

// Marks in a text area (set_marks in gui.h): the document layout that gives
// each block its marks when the block is laid out.

class QColor;
class QPlainTextEdit;

namespace platform::internal {

// Gives the area a document whose blocks take their marks as they are laid
// out. Called once, when the area is made, before any text is set in it.
void make_markable(QPlainTextEdit *area);

// The background of a marked character.
QColor mark_background();

} // namespace platform::internal
