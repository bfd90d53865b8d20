#include "row_layout.h"

#include <QStyle>
#include <QWidget>

#include <limits>

namespace platform::internal {

namespace {

// What one shown item asks for, measured once for each question the layout
// answers: asking an item is not free, and a row is asked about every
// place it might break.
struct Measured {
    QLayoutItem *item = nullptr;
    int preferred = 0; // width
    int minimum = 0;   // width, never above the preferred one
    int height = 0;
};

using Line = QList<Measured>;

struct Widths {
    int preferred = 0;
    int minimum = 0;
};

// The widths a line asks for and can go down to, gaps included.
Widths widths_of(const Line &line, int gap)
{
    Widths total;
    for (const Measured &m : line) {
        total.preferred += m.preferred;
        total.minimum += m.minimum;
    }
    const int gaps = line.isEmpty() ? 0 : gap * int(line.size() - 1);
    total.preferred += gaps;
    total.minimum += gaps;
    return total;
}

int height_of(const Line &line)
{
    int height = 0;
    for (const Measured &m : line)
        height = qMax(height, m.height);
    return height;
}

// Sets one line's items into `width` from `left` at `top`: at their preferred
// widths when they fit, else each gives up its share of the room missing.
void place_line(const Line &line, int left, int top, int width, int height, int gap)
{
    const Widths total = widths_of(line, gap);
    const int missing = qMax(0, total.preferred - width);
    const int can_give = total.preferred - total.minimum;
    int given_so_far = 0, give_room_so_far = 0;
    int x = left;
    for (const Measured &m : line) {
        int gives = 0;
        if (missing > 0 && can_give > 0) {
            // Shares counted on the running sums, so they add up exactly.
            give_room_so_far += m.preferred - m.minimum;
            const qint64 due = qint64(qMin(missing, can_give)) * give_room_so_far / can_give;
            gives = int(due) - given_so_far;
            given_so_far = int(due);
        }
        const int w = m.preferred - gives;
        m.item->setGeometry(QRect(x, top, w, height));
        x += w + gap;
    }
}

// Where a row of these items, `width` wide, starts its second line: at the
// break where the two lines together give up the least, the later one of
// equals (where none fits, the one that overruns least); at its end when all
// fit on one line.
qsizetype break_for(const Line &line, int width, int gap)
{
    if (line.size() < 2 || widths_of(line, gap).minimum <= width)
        return line.size();
    qsizetype best = line.size();
    qint64 best_cost = std::numeric_limits<qint64>::max();
    for (qsizetype at = line.size() - 1; at >= 1; --at) {
        const Widths first = widths_of(line.first(at), gap), second = widths_of(line.sliced(at), gap);
        const int overrun = qMax(0, first.minimum - width) + qMax(0, second.minimum - width);
        const int given = qMax(0, first.preferred - width) + qMax(0, second.preferred - width);
        const qint64 cost = qint64(overrun) * 1'000'000 + given;
        if (cost < best_cost) {
            best_cost = cost;
            best = at;
        }
    }
    return best;
}

Line measure(const QList<QLayoutItem *> &items)
{
    Line line;
    for (QLayoutItem *item : items) {
        if (item->isEmpty())
            continue;
        const QSize hint = item->sizeHint();
        line.append({item, hint.width(), qMin(hint.width(), item->minimumSize().width()), hint.height()});
    }
    return line;
}

} // namespace

GivingRow::~GivingRow()
{
    while (!items.isEmpty())
        delete items.takeLast();
}

void GivingRow::addItem(QLayoutItem *item)
{
    items.append(item);
    invalidate();
}

int GivingRow::count() const
{
    return int(items.size());
}

QLayoutItem *GivingRow::itemAt(int index) const
{
    return items.value(index);
}

QLayoutItem *GivingRow::takeAt(int index)
{
    if (index < 0 || index >= items.size())
        return nullptr;
    QLayoutItem *item = items.takeAt(index);
    invalidate();
    return item;
}

Qt::Orientations GivingRow::expandingDirections() const
{
    return {};
}

bool GivingRow::hasHeightForWidth() const
{
    return true;
}

int GivingRow::gap() const
{
    if (const int own = spacing(); own >= 0)
        return own;
    const QWidget *parent = parentWidget();
    return parent ? parent->style()->pixelMetric(QStyle::PM_LayoutHorizontalSpacing, nullptr, parent) : 6;
}

int GivingRow::heightForWidth(int width) const
{
    const QMargins margins = contentsMargins();
    const Line line = measure(items);
    const int space = gap();
    const qsizetype at = break_for(line, width - margins.left() - margins.right(), space);
    int height = height_of(line.first(at));
    if (at < line.size())
        height += space + height_of(line.sliced(at));
    return height + margins.top() + margins.bottom();
}

QSize GivingRow::sizeHint() const
{
    const QMargins margins = contentsMargins();
    const Line line = measure(items);
    return QSize(widths_of(line, gap()).preferred, height_of(line))
           + QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
}

QSize GivingRow::minimumSize() const
{
    // The narrowest the row goes, in two lines; the height that those take.
    const QMargins margins = contentsMargins();
    const Line line = measure(items);
    const int space = gap();
    int narrowest = widths_of(line, space).minimum;
    int height = height_of(line);
    for (qsizetype at = 1; at < line.size(); ++at) {
        const int width = qMax(widths_of(line.first(at), space).minimum, widths_of(line.sliced(at), space).minimum);
        narrowest = qMin(narrowest, width);
    }
    if (line.size() >= 2)
        height = height * 2 + space;
    return QSize(narrowest, height) + QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
}

void GivingRow::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    const QRect inside = contentsRect();
    const Line line = measure(items);
    const int space = gap();
    const qsizetype at = break_for(line, inside.width(), space);
    const Line first = line.first(at), second = line.sliced(at);
    const int first_height = height_of(first);
    if (second.isEmpty()) {
        place_line(first, inside.left(), inside.top(), inside.width(), qMax(first_height, inside.height()), space);
        return;
    }
    place_line(first, inside.left(), inside.top(), inside.width(), first_height, space);
    place_line(second, inside.left(), inside.top() + first_height + space, inside.width(), height_of(second), space);
}

} // namespace platform::internal
