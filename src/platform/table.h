#pragma once

// The table element's widget and the check list's: a view of rows whose
// cells wrap, take their column's direction and carry marks, painted by a
// delegate of our own; and a button whose menu checks its choices.

#include "gui_internal.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QToolButton>

namespace platform::internal {

class TableModel : public QAbstractTableModel {
public:
    void show(const Table &table);
    const Table &table() const { return shown; }
    const Cell *cell(const QModelIndex &index) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    Table shown;
};

class TableElement : public QTableView {
public:
    TableElement(Window *window, const QString &key, bool reports);

    void show_table(const Table &table);
    const Table &table() const { return rows_model.table(); }
    // The row last clicked or opened with Return; -1 before any.
    qsizetype opened() const { return opened_row; }
    // The `copied` texts of the selected rows, in order, joined by "\n".
    QString selected_text() const;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool event(QEvent *event) override;

private:
    // Each row's height reckoned from its texts, for the widths the columns
    // have now; and set to what its painted cells needed.
    void estimate_heights();
    void fix_heights();

    TableModel rows_model;
    qsizetype opened_row = -1;
    QHash<int, int> heights_needed; // by row: what its cells painted so far needed
    bool fixing = false, estimating = false;
};

class CheckList : public QToolButton {
public:
    CheckList(Window *window, const QString &key, const QString &text, bool reports);

    void set_items(const QVariantList &choices);
    void check(const QVariant &shown);
    QStringList checked() const;
};

// What set_table and the like do to an entry of those kinds.
void show_table(const Window::Entry &entry, const Table &table);
void select_table_row(const Window::Entry &entry, qsizetype row);

} // namespace platform::internal
