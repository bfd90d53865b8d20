#pragma once

// The result area's widget: a read-only plain-text view whose text comes in
// blocks of many lines (as_area_text in area_text.h), made to select
// by lines where Qt would select by blocks. It holds, beside its document,
// what its text and its marks need (area_text.h and marks.h keep it).

#include <QBasicTimer>
#include <QList>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextCursor>

namespace platform::internal {

class Filling;
class MarkingLayout;

// Has screen readers read a result area's text as the user reads it, its
// long lines whole (area_accessible.cpp); once for the program.
void expose_area_text();

class ResultArea : public QPlainTextEdit {
public:
    ResultArea();

    // The document position where the first line in view begins: the first
    // line at least half in view. (A point at the very top of the view may
    // lie in the line scrolled away above it.)
    int top_position() const;

    // Shows or hides the scroll bars for the text as it now stands at once,
    // where the toolkit would wait for its next turn, so that the lines are
    // laid out at the width they keep from now on.
    void settle_scroll_bars();

    // The block breaks of ours (area_text.h) in the document, ascending:
    // while a long text is still coming in, those of the part it holds so
    // far (inserted_breaks takes in the rest first).
    QList<qsizetype> inserted;
    // The text as it was given, which the events' positions count in.
    QString given;
    // What of the text is still to come in, while any is (area_text.cpp).
    QPointer<Filling> filling;
    // The document's layout, which gives the blocks their marks; put in by
    // make_markable as the area is built, before any text.
    MarkingLayout *marking = nullptr;

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void timerEvent(QTimerEvent *event) override;
    // Ctrl and the wheel change the text size of every window (gui.h's
    // set_text_size), not this area's font alone.
    void wheelEvent(QWheelEvent *event) override;

private:
    // A press soon after a double-click, near where it was, is a triple
    // click, as Qt itself counts it.
    QBasicTimer triple_click_timer;
    QPoint double_click_at;
    // The line a triple click selected, while the button is held: dragging
    // then extends the selection by whole lines.
    QTextCursor triple_clicked_line;
    int wheel_turned = 0; // with Ctrl, in eighths of a degree, toward the next step
};

} // namespace platform::internal
