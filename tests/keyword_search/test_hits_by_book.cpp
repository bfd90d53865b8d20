// "hits by book" as the user works it: a search in the real main window, the
// item of the result area's menu, then the chart and its table with the
// mouse and the keyboard, down to a book's chapters and back, and the image
// saved, on a small text folder whose hits are counted here from its files.

#include "scripture/core/text_folder_files.h"
#include "app/state.h"
#include "keyword_search/hits_by_book.h"
#include "platform/bar_chart.h"
#include "platform/gui_internal.h"
#include "scripture/core/bible_file_names.h"
#include "scripture/core/book_names.h"
#include "scripture/core/results_file.h"
#include "support/app_harness.h"
#include "support/hostile_files.h"
#include "windows/hits_window.h"
#include "windows/main_window.h"
#include "windows/range_window.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QDirIterator>
#include <QFileDialog>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QMenu>
#include <QMessageBox>
#include <QPaintEngine>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTableView>
#include <QTest>

#include <linux/capability.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

using namespace harness;

namespace {

// A chapter longer than the result area shows at once, with "wormwood" in
// two verses well down it.
QByteArray long_lamentations()
{
    QByteArray text = "1:1 How doth the city sit solitary.\n2:1 How hath the Lord covered.\n";
    for (int v = 1; v <= 66; ++v) {
        text +=
            "3:" + QByteArray::number(v)
            + (v == 50 || v == 53 ? " Remembering the wormwood and the gall.\n" : " I am the man that hath seen.\n");
    }
    return text + "4:1 How is the gold become dim!\n5:1 Remember, O LORD.\n";
}

// Books with something to find; every other book is the harness's short one
// ("1:1 Book 7 chapter one, first verse." and so on).
const QList<QPair<QString, QByteArray>> books = {
    {"genesis.txt", "1:1 In the beginning God created the heaven and the earth.\n"
                    "1:2 And God said, Let there be light: and there was light.\n"
                    "3:1 Now the serpent was more subtil.\n"
                    "22:2 Take now thy son, thine only son Isaac, whom thou lovest.\n"},
    // A line that is no verse line is a hit of its book but of no chapter.
    {"psalms.txt", "A Psalm of praise for the sabbath day.\n"
                   "1:1 Blessed is the man.\n"
                   "2:1 Praise ye the LORD.\n"
                   "2:2 Sing praise to his name.\n"
                   "3:1 LORD, how are they increased.\n"
                   "4:1 Praise him in his sanctuary.\n"
                   "5:1 O LORD, praise him.\n"
                   "5:2 Let every thing praise the LORD.\n"
                   "5:3 Praise ye the LORD, praise him.\n"},
    {"matthew.txt", "1:1 The book of the generation of Jesus Christ.\n"
                    "5:44 But I say unto you, Love your enemies.\n"
                    "22:37 Thou shalt love the Lord thy God.\n"
                    "22:39 Thou shalt love thy neighbour as thyself.\n"},
    {"john.txt", "1:1 In the beginning was the Word.\n"
                 "3:16 For God so loved the world.\n"
                 "13:34 That ye love one another; as I have loved you.\n"
                 "15:9 As the Father hath loved me.\n"
                 "21:15 Simon, son of Jonas, lovest thou me?\n"},
    {"romans.txt", "1:1 Paul, a servant of Jesus Christ.\n"
                   "8:35 Who shall separate us from the love of Christ?\n"
                   "13:10 Love worketh no ill to his neighbour.\n"},
    {"first_john.txt", "1:1 That which was from the beginning.\n"
                       "4:8 He that loveth not knoweth not God; for God is love.\n"},
    {"lamentations.txt", long_lamentations()},
};

const QColor old_testament(0x2b, 0x6c, 0xb0);
const QColor new_testament(0xdd, 0x8a, 0x22);

// The figures a search for `key` must give, counted from the book files of
// `range` as they lie in the folder: every line that holds the key, without
// regard to case, under its book and the number before its ":".
struct Counted {
    QString file;
    qint64 hits = 0;
    QMap<int, qint64> chapters;
};

QList<Counted> count_from_files(const Folder &folder, const QString &key, const QStringList &range)
{
    QList<Counted> counted;
    for (const QString &file : range) {
        Counted book{file, 0, {}};
        const QStringList lines = QString::fromUtf8(folder.read(file)).split(u'\n', Qt::SkipEmptyParts);
        for (const QString &line : lines) {
            if (!line.contains(key, Qt::CaseInsensitive))
                continue;
            ++book.hits;
            bool is_number = false;
            const int chapter = line.section(u':', 0, 0).toInt(&is_number);
            if (is_number && line.contains(u':'))
                ++book.chapters[chapter];
        }
        counted.append(book);
    }
    return counted;
}

QString plural(qint64 n, const QString &one)
{
    return QStringLiteral("%1 %2%3").arg(n).arg(one, n == 1 ? QString() : QStringLiteral("s"));
}

QStringList range_of(const QString &from, const QString &to)
{
    const QStringList all = BibleFileNames::files();
    if (from.isEmpty())
        return all;
    const qsizetype start = all.indexOf(from), end = all.indexOf(to);
    return all.mid(start, end - start + 1);
}

// Opens the window from the result area's menu; gives it, active.
platform::Window *open_hits(platform::Window *w)
{
    const QStringList offered =
        choose_menu_item(widget(w, main_window::keys::result), main_window::menu_items::hits_by_book);
    if (!offered.contains(main_window::menu_items::hits_by_book) || !turn())
        return nullptr;
    platform::Window *hits = app::state().hits_view.window;
    if (hits)
        activate(platform::widget_of(hits));
    return hits;
}

platform::internal::BarChart *chart_of(platform::Window *hits)
{
    return static_cast<platform::internal::BarChart *>(widget(hits, hits_window::keys::chart));
}

platform::internal::BarCanvas *canvas_of(platform::Window *hits)
{
    return chart_of(hits)->canvas();
}

// What a screen reader reads from the table: each row's two cells. A bridge
// that runs hears of every change to the rows and forgets the cells it read
// before; the offscreen platform has none, so the interface is made afresh.
QList<QPair<QString, QString>> table_as_read(platform::Window *hits)
{
    QList<QPair<QString, QString>> rows;
    QTableView *view = chart_of(hits)->table();
    if (QAccessibleInterface *before = QAccessible::queryAccessibleInterface(view))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(before));
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(view);
    QAccessibleTableInterface *table = accessible ? accessible->tableInterface() : nullptr;
    if (!table)
        return rows;
    for (int row = 0; row < table->rowCount(); ++row)
        rows.append({table->cellAt(row, 0)->text(QAccessible::Name), table->cellAt(row, 1)->text(QAccessible::Name)});
    return rows;
}

QString heading_as_read(platform::Window *hits)
{
    return QAccessible::queryAccessibleInterface(canvas_of(hits))->text(QAccessible::Name);
}

QString caption_as_read(platform::Window *hits)
{
    return QAccessible::queryAccessibleInterface(canvas_of(hits))->text(QAccessible::Description);
}

// A bar as the screen shows it: the pixels of its colour straight above the
// count axis, in the middle of its place.
struct Drawn {
    int height = 0;
    QColor colour;
};

Drawn drawn_bar(platform::Window *hits, int index)
{
    platform::internal::BarCanvas *canvas = canvas_of(hits);
    const QImage image = canvas->grab().toImage();
    const int x = canvas->place_of(index).center().x();
    Drawn bar;
    const int foot = canvas->plot().bottom();
    const QColor colour = image.pixelColor(x, foot);
    if (colour != old_testament && colour != new_testament)
        return bar;
    bar.colour = colour;
    for (int y = foot; y >= 0 && image.pixelColor(x, y) == colour; --y)
        ++bar.height;
    return bar;
}

// The bars stand for `values` in order: none where a value is 0, each in its
// testament's colour, heights in proportion to the values.
void compare_bars(platform::Window *hits, const QList<qint64> &values, const QList<QColor> &colours)
{
    QCOMPARE(canvas_of(hits)->chart().bars.size(), values.size());
    const qint64 largest = *std::max_element(values.cbegin(), values.cend());
    QList<Drawn> drawn;
    for (int i = 0; i < values.size(); ++i)
        drawn.append(drawn_bar(hits, i));
    const int tallest = std::max_element(drawn.cbegin(), drawn.cend(), [](const Drawn &a, const Drawn &b) {
                            return a.height < b.height;
                        })->height;
    QVERIFY(tallest > 20);
    for (int i = 0; i < values.size(); ++i) {
        const QByteArray where = QByteArray::number(i) + ": " + canvas_of(hits)->chart().bars[i].label.toUtf8();
        if (values[i] == 0) {
            QVERIFY2(drawn[i].height == 0, where);
            continue;
        }
        QVERIFY2(drawn[i].colour == colours[i], where);
        const double expected = std::max(2.0, double(values[i]) * tallest / double(largest));
        QVERIFY2(std::abs(drawn[i].height - expected) <= 1.5,
                 where + " is " + QByteArray::number(drawn[i].height) + " pixels, not " + QByteArray::number(expected));
    }
}

// The pointer moved to `at`, as a mouse moves it, with no button down.
void hover(QWidget *widget, QPoint at)
{
    QMouseEvent move(QEvent::MouseMove, QPointF(at), QPointF(widget->mapToGlobal(at)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}

// Whether the result area's menu, opened with a right-click, offers "hits
// by book" enabled. The menu is closed again without a choice.
bool hits_item_offered(platform::Window *w)
{
    struct Watcher : QObject {
        std::optional<bool> enabled;
        bool eventFilter(QObject *o, QEvent *e) override
        {
            auto *menu = qobject_cast<QMenu *>(o);
            if (!menu || e->type() != QEvent::Show)
                return false;
            for (QAction *a : menu->actions()) {
                if (a->text() == main_window::menu_items::hits_by_book)
                    enabled = a->isEnabled();
            }
            QMetaObject::invokeMethod(
                menu, [menu] { menu->close(); }, Qt::QueuedConnection);
            return false;
        }
    } watcher;
    qApp->installEventFilter(&watcher);
    QWidget *viewport = area(w, main_window::keys::result)->viewport();
    const QPoint at(10, 10);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at));
    QApplication::sendEvent(viewport, &event);
    qApp->removeEventFilter(&watcher);
    if (!watcher.enabled)
        qWarning("the result area's menu offers no \"hits by book\"");
    return watcher.enabled.value_or(false);
}

void press_in(platform::Window *hits, Qt::Key key)
{
    activate(platform::widget_of(hits));
    press(key);
}

// Answers the save dialog by typing `path` (or cancels it when empty) and
// the question whether to replace a file with Yes; records what the dialog
// proposed, and answers every other popup with OK, recording its text.
class SaveAnswerer : public QObject {
public:
    explicit SaveAnswerer(const QString &path) : path(path) { qApp->installEventFilter(this); }
    ~SaveAnswerer() override { qApp->removeEventFilter(this); }

    QString path;
    QString proposed;
    QString folder;
    QString title;
    QStringList questions;
    QStringList messages;

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() != QEvent::Show)
            return false;
        if (auto *box = qobject_cast<QMessageBox *>(o)) {
            questions.append(box->text());
            QMetaObject::invokeMethod(
                box, [box] { QTest::mouseClick(box->button(QMessageBox::Yes), Qt::LeftButton); }, Qt::QueuedConnection);
        } else if (auto *dialog = qobject_cast<QFileDialog *>(o)) {
            auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            proposed = name ? name->text() : QString();
            folder = dialog->directory().absolutePath();
            title = dialog->windowTitle();
            QMetaObject::invokeMethod(
                dialog,
                [this, dialog, name] {
                    if (path.isEmpty() || !name) {
                        dialog->reject();
                        return;
                    }
                    name->setText(path);
                    QTest::keyClick(name, Qt::Key_Return);
                },
                Qt::QueuedConnection);
        } else if (auto *popup = qobject_cast<QDialog *>(o)) {
            const auto *label = popup->findChild<QLabel *>();
            messages.append(label ? label->text() : QString());
            QMetaObject::invokeMethod(
                popup,
                [popup] {
                    if (auto *ok = popup->findChild<QPushButton *>(QStringLiteral("OK")))
                        QTest::mouseClick(ok, Qt::LeftButton);
                    else
                        popup->close();
                },
                Qt::QueuedConnection);
        }
        return false;
    }
};

void press_save(platform::Window *hits)
{
    QTest::mouseClick(qobject_cast<QPushButton *>(widget(hits, hits_window::keys::save)), Qt::LeftButton);
    QVERIFY(turn());
}

// While it lives, this thread may not pass over the permissions of files and
// folders, as root otherwise does: so a folder without write permission
// refuses root too.
class NoPermissionOverride {
public:
    NoPermissionOverride()
    {
        if (::syscall(SYS_capget, &header, before) != 0)
            return;
        __user_cap_data_struct after[2] = {before[0], before[1]};
        after[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER));
        dropped = ::syscall(SYS_capset, &header, after) == 0;
    }
    ~NoPermissionOverride()
    {
        if (dropped)
            ::syscall(SYS_capset, &header, before);
    }
    NoPermissionOverride(const NoPermissionOverride &) = delete;
    NoPermissionOverride &operator=(const NoPermissionOverride &) = delete;

private:
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct before[2] = {};
    bool dropped = false;
};

const QByteArray png_signature("\x89PNG\r\n\x1a\n", 8);

// A surface that keeps the texts painted on it, each with the box it takes
// on the surface: what a reader of the picture reads, as painted.
class TextRecorder : public QPaintDevice {
public:
    struct Text {
        QString text;
        QRectF box;
    };
    explicit TextRecorder(QSize size) : size(size) {}
    QPaintEngine *paintEngine() const override { return &engine; }
    QList<Text> texts() const { return engine.texts; }

protected:
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth: return size.width();
        case PdmHeight: return size.height();
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY: return 96;
        case PdmDepth: return 32;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(QPaintDevice::devicePixelRatioFScale());
        default: return QPaintDevice::metric(m);
        }
    }

private:
    struct Engine : QPaintEngine {
        QList<Text> texts;
        QTransform transform;
        bool begin(QPaintDevice *) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState &state) override
        {
            if (state.state() & DirtyTransform)
                transform = state.transform();
        }
        void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
        void drawPolygon(const QPointF *, int, PolygonDrawMode) override {}
        void drawRects(const QRectF *, int) override {}
        void drawLines(const QLineF *, int) override {}
        void drawTextItem(const QPointF &at, const QTextItem &item) override
        {
            const QRectF box(at.x(), at.y() - item.ascent(), item.width(), item.ascent() + item.descent());
            texts.append({item.text(), transform.mapRect(box)});
        }
        Type type() const override { return User; }
    };
    QSize size;
    mutable Engine engine;
};

// Every entry under `root`, links not followed: its kind and what it holds
// (a file's bytes, a link's target), so that a test sees any file changed,
// made or taken away.
QMap<QString, QByteArray> entries_under(const QString &root)
{
    QMap<QString, QByteArray> seen;
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info(path);
        QByteArray what;
        if (info.isSymLink()) {
            what = "link to " + QFile::encodeName(info.symLinkTarget());
        } else if (info.isDir()) {
            what = "folder";
        } else {
            QFile file(path);
            what = file.open(QIODevice::ReadOnly) ? "file " + file.readAll() : "unreadable";
        }
        seen.insert(QDir(root).relativeFilePath(path), what);
    }
    return seen;
}

} // namespace

class HitsByBook : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The save dialog keeps its settings where tests keep theirs.
        QStandardPaths::setTestModeEnabled(true);
    }

    // The labels under the bars are read whole, or not at all: those that
    // do not fit are thinned out (every 2nd, 5th, 10th ...) or stand
    // upright, never cut short; none runs into another or off the drawing.
    void labels_are_read_whole_data()
    {
        QTest::addColumn<QString>("what");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QStringList>("must_show"); // labels that must be there, whole
        for (const QSize size : {QSize(300, 250), QSize(620, 300), QSize(900, 360)}) {
            const QByteArray at = QByteArray::number(size.width()) + "x" + QByteArray::number(size.height());
            QTest::newRow("Psalms' chapters, " + at) << "psalms" << size << QStringList{"100"};
            QTest::newRow("the books, " + at) << "books" << size << QStringList{"Matthew"};
        }
    }
    void labels_are_read_whole()
    {
        QFETCH(QString, what);
        QFETCH(QSize, size);
        QFETCH(QStringList, must_show);
        platform::Chart chart;
        if (what == "psalms") {
            keyword_search::BookHits psalms{book_file("Psalms"), 150, {}};
            for (int c = 1; c <= 150; ++c)
                psalms.chapters[c] = 1;
            chart = keyword_search::chapters_chart("praise", psalms, 150);
        } else {
            QList<keyword_search::BookHits> all;
            for (const QString &file : BibleFileNames::files())
                all.append({file, 3, {{1, 3}}});
            chart = keyword_search::books_chart("love", BibleFileNames::files(), all, BibleFileNames::files());
        }
        platform::internal::BarCanvas canvas;
        canvas.resize(size);
        canvas.show_chart(chart);
        TextRecorder surface(size);
        {
            QPainter p(&surface);
            p.setFont(canvas.font());
            canvas.paint(p, false);
        }
        QStringList labels;
        for (const platform::Bar &bar : chart.bars)
            labels.append(bar.label);
        // The labels are what is painted under the plot.
        QList<TextRecorder::Text> shown;
        for (const TextRecorder::Text &t : surface.texts()) {
            if (t.box.top() >= canvas.plot().bottom() && t.text != chart.labels)
                shown.append(t);
        }
        QVERIFY2(shown.size() >= 5, qPrintable(QString::number(shown.size())));
        QList<qsizetype> at;
        for (const TextRecorder::Text &t : shown) {
            QVERIFY2(labels.contains(t.text), qPrintable("\"" + t.text + "\" is no bar's whole label"));
            at.append(labels.indexOf(t.text));
            QVERIFY2(QRectF(QPointF(0, 0), QSizeF(size)).contains(t.box), qPrintable(t.text));
        }
        for (const QString &label : must_show)
            QVERIFY2(std::any_of(shown.cbegin(), shown.cend(), [&](const auto &t) { return t.text == label; }),
                     qPrintable(label + " is not shown"));
        // Thinned evenly: every n-th bar, n one of 1, 2, 5, 10, 20 ...
        std::sort(at.begin(), at.end());
        const qsizetype every = at.first() + 1;
        QVERIFY2(QList<qsizetype>({1, 2, 5, 10, 20, 50}).contains(every), qPrintable(QString::number(every)));
        for (qsizetype i = 0; i < at.size(); ++i)
            QVERIFY2(at[i] + 1 == every * (i + 1) || labels[at[i]].size() > 3, qPrintable(shown[i].text));
        for (qsizetype i = 0; i < shown.size(); ++i) {
            for (qsizetype j = i + 1; j < shown.size(); ++j)
                QVERIFY2(!shown[i].box.intersects(shown[j].box), qPrintable(shown[i].text + " / " + shown[j].text));
        }
    }

    // Every figure, in the bars, the table and the heading, equals what the
    // files hold; so do a book's chapters, reached from the table.
    void figures_equal_the_files_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("from"); // the range, by book file; empty: the whole catalogue
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("book"); // whose chapters are then shown
        QTest::newRow("one hit") << "serpent"
                                 << ""
                                 << ""
                                 << "genesis.txt";
        QTest::newRow("hits in one book only, one of them on no verse line") << "praise"
                                                                             << ""
                                                                             << ""
                                                                             << "psalms.txt";
        QTest::newRow("hits in every book") << "1:1"
                                            << ""
                                            << ""
                                            << "john.txt";
        QTest::newRow("books of both testaments") << "love"
                                                  << ""
                                                  << ""
                                                  << "john.txt";
        QTest::newRow("a range of a few books") << "love"
                                                << "matthew.txt"
                                                << "romans.txt"
                                                << "matthew.txt";
    }
    void figures_equal_the_files()
    {
        QFETCH(QString, key);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, book);
        Folder folder;
        write_small_bible(folder, books);
        platform::Window *w = start();
        const QStringList range = range_of(from, to);
        if (!from.isEmpty())
            QVERIFY(narrow(w, scripture::clean(from), scripture::clean(to)));
        QVERIFY(search(w, key));
        const QList<Counted> counted = count_from_files(folder, key, range);

        platform::Window *hits = open_hits(w);
        QVERIFY(hits);
        QWidget *top = platform::widget_of(hits);
        QCOMPARE(top->windowTitle(), QStringLiteral("hits by book"));
        QVERIFY(!top->windowIcon().isNull());
        QCOMPARE(top->windowModality(), Qt::NonModal);
        QVERIFY(QApplication::primaryScreen()->availableGeometry().contains(top->frameGeometry()));

        qint64 total = 0, holding = 0;
        QList<qint64> values;
        QList<QColor> colours;
        QList<QPair<QString, QString>> rows;
        for (const Counted &c : counted) {
            total += c.hits;
            holding += c.hits > 0;
            values.append(c.hits);
            colours.append(BibleFileNames::files().indexOf(c.file) < 39 ? old_testament : new_testament);
            rows.append({scripture::clean(c.file), QString::number(c.hits)});
        }
        QString heading = QStringLiteral("'%1': %2 in %3").arg(key, plural(total, "hit"), plural(holding, "book"));
        if (!from.isEmpty())
            heading += QStringLiteral(", searched in %1 to %2").arg(scripture::clean(from), scripture::clean(to));
        QCOMPARE(heading_as_read(hits), heading);
        QCOMPARE(table_as_read(hits), rows);
        compare_bars(hits, values, colours);

        // The book's row in the table, and Return on it: its chapters.
        QTableView *table = chart_of(hits)->table();
        const qsizetype at = range.indexOf(book);
        const Counted &chosen = counted[at];
        table->setFocus();
        table->setCurrentIndex(table->model()->index(int(at), 0));
        QCOMPARE(caption_as_read(hits), QStringLiteral("%1: %2 in %3")
                                            .arg(scripture::clean(book), plural(chosen.hits, "hit"),
                                                 plural(chosen.chapters.size(), "chapter")));
        press_in(hits, Qt::Key_Return);
        QVERIFY(turn());
        QCOMPARE(heading_as_read(hits), QStringLiteral("'%1' in %2: %3 in %4")
                                            .arg(key, scripture::clean(book), plural(chosen.hits, "hit"),
                                                 plural(chosen.chapters.size(), "chapter")));
        // Every chapter of the book has its place, up to the last the file holds.
        const QString last_line = QString::fromUtf8(folder.read(book)).trimmed().section(u'\n', -1);
        const int chapters = last_line.section(u':', 0, 0).toInt();
        QList<qint64> per_chapter;
        QList<QPair<QString, QString>> chapter_rows;
        for (int chapter = 1; chapter <= chapters; ++chapter) {
            per_chapter.append(chosen.chapters.value(chapter));
            chapter_rows.append({QString::number(chapter), QString::number(chosen.chapters.value(chapter))});
        }
        QCOMPARE(table_as_read(hits), chapter_rows);
        compare_bars(hits, per_chapter, QList<QColor>(chapters, colours[at]));
        QCOMPARE(folder.read(scripture::text_folder::results_file), QByteArray());
    }

    // The keyboard alone: the chart has it when the window opens; Left,
    // Right, Home and End move from bar to bar and say what each holds;
    // Return opens a book, Backspace goes back up.
    void the_keyboard_goes_down_to_the_chapters_and_back()
    {
        Folder folder;
        write_small_bible(folder, books);
        platform::Window *w = start();
        QVERIFY(search(w, "love"));
        platform::Window *hits = open_hits(w);
        QVERIFY(hits);
        QCOMPARE(QApplication::focusWidget(), canvas_of(hits));
        QCOMPARE(caption_as_read(hits), QStringLiteral("Genesis: 1 hit in 1 chapter"));

        press_in(hits, Qt::Key_End);
        QCOMPARE(caption_as_read(hits), QStringLiteral("Revelation: no hits"));
        press_in(hits, Qt::Key_Return); // a book without hits has nothing to open
        QVERIFY(!platform::event_pending());
        press_in(hits, Qt::Key_Right); // the last stays the last
        QCOMPARE(caption_as_read(hits), QStringLiteral("Revelation: no hits"));
        for (int i = 0; i < 66 - 62; ++i)
            press_in(hits, Qt::Key_Left);
        QCOMPARE(caption_as_read(hits), QStringLiteral("First John: 1 hit in 1 chapter"));
        press_in(hits, Qt::Key_Home);
        QCOMPARE(caption_as_read(hits), QStringLiteral("Genesis: 1 hit in 1 chapter"));
        for (int i = 0; i < 42; ++i)
            press_in(hits, Qt::Key_Right);
        QCOMPARE(caption_as_read(hits), QStringLiteral("John: 4 hits in 4 chapters"));
        // The table follows the bar.
        QCOMPARE(chart_of(hits)->table()->currentIndex().row(), 42);

        press_in(hits, Qt::Key_Return);
        QVERIFY(turn());
        QCOMPARE(heading_as_read(hits), QStringLiteral("'love' in John: 4 hits in 4 chapters"));
        QCOMPARE(table_as_read(hits).size(), 21);
        press_in(hits, Qt::Key_Home);
        QCOMPARE(caption_as_read(hits), QStringLiteral("John 1: no hits"));
        press_in(hits, Qt::Key_End);
        QCOMPARE(caption_as_read(hits), QStringLiteral("John 21: 1 hit"));
        press_in(hits, Qt::Key_Left);
        QCOMPARE(caption_as_read(hits), QStringLiteral("John 20: no hits"));

        press_in(hits, Qt::Key_Backspace);
        QVERIFY(turn());
        QCOMPARE(heading_as_read(hits), QStringLiteral("'love': 11 hits in 5 books"));
        QCOMPARE(table_as_read(hits).size(), 66);
        // Back on the book the reader left, in the chart and the table.
        QCOMPARE(caption_as_read(hits), QStringLiteral("John: 4 hits in 4 chapters"));
        QCOMPARE(chart_of(hits)->table()->currentIndex().row(), 42);
        // All the while the main window kept its text and the scratch file is empty.
        QVERIFY(result_of(w).startsWith(QStringLiteral("Genesis\n22:2 ")));
        QCOMPARE(folder.read(scripture::text_folder::results_file), QByteArray());
    }

    // The pointer: over a bar it says what the bar holds; a click opens a
    // book, "all books" goes back up; a click on a book without hits opens
    // nothing.
    void the_mouse_goes_down_to_the_chapters_and_back()
    {
        Folder folder;
        write_small_bible(folder, books);
        platform::Window *w = start();
        QVERIFY(search(w, "praise"));
        platform::Window *hits = open_hits(w);
        QVERIFY(hits);
        platform::internal::BarCanvas *canvas = canvas_of(hits);
        const int psalms = 18;

        hover(canvas, canvas->place_of(psalms).center());
        QCOMPARE(caption_as_read(hits), QStringLiteral("Psalms: 7 hits in 3 chapters"));
        hover(canvas, canvas->place_of(psalms + 1).center());
        QCOMPARE(caption_as_read(hits), QStringLiteral("Proverbs: no hits"));
        QTest::mouseClick(canvas, Qt::LeftButton, {}, canvas->place_of(psalms + 1).center());
        QVERIFY(!platform::event_pending());

        // Anywhere in the book's place, high above its short bar too.
        QTest::mouseClick(canvas, Qt::LeftButton, {},
                          QPoint(canvas->place_of(psalms).center().x(), canvas->plot().top() + 2));
        QVERIFY(turn());
        QCOMPARE(heading_as_read(hits), QStringLiteral("'praise' in Psalms: 7 hits in 3 chapters"));
        QCOMPARE(canvas->chart().bars.size(), 5);
        hover(canvas, canvas->place_of(4).center());
        QCOMPARE(caption_as_read(hits), QStringLiteral("Psalms 5: 3 hits"));

        QTest::mouseClick(qobject_cast<QPushButton *>(widget(hits, hits_window::keys::all_books)), Qt::LeftButton);
        QVERIFY(turn());
        QCOMPARE(heading_as_read(hits), QStringLiteral("'praise': 7 hits in 1 book"));
        QCOMPARE(canvas->chart().bars.size(), 66);
    }

    // The table sorts by either column, a click on its heading; the book
    // column sorts in the catalogue's order. Return on a row opens its book,
    // wherever the sorting put it.
    void the_table_sorts_and_opens()
    {
        Folder folder;
        write_small_bible(folder, books);
        platform::Window *w = start();
        QVERIFY(search(w, "love"));
        platform::Window *hits = open_hits(w);
        QVERIFY(hits);
        QTableView *table = chart_of(hits)->table();
        QHeaderView *header = table->horizontalHeader();
        // Clicks land apart by turns, so that two in a row are no double-click.
        int clicks = 0;
        const auto click_heading = [header, &clicks](int column) {
            const int from = header->sectionViewportPosition(column);
            const int x = from + header->sectionSize(column) * (++clicks % 2 ? 1 : 3) / 4;
            QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
        };
        const auto counts = [hits] {
            QList<int> n;
            for (const auto &row : table_as_read(hits))
                n.append(row.second.toInt());
            return n;
        };

        click_heading(1);
        QList<int> sorted = counts();
        QVERIFY(std::is_sorted(sorted.cbegin(), sorted.cend()) || std::is_sorted(sorted.crbegin(), sorted.crend()));
        click_heading(1);
        QList<int> reversed = counts();
        std::reverse(reversed.begin(), reversed.end());
        QCOMPARE(reversed, sorted);
        // The most hits first, whichever way the first click sorted.
        if (counts().first() != 4)
            click_heading(1);
        QCOMPARE(table_as_read(hits).first(), (QPair<QString, QString>{"John", "4"}));

        click_heading(0);
        QStringList names;
        for (const auto &row : table_as_read(hits))
            names.append(row.first);
        QStringList catalogue = scripture::cleanlist(BibleFileNames::files());
        if (names != catalogue)
            std::reverse(catalogue.begin(), catalogue.end());
        QCOMPARE(names, catalogue);

        // Sorted by hits again, the second row is Matthew's: a click on it and Return open it.
        click_heading(1);
        if (counts().first() != 4)
            click_heading(1);
        const QRect second = table->visualRect(table->model()->index(1, 0));
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, second.center());
        QCOMPARE(caption_as_read(hits), QStringLiteral("Matthew: 3 hits in 2 chapters"));
        press_in(hits, Qt::Key_Return);
        QVERIFY(turn());
        QCOMPARE(heading_as_read(hits), QStringLiteral("'love' in Matthew: 3 hits in 2 chapters"));
        // The chapters keep the chosen order: most hits first.
        QCOMPARE(table_as_read(hits).first(), (QPair<QString, QString>{"22", "2"}));
    }

    // The window stays beside the main window, which goes on working: each
    // new search redraws it, one with no hits empties it; the menu item
    // brings it back to the front; its close control closes it alone.
    void it_follows_each_search_and_closes_alone()
    {
        Folder folder;
        write_small_bible(folder, books);
        platform::Window *w = start();
        QVERIFY(search(w, "love"));
        platform::Window *hits = open_hits(w);
        QVERIFY(hits);
        press_in(hits, Qt::Key_End);
        for (int i = 0; i < 4; ++i)
            press_in(hits, Qt::Key_Left);
        press_in(hits, Qt::Key_Return); // First John's chapters
        QVERIFY(turn());

        QVERIFY(search(w, "serpent"));
        QCOMPARE(app::state().hits_view.window, hits);
        QCOMPARE(heading_as_read(hits), QStringLiteral("'serpent': 1 hit in 1 book"));
        QCOMPARE(table_as_read(hits).first(), (QPair<QString, QString>{"Genesis", "1"}));

        QVERIFY(search(w, "nowhere to be found"));
        QCOMPARE(heading_as_read(hits), QStringLiteral("'nowhere to be found': no hits"));
        QVERIFY(table_as_read(hits).isEmpty());
        const QImage empty = canvas_of(hits)->grab().toImage();
        for (int y = 0; y < empty.height(); ++y) {
            for (int x = 0; x < empty.width(); ++x)
                QVERIFY(empty.pixelColor(x, y) != old_testament && empty.pixelColor(x, y) != new_testament);
        }

        QVERIFY(search(w, "love"));
        QCOMPARE(heading_as_read(hits), QStringLiteral("'love': 11 hits in 5 books"));
        // Again from the menu: the same window, in front.
        activate(platform::widget_of(w));
        QCOMPARE(open_hits(w), hits);
        QCOMPARE(windows_titled("hits by book").size(), 1);

        platform::widget_of(hits)->close();
        QVERIFY(turn()); // the loop goes on
        QVERIFY(!app::state().hits_view.window);
        QVERIFY(windows_titled("hits by book").isEmpty());
        QVERIFY(platform::widget_of(w)->isVisible());
        hits = open_hits(w);
        QVERIFY(hits);
        QCOMPARE(heading_as_read(hits), QStringLiteral("'love': 11 hits in 5 books"));

        // Closing the main window ends the loop, and takes the hits window along.
        platform::widget_of(w)->close();
        QVERIFY(!turn());
        QVERIFY(windows_titled("hits by book").isEmpty());
        QVERIFY(!app::state().hits_view.window); // its handle names no window that is gone
    }

    // The menu item can be chosen once a search has found hits, and not
    // before, nor after a search that found none.
    void the_menu_item_waits_for_hits()
    {
        Folder folder;
        write_small_bible(folder, books);
        platform::Window *w = start();
        QVERIFY(!hits_item_offered(w));
        QVERIFY(search(w, "love"));
        QVERIFY(hits_item_offered(w));
        QVERIFY(search(w, "nowhere to be found"));
        QVERIFY(!hits_item_offered(w));
        QVERIFY(!platform::event_pending());
        QVERIFY(windows_titled("hits by book").isEmpty());
    }

    // A chapter's bar, clicked or with Return, shows that chapter in the
    // main window as a book and a chapter choice do, with its first hit's
    // verse selected and in view; "back to the hits" then comes back to
    // that hit. The hits window stays as it was, with the keyboard.
    void a_chapters_bar_shows_the_chapter()
    {
        Folder folder;
        write_small_bible(folder, books);
        platform::Window *w = start();
        QVERIFY(search(w, "wormwood"));
        const QStringList hits = keyword_search::multiple_results(app::state().latest);
        QCOMPARE(hits.size(), 2);
        platform::Window *hits_window = open_hits(w);
        QVERIFY(hits_window);
        platform::internal::BarCanvas *canvas = canvas_of(hits_window);
        const int lamentations = 24;
        QTest::mouseClick(canvas, Qt::LeftButton, {}, canvas->place_of(lamentations).center());
        QVERIFY(turn());
        QCOMPARE(canvas->chart().bars.size(), 5);

        QTest::mouseClick(canvas, Qt::LeftButton, {}, canvas->place_of(2).center());
        QVERIFY(turn());
        QString chapter;
        const QStringList lines = QString::fromUtf8(folder.read("lamentations.txt")).split(u'\n', Qt::SkipEmptyParts);
        for (const QString &line : lines) {
            if (line.startsWith("3:"))
                chapter += line + u'\n';
        }
        QCOMPARE(result_of(w), chapter);
        QCOMPARE(selector(w, main_window::keys::books)->currentText(), QStringLiteral("Lamentations"));
        QCOMPARE(selector(w, main_window::keys::chapters)->currentText(), QStringLiteral("3"));
        QCOMPARE(selector(w, main_window::keys::verses)->count(), 66);
        // As a chapter choice sets them: the book's name made a file name.
        QCOMPARE(app::state().combo.value_or("<none>"), QStringLiteral("Lamentations"));
        QCOMPARE(app::state().fileFromUser.value_or("<none>"), QStringLiteral("Lamentations.txt"));
        QCOMPARE(app::state().chapterFromUser, std::optional<int>(3));
        // The first of the chapter's two hits, selected and in view.
        QCOMPARE(platform::current_selection(w, main_window::keys::result),
                 std::optional<QString>("3:50 Remembering the wormwood and the gall.\n"));
        QPlainTextEdit *result = area(w, main_window::keys::result);
        QVERIFY(result->viewport()->rect().contains(result->cursorRect(result->textCursor())));
        QVERIFY(result->verticalScrollBar()->value() > 0);
        QCOMPARE(QApplication::activeWindow(), platform::widget_of(hits_window));
        QCOMPARE(canvas->chart().bars.size(), 5);

        // A verse choice now reads that chapter, as after a chapter choice;
        // the scratch file was empty again when the loop waited for it.
        choose(selector(w, main_window::keys::verses), "53");
        QVERIFY(turn());
        QCOMPARE(result_of(w), QStringLiteral("3:53 Remembering the wormwood and the gall.\n"));
        QCOMPARE(folder.read(scripture::text_folder::results_file), QByteArray());

        // Return on the bar does the same, from the keyboard.
        press_in(hits_window, Qt::Key_Home);
        press_in(hits_window, Qt::Key_Right);
        press_in(hits_window, Qt::Key_Right);
        press_in(hits_window, Qt::Key_Return);
        QVERIFY(turn());
        QCOMPARE(result_of(w), chapter);

        // Back in the main window, Alt+Left: the hits, the one left from selected.
        activate(platform::widget_of(w));
        press(Qt::Key_Left, Qt::AltModifier);
        QVERIFY(turn());
        QCOMPARE(result_of(w), hits.join(QString()));
        QCOMPARE(platform::current_selection(w, main_window::keys::result), std::optional<QString>(hits.first()));
    }

    // A chapter's bar opens its first hit as "show in chapter" does, under
    // the same rule for a verse changed since the search: reworded, the
    // verse of the hit's reference is selected; gone, nothing is.
    void a_chapters_bar_finds_a_changed_verse_by_its_reference_data()
    {
        QTest::addColumn<QByteArray>("verse_50"); // what the verse of the first hit has become; empty: gone
        QTest::addColumn<QString>("selected");    // then selected; empty: nothing
        QTest::newRow("reworded") << QByteArray("3:50 Remember the wormwood.\n") << "3:50 Remember the wormwood.\n";
        QTest::newRow("gone") << QByteArray() << "";
    }
    void a_chapters_bar_finds_a_changed_verse_by_its_reference()
    {
        QFETCH(QByteArray, verse_50);
        QFETCH(QString, selected);
        Folder folder;
        write_small_bible(folder, books);
        platform::Window *w = start();
        QVERIFY(search(w, "wormwood"));
        const QStringList hits = keyword_search::multiple_results(app::state().latest);
        QCOMPARE(hits.size(), 2);
        QByteArray changed = long_lamentations();
        changed.replace("3:50 Remembering the wormwood and the gall.\n", verse_50);
        QVERIFY(changed != long_lamentations());
        folder.write("lamentations.txt", changed);
        platform::Window *hits_window = open_hits(w);
        QVERIFY(hits_window);
        platform::internal::BarCanvas *canvas = canvas_of(hits_window);
        QTest::mouseClick(canvas, Qt::LeftButton, {}, canvas->place_of(24).center()); // Lamentations
        QVERIFY(turn());
        QTest::mouseClick(canvas, Qt::LeftButton, {}, canvas->place_of(2).center()); // chapter 3
        QVERIFY(turn());
        QVERIFY(result_of(w).startsWith(QStringLiteral("3:1 I am the man that hath seen.\n")));
        QCOMPARE(platform::current_selection(w, main_window::keys::result).value_or("<none>"),
                 selected.isEmpty() ? QStringLiteral("<none>") : selected);

        // "back to the hits" comes back to the hit the bar left from.
        activate(platform::widget_of(w));
        press(Qt::Key_Left, Qt::AltModifier);
        QVERIFY(turn());
        QCOMPARE(result_of(w), hits.join(QString()));
        QCOMPARE(platform::current_selection(w, main_window::keys::result), std::optional<QString>(hits.first()));
    }

    // "save image": a dialog offers a name made of the key, and the file
    // saved is a PNG of the drawing's size, showing its bars.
    void save_image_writes_a_png_of_the_chart()
    {
        Folder folder;
        write_small_bible(folder, books);
        platform::Window *w = start();
        QVERIFY(search(w, "love"));
        platform::Window *hits = open_hits(w);
        QVERIFY(hits);
        const QString path = folder.file_path("notes/love chart.png");
        QVERIFY(QDir(folder.path()).mkdir("notes"));
        {
            SaveAnswerer answer(path);
            press_save(hits);
            QCOMPARE(answer.title, QStringLiteral("save image"));
            QCOMPARE(answer.proposed, QStringLiteral("love.png"));
            QVERIFY(answer.messages.isEmpty());
        }
        QFile saved(path);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QCOMPARE(saved.read(8), png_signature);
        saved.close();
        QImage image;
        QVERIFY(image.load(path, "PNG"));
        platform::internal::BarCanvas *canvas = canvas_of(hits);
        QCOMPARE(image.size(), canvas->size());
        const int john = 42;
        QCOMPARE(image.pixelColor(canvas->place_of(john).center().x(), canvas->plot().bottom()), new_testament);
        QCOMPARE(image.pixelColor(canvas->place_of(0).center().x(), canvas->plot().bottom()), old_testament);
        QCOMPARE(image.pixelColor(canvas->place_of(1).center().x(), canvas->plot().bottom()), QColor(Qt::white));

        // Down in a book, the name says which; the dialog opens where the
        // last image went; the same name again asks before it replaces.
        press_in(hits, Qt::Key_Tab); // from the button to the chart
        press_in(hits, Qt::Key_Home);
        for (int i = 0; i < john; ++i)
            press_in(hits, Qt::Key_Right);
        press_in(hits, Qt::Key_Return);
        QVERIFY(turn());
        {
            SaveAnswerer answer(path);
            press_save(hits);
            QCOMPARE(answer.proposed, QStringLiteral("love_john.png"));
            QCOMPARE(answer.folder, folder.file_path("notes"));
            QCOMPARE(answer.questions.size(), 1);
            QVERIFY(answer.messages.isEmpty());
        }
        QImage chapters;
        QVERIFY(chapters.load(path, "PNG"));
        QVERIFY(chapters != image);
        QCOMPARE(QDir(folder.file_path("notes")).entryList(QDir::Files), QStringList{"love chart.png"});

        // Cancelled, nothing is written.
        {
            SaveAnswerer answer(QString{});
            press_save(hits);
            QVERIFY(answer.messages.isEmpty());
        }
        QCOMPARE(QDir(folder.file_path("notes")).entryList(QDir::Files), QStringList{"love chart.png"});
    }

    // A save that fails says so, and loses nothing: the file that was there
    // is as it was, no half-written file is left, the window shows its chart.
    void a_failed_save_says_so_and_loses_nothing_data()
    {
        QTest::addColumn<QString>("cause");
        QTest::addColumn<QString>("reason");
        QTest::newRow("a folder that cannot be written") << "read-only" << QString::fromLocal8Bit(strerror(EACCES));
        QTest::newRow("a full disk (the file may grow no further)")
            << "full" << QString::fromLocal8Bit(strerror(EFBIG));
        QTest::newRow("a FIFO of the name") << "fifo"
                                            << "is a FIFO";
    }
    void a_failed_save_says_so_and_loses_nothing()
    {
        QFETCH(QString, cause);
        QFETCH(QString, reason);
        Folder folder;
        write_small_bible(folder, books);
        platform::Window *w = start();
        QVERIFY(search(w, "love"));
        platform::Window *hits = open_hits(w);
        QVERIFY(hits);
        QVERIFY(QDir(folder.path()).mkdir("notes"));
        const QString notes = folder.file_path("notes");
        const QString path = notes + "/love.png";
        const QByteArray before = "the notes of last week\n";
        if (cause == "fifo") {
            QVERIFY(hostile::make_fifo(path));
        } else {
            folder.write("notes/love.png", before);
        }
        if (cause == "read-only")
            QVERIFY(QFile::setPermissions(notes, QFile::ReadOwner | QFile::ExeOwner));

        SaveAnswerer answer(path);
        {
            const hostile::HangGuard guard(20, QTest::currentDataTag());
            std::optional<hostile::FileSizeLimit> limit;
            std::optional<NoPermissionOverride> plain_user;
            if (cause == "full")
                limit.emplace(1024);
            if (cause == "read-only")
                plain_user.emplace();
            press_save(hits);
        }
        QFile::setPermissions(notes, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QCOMPARE(answer.messages.size(), 1);
        QVERIFY2(answer.messages.first().startsWith(QStringLiteral("The image could not be saved: ")),
                 qPrintable(answer.messages.first()));
        QVERIFY2(answer.messages.first().contains(path) && answer.messages.first().contains(reason),
                 qPrintable(answer.messages.first()));

        QCOMPARE(QDir(notes).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System | QDir::Hidden),
                 QStringList{"love.png"});
        if (cause == "fifo")
            QCOMPARE(hostile::kind(path), QStringLiteral("other"));
        else
            QCOMPARE(folder.read("notes/love.png"), before);
        QCOMPARE(app::state().hits_view.window, hits);
        QCOMPARE(table_as_read(hits).size(), 66);
        QCOMPARE(heading_as_read(hits), QStringLiteral("'love': 11 hits in 5 books"));
    }

    // "save image" writes only the name chosen, never through a link there
    // (a link another user planted in a shared folder, to a file of yours,
    // or one pointing nowhere), and never over the text folder's own files,
    // whatever case or path names them: it says why, and every file is as
    // it was.
    void save_image_never_through_a_link_nor_over_the_text_data()
    {
        QTest::addColumn<QString>("name");   // as typed into the dialog, from the text folder
        QTest::addColumn<QString>("reason"); // what the message says
        QTest::newRow("another user's link in a shared folder, to a file of yours")
            << "shared/love.png"
            << "is a symbolic link";
        QTest::newRow("a link that points nowhere") << "shared/nowhere.png"
                                                    << "is a symbolic link";
        QTest::newRow("the whole text") << "Bible.txt"
                                        << "one of the text folder's own files";
        QTest::newRow("a book file in another letter case") << "GENESIS.TXT"
                                                            << "one of the text folder's own files";
        QTest::newRow("the scratch file, through a link to the folder")
            << "again/bibleSearchResult.txt"
            << "one of the text folder's own files";
        QTest::newRow("a hidden record") << ".versaloom-books"
                                         << "one of the text folder's own files";
    }
    void save_image_never_through_a_link_nor_over_the_text()
    {
        QFETCH(QString, name);
        QFETCH(QString, reason);
        Folder folder;
        write_small_bible(folder, books);
        folder.write(scripture::text_folder::books_record, BibleFileNames::files().join(u'\n').toUtf8() + "\n");
        // A folder everyone may write to, sticky as /tmp is, holding another
        // user's links: one to a file in this user's own folder.
        QVERIFY(folder.make_folder("home") && folder.make_folder("shared"));
        folder.write("home/important.txt", "the only copy of my notes\n");
        QVERIFY(hostile::make_symlink(folder.file_path("home/important.txt"), folder.file_path("shared/love.png")));
        QVERIFY(hostile::make_symlink(folder.file_path("home/made.txt"), folder.file_path("shared/nowhere.png")));
        QVERIFY(hostile::make_symlink(folder.path(), folder.file_path("again")));
        QVERIFY(::chmod(QFile::encodeName(folder.file_path("shared")).constData(), 01777) == 0);
        if (::geteuid() == 0) {
            if (const passwd *other = ::getpwnam("nobody")) {
                for (const char *link : {"shared/love.png", "shared/nowhere.png"})
                    QVERIFY(::lchown(QFile::encodeName(folder.file_path(link)).constData(), other->pw_uid,
                                     other->pw_gid) == 0);
            }
        }
        platform::Window *w = start();
        QVERIFY(search(w, "love"));
        platform::Window *hits = open_hits(w);
        QVERIFY(hits);
        scripture::results_file::empty();
        const QMap<QString, QByteArray> before = entries_under(folder.path());

        SaveAnswerer answer(folder.file_path(name));
        {
            // As a user without root's rights, who may not remove another
            // user's link from a sticky folder.
            const NoPermissionOverride plain_user;
            press_save(hits);
        }
        QCOMPARE(answer.messages.size(), 1);
        QVERIFY2(answer.messages.first().startsWith(QStringLiteral("The image could not be saved: ")),
                 qPrintable(answer.messages.first()));
        QVERIFY2(answer.messages.first().contains(reason), qPrintable(answer.messages.first()));
        scripture::results_file::empty();
        QCOMPARE(entries_under(folder.path()), before);
        QCOMPARE(app::state().hits_view.window, hits);
    }

    // Where each hit counts: its book's name, and the chapter of a verse line.
    void a_hit_counts_in_its_book_and_chapter_data()
    {
        QTest::addColumn<QString>("hit");
        QTest::addColumn<QString>("book");
        QTest::addColumn<int>("chapter"); // 0: none
        QTest::newRow("a verse") << "Psalms\n119:105 Thy word is a lamp\n"
                                 << "Psalms" << 119;
        QTest::newRow("a name of words") << "Song Of Solomon\n2:4 his banner over me was love\n"
                                         << "Song Of Solomon" << 2;
        QTest::newRow("no line end after the last line") << "John\n11:35 Jesus wept."
                                                         << "John" << 11;
        QTest::newRow("a line that is no verse line") << "Psalms\nA Psalm of David.\n"
                                                      << "Psalms" << 0;
        QTest::newRow("a leading zero is no chapter") << "Psalms\n01:1 x\n"
                                                      << "Psalms" << 0;
        QTest::newRow("a number past any book") << "Psalms\n10001:1 x\n"
                                                << "Psalms" << 0;
        QTest::newRow("digits without a colon") << "Psalms\n23 x\n"
                                                << "Psalms" << 0;
    }
    void a_hit_counts_in_its_book_and_chapter()
    {
        QFETCH(QString, hit);
        QFETCH(QString, book);
        QFETCH(int, chapter);
        const qsizetype name_end = hit.indexOf(u'\n');
        const keyword_search::FoundLine found{book_file(hit.first(name_end)), 0, hit.sliced(name_end + 1)};
        const QList<keyword_search::BookHits> counted = keyword_search::hits_per_book({found}, {book_file(book)});
        QCOMPARE(counted.size(), 1);
        QCOMPARE(counted.first().hits, 1);
        QCOMPARE(keyword_search::chart_chapter(found).value_or(0), chapter);
    }
};

QTEST_MAIN(HitsByBook)
#include "test_hits_by_book.moc"
