#include "result_area.h"

#include "gui_internal.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTextBlock>
#include <QTextLayout>
#include <QWheelEvent>

namespace platform::internal {

namespace {

// The line that holds `position`, from its first character to the start of
// the next line (its line break included), or to the end of the text.
// Inside a block the lines are parted by line separators.
QTextCursor line_at(QTextDocument *document, int position)
{
    const QTextBlock block = document->findBlock(position);
    const QString text = block.text();
    const int in_block = position - block.position();
    const int start = text.lastIndexOf(QChar::LineSeparator, in_block - 1) + 1;
    const int separator = text.indexOf(QChar::LineSeparator, in_block);
    QTextCursor line(document);
    line.setPosition(block.position() + start);
    if (separator >= 0)
        line.setPosition(block.position() + separator + 1, QTextCursor::KeepAnchor);
    else if (block.next().isValid())
        line.setPosition(block.next().position(), QTextCursor::KeepAnchor);
    else
        line.setPosition(block.position() + text.size(), QTextCursor::KeepAnchor);
    return line;
}

} // namespace

ResultArea::ResultArea()
{
    expose_area_text();
}

void ResultArea::wheelEvent(QWheelEvent *event)
{
    if (!(event->modifiers() & Qt::ControlModifier)) {
        wheel_turned = 0;
        QPlainTextEdit::wheelEvent(event);
        return;
    }
    // A notch is 120; a fine wheel sends parts of one.
    wheel_turned += event->angleDelta().y();
    const int steps = wheel_turned / 120;
    wheel_turned -= steps * 120;
    step_text_size(steps);
    event->accept();
}

void ResultArea::settle_scroll_bars()
{
    // Setting the margins lays out the scroll bars and the viewport anew.
    setViewportMargins(viewportMargins());
}

int ResultArea::top_position() const
{
    const QTextBlock block = firstVisibleBlock();
    if (!block.isValid())
        return 0;
    const qreal block_top = blockBoundingGeometry(block).translated(contentOffset()).top();
    const QTextLayout *layout = block.layout();
    for (int i = 0; i < layout->lineCount(); ++i) {
        const QTextLine line = layout->lineAt(i);
        // The lines sit a pixel or so off the view's edge: the one above
        // may show a sliver.
        if (block_top + line.y() + line.height() / 2 > 0)
            return block.position() + line.textStart();
    }
    return block.position();
}

void ResultArea::mouseDoubleClickEvent(QMouseEvent *event)
{
    QPlainTextEdit::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton) {
        double_click_at = event->position().toPoint();
        triple_click_timer.start(QApplication::doubleClickInterval(), this);
    }
}

void ResultArea::mousePressEvent(QMouseEvent *event)
{
    const bool triple =
        event->button() == Qt::LeftButton && triple_click_timer.isActive()
        && (event->position().toPoint() - double_click_at).manhattanLength() < QApplication::startDragDistance();
    triple_click_timer.stop();
    QPlainTextEdit::mousePressEvent(event);
    if (!triple)
        return;
    // Qt has just selected the whole block under the pointer; the user meant
    // its one line.
    triple_clicked_line = line_at(document(), cursorForPosition(event->position().toPoint()).position());
    setTextCursor(triple_clicked_line);
}

void ResultArea::mouseMoveEvent(QMouseEvent *event)
{
    if (triple_clicked_line.isNull() || !(event->buttons() & Qt::LeftButton)) {
        QPlainTextEdit::mouseMoveEvent(event);
        return;
    }
    const QTextCursor here = line_at(document(), cursorForPosition(event->position().toPoint()).position());
    QTextCursor selection(document());
    if (here.selectionStart() < triple_clicked_line.selectionStart()) {
        selection.setPosition(triple_clicked_line.selectionEnd());
        selection.setPosition(here.selectionStart(), QTextCursor::KeepAnchor);
    } else {
        selection.setPosition(triple_clicked_line.selectionStart());
        selection.setPosition(here.selectionEnd(), QTextCursor::KeepAnchor);
    }
    setTextCursor(selection);
}

void ResultArea::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        triple_clicked_line = QTextCursor();
    QPlainTextEdit::mouseReleaseEvent(event);
}

void ResultArea::timerEvent(QTimerEvent *event)
{
    if (event->timerId() == triple_click_timer.timerId()) {
        triple_click_timer.stop();
        return;
    }
    QPlainTextEdit::timerEvent(event);
}

} // namespace platform::internal
