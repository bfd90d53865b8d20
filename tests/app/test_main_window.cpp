// The main window as the eye and the hand meet it: its first row on narrow
// windows, the count field, where the keys go after "clear", and what looks
// selected.

#include "app/state.h"
#include "platform/gui_internal.h"
#include "support/app_harness.h"
#include "windows/main_window.h"

#include "scripture/core/text_folder_files.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTest>

using namespace harness;

namespace {

const QStringList first_row = {
    main_window::keys::intro, main_window::keys::search_box, main_window::keys::clear,
    main_window::keys::home,  main_window::keys::search,     main_window::keys::count,
    main_window::keys::books, main_window::keys::chapters,   main_window::keys::verses,
};

// Gives the main window that width, as a user or a window manager would.
void make_width(platform::Window *w, int width)
{
    QWidget *top = platform::widget_of(w);
    top->showNormal();
    top->resize(width, 700);
    QApplication::processEvents();
}

// The pixels of `image` in the highlight colour of `palette`'s active or
// inactive group: what a selection is painted with.
int highlighted_pixels(const QImage &image, const QPalette &palette)
{
    const QRgb active = palette.color(QPalette::Active, QPalette::Highlight).rgb();
    const QRgb inactive = palette.color(QPalette::Inactive, QPalette::Highlight).rgb();
    int found = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y) | 0xff000000;
            found += pixel == (active | 0xff000000) || pixel == (inactive | 0xff000000);
        }
    }
    return found;
}

QImage picture(QWidget *widget)
{
    return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

} // namespace

class MainWindow : public QObject {
    Q_OBJECT

private slots:
    // A screen reader names each element that takes input or shows a
    // result, and reads a line of the text whole however long it is (the
    // area holds a line of more than 4 KB in blocks of its own).
    void screen_readers_hear_names_and_whole_lines()
    {
        Folder folder;
        write_small_bible(folder);
        QByteArray long_line = "1:1 ";
        for (int i = 0; long_line.size() < 20000; ++i)
            long_line += "word" + QByteArray::number(i) + ' ';
        long_line += "end.";
        const QByteArray whole = "Genesis\n" + long_line + "\n1:2 A short verse.\n";
        folder.write(scripture::text_folder::whole_text, whole);
        platform::Window *w = start();
        QVERIFY(w);

        const QList<QPair<QString, QString>> names = {
            {main_window::keys::search_box, "search keywords"}, {main_window::keys::count, "count"},
            {main_window::keys::result, "text"},           {main_window::keys::home, "home"},
            {main_window::keys::books, "book"},            {main_window::keys::chapters, "chapter"},
            {main_window::keys::verses, "verse"},
        };
        for (const auto &[key, name] : names) {
            QAccessibleInterface *face = QAccessible::queryAccessibleInterface(widget(w, key));
            QVERIFY(face);
            // A drop-down list is named by the label that stands for it, as
            // readers on Linux take it; its own name is its shown value.
            if (qobject_cast<QComboBox *>(widget(w, key))) {
                const auto labels = face->relations(QAccessible::Label);
                QCOMPARE(labels.size(), 1);
                QCOMPARE(labels.first().first->text(QAccessible::Name), name);
            } else {
                QCOMPARE(face->text(QAccessible::Name), name);
            }
        }

        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(widget(w, main_window::keys::result));
        QAccessibleTextInterface *text = face->textInterface();
        QVERIFY(text);
        const QString expected = QString::fromUtf8(whole);
        QCOMPARE(text->characterCount(), expected.size());
        QCOMPARE(text->text(0, text->characterCount()), expected);
        for (const int at : {8, 5000, 12000, int(8 + long_line.size() - 1)}) {
            int start = -1, end = -1;
            const QString read = text->textAtOffset(at, QAccessible::LineBoundary, &start, &end);
            QCOMPARE(read.chopped(read.endsWith(u'\n') ? 1 : 0), QString::fromUtf8(long_line));
            QCOMPARE(start, 8);
        }
        // Offsets count in the text as the user reads it, for the selection too.
        text->setSelection(0, 8, 12);
        QCOMPARE(platform::current_selection(w, main_window::keys::result), std::optional<QString>(QStringLiteral("1:1 ")));
        int start = -1, end = -1;
        text->selection(0, &start, &end);
        QCOMPARE(start, 8);
        QCOMPARE(end, 12);
        const int after = int(8 + long_line.size() + 1);
        QCOMPARE(text->textAtOffset(after + 2, QAccessible::LineBoundary, &start, &end).trimmed(),
                 QStringLiteral("1:2 A short verse."));
    }

    // Every element of the first row lies within the window and beside, not
    // over, the others, whatever room the window gives; what cannot give way
    // (the selectors, which show their entries whole) keeps its width.
    void the_first_row_fits_the_window_data()
    {
        QTest::addColumn<int>("width");
        for (int width : {1600, 1280, 1024, 900, 800, 640})
            QTest::addRow("%d pixels", width) << width;
    }
    void the_first_row_fits_the_window()
    {
        QFETCH(int, width);
        Folder folder;
        write_small_bible(folder);
        platform::Window *w = start();
        make_width(w, 2400);
        QHash<QString, QRect> roomy;
        for (const QString &key : first_row)
            roomy.insert(key, widget(w, key)->geometry());

        make_width(w, width);
        QWidget *top = platform::widget_of(w);
        QCOMPARE(top->width(), width);
        const QRect result = widget(w, main_window::keys::result)->geometry();
        QVERIFY(top->rect().contains(result));
        QVERIFY(widget(w, main_window::keys::result)->isVisible());
        for (const QString &key : first_row) {
            const QRect at = widget(w, key)->geometry();
            QVERIFY2(top->rect().contains(at), qPrintable(key));
            QVERIFY2(at.bottom() < result.top(), qPrintable(key));
            for (const QString &other : first_row) {
                if (other != key)
                    QVERIFY2(!at.intersects(widget(w, other)->geometry()), qPrintable(key + " and " + other));
            }
            QVERIFY2(at.width() * 2 >= roomy.value(key).width(), qPrintable(key));
        }
        for (const QString &key : {main_window::keys::books, main_window::keys::chapters, main_window::keys::verses})
            QCOMPARE(widget(w, key)->width(), roomy.value(key).width());
        // Where the window is as wide as the row's set sizes, the row is one
        // line of them.
        const int needed =
            roomy.value(main_window::keys::verses).right() + roomy.value(main_window::keys::intro).left();
        if (width >= needed) {
            for (const QString &key : first_row) {
                QCOMPARE(widget(w, key)->geometry().size(), roomy.value(key).size());
                QCOMPARE(widget(w, key)->geometry().center().y(), roomy.value(key).center().y());
            }
        }
    }

    // The window comes up maximised: what the screen then shows of it, every
    // edge included, is what the window draws, its text and all, not a buffer
    // left partly undrawn.
    void the_screen_shows_the_first_frame_drawn()
    {
        Folder folder;
        write_small_bible(folder);
        platform::Window *w = start();
        QWidget *top = platform::widget_of(w);
        QVERIFY(QTest::qWaitForWindowExposed(top));
        QTRY_VERIFY(top->isMaximized());
        settle();
        QWidget *area = platform::internal::element(w, main_window::keys::result).widget;
        const QRect where(area->mapTo(top, QPoint(0, 0)), area->size());
        const QImage shown = top->screen()->grabWindow(top->winId()).toImage().convertToFormat(QImage::Format_RGB32);
        const QImage whole = picture(top);
        const QImage drawn = whole.copy(where);
        QCOMPARE(shown.size(), whole.size());
        const QRgb base = area->palette().color(QPalette::Base).rgb() | 0xff000000;
        int text = 0;
        for (int y = 0; y < drawn.height(); ++y) {
            for (int x = 0; x < drawn.width(); ++x)
                text += (drawn.pixel(x, y) | 0xff000000) != base;
        }
        QVERIFY2(text > 100, "the result area draws no text");
        QVERIFY(shown == whole);
    }

    // A count message longer than the field shows its start: the number.

    void the_count_field_shows_the_message_from_its_start()
    {
        Folder folder;
        write_small_bible(folder);
        platform::Window *w = start();
        make_width(w, 800);
        QLineEdit *count = line(w, main_window::keys::count);
        QLineEdit *box = line(w, main_window::keys::search_box);
        type(box, QStringLiteral("chapter one, first verse"));
        settle();
        press(Qt::Key_Return);
        QCOMPARE(settle(), 1);
        const QString message = QStringLiteral("66 results found for 'chapter one, first verse'");
        QCOMPARE(count->text(), message);
        QVERIFY(count->fontMetrics().horizontalAdvance(message) > count->width()); // it does not fit
        const QImage shown = picture(count);

        // The field as it shows a start of the message that fits it whole.
        const QString start = QStringLiteral("66 results found");
        count->setText(start);
        const QImage expected = picture(count);
        const int columns = count->fontMetrics().horizontalAdvance(start);
        QCOMPARE(shown.copy(0, 0, columns, shown.height()), expected.copy(0, 0, columns, expected.height()));
    }

    void after_clear_the_keys_go_to_the_search_box_data()
    {
        QTest::addColumn<bool>("by_key");
        QTest::newRow("a click on clear") << false;
        QTest::newRow("Space on the focused clear") << true;
    }
    void after_clear_the_keys_go_to_the_search_box()
    {
        QFETCH(bool, by_key);
        Folder folder;
        write_small_bible(folder);
        platform::Window *w = start();
        QLineEdit *box = line(w, main_window::keys::search_box);
        type(box, QStringLiteral("heaven"));
        settle();
        auto *clear = qobject_cast<QPushButton *>(widget(w, main_window::keys::clear));
        if (by_key) {
            clear->setFocus(Qt::TabFocusReason);
            press(Qt::Key_Space);
        } else {
            QTest::mouseClick(clear, Qt::LeftButton);
        }
        QCOMPARE(settle(), 1);
        QCOMPARE(box->text(), QString());

        for (char c : QByteArray("love"))
            press(c);
        settle();
        QCOMPARE(box->text(), QStringLiteral("love"));
    }

    // The search box and the result area each keep their selection while the
    // other has the focus, as long as it is the one "copy" takes; a newer
    // selection in the other takes its place on the screen too.
    void only_the_current_selection_looks_selected_data()
    {
        QTest::addColumn<bool>("box_first");
        QTest::newRow("the search box, then the result area") << true;
        QTest::newRow("the result area, then the search box") << false;
    }
    void only_the_current_selection_looks_selected()
    {
        QFETCH(bool, box_first);
        Folder folder;
        write_small_bible(folder);
        platform::Window *w = start();
        QLineEdit *box = line(w, main_window::keys::search_box);
        QPlainTextEdit *result = area(w, main_window::keys::result);
        type(box, QStringLiteral("the heaven"));
        settle();

        auto select_in_box = [&] {
            QTest::mouseClick(box, Qt::LeftButton);
            press(Qt::Key_End);
            for (int i = 0; i < 6; ++i)
                press(Qt::Key_Left, Qt::ShiftModifier);
        };
        auto select_in_result = [&] {
            QTest::mouseClick(result->viewport(), Qt::LeftButton, {}, QPoint(4, 4));
            press(Qt::Key_Home, Qt::ControlModifier);
            for (int i = 0; i < 7; ++i)
                press(Qt::Key_Right, Qt::ShiftModifier);
        };
        QWidget *first = box_first ? static_cast<QWidget *>(box) : result->viewport();
        QWidget *second = box_first ? result->viewport() : static_cast<QWidget *>(box);
        if (box_first)
            select_in_box();
        else
            select_in_result();
        settle();
        QVERIFY(highlighted_pixels(picture(first), first->palette()) > 0);
        // Wherever the user has scrolled the earlier element to stays as it is.
        QScrollBar *down = result->verticalScrollBar();
        down->setValue(down->maximum() / 2);
        const int scrolled = down->value();

        if (box_first)
            select_in_result();
        else
            select_in_box();
        settle();
        QVERIFY(highlighted_pixels(picture(second), second->palette()) > 0);
        if (!box_first) {
            QCOMPARE(down->value(), scrolled);
            down->setValue(0); // back to where the earlier selection was
        }
        QCOMPARE(highlighted_pixels(picture(first), first->palette()), 0);
        QCOMPARE(box->text(), QStringLiteral("the heaven"));
        QCOMPARE(platform::current_selection(w, main_window::keys::result),
                 std::optional<QString>(box_first ? QStringLiteral("Genesis") : QStringLiteral("heaven")));
    }
};

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    MainWindow main_window;
    return QTest::qExec(&main_window, argc, argv);
}

#include "test_main_window.moc"
