// Where the user is in a text area, kept and put back, and a stretch brought
// into the middle of the view.

#include "text_view.h"

#include "area_text.h"
#include "gui_internal.h"
#include "result_area.h"

#include <QAbstractTextDocumentLayout>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>

#include <algorithm>

namespace platform {

namespace internal {

namespace {

// The inverse of shown_position: the block breaks of ours before a position
// of the document are no characters of the user's text.
qsizetype user_position(const QList<qsizetype> &inserted, qsizetype shown)
{
    return shown - (std::lower_bound(inserted.cbegin(), inserted.cend(), shown) - inserted.cbegin());
}

qsizetype shown_in(const ResultArea *area, qsizetype user)
{
    const qsizetype shown = shown_position(inserted_breaks(area), std::max<qsizetype>(0, user));
    return std::min<qsizetype>(shown, area->document()->characterCount() - 1);
}

bool is_line_break(QChar c)
{
    return c == QChar::ParagraphSeparator || c == QChar::LineSeparator;
}

ResultArea *text_area(Window *window, const QString &key)
{
    const Window::Entry &entry = element(window, key);
    return entry.kind == Kind::text_area ? static_cast<ResultArea *>(entry.widget) : nullptr;
}

// Scrolls so that the line holding the document position `shown` is the
// first in view. The area's scroll bar counts lines of the blocks as laid
// out so far, so the count is taken from the same figures the area reads it
// with, once the block is laid out.
void scroll_to_top(QPlainTextEdit *area, qsizetype shown)
{
    QTextDocument *document = area->document();
    const QTextBlock block = document->findBlock(int(shown));
    if (!block.isValid())
        return;
    document->documentLayout()->blockBoundingRect(block);
    const QTextLine line = block.layout()->lineForTextPosition(int(shown - block.position()));
    const int in_block = line.isValid() ? line.lineNumber() : 0;
    area->verticalScrollBar()->setValue(block.firstLineNumber() + in_block);
}

} // namespace

qsizetype position_under(const ResultArea *area, QPoint point)
{
    return user_position(inserted_breaks(area), area->cursorForPosition(point).position());
}

qsizetype cursor_line_position(const ResultArea *area)
{
    const QTextCursor cursor = area->textCursor();
    qsizetype at = cursor.position();
    if (cursor.hasSelection() && at == cursor.selectionEnd()
        && is_line_break(area->document()->characterAt(int(at - 1))))
        --at;
    return user_position(inserted_breaks(area), at);
}

} // namespace internal

TextView text_view(Window *window, const QString &key)
{
    const internal::ResultArea *area = internal::text_area(window, key);
    if (!area)
        return {};
    const QList<qsizetype> inserted = internal::inserted_breaks(area);
    const QTextCursor cursor = area->textCursor();
    return {
        .top = internal::user_position(inserted, area->top_position()),
        .left = area->horizontalScrollBar()->value(),
        .anchor = internal::user_position(inserted, cursor.anchor()),
        .position = internal::user_position(inserted, cursor.position()),
    };
}

void set_text_view(Window *window, const QString &key, const TextView &view)
{
    internal::ResultArea *area = internal::text_area(window, key);
    if (!area)
        return;
    // All of a text still coming in first: the view may lie in what is to
    // come, and its scroll bar is sized by the whole.
    internal::complete_text(area);
    // A text just set may yet bring a scroll bar, which would wrap its lines
    // anew after the lines in view were worked out.
    area->settle_scroll_bars();
    QTextCursor cursor(area->document());
    cursor.setPosition(int(internal::shown_in(area, view.anchor)));
    cursor.setPosition(int(internal::shown_in(area, view.position)), QTextCursor::KeepAnchor);
    area->setTextCursor(cursor);
    internal::scroll_to_top(area, internal::shown_in(area, view.top));
    area->horizontalScrollBar()->setValue(view.left);
}

void select_in_middle(Window *window, const QString &key, Span span)
{
    internal::ResultArea *area = internal::text_area(window, key);
    if (!area)
        return;
    internal::complete_text(area);
    area->settle_scroll_bars();
    QTextCursor cursor(area->document());
    // The cursor at the start, so that centring it brings the stretch's first
    // line to the middle however many lines the stretch runs to.
    cursor.setPosition(int(internal::shown_in(area, span.start + span.length)));
    cursor.setPosition(int(internal::shown_in(area, span.start)), QTextCursor::KeepAnchor);
    area->setTextCursor(cursor);
    area->centerCursor();
}

} // namespace platform
