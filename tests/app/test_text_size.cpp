// The text size the reader chooses with Ctrl+plus, Ctrl+minus, Ctrl+0 and
// Ctrl with the wheel: it holds for the result area and the "hits by book"
// window's texts, not for the fields and selectors, and it is kept for the
// next start in the settings folder, whatever lies there under its name.

#include "app/loop.h"
#include "app/state.h"
#include "app/text_size.h"
#include "platform/bar_chart.h"
#include "platform/gui_internal.h"
#include "support/app_harness.h"
#include "support/hostile_files.h"
#include "windows/hits_window.h"
#include "windows/main_window.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTest>
#include <QWheelEvent>

using namespace harness;

namespace {

// The height of a line as the result area lays it out.
int line_height(platform::Window *w)
{
    // The cursor's rectangle comes from the laid-out text, so a font that was set but never
    // reached the layout would still show the old height here.
    return area(w, main_window::keys::result)->cursorRect().height();
}

// Qt gives -1 here for a font set in pixels, so the comparisons below hold only for fonts set in
// points.
double points_of(QWidget *widget)
{
    return widget->font().pointSizeF();
}

// Gives the setting file's exact bytes, or "(none)" when it can't be opened, which keeps an absent
// file apart from an empty one. Opening by name follows a link, so this alone can't tell a link
// from a regular file.
QByteArray kept(const Folder &folder)
{
    QFile file(folder.settings() + u'/' + QLatin1String(app::text_size_file));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(none)");
}

// The program started anew in the same folder, as a second run would.
platform::Window *start_again()
{
    // Only the program's windows and state are dropped; the settings folder stays as it is, so a
    // size that survives must have come from there. Callers go on with the window returned, not
    // the one they had.
    platform::close_all_windows();
    app::reset_state();
    return start();
}

// Qt counts 120 units of wheel angle to a notch, positive away from the user: 2 gives 240 in a
// single event, which has to count as two steps up, and -1 gives -120, one step down.
void wheel_with_ctrl(QWidget *over, int notches)
{
    const QPoint at = over->rect().center();
    QWheelEvent event(at, over->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton, Qt::ControlModifier,
                      Qt::NoScrollPhase, false);
    // sendEvent returns after the event has been handled, so callers can check the size at once.
    QApplication::sendEvent(over, &event);
}

} // namespace

class TestTextSize : public QObject {
    Q_OBJECT

private slots:
    void keys_change_it_and_it_is_kept();
    void ctrl_and_the_wheel_change_it();
    void a_bad_setting_is_ignored_data();
    void a_bad_setting_is_ignored();
    void a_link_is_replaced_not_followed();
};

void TestTextSize::keys_change_it_and_it_is_kept()
{
    Folder folder;
    write_small_bible(folder);
    platform::Window *w = start();
    QVERIFY(w);
    // The starting size differs between platforms, so every expectation is written relative to it.
    const double base = points_of(area(w, main_window::keys::result));
    const int base_line = line_height(w);
    const double count_points = points_of(line(w, main_window::keys::count));
    const double books_points = points_of(selector(w, main_window::keys::books));
    // Starting up alone writes no setting; the file appears only once the size is changed.
    QCOMPARE(kept(folder), QByteArray("(none)"));

    activate(platform::widget_of(w));
    press(Qt::Key_Plus, Qt::ControlModifier);
    press(Qt::Key_Equal, Qt::ControlModifier); // Ctrl and the key "+" is on
    press(Qt::Key_Plus, Qt::ControlModifier);
    QCOMPARE(points_of(area(w, main_window::keys::result)), base + 3);
    QVERIFY2(line_height(w) > base_line, qPrintable(QString::number(line_height(w))));
    QCOMPARE(points_of(line(w, main_window::keys::count)), count_points);
    QCOMPARE(points_of(selector(w, main_window::keys::books)), books_points);
    press(Qt::Key_Minus, Qt::ControlModifier);
    QCOMPARE(points_of(area(w, main_window::keys::result)), base + 2);
    // The file holds the resulting size, not the number of steps: a base of 9 gives "11" and a
    // line end.
    QCOMPARE(kept(folder), QByteArray::number(int(base) + 2) + '\n');

    // The next start reads at that size, and so does the hits window.
    w = start_again();
    QVERIFY(w);
    QCOMPARE(points_of(area(w, main_window::keys::result)), base + 2);
    QCOMPARE(points_of(line(w, main_window::keys::count)), count_points);
    // The search comes first so that the hits window has hits to show.
    QVERIFY(search(w, QStringLiteral("first verse")));
    choose_menu_item(widget(w, main_window::keys::result), main_window::menu_items::hits_by_book);
    QVERIFY(turn());
    platform::Window *hits = app::state().hits_view.window;
    QVERIFY(hits);
    auto *chart = static_cast<platform::internal::BarChart *>(widget(hits, hits_window::keys::chart));
    QCOMPARE(points_of(chart->canvas()), base + 2);
    QCOMPARE(points_of(chart->table()), base + 2);

    // In the hits window the keys work as well, for both windows; Ctrl+0
    // goes back to the toolkit's size.
    activate(platform::widget_of(hits));
    press(Qt::Key_Plus, Qt::ControlModifier);
    QCOMPARE(points_of(chart->canvas()), base + 3);
    QCOMPARE(points_of(area(w, main_window::keys::result)), base + 3);
    // From base + 3 a single press has to undo every step, in both windows.
    press(Qt::Key_0, Qt::ControlModifier);
    QCOMPARE(points_of(chart->canvas()), base);
    QCOMPARE(points_of(area(w, main_window::keys::result)), base);
    QCOMPARE(line_height(w), base_line);
    // The toolkit's size is kept as 0, not as the number it happens to have now.
    QCOMPARE(kept(folder), QByteArray("0\n"));
}

void TestTextSize::ctrl_and_the_wheel_change_it()
{
    Folder folder;
    write_small_bible(folder);
    platform::Window *w = start();
    QVERIFY(w);
    QPlainTextEdit *result = area(w, main_window::keys::result);
    const double base = points_of(result);
    // The event goes to the viewport, the child widget that lies under the pointer in a scrolling
    // text area.
    wheel_with_ctrl(result->viewport(), 2);
    QCOMPARE(points_of(result), base + 2);
    wheel_with_ctrl(result->viewport(), -1);
    QCOMPARE(points_of(result), base + 1);
    QCOMPARE(kept(folder), QByteArray::number(int(base) + 1) + '\n');
    // Without Ctrl the wheel scrolls, as ever, and the size stays.
    QWheelEvent plain(QPointF(10, 10), result->viewport()->mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, -120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(result->viewport(), &plain);
    QCOMPARE(points_of(result), base + 1);
}

// Each string selects a branch in the test below; "folder" has no comparison of its own and falls
// to the last else.
void TestTextSize::a_bad_setting_is_ignored_data()
{
    QTest::addColumn<QString>("what");
    QTest::newRow("garbage") << "garbage";
    QTest::newRow("a size out of range") << "999";
    QTest::newRow("too large") << "large";
    QTest::newRow("a link to a good one") << "link";
    QTest::newRow("a FIFO") << "fifo";
    QTest::newRow("a folder") << "folder";
}

void TestTextSize::a_bad_setting_is_ignored()
{
    QFETCH(QString, what);
    Folder folder;
    write_small_bible(folder);
    platform::Window *w = start();
    QVERIFY(w);
    // Measured with no setting file present, so it is the size a start must fall back to.
    const double base = points_of(area(w, main_window::keys::result));
    platform::close_all_windows();

    QVERIFY(QDir().mkpath(folder.settings()));
    const QString file = folder.settings() + u'/' + QLatin1String(app::text_size_file);
    // On failure QVERIFY returns from the lambda alone: the failure is recorded, but the calling
    // test runs on.
    const auto write = [](const QString &path, const QByteArray &bytes) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size());
    };
    if (what == "garbage")
        write(file, "\x01\xff twelve\n");
    else if (what == "999")
        write(file, "999\n");
    else if (what == "large")
        write(file, "20" + QByteArray(100000, ' ') + "\n");
    else if (what == "link") {
        // The target holds a good size, so a start that followed the link would show 20 points
        // instead of the base.
        write(folder.settings() + "/elsewhere", "20\n");
        QVERIFY(hostile::make_symlink(folder.settings() + "/elsewhere", file));
    } else if (what == "fifo")
        QVERIFY(hostile::make_fifo(file));
    else
        QVERIFY(QDir().mkdir(file));

    {
        // Opening a FIFO for reading can block until a writer comes, and none does here. The
        // braces end the guard as soon as the start is over.
        const hostile::HangGuard guard(20, QTest::currentDataTag());
        w = start_again();
    }
    QVERIFY(w);
    QCOMPARE(points_of(area(w, main_window::keys::result)), base);
}

void TestTextSize::a_link_is_replaced_not_followed()
{
    Folder folder;
    write_small_bible(folder);
    QVERIFY(QDir().mkpath(folder.settings()));
    const QString file = folder.settings() + u'/' + QLatin1String(app::text_size_file);
    const QString other = folder.settings() + "/notes";
    {
        QFile f(other);
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write("my notes\n") == 9);
    }
    // The link is in place before the program starts, so the first change of size has to write
    // over it.
    QVERIFY(hostile::make_symlink(other, file));
    platform::Window *w = start();
    QVERIFY(w);
    const double base = points_of(area(w, main_window::keys::result));
    activate(platform::widget_of(w));
    press(Qt::Key_Plus, Qt::ControlModifier);
    // Checked apart from the content, because reading through a link would give the same bytes.
    QCOMPARE(hostile::kind(file), QStringLiteral("regular"));
    QCOMPARE(kept(folder), QByteArray::number(int(base) + 1) + '\n');
    // Read by its own name: had the size been written through the link, it would stand here in
    // place of the notes.
    QFile notes(other);
    QVERIFY(notes.open(QIODevice::ReadOnly));
    QCOMPARE(notes.readAll(), QByteArray("my notes\n"));
    // Nothing else is left in the folder.
    QCOMPARE(QDir(folder.settings()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             (QStringList{"notes", "text-size"}));
}

QTEST_MAIN(TestTextSize)
#include "test_text_size.moc"
