#include "selector.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QKeyEvent>
#include <QStyleOptionComboBox>
#include <QWheelEvent>

namespace platform::internal {

namespace {

// Before a key press reaches a widget, Qt offers it to the window's
// shortcuts unless the widget claims it. The open list makes its choice on
// Return and Enter at that very offer and closes, but leaves the key
// unclaimed; the main window's Return binding then finds no list open and
// starts a search as well. The offer goes on from the list to the popup that
// holds it, where this claims the key for the list.
class ClaimReturn : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::ShortcutOverride) {
            auto *key = static_cast<QKeyEvent *>(event);
            // Escape, likewise, only closes the open list, not its window.
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Escape) {
                key->accept();
                return true;
            }
        }
        return false;
    }
};

} // namespace

Selector::Selector()
{
    setEditable(false);
    // Tab and a click give it the keyboard, the wheel does not.
    setFocusPolicy(Qt::StrongFocus);
    // The popup that holds the list: it takes keys only while it is open.
    view()->window()->installEventFilter(new ClaimReturn(this));
}

void Selector::set_width_in_chars(int chars)
{
    width_in_chars = chars;
    // The width is settled here, from the entries; the toolkit need not
    // measure every entry again for a width of its own that goes unused.
    if (chars > 0)
        setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    fit_width();
}

void Selector::set_entries(const QVariantList &choices)
{
    clear();
    for (const QVariant &choice : choices)
        addItem(choice.toString(), choice);
    setCurrentIndex(-1);
    fit_width();
}

void Selector::fit_width()
{
    if (width_in_chars <= 0)
        return;
    const QFontMetrics metrics = fontMetrics();
    int widest = 0;
    for (int i = 0; i < count(); ++i)
        widest = qMax(widest, metrics.horizontalAdvance(itemText(i)));
    // The style's frame and arrow around the widest entry, as the toolkit
    // itself sizes a selector to its contents.
    QStyleOptionComboBox option;
    initStyleOption(&option);
    const int whole =
        style()->sizeFromContents(QStyle::CT_ComboBox, &option, QSize(widest, metrics.height()), this).width();
    // The set characters with room for the arrow; never narrower than that.
    const int set = metrics.averageCharWidth() * width_in_chars + 36;
    const int width = qMax(set, whole);
    if (minimumWidth() != width || maximumWidth() != width)
        setFixedWidth(width);
}

void Selector::showPopup()
{
    QComboBox::showPopup();
    if (currentIndex() >= 0 || count() == 0)
        return;
    // Nothing chosen: Qt leaves the list with no current row, or with one
    // only framed, scrolled wherever it was last; the first row it is.
    const QModelIndex first = model()->index(0, modelColumn(), rootModelIndex());
    view()->selectionModel()->setCurrentIndex(first, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    view()->scrollToTop();
}

void Selector::wheelEvent(QWheelEvent *event)
{
    if (!hasFocus()) {
        event->ignore();
        return;
    }
    QComboBox::wheelEvent(event);
}

} // namespace platform::internal
