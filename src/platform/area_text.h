#pragma once

// How a text area holds its text so that the longest texts still lay out in a
// moment. A text document lays out a block (a paragraph) whole, and one block
// per line makes a long text slow to load, while one very long block makes
// the window freeze: its layout time grows with the block's length. So the
// area's document is cut into blocks of bounded size, without changing what
// the user reads or copies:
// - line breaks inside a block are line separators (U+2028), which the area
//   shows as line breaks and the user copies as "\n";
// - a block ends after a number of lines or of characters, at a line break;
// - a line too long for one block is cut by block breaks of our own, after a
//   space where there is one near; their positions are kept, and they are
//   left out of whatever the user copies;
// - a block holds lines of one direction only: the toolkit lays a block out
//   in the direction of its first strong character, so a line of the other
//   direction (a Hebrew verse after a book's name in Latin letters) begins a
//   block of its own, and each line is laid out, right to left or left to
//   right, by its own first strong character (a line without one, such as a
//   blank line, goes with the lines around it). A right-to-left block is set
//   against the right edge (marks.h), where the area would set it left.
//
// A long text is also given to the area in steps: the blocks that fill the
// first screen at once, so that the window shows at the speed of a short
// text, and the rest a piece at a time from the event loop, each step far
// shorter than a frame. Until the last step the area behaves as though the
// text were all there: any input it takes (a key, a click, the wheel, its
// scroll bar, its menu) and anything the program asks of it (its text, the
// selection, marks) first takes in the rest, and an accessibility bridge
// gets the whole text at once.

#include "platform/core/span.h"

#include <QList>
#include <QString>
#include <QStringView>

namespace platform::internal {

class ResultArea;

// A text as a text area holds it: the text with its line breaks made block
// breaks or line separators, and block breaks of our own inserted in lines too
// long for a block, at the positions `inserted` (ascending, positions in
// `shown`).
struct AreaText {
    QString shown;
    QList<qsizetype> inserted;
    bool right_to_left = false; // some line is laid out right to left
};

// Which way a line is laid out: by its first strong character, as the
// toolkit decides for a block (characters inside an isolate left aside);
// none for a line without one.
enum class Direction { none, left_to_right, right_to_left };
Direction direction_of(QStringView line);

// The longest a line runs in one block before a block break of ours cuts it.
inline constexpr qsizetype longest_block_line = 4096;

// The lines after which a block ends. Few large blocks load fast (the
// document spends most of its time making blocks); small ones lay out fast.
inline constexpr int lines_per_block = 32;

AreaText as_area_text(QString text);

// The text show_text last gave the area, as it was given.
QString given_text(const ResultArea *area);

// A stretch of the text as as_area_text gives it: the blocks, of at most
// `block_lines` lines each, from `from`, which starts a block (0 does), to
// `end`, at least `at_least` characters of the text unless it ends first, or
// else (`lines_at_least` not below 0) that many lines, whichever comes first:
// a stretch by lines ends with a block break right after them (a piece of a
// line cut by a block break of ours counts as a line). Its inserted block
// breaks are counted from `offset`, the place of the stretch in the whole
// shown text. The stretches from 0 to the end, one after another, are
// as_area_text's, but that a stretch by lines, or of other blocks, may end a
// block at a line that as_area_text goes on from with a line separator: the
// same characters at the same places, and the same text for the user.
struct AreaStretch {
    QString shown;
    QList<qsizetype> inserted;
    qsizetype end = 0;
    bool right_to_left = false; // some line is laid out right to left
};
AreaStretch area_stretch(const QString &text, qsizetype from, qsizetype at_least, qsizetype offset,
                         int lines_at_least = -1, int block_lines = lines_per_block);

// The user's text from a piece of `shown` that starts at `start`: the
// inserted block breaks left out, every other line or block break "\n".
QString as_user_text(QString piece, qsizetype start, const QList<qsizetype> &inserted);

// Replaces the area's whole content with `text`, marked at `marks` (as
// set_marks does); a long text comes in steps.
void show_text(ResultArea *area, QString text, QList<Span> marks = {});

// Takes in at once whatever of the area's text is still to come.
void complete_text(ResultArea *area);

// What the user has selected in the area, as they would copy it.
QString selected_text(const ResultArea *area);

// The area's whole text, as the user would copy it.
QString whole_text(const ResultArea *area);

// The block breaks of ours in the area's document, as as_area_text put them.
QList<qsizetype> inserted_breaks(const ResultArea *area);

// Where the character at `offset` of the user's text stands in the shown
// text that has block breaks of ours at `inserted`.
qsizetype shown_position(const QList<qsizetype> &inserted, qsizetype offset);

} // namespace platform::internal
