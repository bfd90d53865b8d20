// Found words marked in a text area without touching its text. The marks are
// formats of the blocks' layouts, which draw them but are no part of the
// document: copying, the selection and the accessibility bridge see the
// plain characters. A block takes its marks only when it is laid out, which a
// plain text document does for the blocks it shows; a search with tens of
// thousands of hits so costs the blocks on screen, not the whole text.

#include "marks.h"

#include "area_text.h"
#include "gui_internal.h"
#include "result_area.h"

#include <QPlainTextDocumentLayout>
#include <QSet>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>
#include <optional>

namespace platform {

namespace internal {

QColor mark_background()
{
    // A light yellow green: the hue of the theme's buttons, bright enough
    // that black text on it reads at a contrast of 14:1 (relative luminance
    // 0.65 against black's 0), and far from the dark green of a selection.
    return QColor(0xb8, 0xe0, 0x7c);
}

class MarkingLayout final : public QPlainTextDocumentLayout {
public:
    using QPlainTextDocumentLayout::QPlainTextDocumentLayout;

    void set_spans(QList<Span> spans, QList<Span> as_given)
    {
        unmark_all();
        marks = std::move(spans);
        given = std::move(as_given);
        requestUpdate();
    }

    const QList<Span> &spans_given() const { return given; }

    void expect(QList<Span> spans, QList<Span> as_given, qsizetype size)
    {
        expected = Expected{std::move(spans), std::move(as_given), size};
    }

    void end_expecting()
    {
        if (!expected)
            return;
        Expected late = std::move(*expected);
        expected.reset();
        if (!late.marks.isEmpty())
            set_spans(std::move(late.marks), std::move(late.given));
    }

    void hold(bool on) { held = on; }

    void align_right_to_left(bool some) { right_to_left = some; }

    // Every road to a block's lines (painting, scrolling, the cursor) asks
    // for its rectangle first, so this is where a block gets its marks.
    QRectF blockBoundingRect(const QTextBlock &block) const override
    {
        // While a text is coming in, only the document's own cursors ask,
        // and in the middle of an edit they use no line of what they ask
        // for: what would be laid out now would be dropped with the change.
        // While the layout is held, what asks is the cursor of a text set
        // in a window not yet at its size; nothing is on the screen to use it.
        if (expected || held)
            return {};
        if (!marks.isEmpty() && block.isValid() && !settled.contains(block.blockNumber()))
            settle(block);
        const QRectF rect = QPlainTextDocumentLayout::blockBoundingRect(block);
        if (right_to_left && block.isValid())
            align(block);
        return rect;
    }

protected:
    void documentChanged(int from, int removed, int added) override
    {
        // A new text: the marks were positions in the old one, and its blocks
        // come with layouts of their own, without formats.
        marks.clear();
        given.clear();
        settled.clear();
        carrying.clear();
        // The text the expected marks belong to is in once the document has
        // its size (the document's last character is its own).
        if (expected && document()->characterCount() - 1 == expected->size) {
            marks = std::move(expected->marks);
            given = std::move(expected->given);
            expected.reset();
        }
        QPlainTextDocumentLayout::documentChanged(from, removed, added);
    }

private:
    // A block laid out right to left goes against the right edge. The
    // layout puts every block's lines against the left, whatever their
    // direction, and sets the alignment anew each time it lays a block out;
    // every road to the lines asks for the block's rectangle first, so it is
    // set here, once the lines are there. Painting, the pointer and the text
    // cursor all place the lines by it.
    void align(const QTextBlock &block) const
    {
        QTextLayout *layout = block.layout();
        if (!layout || layout->lineCount() == 0 || (layout->textOption().alignment() & Qt::AlignRight))
            return;
        // The layout's own rule for a block's direction.
        if (!block.text().isRightToLeft())
            return;
        QTextOption option = layout->textOption();
        option.setAlignment(Qt::AlignRight);
        layout->setTextOption(option);
    }

    QList<QTextLayout::FormatRange> ranges_in(const QTextBlock &block) const
    {
        QList<QTextLayout::FormatRange> ranges;
        const qsizetype begin = block.position();
        // The layout's text leaves out the block's closing separator.
        const qsizetype end = begin + block.length() - 1;
        auto it = std::partition_point(marks.cbegin(), marks.cend(),
                                       [begin](const Span &s) { return s.start + s.length <= begin; });
        QTextCharFormat format;
        format.setBackground(internal::mark_background());
        format.setForeground(Qt::black);
        for (; it != marks.cend() && it->start < end; ++it) {
            const qsizetype from = std::max(it->start, begin);
            const qsizetype to = std::min(it->start + it->length, end);
            if (to > from)
                ranges.append({int(from - begin), int(to - from), format});
        }
        return ranges;
    }

    void settle(const QTextBlock &block) const
    {
        settled.insert(block.blockNumber());
        QList<QTextLayout::FormatRange> ranges = ranges_in(block);
        QTextLayout *layout = block.layout();
        if (ranges.isEmpty() && layout->formats().isEmpty())
            return;
        // New formats drop the block's lines; the caller lays it out anew.
        if (!ranges.isEmpty())
            carrying.append(block.blockNumber());
        layout->setFormats(ranges);
    }

    // Marks of the same text replaced: the blocks that carry old ones lose
    // them, and are laid out again at once, so that no line of theirs is
    // missing when something reads them before the next paint.
    void unmark_all()
    {
        for (int number : std::as_const(carrying)) {
            const QTextBlock block = document()->findBlockByNumber(number);
            if (!block.isValid())
                continue;
            block.layout()->clearFormats();
            QPlainTextDocumentLayout::blockBoundingRect(block);
        }
        carrying.clear();
        settled.clear();
    }

    // Ascending, not overlapping; positions in the document's text.
    QList<Span> marks;
    // The same, in positions of the text as set_text was given it.
    QList<Span> given;
    // Blocks whose formats agree with `marks`.
    mutable QSet<int> settled;
    // Blocks that carry formats.
    mutable QList<int> carrying;
    struct Expected {
        QList<Span> marks;
        QList<Span> given;
        qsizetype size = 0;
    };
    std::optional<Expected> expected;
    bool held = false;
    bool right_to_left = false; // some of the text's lines are
};

namespace {

// Spans of the text as given, in positions of the text as shown: a very long
// line was cut by block breaks of ours, which move what follows them on.
QList<Span> shown_spans(QList<Span> spans, const QList<qsizetype> &inserted)
{
    if (inserted.isEmpty())
        return spans;
    for (Span &span : spans) {
        if (span.length <= 0)
            continue;
        const qsizetype start = internal::shown_position(inserted, span.start);
        const qsizetype last = internal::shown_position(inserted, span.start + span.length - 1);
        span = {start, last + 1 - start};
    }
    return spans;
}

} // namespace

void make_markable(ResultArea *area)
{
    auto *document = new QTextDocument(area);
    area->marking = new MarkingLayout(document);
    document->setDocumentLayout(area->marking);
    area->setDocument(document);
}

void expect_text(ResultArea *area, QList<Span> spans, const QList<qsizetype> &inserted, qsizetype size)
{
    QList<Span> shown = shown_spans(spans, inserted);
    area->marking->expect(std::move(shown), std::move(spans), size);
}

void end_expecting(ResultArea *area)
{
    area->marking->end_expecting();
}

void align_right_to_left(ResultArea *area, bool some)
{
    area->marking->align_right_to_left(some);
}

void hold_layout(ResultArea *area, bool held)
{
    area->marking->hold(held);
}

void mark(ResultArea *area, QList<Span> spans)
{
    QList<Span> shown = shown_spans(spans, inserted_breaks(area));
    area->marking->set_spans(std::move(shown), std::move(spans));
}

} // namespace internal

void set_marks(Window *window, const QString &key, QList<Span> spans)
{
    const Window::Entry &entry = internal::element(window, key);
    if (entry.kind != Kind::text_area)
        return;
    internal::mark(static_cast<internal::ResultArea *>(entry.widget), std::move(spans));
}

QList<Span> marks(Window *window, const QString &key)
{
    const Window::Entry &entry = internal::element(window, key);
    if (entry.kind != Kind::text_area)
        return {};
    return static_cast<const internal::ResultArea *>(entry.widget)->marking->spans_given();
}

} // namespace platform
