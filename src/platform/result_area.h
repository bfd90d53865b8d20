#pragma once

// The result area's widget: a read-only plain-text view whose text comes in
// blocks of many lines (as_area_text in area_text.h), made to select
// by lines where Qt would select by blocks.

#include <QBasicTimer>
#include <QPlainTextEdit>
#include <QTextCursor>

namespace platform::internal {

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
