// A hit's shape: made, taken apart again, found under a place of the shown
// text, and traced back to its book file, chapter and verse.

#include "keyword_search/core/hits.h"
#include "scripture/core/bible_file_names.h"
#include "scripture/core/book_names.h"

#include <QTest>

using namespace keyword_search;

// Exercises the hit functions as plain string handling: one group joins and splits hits, one finds
// the hit at an offset in the joined text, and one maps a hit's name and line back to a file,
// chapter and verse. Qt Test runs the private slots in turn and feeds each row of a "_data" slot
// to the slot of the same name. The tests share no state and need no application object, so each
// can run alone.
class Hits : public QObject {
    Q_OBJECT

private slots:
    void made_and_taken_apart_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("line");
        QTest::newRow("a verse") << "John"
                                 << "3:16 For God so loved the world\n";
        QTest::newRow("a book's last line, without a line break") << "First Samuel"
                                                                  << "31:13 And they took their bones";
        // The split must come at the first line feed. Here that gives line_start 5, and the
        // carriage return, the repeated name and the closing line feed all stay in the line.
        QTest::newRow("a line that holds the name, a CR and a colon") << "Mark"
                                                                      << "1:1 Mark\r:\n";
        // The hit is "Jude\n", so line_start is 5, the hit's full size, and slicing there gives an
        // empty string.
        QTest::newRow("an empty line") << "Jude" << QString();
    }
    void made_and_taken_apart()
    {
        QFETCH(QString, name);
        QFETCH(QString, line);
        const QString hit = make_hit(name, line);
        QCOMPARE(hit, name + u'\n' + line); // what the scratch file and the result area hold
        const Hit parts = parse_hit(hit);
        QCOMPARE(parts.display_name.toString(), name);
        QCOMPARE(parts.line.toString(), line);
        QCOMPARE(hit.sliced(parts.line_start), line);
    }

    void a_text_without_a_line_break_is_a_name()
    {
        const QString text = QStringLiteral("John");
        const Hit parts = parse_hit(text);
        QCOMPARE(parts.display_name.toString(), text);
        QVERIFY(parts.line.isEmpty());
        // With no line feed the offset is the text's size, 4 here, so a caller can still slice at
        // it without leaving the text.
        QCOMPARE(parts.line_start, text.size());
    }

    void the_hit_under_a_place()
    {
        // The sizes are 12, 10 and 11, so the hits start at 0, 12 and 22 of 33 characters. The
        // middle one has no line break, so a lookup that counted lines would go wrong after it.
        const QStringList hits = {make_hit(u"John", u"3:16 a\n"), make_hit(u"Acts", u"1:1 b"),
                                  make_hit(u"Jude", u"1:1 c\n")};
        const QString shown = hits.join(QString());
        for (qsizetype at = 0; at < shown.size(); ++at) {
            const std::optional<LocatedHit> found = hit_at(hits, at);
            QVERIFY(found);
            // The place lies within the hit found, and the hit stands there.
            QVERIFY(found->start <= at && at < found->start + hits[found->index].size());
            QCOMPARE(shown.sliced(found->start, hits[found->index].size()), hits[found->index]);
        }
        QCOMPARE(hit_at(hits, 0)->index, 0);
        // Offset 12 is one past the first hit and the start of the second: a hit owns its start
        // but not its end.
        QCOMPARE(hit_at(hits, hits[0].size())->index, 1);
        QCOMPARE(hit_at(hits, shown.size() - 1)->index, 2);
        QVERIFY(!hit_at(hits, shown.size())); // past a line break: no hit's
        QVERIFY(!hit_at(hits, -1));
        QVERIFY(!hit_at({}, 0));
        // The end of the text beside a last line without a line break is that
        // line's.
        const QStringList open_end = {hits[0], hits[1]};
        // Offset 22 is the size of this text. A text cursor can stand there, still on the last
        // hit's line.
        QCOMPARE(hit_at(open_end, hits[0].size() + hits[1].size())->index, 1);
        QVERIFY(!hit_at(open_end, hits[0].size() + hits[1].size() + 1));
    }

    void every_book_name_gives_its_file()
    {
        // A round trip over the whole file list: two files sharing one display name would fail
        // here for one of them.
        for (const QString &file : BibleFileNames::files())
            QCOMPARE(book_file(scripture::clean(file)), file);
        QCOMPARE(book_file(u"Eccliasiastes"), QStringLiteral("eccliasiastes.txt"));
        QCOMPARE(book_file(u"First Samuel"), QStringLiteral("first_samuel.txt"));
        QVERIFY(!book_file(u"first samuel")); // not a name the search gives
        QVERIFY(!book_file(u"Hezekiah"));
        QVERIFY(!book_file(u""));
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
        // The two functions part ways here: chapter_of gives 3, while chapter_and_verse gives
        // nothing.
        QTest::newRow("a chapter but no verse") << "3: x" << 3 << "-";
        QTest::newRow("a chapter with a leading zero is none") << "03:16 x" << 0 << "-";
        QTest::newRow("chapter 0 is none") << "0:1 x" << 0 << "-";
        QTest::newRow("a space before the chapter") << " 3:16 x" << 0 << "-";
        QTest::newRow("no colon") << "316 x\n" << 0 << "-";
        QTest::newRow("a title") << "The Gospel of John\n" << 0 << "-";
        // The first character counts as a digit in Unicode but not in ASCII, so a Unicode-wide
        // digit test would wrongly accept it.
        QTest::newRow("other scripts' digits") << QString::fromUtf8("\xD9\xA3:16 x") << 0 << "-";
        QTest::newRow("the largest chapter an int holds") << "2147483647:1" << 2147483647 << "2147483647:1";
        // One more than an int can hold must give no chapter, not a wrapped number.
        QTest::newRow("a chapter past it") << "2147483648:1" << 0 << "-";
        QTest::newRow("an empty line") << "" << 0 << "-";
    }
    void chapter_and_verse_of_a_line()
    {
        QFETCH(QString, line);
        QFETCH(int, chapter);
        QFETCH(QString, reference);
        // Chapter 0 in a row stands for no value, which works because 0 is never a valid chapter.
        QCOMPARE(chapter_of(line), chapter > 0 ? std::optional<int>(chapter) : std::nullopt);
        const std::optional<ChapterAndVerse> numbers = chapter_and_verse(line);
        QCOMPARE(numbers.has_value(), reference != u"-");
        if (numbers) {
            QCOMPARE(numbers->chapter, chapter);
            QCOMPARE(numbers->reference.toString(), reference);
            // The verse is kept as text, so "3:016" gives "016" and not 16.
            QCOMPARE(numbers->verse.toString(), reference.sliced(reference.indexOf(u':') + 1));
            QVERIFY(line.startsWith(numbers->reference));
        }
    }
};

QTEST_APPLESS_MAIN(Hits)
#include "test_hits.moc"
