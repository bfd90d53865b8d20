/*
 * Turns launcher entries into the rows of a modal dialog and gives back the index of the row the
 * user opens. Each row's status is put together from how many books the entry holds and whether it
 * is installed or imported. Rows are added in the order of the entries and are never sorted, so a
 * row's index is also the entry's index. The caller gets -1 for a cancelled window and must check
 * for it before indexing.
 */
#include "choice_window.h"

#include "scripture/core/bible_file_names.h"
#include "text_home.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace launcher {

// A count below zero in either half means the extent is unknown, so the result is empty even if
// the other half is known.
QString extent_of(const Entry &e)
{
    const int whole_old = text_home::old_testament_books;
    const int whole_new = int(BibleFileNames::files().size()) - whole_old;
    if (e.old_books < 0 || e.new_books < 0)
        return QString();
    if (e.old_books == whole_old && e.new_books == whole_new)
        return QStringLiteral("whole Bible");
    if (e.old_books == 0 && e.new_books == whole_new)
        return QStringLiteral("New Testament");
    if (e.old_books == whole_old && e.new_books == 0)
        return QStringLiteral("Old Testament");
    // Anything but a whole Testament or Bible is given as a sum: 3 old and 2 new books give "5
    // books".
    const int books = e.old_books + e.new_books;
    return books == 1 ? QStringLiteral("1 book") : QStringLiteral("%1 books").arg(books);
}

QString status_of(const Entry &entry)
{
    // Parts that don't apply are never added, so the join leaves no stray semicolon.
    QStringList parts;
    if (const QString extent = extent_of(entry); !extent.isEmpty())
        parts << extent;
    if (entry.further > 0)
        parts << text_home::further_books_note(entry.further);
    // An entry without its module is listed only because its folder holds a text, so `imported`
    // needs no test here.
    if (!entry.installed)
        parts << QStringLiteral("imported; module no longer installed");
    else if (entry.imported)
        parts << QStringLiteral("imported");
    return parts.join(QStringLiteral("; "));
}

int ask(const QList<Entry> &entries, int chosen)
{
    QDialog dialog;
    dialog.setWindowTitle(choice_window_title);
    auto *layout = new QVBoxLayout(&dialog);

    auto *label = new QLabel(QStringLiteral("Which Bible text should Versaloom open? The choice is kept for later "
                                            "starts; \"Choose Bible text\" in the menu entry's actions asks again."));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    layout->addWidget(label);

    auto *list = new QTreeWidget;
    list->setRootIsDecorated(false);
    list->setAllColumnsShowFocus(true);
    list->setUniformRowHeights(true);
    list->setHeaderLabels({QStringLiteral("Bible text"), QStringLiteral("Abbreviation"), QStringLiteral("Language"),
                           QStringLiteral("Module"), QStringLiteral("Status")});
    for (const Entry &e : entries) {
        auto *item = new QTreeWidgetItem(
            list, {e.description.isEmpty() ? e.name : e.description, e.abbreviation, e.language, e.name, status_of(e)});
        item->setToolTip(0, item->text(0));
        item->setToolTip(4, item->text(4));
    }
    // Long descriptions are cut short in the list (the tool tip holds them
    // whole), so that the window fits a small screen.
    for (int c = 0; c < list->columnCount(); ++c)
        list->resizeColumnToContents(c);
    list->setColumnWidth(0, std::min(list->columnWidth(0), 320));
    list->setColumnWidth(4, std::min(list->columnWidth(4), 300));
    layout->addWidget(list, 1);

    auto *buttons = new QDialogButtonBox;
    QPushButton *open = buttons->addButton(QStringLiteral("open"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("cancel"), QDialogButtonBox::RejectRole);
    open->setDefault(true);
    layout->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    QObject::connect(list, &QTreeWidget::itemActivated, &dialog, &QDialog::accept);
    // Nothing to open without a row.
    QObject::connect(list, &QTreeWidget::currentItemChanged, open,
                     [open](QTreeWidgetItem *now) { open->setEnabled(now != nullptr); });

    // An index outside the list selects nothing, and opening then waits for the user to pick a
    // row.
    if (chosen >= 0 && chosen < list->topLevelItemCount())
        list->setCurrentItem(list->topLevelItem(chosen));
    // The signal above reports only changes; with no row selected it never fires, so the button's
    // first state is set here.
    open->setEnabled(list->currentItem() != nullptr);
    list->setFocus();

    int width = list->frameWidth() * 2 + 24;
    for (int c = 0; c < list->columnCount(); ++c)
        width += list->columnWidth(c);
    // One entry still gets the height of 3 rows; 40 entries get 12 and the rest scroll.
    const int rows = std::clamp(int(entries.size()), 3, 12);
    const int height = list->header()->sizeHint().height() + rows * list->sizeHintForRow(0) + list->frameWidth() * 2;
    list->setMinimumSize(std::min(width, 720), height);
    dialog.adjustSize();
    // It fits an 800x600 screen, less room for a panel and the frame, and
    // any smaller screen too.
    QSize room(760, 540);
    // A 640x480 available area leaves 600x420 for the dialog.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        room = room.boundedTo(screen->availableGeometry().size() - QSize(40, 60));
    // The list's minimum must shrink before the dialog's maximum is set, or the two could
    // conflict: a room of 600x420 allows the list at most 560x210.
    list->setMinimumSize(std::min(list->minimumWidth(), room.width() - 40),
                         std::min(list->minimumHeight(), room.height() / 2));
    dialog.setMaximumSize(room);
    dialog.adjustSize();

    if (dialog.exec() != QDialog::Accepted || !list->currentItem())
        return -1;
    return list->indexOfTopLevelItem(list->currentItem());
}

} // namespace launcher
