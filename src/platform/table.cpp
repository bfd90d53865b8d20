/*
 * Shows a table of wrapped, marked cells and a button with a checkable menu, and tells the window
 * when the user opens a row or ticks an item. The model keeps its own table and gives out cells.
 * The delegate paints them straight from the model and reports the height each text needed. The
 * view first sets row heights from an estimate, then corrects those of painted rows through a
 * queued call. New contents or a changed column width start that cycle again. Two free functions
 * at the end lead from a window's entry to the view.
 */
#include "table.h"

#include "marks.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <functional>

namespace platform::internal {

namespace {

// A cell's text laid out at `width`: wrapped at word ends, in its column's
// direction, its marks on the theme's mark background. Gives its height.
qreal lay_out(QTextLayout &layout, const Cell &cell, bool right_to_left, const QFont &font, qreal width)
{
    layout.setText(cell.text);
    layout.setFont(font);
    QTextOption option(right_to_left ? Qt::AlignRight : Qt::AlignLeft);
    option.setTextDirection(right_to_left ? Qt::RightToLeft : Qt::LeftToRight);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QList<QTextLayout::FormatRange> ranges;
    for (const Span &span : cell.marks) {
        QTextLayout::FormatRange range;
        // Starts and lengths count UTF-16 units of the cell's text, as QTextLayout does.
        range.start = int(span.start);
        range.length = int(span.length);
        range.format.setBackground(mark_background());
        ranges.append(range);
    }
    layout.setFormats(ranges);
    const QFontMetricsF metrics(font);
    qreal height = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // A column narrower than its padding would give a zero or negative width here, so a line
        // gets at least one pixel.
        line.setLineWidth(std::max<qreal>(width, 1));
        line.setPosition({0, height});
        height += line.height();
    }
    layout.endLayout();
    // The result is at least one line of the font, however little the text itself takes.
    return std::max(height, metrics.height());
}

// Pixels at the left and at the right of a text; half of it goes above and half below. A cell is
// thus 8 wider and 4 taller than its text.
constexpr int padding = 4;

class CellDelegate : public QStyledItemDelegate {
public:
    CellDelegate(const TableModel *model, QObject *parent) : QStyledItemDelegate(parent), model(model) {}

    void paint(QPainter *painter, const QStyleOptionViewItem &given, const QModelIndex &index) const override
    {
        QStyleOptionViewItem option = given;
        initStyleOption(&option, index);
        // With the text cleared, the style draws only what lies behind it, such as the selection;
        // otherwise the text would appear twice, once unwrapped.
        option.text.clear();
        const QWidget *view = option.widget;
        QStyle *style = view ? view->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &option, painter, view);
        // Looked up after the style has drawn, so that a missing or empty cell still shows its
        // background. Such a cell reports no height.
        const Cell *cell = model->cell(index);
        if (!cell || cell->text.isEmpty())
            return;
        const bool rtl = right_to_left(index);
        QTextLayout layout;
        const QRectF room = QRectF(option.rect).adjusted(padding, padding / 2, -padding, -padding / 2);
        const qreal height = lay_out(layout, *cell, rtl, option.font, room.width());
        // The height is rounded up before the padding is added: a text of 35.2 pixels asks for 36
        // + 4 = 40.
        if (measured)
            measured(index.row(), int(std::ceil(height)) + padding);
        painter->save();
        const bool selected = option.state & QStyle::State_Selected;
        QColor ink = option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text);
        // A quiet cell is greyed only while unselected, since the selection's own text colour has
        // to stand out on the highlight.
        if (cell->quiet && !selected)
            ink = option.palette.color(QPalette::Disabled, QPalette::Text);
        painter->setPen(ink);
        // Until the row has its exact height the text may be taller than its cell; the clip keeps
        // it off the row below.
        painter->setClipRect(option.rect);
        layout.draw(painter, room.topLeft());
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem &given, const QModelIndex &index) const override
    {
        QStyleOptionViewItem option = given;
        initStyleOption(&option, index);
        const Cell *cell = model->cell(index);
        const QFontMetrics metrics(option.font);
        if (!cell)
            return {0, metrics.height() + padding};
        const auto *table = qobject_cast<const QTableView *>(option.widget);
        if (index.column() == 0 || !table) {
            // The reference column is as wide as its texts.
            return {metrics.horizontalAdvance(cell->text) + 2 * padding + 2, metrics.height() + padding};
        }
        // Wraps at the width the column has now, so this hint holds only until the column is
        // resized.
        const int width = table->columnWidth(index.column()) - 2 * padding;
        QTextLayout layout;
        const qreal height = lay_out(layout, *cell, right_to_left(index), option.font, width);
        return {width + 2 * padding, int(std::ceil(height)) + padding};
    }

private:
    bool right_to_left(const QModelIndex &index) const
    {
        const QList<Column> &columns = model->table().columns;
        return index.column() < columns.size() && columns[index.column()].right_to_left;
    }

public:
    // Told, as a cell is painted, the height its text needs.
    std::function<void(int row, int height)> measured;

private:
    const TableModel *model;
};

} // namespace

// Copies the table in. The reset makes attached views drop their indexes and selection, which
// would otherwise refer to rows of the old table.
void TableModel::show(const Table &table)
{
    beginResetModel();
    shown = table;
    endResetModel();
}

// The pointer leads into the model's own table and is good only until the next show. A row may
// hold fewer cells than there are columns; the places left over give null.
const Cell *TableModel::cell(const QModelIndex &index) const
{
    if (!index.isValid() || index.row() >= shown.rows.size())
        return nullptr;
    const QList<Cell> &cells = shown.rows[index.row()].cells;
    return index.column() < cells.size() ? &cells[index.column()] : nullptr;
}

int TableModel::rowCount(const QModelIndex &parent) const
{
    // The table is flat: only the root has rows, and a cell has no children.
    return parent.isValid() ? 0 : int(shown.rows.size());
}

int TableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(shown.columns.size());
}

QVariant TableModel::data(const QModelIndex &index, int role) const
{
    // The text is what screen readers read; the delegate paints it.
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole) {
        if (const Cell *c = cell(index))
            return c->text;
        return QString();
    }
    return {};
}

QVariant TableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section >= shown.columns.size())
        return {};
    return shown.columns[section].heading;
}

TableElement::TableElement(Window *window, const QString &key, bool reports)
{
    setModel(&rows_model);
    // A view does not take ownership of its delegate, so the delegate is made a child of the view.
    auto *delegate = new CellDelegate(&rows_model, this);
    setItemDelegate(delegate);
    // A row is as high as its tallest cell. Laying out every cell of
    // hundreds of rows to learn it would hold the window for a tenth of a
    // second, so each row's height is reckoned from its texts' lengths, and
    // set exactly once its cells are painted.
    delegate->measured = [this](int row, int height) {
        // A row not yet in the hash starts at 0, and each painted cell can only raise it: cells
        // needing 22, 58 and 40 leave 58.
        int &needed = heights_needed[row];
        needed = std::max(needed, height);
        // The flag lets one queued call serve a whole round of painting, and the queue keeps rows
        // from being resized while they are being painted.
        if (!fixing) {
            fixing = true;
            QMetaObject::invokeMethod(
                this, [this] { fix_heights(); }, Qt::QueuedConnection);
        }
    };
    // Stretched columns change width together, with a signal for each; the flag folds these into
    // one estimate, made once control is back in the event loop.
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this] {
        if (!estimating) {
            estimating = true;
            QMetaObject::invokeMethod(
                this, [this] { estimate_heights(); }, Qt::QueuedConnection);
        }
    });
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(true);
    setShowGrid(true);
    setTabKeyNavigation(false);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    verticalHeader()->hide();
    // Fixed stops the user from dragging row heights; resizeSection still works from code.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setMinimumSize(200, 100);
    const auto open = [this, window, key, reports](const QModelIndex &index) {
        if (!index.isValid())
            return;
        // Kept even when nothing is reported, and set before the report, so that opened() already
        // gives the new row by then.
        opened_row = index.row();
        if (reports)
            record(window, key);
    };
    connect(this, &QAbstractItemView::clicked, this, open);
    connect(this, &QAbstractItemView::activated, this, [this, open](const QModelIndex &index) {
        // A click reports already; the double-click that follows it adds nothing.
        if (QApplication::mouseButtons() == Qt::NoButton)
            open(index);
    });
}

// The model is filled first, because the header calls below need the new columns to exist. The
// opened row is forgotten, as its number meant a row of the old table.
void TableElement::show_table(const Table &table)
{
    rows_model.show(table);
    opened_row = -1;
    const QList<Column> &columns = table.columns;
    // The first column as wide as its longest text (a reference: they are
    // alike but for their lengths), without measuring each.
    QString longest = columns.isEmpty() ? QString() : columns.first().heading;
    // Longest means most characters, not most pixels. The heading takes part, and only that one
    // text is measured.
    for (const TableRow &row : table.rows) {
        if (!row.cells.isEmpty() && row.cells.first().text.size() > longest.size())
            longest = row.cells.first().text;
    }
    for (int c = 0; c < columns.size(); ++c)
        horizontalHeader()->setSectionResizeMode(c, c == 0 ? QHeaderView::Fixed : QHeaderView::Stretch);
    if (!columns.isEmpty())
        horizontalHeader()->resizeSection(0, fontMetrics().horizontalAdvance(longest) + 2 * padding + 4);
    estimate_heights();
    scrollToTop();
}

// Sets each row's height from character counts alone. Heights noted earlier are dropped, since
// they were measured for other widths or another table.
void TableElement::estimate_heights()
{
    estimating = false;
    heights_needed.clear();
    const QFontMetrics metrics(font());
    const int line = metrics.lineSpacing(), character = std::max(1, metrics.averageCharWidth());
    const Table &shown = rows_model.table();
    for (int r = 0; r < shown.rows.size(); ++r) {
        int lines = 1;
        const QList<Cell> &cells = shown.rows[r].cells;
        // Column 0 is skipped: it is made wide enough for its text to stay on one line.
        for (int c = 1; c < cells.size(); ++c) {
            const int fits = std::max(1, (columnWidth(c) - 2 * padding) / character);
            // A tenth is added for space lost at line ends, and the division rounds up. With 25
            // characters to a line, a text of 60 counts as 66 and gives (66 + 24) / 25 = 3 lines.
            lines = std::max(lines, int((cells[c].text.size() * 11 / 10 + fits - 1) / fits));
        }
        verticalHeader()->resizeSection(r, lines * line + padding + 2);
    }
    // Repaints even where no height changed, so that the cells in view are measured again.
    viewport()->update();
}

// Resizing a row repaints it and so brings another call here; that one finds the heights equal and
// resizes nothing, which ends the round. The flag is cleared first so that later painting can
// queue a new call.
void TableElement::fix_heights()
{
    fixing = false;
    for (auto it = heights_needed.cbegin(); it != heights_needed.cend(); ++it) {
        if (it.key() < rows_model.rowCount() && rowHeight(it.key()) != it.value())
            verticalHeader()->resizeSection(it.key(), it.value());
    }
    // Without this the largest height ever noted would stay, and a row could not shrink.
    heights_needed.clear();
}

QString TableElement::selected_text() const
{
    // The selection model lists rows in no promised order, hence the sort; the rows are copied
    // from top to bottom.
    QModelIndexList rows = selectionModel()->selectedRows();
    std::sort(rows.begin(), rows.end(), [](const QModelIndex &a, const QModelIndex &b) { return a.row() < b.row(); });
    QStringList texts;
    for (const QModelIndex &index : rows) {
        if (index.row() < rows_model.table().rows.size())
            texts.append(rows_model.table().rows[index.row()].copied);
    }
    return texts.join(u'\n');
}

void TableElement::keyPressEvent(QKeyEvent *event)
{
    // Copy is the element's menu item and its key, as everywhere in the
    // program; the view's own copy of one cell is not wanted. Tab leaves it.
    if (event->matches(QKeySequence::Copy) || event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab) {
        event->ignore();
        return;
    }
    QTableView::keyPressEvent(event);
}

// Qt sends a key as an ordinary press, and does not fire its shortcut, when the focused widget
// accepts this event. Ignoring it leaves the copy key to the shortcut.
bool TableElement::event(QEvent *event)
{
    // Nor does it claim the copy key before the window's shortcut sees it.
    if (event->type() == QEvent::ShortcutOverride && static_cast<QKeyEvent *>(event)->matches(QKeySequence::Copy)) {
        event->ignore();
        return false;
    }
    return QTableView::event(event);
}

CheckList::CheckList(Window *window, const QString &key, const QString &text, bool reports)
{
    setText(text);
    setPopupMode(QToolButton::InstantPopup);
    setToolButtonStyle(Qt::ToolButtonTextOnly);
    auto *menu = new QMenu(this);
    setMenu(menu);
    // The menu's triggered signal comes from the user's choice, not from setChecked, so set_items
    // and check report nothing.
    connect(menu, &QMenu::triggered, this, [window, key, reports] {
        if (reports)
            record(window, key);
    });
}

// Choices that stay keep their ticks, matched by text: with A and C ticked, new choices B and C
// leave only C ticked. The ticks are read before clear, which deletes the old actions.
void CheckList::set_items(const QVariantList &choices)
{
    const QStringList before = checked();
    menu()->clear();
    for (const QVariant &choice : choices) {
        QAction *item = menu()->addAction(choice.toString());
        item->setCheckable(true);
        item->setChecked(before.contains(choice.toString()));
    }
}

// Replaces the whole set of ticks: an item not in the list is unticked, and a text with no item is
// passed over. An empty value unticks everything.
void CheckList::check(const QVariant &shown)
{
    const QStringList wanted = shown.toStringList();
    for (QAction *item : menu()->actions())
        item->setChecked(wanted.contains(item->text()));
}

QStringList CheckList::checked() const
{
    QStringList texts;
    for (const QAction *item : menu()->actions()) {
        if (item->isChecked())
            texts.append(item->text());
    }
    return texts;
}

void show_table(const Window::Entry &entry, const Table &table)
{
    // The kind is what makes the cast valid; an entry of another kind is left as it is.
    if (entry.kind == Kind::table)
        static_cast<TableElement *>(entry.widget)->show_table(table);
}

void select_table_row(const Window::Entry &entry, qsizetype row)
{
    if (entry.kind != Kind::table)
        return;
    auto *view = static_cast<TableElement *>(entry.widget);
    const QModelIndex index = view->model()->index(int(row), 0);
    // A row below 0 or past the end gives an invalid index, and the selection stays as it was.
    if (!index.isValid())
        return;
    // Goes through the selection model, so the row becomes current and the only one selected
    // without counting as opened or being reported.
    view->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    view->scrollTo(index, QAbstractItemView::PositionAtTop);
}

} // namespace platform::internal
