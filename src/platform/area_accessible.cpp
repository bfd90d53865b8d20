// What a screen reader reads from a text area: the text as the user reads
// and copies it. The document behind the area cuts a line of more than a
// few thousand characters into blocks of its own (area_text.h), which the
// toolkit's own bridge would read as lines apart; here a line is a line of
// the text, whatever its length, and every offset counts in that text.

#include "area_text.h"
#include "result_area.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>

namespace platform::internal {

namespace {

// Two ways of counting meet here: positions in the document, which include the breaks put inside
// long lines, and offsets in the user's text, which do not. What comes from a text cursor passes
// through user_offset, and what a reader asks for passes through position_of before it reaches
// one.
class AreaAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit AreaAccessible(ResultArea *area) : QAccessibleWidget(area, QAccessible::EditableText) {}

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        // The cast is needed because the text interface is a second base, at an address of its own
        // within the object; a bare `this` turned into void * would point at the wrong part.
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        // The role given to the constructor is that of an editable text, so the state has to say
        // that this one can only be read and selected.
        s.readOnly = true;
        s.multiLine = true;
        s.selectableText = true;
        return s;
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return user_text();
        return QAccessibleWidget::text(t);
    }

    // The text interface, in offsets of the user's text.
    void selection(int index, int *start, int *end) const override
    {
        *start = *end = 0;
        // A text cursor holds one selection at most, so an index other than 0, like no selection
        // at all, leaves the empty range 0 to 0.
        const QTextCursor cursor = area()->textCursor();
        if (index != 0 || !cursor.hasSelection())
            return;
        *start = user_offset(cursor.selectionStart());
        *end = user_offset(cursor.selectionEnd());
    }
    int selectionCount() const override { return area()->textCursor().hasSelection() ? 1 : 0; }
    // With room for one selection only, adding one replaces the one there.
    void addSelection(int start, int end) override { setSelection(0, start, end); }
    void removeSelection(int index) override
    {
        if (index != 0)
            return;
        QTextCursor cursor = area()->textCursor();
        cursor.clearSelection();
        area()->setTextCursor(cursor);
    }
    void setSelection(int, int start, int end) override
    {
        QTextCursor cursor = area()->textCursor();
        // The start becomes the anchor and the end the caret, so an end before the start selects
        // backwards.
        cursor.setPosition(position_of(start));
        cursor.setPosition(position_of(end), QTextCursor::KeepAnchor);
        area()->setTextCursor(cursor);
    }
    int cursorPosition() const override { return user_offset(area()->textCursor().position()); }
    void setCursorPosition(int offset) override
    {
        QTextCursor cursor = area()->textCursor();
        cursor.setPosition(position_of(offset));
        area()->setTextCursor(cursor);
    }
    QString text(int start, int end) const override
    {
        const QString &all = user_text();
        start = std::clamp(start, 0, int(all.size()));
        // Clamped from the start up, a reversed range comes out empty: in a text of 10, 8 to 3
        // becomes 8 to 8.
        end = std::clamp(end, start, int(all.size()));
        return all.mid(start, end - start);
    }
    int characterCount() const override { return int(user_text().size()); }
    QRect characterRect(int offset) const override
    {
        // A cursor of its own, so that asking for a place does not move the user's caret.
        QTextCursor cursor(area()->document());
        cursor.setPosition(position_of(offset));
        const QRect at = area()->cursorRect(cursor);
        return QRect(area()->viewport()->mapToGlobal(at.topLeft()), at.size());
    }
    int offsetAtPoint(const QPoint &point) const override
    {
        const QPoint at = area()->viewport()->mapFromGlobal(point);
        // Checked first because cursorForPosition gives the nearest place even for a point
        // outside.
        if (!area()->viewport()->rect().contains(at))
            return -1;
        return user_offset(area()->cursorForPosition(at).position());
    }
    void scrollToSubstring(int start, int) override
    {
        QTextCursor cursor(area()->document());
        cursor.setPosition(position_of(start));
        const QRect at = area()->cursorRect(cursor);
        if (!area()->viewport()->rect().contains(at))
            area()->verticalScrollBar()->setValue(area()->verticalScrollBar()->value() + at.top());
    }
    QString attributes(int offset, int *start, int *end) const override
    {
        *start = offset;
        *end = offset;
        return {};
    }

private:
    ResultArea *area() const { return static_cast<ResultArea *>(widget()); }

    // Made once for each state of the document, as a reader asks for many
    // pieces of one text.
    const QString &user_text() const
    {
        const int revision = area()->document()->revision();
        if (revision != made_at || made_for != area()->document()) {
            cached = whole_text(area());
            // Read again, not taken from `revision`: whole_text may first bring in the rest of a
            // long text, which changes the document.
            made_at = area()->document()->revision();
            made_for = area()->document();
        }
        return cached;
    }
    int user_offset(int position) const
    {
        const QList<qsizetype> inserted = inserted_breaks(area());
        // Only breaks strictly before the position count. With breaks at 5 and 9, position 5 gives
        // 5, position 6 also 5, and position 10 gives 8.
        const auto before = std::lower_bound(inserted.cbegin(), inserted.cend(), qsizetype(position));
        return position - int(before - inserted.cbegin());
    }
    int position_of(int offset) const
    {
        // The way back lands after a break at the same offset: with breaks at 5 and 9, offset 5
        // gives position 6. The clamp keeps a reader's offset within the document.
        return int(shown_position(inserted_breaks(area()), std::clamp(offset, 0, characterCount())));
    }

    mutable QString cached;
    mutable int made_at = -1;
    mutable const QTextDocument *made_for = nullptr;
};

QAccessibleInterface *area_interface(const QString &, QObject *object)
{
    // Null for any other object leaves it to Qt's other factories; an interface returned is Qt's
    // to delete.
    if (auto *area = dynamic_cast<ResultArea *>(object))
        return new AreaAccessible(area);
    return nullptr;
}

} // namespace

void expose_area_text()
{
    // The initialiser of a local static runs on the first call alone, so later calls do nothing.
    static const bool installed = [] {
        QAccessible::installFactory(area_interface);
        return true;
    }();
    (void)installed;
}

} // namespace platform::internal
