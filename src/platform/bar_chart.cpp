#include "bar_chart.h"

#include "gui_internal.h"

#include <QAccessible>
#include <QBuffer>
#include <QFileInfo>
#include <QHeaderView>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <QRandomGenerator>
#include <QSplitter>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::internal {

namespace {

// Two colours that stay apart for readers who tell red from green poorly.
const QColor group_colours[] = {QColor(0x2b, 0x6c, 0xb0), QColor(0xdd, 0x8a, 0x22)};
const QColor ink(Qt::black);
const QColor grid_colour(0xd8, 0xd8, 0xd8);
const QColor current_place(0xe4, 0xee, 0xd9);

constexpr int margin = 8;
constexpr int bar_position_role = Qt::UserRole;

QColor colour_of(const Bar &bar)
{
    return group_colours[bar.group == 1 ? 1 : 0];
}

QFont heading_font(const QFont &base)
{
    QFont font = base;
    font.setBold(true);
    font.setPointSizeF(base.pointSizeF() * 1.2);
    return font;
}

// Labels stand close together; a smaller face lets more of them be read.
QFont label_font(const QFont &base)
{
    QFont font = base;
    font.setPointSizeF(base.pointSizeF() * 0.85);
    return font;
}

// A step of 1, 2 or 5 times a power of ten that divides the axis into at
// most ten parts, and never less than one hit.
qint64 scale_step(qint64 largest)
{
    if (largest <= 5)
        return 1;
    const double rough = double(largest) / 5.0;
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    for (const double times : {1.0, 2.0, 5.0, 10.0}) {
        if (times * power >= rough)
            return std::max<qint64>(1, qint64(times * power));
    }
    return qint64(10 * power);
}

// The smallest of 1, 2, 5, 10, 20, 50, ... that labels bars `room` apart
// when each label needs `needed`.
int label_spacing(double slot, int needed)
{
    for (int power = 1;; power *= 10) {
        for (const int times : {1, 2, 5}) {
            if (times * power * slot >= needed || times * power > 100000)
                return times * power;
        }
    }
}

// The room a label takes, to the pixel above the fractions a face may have,
// so that a label measured to fit is never found a hair too long.
int label_width(const QFontMetrics &metrics, const QString &label)
{
    return metrics.horizontalAdvance(label) + 2;
}

int write_all(int fd, const QByteArray &bytes)
{
    // A disk that fills up takes part of a write and refuses only the next:
    // each rest is written again until all is in or the system says why not.
    for (qsizetype written = 0; written < bytes.size();) {
        const ssize_t now = ::write(fd, bytes.constData() + written, size_t(bytes.size() - written));
        if (now < 0 && errno == EINTR)
            continue;
        if (now < 0)
            return errno;
        if (now == 0)
            return EIO;
        written += now;
    }
    return 0;
}

// Writes `bytes` into a new file of our own beside `path` and renames it to
// that name, so that a failed write leaves the file there as it was. The
// rename replaces the name itself, whatever is put at it meanwhile (a link
// too), and never writes into a file another name shares: the file made is
// the only one written. A file replaced keeps its permissions (`keep`).
template<typename Fail>
bool put_in_place(const QString &path, const QByteArray &bytes, const mode_t *keep, const Fail &fail)
{
    const QFileInfo chosen(path);
    // A short name of its own: the name chosen may already be as long as a
    // name can be.
    const QString beside = chosen.absolutePath() + QStringLiteral("/.saving-");
    QByteArray part;
    int fd = -1;
    int error = 0;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        part = QFile::encodeName(
            QStringLiteral("%1%2.part").arg(beside).arg(QRandomGenerator::global()->generate64(), 16, 16, QChar(u'0')));
        do
            fd = ::open(part.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0666);
        while (fd < 0 && errno == EINTR);
        error = fd < 0 ? errno : 0;
        if (fd < 0 && error != EEXIST)
            break;
    }
    const auto cannot = [&](int error) { return fail(Fault::Kind::write_failed, error); };
    if (fd < 0)
        return cannot(error);
    if (keep)
        ::fchmod(fd, *keep & 07777);
    error = write_all(fd, bytes);
    if (!error && ::fsync(fd) != 0 && errno != EINVAL)
        error = errno;
    if (::close(fd) != 0 && !error && errno != EINTR)
        error = errno;
    if (!error && ::rename(part.constData(), QFile::encodeName(path).constData()) != 0)
        error = errno;
    if (error) {
        ::unlink(part.constData());
        return cannot(error);
    }
    return true;
}

} // namespace

BarCanvas::BarCanvas()
{
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAccessibleName(QStringLiteral("bar chart"));
}

QSize BarCanvas::sizeHint() const
{
    return {900, 360};
}

QSize BarCanvas::minimumSizeHint() const
{
    // Narrow enough to stand beside the main window on an 800-pixel screen.
    return {300, 200};
}

void BarCanvas::show_chart(const Chart &chart)
{
    shown = chart;
    laid_out.reset();
    // The keyboard stays on the chart, on the bar the chart names.
    current_bar = hasFocus() && !chart.bars.isEmpty() ? first_current() : -1;
    setAccessibleName(chart.heading);
    setAccessibleDescription(current_bar < 0 ? QString() : chart.bars[current_bar].caption);
    update();
}

int BarCanvas::first_current() const
{
    return shown.current >= 0 && shown.current < shown.bars.size() ? int(shown.current) : 0;
}

void BarCanvas::set_current(int index)
{
    if (index < -1 || index >= shown.bars.size() || index == current_bar)
        return;
    current_bar = index;
    const QString caption = index < 0 ? QString() : shown.bars[index].caption;
    setAccessibleDescription(caption);
    QAccessibleEvent event(this, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&event);
    update();
    if (current_changed)
        current_changed(index);
}

const BarCanvas::Layout &BarCanvas::layout() const
{
    if (laid_out && laid_out_for == size())
        return *laid_out;
    laid_out_for = size();
    Layout &l = laid_out.emplace();
    const QFontMetrics text(font());
    const QFontMetrics heading(heading_font(font()));
    const QFontMetrics labels(label_font(font()));

    qint64 largest = 0;
    int widest_label = 0;
    for (const Bar &bar : shown.bars) {
        largest = std::max(largest, bar.value);
        widest_label = std::max(widest_label, label_width(labels, bar.label));
    }
    l.step = scale_step(largest);
    l.axis_top = largest <= 0 ? 1 : (largest + l.step - 1) / l.step * l.step;

    const int top = margin + heading.height() + 4 + text.height() + 12;
    const int left = margin + text.height() + 6 + text.horizontalAdvance(QString::number(l.axis_top)) + 6;
    const int width = std::max(40, this->width() - left - 2 * margin);
    const qsizetype count = std::max<qsizetype>(1, shown.bars.size());
    const double slot = double(width) / double(count);

    // Labels lie across their bars where they fit (chapter numbers mostly
    // do, a few of them apart), else they stand upright. Each is read whole
    // or not at all: where there is no room for all, every 2nd, 5th, 10th
    // ... is labelled, and an upright label longer than half the drawing's
    // height is left to the caption and the table.
    const bool short_labels = widest_label <= 3 * labels.height();
    l.upright_labels = !short_labels;
    if (short_labels) {
        l.label_room = widest_label;
        l.label_every = label_spacing(slot, widest_label + 6);
    } else {
        l.label_every = label_spacing(slot, labels.height() + 1);
        // Room for the longest label shown, not for one left out.
        int widest_shown = 0;
        for (qsizetype i = l.label_every - 1; i < shown.bars.size(); i += l.label_every)
            widest_shown = std::max(widest_shown, label_width(labels, shown.bars[i].label));
        l.label_room = std::min(widest_shown, std::max(40, height() / 2));
    }
    const int label_height = l.upright_labels ? l.label_room : labels.height();
    const int bottom = 6 + label_height + 6 + text.height() + margin;
    l.plot = QRect(left, top, width, std::max(20, height() - top - bottom));
    return l;
}

void BarCanvas::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange)
        laid_out.reset();
    QWidget::changeEvent(event);
}

QRect BarCanvas::plot() const
{
    return layout().plot;
}

QRect BarCanvas::place_of(int index) const
{
    if (index < 0 || index >= shown.bars.size())
        return {};
    const QRect plot = layout().plot;
    const double slot = double(plot.width()) / double(shown.bars.size());
    const int left = plot.left() + int(std::floor(index * slot));
    const int right = plot.left() + int(std::floor((index + 1) * slot));
    return QRect(QPoint(left, plot.top()), QPoint(std::max(left, right - 1), height() - margin));
}

QRect BarCanvas::bar_of(int index) const
{
    if (index < 0 || index >= shown.bars.size() || shown.bars[index].value <= 0)
        return {};
    const Layout &l = layout();
    // Centred on its place, however narrow the places are.
    const QRect place = place_of(index);
    const int width = std::max(1, int(std::lround(place.width() * 0.7)));
    const int left = place.center().x() - (width - 1) / 2;
    // However small against the largest, a bar of some hits stays in sight.
    const int height =
        std::max(2, int(std::lround(double(shown.bars[index].value) * double(l.plot.height()) / double(l.axis_top))));
    return QRect(left, l.plot.bottom() + 1 - height, width, height);
}

int BarCanvas::bar_at(QPoint point) const
{
    const QRect plot = layout().plot;
    if (shown.bars.isEmpty() || point.x() < plot.left() || point.x() > plot.right() || point.y() < plot.top())
        return -1;
    const double slot = double(plot.width()) / double(shown.bars.size());
    const int index = int(double(point.x() - plot.left()) / slot);
    return std::clamp<int>(index, 0, int(shown.bars.size()) - 1);
}

void BarCanvas::paint(QPainter &p, bool marks) const
{
    const Layout &l = layout();
    const QRect plot = l.plot;
    const QFontMetrics text(font());
    const QFont heading = heading_font(font());
    const QFont labels = label_font(font());
    const QFontMetrics label_metrics(labels);

    p.fillRect(rect(), Qt::white);
    p.setPen(ink);

    // The heading, and under it the current bar's caption with the key of
    // the colours at its right.
    p.setFont(heading);
    const QFontMetrics heading_metrics(heading);
    p.drawText(QRect(margin, margin, width() - 2 * margin, heading_metrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
               heading_metrics.elidedText(shown.heading, Qt::ElideRight, width() - 2 * margin));
    p.setFont(font());
    const int key_line = margin + heading_metrics.height() + 4;
    int key_left = width() - margin;
    if (shown.groups.size() >= 2) {
        for (int group = 1; group >= 0; --group) {
            const QString &name = shown.groups[group];
            key_left -= text.horizontalAdvance(name);
            p.drawText(QRect(key_left, key_line, text.horizontalAdvance(name), text.height()), Qt::AlignVCenter, name);
            const int box = text.ascent() - 2;
            key_left -= box + 4;
            p.fillRect(QRect(key_left, key_line + (text.height() - box) / 2, box, box), group_colours[group]);
            key_left -= 16;
        }
    }
    if (marks && current_bar >= 0) {
        const int room = key_left - margin - 8;
        p.drawText(QRect(margin, key_line, room, text.height()), Qt::AlignLeft | Qt::AlignVCenter,
                   text.elidedText(shown.bars[current_bar].caption, Qt::ElideRight, room));
    }

    if (marks && current_bar >= 0)
        p.fillRect(place_of(current_bar).intersected(plot), current_place);

    // The count axis: a line across the plot at every step, its count beside it.
    for (qint64 count = 0; count <= l.axis_top; count += l.step) {
        const int y = plot.bottom() + 1 - int(std::lround(double(count) * plot.height() / double(l.axis_top)));
        if (count > 0) {
            p.setPen(grid_colour);
            p.drawLine(plot.left(), y, plot.right(), y);
        }
        p.setPen(ink);
        const QString number = QString::number(count);
        p.drawText(QRect(margin, y - text.height() / 2, plot.left() - 6 - margin, text.height()),
                   Qt::AlignRight | Qt::AlignVCenter, number);
    }
    p.save();
    p.translate(margin + text.ascent(), plot.center().y());
    p.rotate(-90);
    p.drawText(QRect(-plot.height() / 2, -text.ascent(), plot.height(), text.height()), Qt::AlignCenter, shown.axis);
    p.restore();

    // The bars, the current one framed, then the axes over their feet.
    for (int i = 0; i < shown.bars.size(); ++i) {
        const QRect bar = bar_of(i);
        if (!bar.isEmpty())
            p.fillRect(bar, colour_of(shown.bars[i]));
    }
    p.setPen(ink);
    if (marks && current_bar >= 0 && !bar_of(current_bar).isEmpty()) {
        p.setBrush(Qt::NoBrush);
        p.drawRect(bar_of(current_bar).adjusted(-1, -1, 0, 0));
    }
    p.drawLine(plot.left() - 1, plot.top(), plot.left() - 1, plot.bottom() + 1);
    p.drawLine(plot.left() - 1, plot.bottom() + 1, plot.right(), plot.bottom() + 1);

    // The labels: every one where there is room, else every n-th, across or
    // upright.
    p.setFont(labels);
    const double slot = double(plot.width()) / double(std::max<qsizetype>(1, shown.bars.size()));
    const int label_top = plot.bottom() + 6;
    for (int i = 0; i < shown.bars.size(); ++i) {
        if ((i + 1) % l.label_every != 0)
            continue;
        const int centre = plot.left() + int(std::lround((i + 0.5) * slot));
        const QString &label = shown.bars[i].label;
        const int w = label_width(label_metrics, label);
        if (w > l.label_room)
            continue;
        if (l.upright_labels) {
            p.save();
            p.translate(centre, label_top);
            p.rotate(-90);
            p.drawText(QRect(-w, -label_metrics.height() / 2, w, label_metrics.height()),
                       Qt::AlignRight | Qt::AlignVCenter | Qt::TextDontClip, label);
            p.restore();
        } else {
            p.drawText(QRect(centre - w / 2 - 2, label_top, w + 4, label_metrics.height()),
                       Qt::AlignCenter | Qt::TextDontClip, label);
        }
    }
    p.setFont(font());
    const int title_top = label_top + (l.upright_labels ? l.label_room : label_metrics.height()) + 6;
    p.drawText(QRect(plot.left(), title_top, plot.width(), text.height()), Qt::AlignCenter, shown.labels);

    if (marks && hasFocus() && current_bar >= 0) {
        QPen dotted(ink);
        dotted.setStyle(Qt::DotLine);
        p.setPen(dotted);
        p.setBrush(Qt::NoBrush);
        p.drawRect(place_of(current_bar).adjusted(0, 0, -1, -1));
    }
}

void BarCanvas::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    paint(p, true);
}

void BarCanvas::mouseMoveEvent(QMouseEvent *event)
{
    const int index = bar_at(event->position().toPoint());
    if (index >= 0)
        set_current(index);
}

void BarCanvas::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    setFocus(Qt::MouseFocusReason);
    const int index = bar_at(event->position().toPoint());
    if (index < 0)
        return;
    set_current(index);
    open_current();
}

void BarCanvas::keyPressEvent(QKeyEvent *event)
{
    const int last = int(shown.bars.size()) - 1;
    switch (event->key()) {
    case Qt::Key_Left: set_current(std::max(0, current_bar - 1)); break;
    case Qt::Key_Right: set_current(current_bar < 0 ? 0 : std::min(last, current_bar + 1)); break;
    case Qt::Key_Home: set_current(0); break;
    case Qt::Key_End: set_current(last); break;
    case Qt::Key_Return:
    case Qt::Key_Enter: open_current(); break;
    default: QWidget::keyPressEvent(event); return;
    }
    event->accept();
}

void BarCanvas::focusInEvent(QFocusEvent *event)
{
    // The keyboard lands on a bar, so that its caption is read at once.
    if (current_bar < 0 && !shown.bars.isEmpty())
        set_current(first_current());
    QWidget::focusInEvent(event);
    update();
}

void BarCanvas::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    update();
}

void BarCanvas::open_current()
{
    // A book or chapter without hits has nothing to open.
    if (current_bar >= 0 && shown.bars[current_bar].value > 0 && opened)
        opened(current_bar);
}

BarChart::BarChart(Window *window, const QString &key, bool reports)
    : drawing(new BarCanvas), figures(new QTableView), model(new QStandardItemModel(0, 2, this))
{
    model->setSortRole(bar_position_role);
    figures->setModel(model);
    figures->setSortingEnabled(true);
    figures->sortByColumn(0, Qt::AscendingOrder);
    figures->verticalHeader()->hide();
    figures->horizontalHeader()->setStretchLastSection(true);
    figures->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    figures->setSelectionBehavior(QAbstractItemView::SelectRows);
    figures->setSelectionMode(QAbstractItemView::SingleSelection);
    figures->setEditTriggers(QAbstractItemView::NoEditTriggers);
    figures->setAlternatingRowColors(true);
    figures->setTabKeyNavigation(false);
    figures->setMinimumHeight(80);
    figures->setAccessibleName(QStringLiteral("figures"));

    // The drawing and the table share the room; the user may move the line between them.
    auto *split = new QSplitter(Qt::Vertical);
    split->addWidget(drawing);
    split->addWidget(figures);
    split->setChildrenCollapsible(false);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);
    auto *rows = new QVBoxLayout(this);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->addWidget(split);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setFocusProxy(drawing);

    drawing->opened = [this](int index) { open(index); };
    drawing->current_changed = [this](int index) { follow_canvas(index); };
    QObject::connect(figures->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                     [this] { follow_table(); });
    QObject::connect(figures, &QAbstractItemView::activated, this, [this](const QModelIndex &index) {
        const QStandardItem *name = model->item(index.row(), 0);
        if (!name)
            return;
        const int bar = name->data(bar_position_role).toInt();
        drawing->set_current(bar);
        if (drawing->chart().bars.value(bar).value > 0)
            open(bar);
    });
    if (reports)
        report = [window, key] { record(window, key); };
}

void BarChart::show_chart(const Chart &chart)
{
    drawing->show_chart(chart);
    const QHeaderView *header = figures->horizontalHeader();
    const int column = header->sortIndicatorSection();
    const Qt::SortOrder order = header->sortIndicatorOrder();
    following = true;
    // A reset, not rows taken away one by one: the accessibility bridge then
    // forgets the cells it had read, as it should.
    model->clear();
    model->setColumnCount(2);
    model->setHorizontalHeaderLabels({chart.labels, chart.axis});
    for (int i = 0; i < chart.bars.size(); ++i) {
        auto *name = new QStandardItem(chart.bars[i].label);
        name->setData(i, bar_position_role);
        auto *count = new QStandardItem;
        count->setData(qlonglong(chart.bars[i].value), Qt::DisplayRole);
        count->setData(qlonglong(chart.bars[i].value), bar_position_role);
        count->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        model->appendRow({name, count});
    }
    // The order the reader chose stays across new figures.
    model->sort(column, order);
    following = false;
    if (drawing->current() >= 0)
        follow_canvas(drawing->current());
}

void BarChart::open(int index)
{
    last_opened = drawing->chart().bars.value(index).label;
    if (report)
        report();
}

void BarChart::follow_table()
{
    if (following)
        return;
    const QStandardItem *name = model->item(figures->currentIndex().row(), 0);
    if (!name)
        return;
    following = true;
    drawing->set_current(name->data(bar_position_role).toInt());
    following = false;
}

void BarChart::follow_canvas(int index)
{
    if (following)
        return;
    following = true;
    for (int row = 0; row < model->rowCount(); ++row) {
        if (model->item(row, 0)->data(bar_position_role).toInt() == index) {
            figures->setCurrentIndex(model->index(row, 0));
            figures->scrollTo(model->index(row, 0));
            break;
        }
    }
    following = false;
}

void show_chart(const Window::Entry &entry, const Chart &chart)
{
    if (entry.kind == Kind::bar_chart)
        static_cast<BarChart *>(entry.widget)->show_chart(chart);
}

bool save_chart(const Window::Entry &entry, const QString &path, Fault *fault)
{
    const auto fail = [&](Fault::Kind kind, int error = 0, mode_t mode = 0) {
        return report(
            fault,
            Fault{.kind = kind, .subject = Fault::Subject::chart_image, .file = path, .error = error, .mode = mode});
    };
    if (entry.kind != Kind::bar_chart)
        return fail(Fault::Kind::no_chart);
    // The image goes to the name chosen, never through a link there: a link
    // in a shared folder may be another user's, pointing at a file of yours
    // that the image would replace; one pointing nowhere would make its
    // target. What the link is for is not ours to guess, so it stays.
    struct stat existing;
    const bool exists = ::lstat(QFile::encodeName(path).constData(), &existing) == 0;
    if (exists && S_ISLNK(existing.st_mode))
        return fail(Fault::Kind::link_refused);
    // Saving puts a new file in the old one's place; that would take a
    // folder's, a FIFO's or a device's name away from it.
    if (exists && !S_ISREG(existing.st_mode))
        return fail(Fault::Kind::not_regular, 0, existing.st_mode);

    const BarCanvas *canvas = static_cast<BarChart *>(entry.widget)->canvas();
    QImage image(canvas->size(), QImage::Format_RGB32);
    // Text keeps the size it has on screen, which points on an image of
    // another resolution would not.
    image.setDotsPerMeterX(int(std::lround(canvas->logicalDpiX() / 0.0254)));
    image.setDotsPerMeterY(int(std::lround(canvas->logicalDpiY() / 0.0254)));
    {
        QPainter p(&image);
        p.setFont(canvas->font());
        canvas->paint(p, false);
    }
    // Made whole in memory first, so that a failed write is the file's own,
    // told in the system's words.
    QByteArray png;
    const mode_t *keep = exists ? &existing.st_mode : nullptr;
    {
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        if (!image.save(&buffer, "PNG"))
            return fail(Fault::Kind::image_not_made);
    }
    return put_in_place(path, png, keep, fail);
}

} // namespace platform::internal
