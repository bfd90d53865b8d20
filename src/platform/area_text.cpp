#include "area_text.h"

#include "marks.h"
#include "result_area.h"

#include <QAbstractTextDocumentLayout>
#include <QAccessible>
#include <QBasicTimer>
#include <QElapsedTimer>
#include <QEvent>
#include <QFont>
#include <QMouseEvent>
#include <QScreen>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QWindow>

#include <algorithm>

namespace platform::internal {

namespace {

// Characters after which a block ends at the next line break (lines_per_block
// in area_text.h are the lines).
constexpr qsizetype chars_per_block = 2 * longest_block_line;
// The lines of a block of a text taken in at once. The area lays out whole
// blocks: those it paints, and to size its scroll bar those that fill a
// screen from the end; of each lot the last block it needs is partly out of
// view, so the smaller the blocks the fewer lines it lays out for nothing. A
// text of some screens makes few blocks, however small.
constexpr int lines_per_block_at_once = 8;

// Where in [from, to) a long line is best cut: right after the last space of
// the chunk's final stretch, else at `to` itself; never inside a surrogate
// pair.
qsizetype cut_point(const QString &text, qsizetype from, qsizetype to)
{
    const qsizetype look_back = std::min<qsizetype>(512, to - from - 1);
    for (qsizetype i = to - 1; i >= to - look_back; --i) {
        if (text.at(i) == u' ')
            return i + 1;
    }
    if (text.at(to - 1).isHighSurrogate())
        return to - 1;
    return to;
}

// Whether the toolkit would draw some character of the text otherwise if it
// left the text unshaped: a combining mark, or a letter of a script whose
// letters join or stack (Hebrew, Arabic, the Indic ones and the rest).
// Latin, Greek and Cyrillic letters, precomposed, and the common punctuation
// are drawn the same either way in the area's monospaced face, which has no
// ligatures and no kerning.
bool needs_shaping(QStringView text)
{
    constexpr qsizetype run = 64;
    for (qsizetype at = 0; at < text.size(); at += run) {
        const QStringView part = text.sliced(at, std::min(run, text.size() - at));
        // Most runs are all below the combining marks: one pass of plain
        // comparisons, which the compiler makes wide.
        bool beyond = false;
        for (const QChar c : part)
            beyond |= c.unicode() >= 0x0300;
        if (!beyond)
            continue;
        for (const QChar c : part) {
            const char16_t u = c.unicode();
            const bool same_unshaped = u < 0x0300 || (u >= 0x0370 && u <= 0x0482) || (u >= 0x048A && u <= 0x052F)
                                       || (u >= 0x1E00 && u <= 0x1FFF) || (u >= 0x2000 && u <= 0x20CF)
                                       || (u >= 0x2100 && u <= 0x214F);
            if (!same_unshaped)
                return true;
        }
    }
    return false;
}

// Shaping works out, for every line laid out, how the font joins, stacks and
// spaces its characters; unshaped, a screen of the area's lines lays out and
// paints in about two thirds of the time. So the area shapes only a text
// that looks otherwise without it.
void shape(QPlainTextEdit *area, bool on)
{
    const QFont::StyleStrategy wanted = on ? QFont::PreferDefault : QFont::PreferNoShaping;
    if (area->font().styleStrategy() == wanted)
        return;
    QFont font = area->font();
    font.setStyleStrategy(wanted);
    area->setFont(font);
}

bool shaped(const QPlainTextEdit *area)
{
    return area->font().styleStrategy() != QFont::PreferNoShaping;
}

// How a long text comes in: a first stretch at once, enough lines for the
// tallest the area can be on its screen and no more (an area laid out where
// it shows its last lines, as it does to size its scroll bar, so lays out
// the very lines it paints first, and few others): that many lines of the
// text, or as many of the widest lines' worth of characters, whichever comes
// first; then one stretch a step from the event loop, each step well short
// of a frame, so that a key or a paint never waits longer. An area on the
// screen takes its first step once it has painted the first stretch; until
// it has been painted (an area not yet shown) the steps are shorter still,
// so that the first screen, once on its way, does not wait on them. A step's
// stretch is sized by the pace of the step before (the first step's is a
// guess). A text of some screens comes in at once, which costs less than in
// steps.
constexpr qsizetype least_first_stretch = 8 * 1024;
constexpr qsizetype units_a_line = 160; // a wide line's worth, a verse's and more
constexpr qsizetype steps_from = 128 * 1024;
constexpr qsizetype first_step_stretch = 64 * 1024;
constexpr qint64 step_nanoseconds = 4'000'000;
constexpr qint64 unpainted_step_nanoseconds = 1'000'000;
constexpr int unpainted_wait_milliseconds = 100;

// The lines of the tallest area the screen has room for.
int tallest_lines(const QPlainTextEdit *area)
{
    const QScreen *screen = area->screen();
    const int tallest = screen ? screen->availableGeometry().height() : 2160;
    return tallest / std::max(1, area->fontMetrics().lineSpacing()) + 1;
}

} // namespace

// What of a text the area still has to take in, and the steps that bring it.
class Filling final : public QObject {
public:
    Filling(ResultArea *area, QString text, qsizetype next, qsizetype shown_size, bool placing)
        : QObject(area), area(area), text(std::move(text)), next(next), shown_size(shown_size), first_size(shown_size),
          placing(placing)
    {
        for (QObject *part : {static_cast<QObject *>(area), static_cast<QObject *>(area->viewport()),
                              static_cast<QObject *>(area->verticalScrollBar()),
                              static_cast<QObject *>(area->horizontalScrollBar())})
            part->installEventFilter(this);
        // An area on the screen paints its first lines before any step: a
        // step would lay out, at the width of the moment, lines that are not
        // the ones shown, and would hold the first paint up. Should no paint
        // come (a window the window manager keeps hidden), the steps start
        // after a while all the same.
        if (area->isVisible())
            timer.start(unpainted_wait_milliseconds, this);
        else
            start_steps();
    }

    bool done() const { return next >= text.size(); }

    // Takes in the rest at once.
    void complete()
    {
        while (!done())
            take(text.size());
        end();
    }

protected:
    void timerEvent(QTimerEvent *event) override
    {
        if (event->timerId() != timer.timerId())
            return;
        if (!stepping) {
            start_steps();
            return;
        }
        placed();
        QElapsedTimer clock;
        clock.start();
        take(stretch_size);
        const qint64 took = std::max<qint64>(clock.nsecsElapsed(), 1);
        const qint64 step = painted ? step_nanoseconds : unpainted_step_nanoseconds;
        stretch_size = std::clamp<qsizetype>(qsizetype(double(stretch_size) * double(step) / double(took)),
                                             least_first_stretch, text.size());
        if (done())
            end();
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (done())
            return false;
        if (is_input(event))
            complete();
        else if (event->type() == QEvent::Paint && watched == area->viewport()) {
            painted = true;
            // The first step comes once this paint is on the screen.
            if (!stepping)
                start_steps();
        }
        return false;
    }

private:
    // The window is on the screen, at the size it was given: the scroll bar
    // shows only where it is needed again, and (unless the end, which sizes
    // it, is near) goes by the text as it stands.
    void placed(bool size_the_bar = true)
    {
        if (!placing)
            return;
        placing = false;
        area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        if (size_the_bar) {
            QAbstractTextDocumentLayout *layout = area->document()->documentLayout();
            emit layout->documentSizeChanged(layout->documentSize());
        }
    }

    void start_steps()
    {
        stepping = true;
        timer.start(0, this);
    }

    static bool is_input(const QEvent *event)
    {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::InputMethod:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
        case QEvent::TouchBegin:
        case QEvent::TabletPress:
        case QEvent::DragEnter:
        case QEvent::Drop:
            return true;
        case QEvent::MouseMove:
            // Only a drag: the pointer merely passing over asks nothing.
            return static_cast<const QMouseEvent *>(event)->buttons() != Qt::NoButton;
        default:
            return false;
        }
    }

    // One stretch. The area is not told of it as it would be of an edit:
    // what is added lies below what it shows (the first stretch fills more
    // than a screen, and any scrolling takes in the rest first), so it need
    // not paint itself anew; and its scroll bar, which it sizes by laying out
    // its last lines (a good part of a step's time), is sized once, at the
    // end.
    void take(qsizetype at_least)
    {
        AreaStretch stretch = area_stretch(text, next, at_least, shown_size);
        if (!shaped(area) && needs_shaping(stretch.shown))
            shape(area, true);
        if (stretch.right_to_left)
            align_right_to_left(area, true);
        area->inserted += stretch.inserted;
        {
            const QSignalBlocker quiet(area->document()->documentLayout());
            QTextCursor end_of_text(area->document());
            // In an edit block a cursor does not lay out the block it stands
            // in to know where its line is, as it would at every move.
            end_of_text.beginEditBlock();
            end_of_text.movePosition(QTextCursor::End);
            end_of_text.insertText(stretch.shown);
            end_of_text.endEditBlock();
        }
        // Where the end is in view after all (a screen taller than the first
        // stretch), it is painted as it grows. (The bar goes by the text as
        // it was when last sized: its end is in view once the bar is at its
        // maximum.)
        const QScrollBar *bar = area->verticalScrollBar();
        if (bar->value() >= bar->maximum())
            area->viewport()->update();
        next = stretch.end;
        shown_size += stretch.shown.size();
    }

    void end()
    {
        placed(false);
        // The area counts a block it has not laid out as one line. One that
        // it laid out while the text came in (a resize, as the window manager
        // maximises the window, lays out the last lines it then held) would
        // count all its lines, and the scroll bar would come out otherwise
        // than for the text taken in at once; such blocks are put back as
        // that text has them.
        bool cleared = false;
        for (QTextBlock block = area->document()->findBlock(int(first_size)); block.isValid(); block = block.next()) {
            if (block.position() >= first_size && block.layout()->lineCount() > 0) {
                block.clearLayout();
                block.setLineCount(1);
                cleared = true;
            }
        }
        if (cleared)
            area->viewport()->update();
        QAbstractTextDocumentLayout *layout = area->document()->documentLayout();
        emit layout->documentSizeChanged(layout->documentSize());
        timer.stop();
        text = QString();
        deleteLater();
    }

    ResultArea *area;
    QString text;         // the whole text, as given
    qsizetype next;       // where in it the next stretch starts
    qsizetype shown_size; // how much the area holds of it, as shown
    qsizetype first_size; // of that, the first stretch's
    QBasicTimer timer;
    qsizetype stretch_size = first_step_stretch; // of the next step
    bool painted = false;
    bool stepping = false; // the timer brings steps, not the wait for a paint
    bool placing;          // put in before its window was on the screen
};

namespace {

// Whether the area's window has been put on the screen: until then the
// window manager may still give it a size of its own.
bool on_screen(const QWidget *area)
{
    const QWindow *window = area->window()->windowHandle();
    return window && window->isExposed();
}

Filling *filling_of(const ResultArea *area)
{
    Filling *filling = area->filling;
    return filling && !filling->done() ? filling : nullptr;
}

} // namespace

QString given_text(const ResultArea *area)
{
    return area->given;
}

AreaText as_area_text(QString text)
{
    AreaStretch whole = area_stretch(text, 0, text.size(), 0);
    return {std::move(whole.shown), std::move(whole.inserted), whole.right_to_left};
}

Direction direction_of(QStringView line)
{
    int isolates = 0;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const char16_t unit = line[i].unicode();
        // ASCII: letters are the strong ones, and nothing opens an isolate.
        if (unit < 0x80) {
            if (isolates == 0 && ((unit | 0x20) >= u'a' && (unit | 0x20) <= u'z'))
                return Direction::left_to_right;
            continue;
        }
        char32_t code = unit;
        if (QChar::isHighSurrogate(unit) && i + 1 < line.size() && line[i + 1].isLowSurrogate())
            code = QChar::surrogateToUcs4(unit, line[++i].unicode());
        switch (QChar::direction(code)) {
        case QChar::DirRLI:
        case QChar::DirLRI:
        case QChar::DirFSI:
            ++isolates;
            break;
        case QChar::DirPDI:
            if (isolates > 0)
                --isolates;
            break;
        case QChar::DirL:
            if (isolates == 0)
                return Direction::left_to_right;
            break;
        case QChar::DirR:
        case QChar::DirAL:
            if (isolates == 0)
                return Direction::right_to_left;
            break;
        default:
            break;
        }
    }
    return Direction::none;
}

AreaStretch area_stretch(const QString &text, qsizetype from, qsizetype at_least, qsizetype offset,
                         int lines_at_least, int block_lines)
{
    // Line by line, each line copied whole (a line too long for a block cut
    // into pieces), ended by a line separator or, every so many lines or
    // characters, by a block break; the walk stops at the first block break
    // past `at_least`, or at one put right after the lines asked for. A line
    // whose direction is not its block's ends the block before it. What it
    // keeps from line to line starts afresh at every block break, so a
    // stretch begun at one goes on as the whole walk would.
    AreaStretch stretch;
    QString &shown = stretch.shown;
    const qsizetype n = text.size();
    const qsizetype enough = at_least >= n - from ? n : from + at_least;
    shown.reserve(std::min(n - from, enough - from + chars_per_block) + 16);
    int lines = 0;      // in the block
    int lines_past = 0; // ended in the stretch, a cut piece of a line counted as one
    const bool by_lines = lines_at_least >= 0;
    qsizetype block_start = 0; // in `shown`
    Direction block_direction = Direction::none; // of the block's first line that has one
    qsizetype i = from;
    while (i < n) {
        qsizetype end = text.indexOf(u'\n', i);
        const bool has_break = end >= 0;
        if (!has_break)
            end = n;
        if (const Direction direction = direction_of(QStringView(text).sliced(i, end - i));
            direction != Direction::none) {
            stretch.right_to_left |= direction == Direction::right_to_left;
            if (block_direction != Direction::none && direction != block_direction) {
                // The line separator after the line before becomes the
                // block break it would have been, had the block ended there.
                shown.back() = u'\n';
                lines = 0;
                block_start = shown.size();
                if (i >= enough) {
                    stretch.end = i;
                    return stretch;
                }
            }
            block_direction = direction;
        }
        qsizetype line_from = i;
        while (end - line_from > longest_block_line) {
            const qsizetype cut = cut_point(text, line_from, line_from + longest_block_line);
            shown.append(QStringView(text).sliced(line_from, cut - line_from));
            stretch.inserted.append(offset + shown.size());
            shown.append(QChar::ParagraphSeparator);
            block_start = shown.size();
            lines = 0;
            line_from = cut;
            // The block the rest of the line begins goes the rest's way.
            block_direction = direction_of(QStringView(text).sliced(cut, end - cut));
            ++lines_past;
            if (cut >= enough || (by_lines && lines_past >= lines_at_least)) {
                stretch.end = cut;
                return stretch;
            }
        }
        shown.append(QStringView(text).sliced(line_from, end - line_from));
        if (has_break) {
            ++lines_past;
            ++lines;
            const bool lines_done = by_lines && lines_past >= lines_at_least;
            if (!lines_done && lines < block_lines && shown.size() - block_start < chars_per_block) {
                shown.append(QChar::LineSeparator);
            } else {
                shown.append(u'\n');
                lines = 0;
                block_direction = Direction::none;
                block_start = shown.size();
                if (end + 1 >= enough || lines_done) {
                    stretch.end = end + 1;
                    return stretch;
                }
            }
        }
        i = end + 1;
    }
    stretch.end = n;
    return stretch;
}

QString as_user_text(QString piece, qsizetype start, const QList<qsizetype> &inserted)
{
    auto first = std::lower_bound(inserted.cbegin(), inserted.cend(), start);
    auto last = std::lower_bound(first, inserted.cend(), start + piece.size());
    // From the back, so that the positions ahead stay true.
    for (auto it = last; it != first;) {
        --it;
        piece.remove(*it - start, 1);
    }
    piece.replace(QChar::ParagraphSeparator, u'\n');
    piece.replace(QChar::LineSeparator, u'\n');
    return piece;
}

void show_text(ResultArea *area, QString text, QList<Span> marks)
{
    // A text still coming in belongs to the content this one replaces.
    delete area->filling.data();
    if (area->verticalScrollBarPolicy() != Qt::ScrollBarAsNeeded)
        area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    area->given = text; // shared, not copied
    // A text of a few screens costs less taken in at once than in steps.
    const bool in_steps = text.size() > steps_from;
    const int lines = in_steps ? tallest_lines(area) : -1;
    const qsizetype at_once = in_steps ? std::max(least_first_stretch, lines * units_a_line) : text.size();
    AreaStretch first =
        area_stretch(text, 0, at_once, 0, lines, in_steps ? lines_per_block : lines_per_block_at_once);
    area->inserted = first.inserted;
    shape(area, needs_shaping(first.shown));
    align_right_to_left(area, first.right_to_left);
    // A long text put into a window that the window manager is still
    // putting up is laid out once, at the size the window is given: until
    // then the area keeps the room of the scroll bar that such a text needs,
    // and does not size the bar (which lays out the last lines, at the size
    // of the moment). The window's resize, or else its first step, sizes it.
    const bool placing = in_steps && area->isVisible() && !on_screen(area);
    if (placing)
        area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // A text taken in at once is told to the area once it is all in, with
    // its marks: the area, told as the document changes, lays out its last
    // lines to size the scroll bar and its first for the cursor, and again
    // once the document has settled, and every block laid out before its
    // marks came lays out anew for them.
    if (!in_steps)
        expect_text(area, std::move(marks), first.inserted, first.shown.size());
    QAbstractTextDocumentLayout *layout = area->document()->documentLayout();
    {
        const QSignalBlocker quiet(placing || !in_steps ? layout : nullptr);
        if (placing)
            hold_layout(area, true);
        area->setPlainText(first.shown);
        if (placing)
            hold_layout(area, false);
    }
    // A new text is read from its top. The area keeps the number of the
    // block it showed first, and with its layout quiet its scroll bar keeps
    // the old place as well, so that the new text would open as far down as
    // the reader had gone in the old one. (A caller that puts a view back
    // sets it after this.) Until the text is all in, nothing is laid out for
    // it here.
    area->verticalScrollBar()->setValue(0);
    area->horizontalScrollBar()->setValue(0);
    if (!in_steps) {
        end_expecting(area);
        emit layout->documentSizeChanged(layout->documentSize());
        area->viewport()->update();
        return;
    }
    if (first.end < text.size()) {
        area->filling = new Filling(area, std::move(text), first.end, first.shown.size(), placing);
        // A screen reader would read the text as it stands between two steps.
        if (QAccessible::isActive())
            area->filling->complete();
    }
    // Marks count in the whole text, so they take in the rest of it first.
    if (!marks.isEmpty())
        mark(area, std::move(marks));
}

void complete_text(ResultArea *area)
{
    if (Filling *filling = filling_of(area))
        filling->complete();
}

QString selected_text(const ResultArea *area)
{
    complete_text(const_cast<ResultArea *>(area));
    const QTextCursor cursor = area->textCursor();
    // Qt gives every line and block break inside a selection as a separator.
    return as_user_text(cursor.selectedText(), cursor.selectionStart(), area->inserted);
}

QString whole_text(const ResultArea *area)
{
    complete_text(const_cast<ResultArea *>(area));
    // The raw text: toPlainText would also turn no-break spaces into spaces.
    return as_user_text(area->document()->toRawText(), 0, area->inserted);
}

qsizetype shown_position(const QList<qsizetype> &inserted, qsizetype offset)
{
    // The character moves on by one for each inserted break before it. The
    // k-th break stands before the user's offset inserted[k] - k, a count
    // that never falls, so the breaks before `offset` are found by halving.
    qsizetype low = 0, high = inserted.size();
    while (low < high) {
        const qsizetype mid = (low + high) / 2;
        if (inserted[mid] - mid <= offset)
            low = mid + 1;
        else
            high = mid;
    }
    return offset + low;
}

QList<qsizetype> inserted_breaks(const ResultArea *area)
{
    complete_text(const_cast<ResultArea *>(area));
    return area->inserted;
}

} // namespace platform::internal
