// A hit's shape: shown as its book's name and its line, found under a place
// of the shown text, and traced to its chapter and verse.

#include "keyword_search/core/hits.h"

#include <QTest>

using namespace keyword_search;

// Builds found lines by hand and checks the plain functions that turn them into shown text and
// back. hit_texts gives the text of each hit and joined_hits the whole, while hit_at and hit_start
// must agree with those texts at each place. chapter_of and chapter_and_verse read the numbers at
// the front of a line. Qt Test runs each slot once per row of the slot with the same name and
// "_data" added; no state passes between tests.
class Hits : public QObject {
    Q_OBJECT

private slots:
    void shown_as_name_and_line_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("line");
        QTest::newRow("a verse") << "john.txt"
                                 << "John"
                                 << "3:16 For God so loved the world\n";
        QTest::newRow("a book's last line, without a line break") << "first_samuel.txt"
                                                                  << "First Samuel"
                                                                  << "31:13 And they took their bones";
        // The line repeats the name and holds a second colon, so searching for either could
        // mislead; line_start must still give 5, just past "Mark" and its line break.
        QTest::newRow("a line that holds the name, a CR and a colon") << "mark.txt"
                                                                      << "Mark"
                                                                      << "1:1 Mark\r:\n";
        // Here line_start equals the length of the text, 5 for "Jude" and its line break, which
        // sliced() still accepts and answers with an empty string.
        QTest::newRow("an empty line") << "jude.txt"
                                       << "Jude" << QString();
    }
    void shown_as_name_and_line()
    {
        QFETCH(QString, file);
        QFETCH(QString, name);
        QFETCH(QString, line);
        const FoundLine hit{file, 3, line};
        // value(0) gives an empty string if no text came back, so the comparison below fails
        // instead of an index running out of range.
        const QString text = hit_texts({hit}).value(0);
        QCOMPARE(text, name + u'\n' + line); // what the scratch file and the result area hold
        // The same hit twice is shown twice, with nothing put between the two.
        QCOMPARE(joined_hits({hit, hit}), text + text);
        QCOMPARE(text.sliced(line_start(hit)), line);
    }

    void the_hit_under_a_place()
    {
        // The texts are 12, 10 and 11 characters long, so the hits start at 0, 12 and 22. The
        // middle line has no line break, so "Jude" follows "1:1 b" directly and line breaks alone
        // cannot tell the hits apart.
        const QList<FoundLine> hits = {{QStringLiteral("john.txt"), 0, QStringLiteral("3:16 a\n")},
                                       {QStringLiteral("acts.txt"), 0, QStringLiteral("1:1 b")},
                                       {QStringLiteral("jude.txt"), 0, QStringLiteral("1:1 c\n")}};
        const QStringList texts = hit_texts(hits);
        const QString shown = joined_hits(hits);
        QCOMPARE(shown, texts.join(QString()));
        for (qsizetype at = 0; at < shown.size(); ++at) {
            const std::optional<qsizetype> found = hit_at(hits, at);
            // QVERIFY leaves the test on failure, so found is never read below without a value.
            QVERIFY(found);
            // The place lies within the hit found, and the hit stands there.
            const qsizetype start = hit_start(hits, *found);
            QVERIFY(start <= at && at < start + texts[*found].size());
            QCOMPARE(shown.sliced(start, texts[*found].size()), texts[*found]);
        }
        QCOMPARE(hit_at(hits, 0), 0);
        // Place 12 is already the second hit's; the first one's line break, at 11, is still its
        // own.
        QCOMPARE(hit_at(hits, texts[0].size()), 1);
        QCOMPARE(hit_at(hits, shown.size() - 1), 2);
        QVERIFY(!hit_at(hits, shown.size())); // past a line break: no hit's
        QVERIFY(!hit_at(hits, -1));
        QVERIFY(!hit_at(QList<FoundLine>{}, 0));
        // The index one past the last hit is allowed and gives the length of the whole text, 33.
        QCOMPARE(hit_start(hits, 3), shown.size());
        // The end of the text beside a last line without a line break is that
        // line's.
        const QList<FoundLine> open_end = {hits[0], hits[1]};
        // Place 22 is the end of this shorter text and still counts as hit 1; place 23 does not.
        QCOMPARE(hit_at(open_end, texts[0].size() + texts[1].size()), 1);
        QVERIFY(!hit_at(open_end, texts[0].size() + texts[1].size() + 1));
    }

    // The chapter as the chapter lookups count it, and the verse as written;
    // "-" for none.
    void chapter_and_verse_of_a_line_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("chapter");
        QTest::addColumn<QString>("reference");
        QTest::newRow("a verse") << "3:16 For God so loved the world\n" << 3 << "3:16";
        QTest::newRow("nothing after the numbers") << "150:6" << 150 << "150:6";
        QTest::newRow("a line break right after") << "1:1\n" << 1 << "1:1";
        QTest::newRow("the verse ends at the first non-digit") << "2:3:4 x" << 2 << "2:3";
        QTest::newRow("a verse with leading zeros, as written") << "3:016 x" << 3 << "3:016";
        QTest::newRow("verse 0, as written") << "1:0 x" << 1 << "1:0";
        // The two functions part here: chapter_of still gives 3, but without a verse digit
        // chapter_and_verse gives nothing.
        QTest::newRow("a chapter but no verse") << "3: x" << 3 << "-";
        QTest::newRow("a chapter with a leading zero is none") << "03:16 x" << 0 << "-";
        QTest::newRow("chapter 0 is none") << "0:1 x" << 0 << "-";
        QTest::newRow("a space before the chapter") << " 3:16 x" << 0 << "-";
        QTest::newRow("no colon") << "316 x\n" << 0 << "-";
        QTest::newRow("a title") << "The Gospel of John\n" << 0 << "-";
        // A test that follows Unicode, such as QChar::isDigit, would accept this digit; only 0 to
        // 9 may form a chapter.
        QTest::newRow("other scripts' digits") << QString::fromUtf8("\xD9\xA3:16 x") << 0 << "-";
        QTest::newRow("the largest chapter an int holds") << "2147483647:1" << 2147483647 << "2147483647:1";
        // One more than an int can hold must give no chapter, not a wrapped or cut number.
        QTest::newRow("a chapter past it") << "2147483648:1" << 0 << "-";
        QTest::newRow("an empty line") << "" << 0 << "-";
    }
    void chapter_and_verse_of_a_line()
    {
        QFETCH(QString, line);
        QFETCH(int, chapter);
        QFETCH(QString, reference);
        // A 0 in the chapter column stands for no value at all, not for a chapter 0.
        QCOMPARE(chapter_of(line), chapter > 0 ? std::optional<int>(chapter) : std::nullopt);
        const std::optional<ChapterAndVerse> numbers = chapter_and_verse(line);
        QCOMPARE(numbers.has_value(), reference != u"-");
        if (numbers) {
            QCOMPARE(numbers->chapter, chapter);
            QCOMPARE(numbers->reference.toString(), reference);
            // The verse is the text after the colon, not a number: "3:016" gives "016", zeros
            // kept.
            QCOMPARE(numbers->verse.toString(), reference.sliced(reference.indexOf(u':') + 1));
            QVERIFY(line.startsWith(numbers->reference));
        }
    }
};

QTEST_APPLESS_MAIN(Hits)
#include "test_hits.moc"
