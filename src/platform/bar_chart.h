#pragma once

// The bar chart element's widgets: a drawing of our own, painted with
// QPainter, and under it a table of the same figures. A chart of a few dozen
// bars needs no charting library: painting them takes a millisecond or two,
// and the drawing, the keys and the table stay together in this element's
// own header and source, some 800 lines.

#include "gui_internal.h"

#include <QRect>
#include <QWidget>
#include <functional>
#include <optional>

class QPainter;
class QStandardItemModel;
class QTableView;

namespace platform::internal {

// The drawing: the heading, the current bar's caption, the key of the two
// colours, the count axis with its scale, and the bars with their labels. The
// current bar follows the pointer and the keys Left, Right, Home and End; a
// click on a bar's place, or Return, opens it.
class BarCanvas : public QWidget {
public:
    BarCanvas();

    void show_chart(const Chart &chart);
    const Chart &chart() const { return shown; }

    // The bar the pointer or the keyboard is on; -1 for none.
    int current() const { return current_bar; }
    void set_current(int index);

    // Where bar `index` stands: its whole column over the plot and its label,
    // which a click anywhere in opens it. Empty for an index out of range.
    QRect place_of(int index) const;
    // The bar as drawn; empty for a bar of value 0.
    QRect bar_of(int index) const;
    // The area between the axes.
    QRect plot() const;

    // Paints the chart into `painter`'s device, of this widget's size; with
    // `marks`, also the current bar and the keyboard focus, as on screen.
    void paint(QPainter &painter, bool marks) const;

    std::function<void(int)> opened;          // a bar of some value was clicked, or Return pressed on it
    std::function<void(int)> current_changed; // the current bar moved (-1: none)

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    // The geometry of one drawing, worked out from the size and the figures.
    struct Layout {
        QRect plot;
        qint64 axis_top = 1; // the count at the top of the axis
        qint64 step = 1;     // between two marks of the scale
        int label_every = 1; // every n-th bar is labelled where labels would overlap
        bool upright_labels = false;
        int label_room = 0; // the length a label may take
    };
    // Worked out once for a size and a chart, as every bar's place asks for it.
    const Layout &layout() const;
    int bar_at(QPoint point) const;
    int first_current() const; // where the keyboard lands on a new chart
    void open_current();

    Chart shown;
    int current_bar = -1;
    mutable std::optional<Layout> laid_out;
    mutable QSize laid_out_for;
};

// The element's widget: the drawing over the table.
class BarChart : public QWidget {
public:
    BarChart(Window *window, const QString &key, bool reports);

    void show_chart(const Chart &chart);
    // The label of the bar last opened; empty before any.
    QString opened() const { return last_opened; }

    BarCanvas *canvas() const { return drawing; }
    QTableView *table() const { return figures; }

private:
    void open(int index);
    void follow_table(); // the table's current row makes its bar the current one
    void follow_canvas(int index);

    BarCanvas *drawing;
    QTableView *figures;
    QStandardItemModel *model;
    std::function<void()> report; // the element's event, when it reports
    QString last_opened;
    bool following = false;
};

// set_chart and save_chart_image, for an element of any kind.
void show_chart(const Window::Entry &entry, const Chart &chart);
bool save_chart(const Window::Entry &entry, const QString &path, Fault *fault);

} // namespace platform::internal
