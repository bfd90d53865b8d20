#include "selector.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>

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

QComboBox *make_selector()
{
    auto *box = new QComboBox;
    box->setEditable(false);
    // The popup that holds the list: it takes keys only while it is open.
    box->view()->window()->installEventFilter(new ClaimReturn(box));
    return box;
}

} // namespace platform::internal
