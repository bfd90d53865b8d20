#pragma once

// The layout of a window row that holds several elements side by side.

#include <QLayout>
#include <QList>

namespace platform::internal {

// Lays its elements out left to right, each at the width it asks for (its
// size hint), wherever the row has room for all of them. Where it has not,
// the elements that can give way (those whose minimum width lies below
// their size hint: inputs, button padding) give up room, each in proportion
// to what it can give. Where even that is not enough, the row breaks into
// two lines, at the place where the two together give up the least, the
// later of equal places. Each line is as high as its highest element;
// smaller ones sit centred in it.
class GivingRow : public QLayout {
public:
    GivingRow() = default;
    ~GivingRow() override;
    GivingRow(const GivingRow &) = delete;
    GivingRow &operator=(const GivingRow &) = delete;

    void addItem(QLayoutItem *item) override;
    int count() const override;
    QLayoutItem *itemAt(int index) const override;
    QLayoutItem *takeAt(int index) override;

    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect &rect) override;

private:
    int gap() const; // between two elements, and between the two lines

    QList<QLayoutItem *> items;
};

} // namespace platform::internal
