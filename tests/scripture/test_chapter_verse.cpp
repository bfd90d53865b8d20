// Passage lookup on small book files: which lines make a chapter, which line
// a position picks, the chapter count, and the number lists of the selectors.

#include "scripture/core/chapter_verse.h"
#include "support/folder.h"

#include <QDir>
#include <QTest>
#include <climits>
#include <sys/stat.h>

namespace {

using fixture::Folder;
using Kind = platform::Fault::Kind;

// Most file tests write and look up this bare name. It is resolved against the current folder,
// which is why the failure tests expect the fault to name QDir::currentPath() as the folder.
const QString book = QStringLiteral("book.txt");

} // namespace

// A slot with a partner ending in _data runs once for each row of that table. The lookups of a
// file write it into a Folder of their own first; the tests of the count, the cap and the number
// lists hand their input over directly and read no disk.
class ChapterVerseTest : public QObject {
    Q_OBJECT

private slots:
    // Expected lines end in "\n" whichever line end the file used, and a last line without one
    // stays without. A chapter that no line bears is an empty list, which is a success and no
    // failure.
    void get_chap_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("chap");
        QTest::addColumn<QStringList>("expected");

        QTest::newRow("a chapter no line bears") << QByteArray("1:1 a\n1:2 b\n") << 2 << QStringList{};
        // The text before the colon is compared with the chapter number as text. "03", " 3" and "3
        // " all differ from "3", so one line of the four is left; a comparison by numeric value
        // would take "03" as well.
        QTest::newRow("03 and space-3 are not chapter 3")
            << QByteArray("03:1 zero\n 3:1 space\n3 :1 after\n3:1 real\n") << 3 << QStringList{"3:1 real\n"};
        QTest::newRow("3: with nothing after is chapter 3")
            << QByteArray("3:\n3:1 a\n") << 3 << QStringList{"3:\n", "3:1 a\n"};
        // 13 ends in the digit 3 and 31 begins with it, so a match on part of the field would
        // return three lines instead of one.
        QTest::newRow("other chapters sharing digits")
            << QByteArray("13:1 a\n31:1 b\n3:1 c\n") << 3 << QStringList{"3:1 c\n"};
        QTest::newRow("chapter 2 after chapter 3, in file order")
            << QByteArray("2:1 a\n3:1 b\n2:2 c\n3:2 d\n2:3 e\n") << 2 << QStringList{"2:1 a\n", "2:2 c\n", "2:3 e\n"};
        // The line "1" has no colon, so its field is the whole line with its line end, and "1\n"
        // is not "1".
        QTest::newRow("titles and blank lines passed over")
            << QByteArray("Title\n\n1:1 a\n1\n1:2 b\n") << 1 << QStringList{"1:1 a\n", "1:2 b\n"};
        // The field of the first line is "1 a", not "1". The second colon of "1:1 c: d" is plain
        // text of the verse.
        QTest::newRow("the field ends at the first colon")
            << QByteArray("1 a:b\n1:1 c: d\n") << 1 << QStringList{"1:1 c: d\n"};
        // Both bare numbers lack a colon, but the middle one is read as "2\n" and fails to match,
        // while the last has no line end and is exactly "2".
        QTest::newRow("a last line that is the number alone")
            << QByteArray("2:1 a\n2\n2") << 2 << QStringList{"2:1 a\n", "2"};
        QTest::newRow("a last line without terminator")
            << QByteArray("1:1 a\n1:2 b") << 1 << QStringList{"1:1 a\n", "1:2 b"};
        QTest::newRow("CR LF") << QByteArray("1:1 a\r\n2:1 b\r\n1:2 c\r\n") << 1 << QStringList{"1:1 a\n", "1:2 c\n"};
        QTest::newRow("CR") << QByteArray("1:1 a\r2:1 b\r1:2 c\r") << 1 << QStringList{"1:1 a\n", "1:2 c\n"};
        QTest::newRow("LF") << QByteArray("1:1 a\n2:1 b\n1:2 c\n") << 1 << QStringList{"1:1 a\n", "1:2 c\n"};
        // One file may mix the three kinds of line end; each line is still split off on its own
        // and comes back with "\n".
        QTest::newRow("mixed line ends") << QByteArray("1:1 a\r\n1:2 b\r1:3 c\n") << 1
                                         << QStringList{"1:1 a\n", "1:2 b\n", "1:3 c\n"};
        QTest::newRow("UTF-8 text kept as it is")
            << QByteArray("1:1 \xe1\xbc\x90\xce\xbd \xe1\xbc\x80\xcf\x81\xcf\x87\xe1\xbf\x87\n") << 1
            << QStringList{QString::fromUtf8("1:1 \xe1\xbc\x90\xce\xbd \xe1\xbc\x80\xcf\x81\xcf\x87\xe1\xbf\x87\n")};
    }

    // Writes the row's bytes to disk, then compares the whole list, so a missing line, an extra
    // one or a changed order all fail.
    void get_chap()
    {
        QFETCH(QByteArray, file);
        QFETCH(int, chap);
        QFETCH(QStringList, expected);
        Folder folder;
        folder.write(book, file);
        platform::Fault why;
        const std::optional<QStringList> lines = ChapterVerse::get_chap(book, chap, &why);
        // QVERIFY2 leaves the test when there is no value, so the dereference below is reached
        // with a list in hand. The message is the fault's own sentence.
        QVERIFY2(lines.has_value(), qPrintable(why.words()));
        QCOMPARE(*lines, expected);
    }

    // The column "ver" is a position among the chapter's lines, counted from 1, and not the verse
    // number written in the line.
    void get_verse_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("chap");
        QTest::addColumn<int>("ver");
        QTest::addColumn<QString>("expected");

        QTest::newRow("position 3 of verses 1, 2, 4")
            << QByteArray("1:1 a\n1:2 b\n1:4 d\n2:3 x\n") << 1 << 3 << QStringLiteral("1:4 d\n");
        QTest::newRow("first position") << QByteArray("1:1 a\n1:2 b\n") << 1 << 1 << QStringLiteral("1:1 a\n");
        // Chapter 2 owns the first and third lines of the file. Position 2 must count those alone
        // and pass over 3:1 between them.
        QTest::newRow("chapter lines scattered")
            << QByteArray("2:1 a\n3:1 b\n2:2 c\n") << 2 << 2 << QStringLiteral("2:2 c\n");
        // The line comes back as it stands in the file; no "\n" is added to it.
        QTest::newRow("last line without terminator")
            << QByteArray("1:1 a\n1:2 b") << 1 << 2 << QStringLiteral("1:2 b");
        QTest::newRow("CR LF read as LF") << QByteArray("1:1 a\r\n1:2 b\r\n") << 1 << 2 << QStringLiteral("1:2 b\n");
    }

    void get_verse()
    {
        QFETCH(QByteArray, file);
        QFETCH(int, chap);
        QFETCH(int, ver);
        QFETCH(QString, expected);
        Folder folder;
        folder.write(book, file);
        platform::Fault why;
        const std::optional<QString> line = ChapterVerse::get_verse(book, chap, ver, &why);
        QVERIFY2(line.has_value(), qPrintable(why.words()));
        QCOMPARE(*line, expected);
    }

    // Each failure comes back as nothing, with a fault that names the file
    // and what is wrong, never as a crash or an empty success.
    void lookups_report_failure_data()
    {
        QTest::addColumn<QString>("setup"); // "file", "missing" or "folder"
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("chap");
        QTest::addColumn<int>("ver"); // 0 with get_chap
        QTest::addColumn<bool>("verse_lookup");
        QTest::addColumn<Kind>("reason");
        QTest::addColumn<qint64>("lines"); // the chapter's, for a fault of a chapter

        // The suffix makes the literal a long long, which is what qint64 is. QTest wants the
        // streamed type to match the column's, and a plain 0 would be an int.
        QTest::newRow("missing") << "missing" << QByteArray() << 1 << 0 << false << Kind::missing << 0ll;
        QTest::newRow("a folder, not a file")
            << "folder" << QByteArray() << 1 << 0 << false << Kind::not_regular << 0ll;
        // The byte e9 opens a sequence of three bytes in UTF-8, but a line end follows it, so the
        // text cannot be decoded.
        QTest::newRow("not UTF-8") << "file" << QByteArray("1:1 caf\xe9\n") << 1 << 0 << false << Kind::not_utf8 << 0ll;
        QTest::newRow("verse of a missing book") << "missing" << QByteArray() << 1 << 1 << true << Kind::missing << 0ll;
        QTest::newRow("verse of a book not UTF-8")
            << "file" << QByteArray("1:1 \xff\n") << 1 << 1 << true << Kind::not_utf8 << 0ll;
        // The count in the fault is the number of lines the chapter has, here 2, and not the
        // position asked for, which is 3.
        QTest::newRow("position beyond the chapter")
            << "file" << QByteArray("1:1 a\n1:2 b\n2:1 c\n") << 1 << 3 << true << Kind::no_verse_at << 2ll;
        // Positions start at 1, so 0 and the -1 of the next row must be refused before they are
        // turned into an index.
        QTest::newRow("position 0") << "file" << QByteArray("1:1 a\n") << 1 << 0 << true << Kind::no_verse_at << 1ll;
        QTest::newRow("negative position")
            << "file" << QByteArray("1:1 a\n") << 1 << -1 << true << Kind::no_verse_at << 1ll;
        // get_chap answers such a chapter with an empty list, but a verse lookup has nothing to
        // pick from and fails with a count of 0.
        QTest::newRow("position in a chapter no line bears")
            << "file" << QByteArray("1:1 a\n") << 2 << 1 << true << Kind::no_verse_at << 0ll;
        // The file has 10003 lines, 10001 of them in chapter 2. The lines of chapters 1 and 3
        // around it show that the count takes in the asked chapter alone.
        const QByteArray too_many = "1:1 a\n" + QByteArray("2:1 b\n").repeated(10001) + "3:1 c";
        QTest::newRow("a chapter of more verses than a chapter has")
            << "file" << too_many << 2 << 0 << false << Kind::too_many_verses << 10001ll;
        // Position 1 does exist here. The lookup is refused all the same, because the cap holds
        // for the whole chapter before a verse is picked from it.
        QTest::newRow("a verse of such a chapter")
            << "file" << too_many << 2 << 1 << true << Kind::too_many_verses << 10001ll;
    }

    void lookups_report_failure()
    {
        QFETCH(QString, setup);
        QFETCH(QByteArray, file);
        QFETCH(int, chap);
        QFETCH(int, ver);
        QFETCH(bool, verse_lookup);
        QFETCH(Kind, reason);
        QFETCH(qint64, lines);
        Folder folder;
        // With "missing" neither branch runs, so the new folder holds no file of that name.
        if (setup == u"file")
            folder.write(book, file);
        else if (setup == u"folder")
            QVERIFY(folder.make_folder(book));

        platform::Fault why;
        // One Fault serves both kinds of lookup, so the checks below need not know which of the
        // two filled it.
        const bool found = verse_lookup ? ChapterVerse::get_verse(book, chap, ver, &why).has_value()
                                        : ChapterVerse::get_chap(book, chap, &why).has_value();
        QVERIFY(!found);
        QCOMPARE(why.kind, reason);
        QCOMPARE(why.file, book);
        QCOMPARE(why.folder, QDir::currentPath());
        // The fault carries the file's mode bits, from which its words can tell a folder from
        // other things that are not regular files.
        if (reason == Kind::not_regular)
            QVERIFY(S_ISDIR(why.mode));
        // Chapter and count are compared for these two kinds alone, since the other faults concern
        // the whole file.
        if (reason == Kind::no_verse_at || reason == Kind::too_many_verses) {
            QCOMPARE(why.chapter, chap);
            QCOMPARE(why.count, lines);
        }
        if (reason == Kind::no_verse_at)
            QCOMPARE(why.verse, ver);
        // Without a place for the reason the answer is the same.
        QVERIFY(verse_lookup ? !ChapterVerse::get_verse(book, chap, ver) : !ChapterVerse::get_chap(book, chap));
    }

    // The lines in hand, capped as get_chap caps what it reads.
    void capped_chapter_data()
    {
        QTest::addColumn<int>("lines");
        QTest::addColumn<bool>("given");
        QTest::newRow("as many as a chapter may have") << 10000 << true;
        QTest::newRow("one more") << 10001 << false;
    }
    void capped_chapter()
    {
        QFETCH(int, lines);
        QFETCH(bool, given);
        // One line of chapter 1 and one of chapter 3 enclose the lines of chapter 2. At the limit
        // the list has 10002 lines and must still pass, as 10000 of them belong to the chapter.
        QStringList read{QStringLiteral("1:1 a\n")};
        for (int i = 0; i < lines; ++i)
            read.append(QStringLiteral("2:1 b\n"));
        read.append(QStringLiteral("3:1 c"));
        platform::Fault why;
        // No file is written in this test: the name is passed so that the fault can bear it.
        const std::optional<QStringList> chapter = ChapterVerse::capped_chapter(book, read, 2, &why);
        QCOMPARE(chapter.has_value(), given);
        if (given) {
            QCOMPARE(chapter->size(), lines);
        } else {
            QCOMPARE(why.kind, Kind::too_many_verses);
            QCOMPARE(why.file, book);
            QCOMPARE(why.count, 10001);
            QCOMPARE(why.chapter, 2);
        }
    }

    // Every lookup reads the file again, by a name in any letter case.
    void lookups_read_afresh_by_any_letter_case()
    {
        // The file is in small letters and is asked for with capitals. The fallback "failed" turns
        // a refused lookup into a readable mismatch.
        Folder folder;
        folder.write(QStringLiteral("song_of_solomon.txt"), "1:1 The song of songs.\n1:2 Let him kiss me.\n");
        const QString asked = QStringLiteral("Song_Of_Solomon.txt");
        QCOMPARE(ChapterVerse::get_chap(asked, 1).value_or(QStringList{"failed"}),
                 (QStringList{"1:1 The song of songs.\n", "1:2 Let him kiss me.\n"}));
        QCOMPARE(ChapterVerse::get_verse(asked, 1, 2).value_or("failed"), QStringLiteral("1:2 Let him kiss me.\n"));

        // The same name now holds other text, with a CR LF and an unended last line. Anything kept
        // from the first reading would show up as the old verses.
        folder.write(QStringLiteral("song_of_solomon.txt"), "1:1 Changed.\r\n1:2 Changed too.");
        QCOMPARE(ChapterVerse::get_chap(asked, 1).value_or(QStringList{"failed"}),
                 (QStringList{"1:1 Changed.\n", "1:2 Changed too."}));
        QCOMPARE(ChapterVerse::get_verse(asked, 1, 2).value_or("failed"), QStringLiteral("1:2 Changed too."));
    }

    // 0 can stand for "no count" in this table because chapter 0 is itself refused, as the row
    // "zero" shows.
    void chapter_count_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<int>("expected"); // 0: no count

        // The highest number in the list is 151 and the line before the last says 7; neither has a
        // say, since the last line alone gives the count.
        QTest::newRow("150 from the last line alone")
            << QStringList{"1:1 a\n", "151:1 b\n", "7:1 c\n", "150:6 d"} << 150;
        QTest::newRow("a one-chapter book") << QStringList{"1:1 a\n", "1:2 b\n"} << 1;
        QTest::newRow("a last line of 3: alone") << QStringList{"1:1 a\n", "3:"} << 3;
        // Without a line end the field is exactly "7". The later row with "7\n" has no colon
        // either, so the line end stays in the field and there is no count.
        QTest::newRow("the number alone, no terminator") << QStringList{"1:1 a\n", "7"} << 7;
        QTest::newRow("INT_MAX") << QStringList{"2147483647:1 a"} << INT_MAX;
        QTest::newRow("an empty book") << QStringList{} << 0;
        QTest::newRow("a blank last line") << QStringList{"1:1 a\n", "\n"} << 0;
        QTest::newRow("an empty last line") << QStringList{"1:1 a\n", ""} << 0;
        QTest::newRow("a title last") << QStringList{"1:1 a\n", "The end\n"} << 0;
        QTest::newRow("the number alone with terminator") << QStringList{"1:1 a\n", "7\n"} << 0;
        QTest::newRow("an empty field") << QStringList{":1 a\n"} << 0;
        // Chapters are matched as text, so chapter 3 would not contain a line "03:1". Taking it as
        // 3 would offer a chapter that its own last line is not part of.
        QTest::newRow("a leading zero") << QStringList{"03:1 a\n"} << 0;
        QTest::newRow("zero") << QStringList{"0:1 a\n"} << 0;
        QTest::newRow("a plus sign") << QStringList{"+3:1 a\n"} << 0;
        QTest::newRow("a minus sign") << QStringList{"-3:1 a\n"} << 0;
        QTest::newRow("a leading space") << QStringList{" 3:1 a\n"} << 0;
        QTest::newRow("a trailing space") << QStringList{"3 :1 a\n"} << 0;
        QTest::newRow("digits then letters") << QStringList{"3a:1 a\n"} << 0;
        // A test by QChar::isDigit would accept this digit and the fullwidth one below; the digits
        // 0 to 9 of ASCII are what counts here.
        QTest::newRow("Arabic-Indic digit") << QStringList{QString::fromUtf8("\xd9\xa3:1 a\n")} << 0;
        QTest::newRow("fullwidth digit") << QStringList{QString::fromUtf8("\xef\xbc\x93:1 a\n")} << 0;
        QTest::newRow("INT_MAX + 1") << QStringList{"2147483648:1 a"} << 0;
        QTest::newRow("twenty digits") << QStringList{"99999999999999999999:1 a"} << 0;
        // 4294967299 is 2 to the power 32 plus 3, so arithmetic in 32 bits that is not checked for
        // overflow would give 3.
        QTest::newRow("a wrap to a small number") << QStringList{"4294967299:1 a"} << 0;
    }

    void chapter_count()
    {
        QFETCH(QStringList, lines);
        QFETCH(int, expected);
        const std::optional<int> count = ChapterVerse::chapter_count(lines);
        QCOMPARE(count.value_or(0), expected);
        // The comparison above cannot tell a returned 0 from no value at all; this one can.
        QCOMPARE(count.has_value(), expected != 0);
        // A count is always a chapter that the last line itself belongs to.
        if (count)
            QVERIFY(ChapterVerse::chapter_lines(lines, *count).endsWith(lines.last()));
    }

    // A sound book file offers its chapter count; any other is refused with
    // a sentence that names the file and the fault.
    void book_chapters_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<int>("expected"); // 0: refused
        QTest::addColumn<Kind>("reason");
        QTest::addColumn<QString>("claimed"); // the chapter a count too large claims

        QTest::newRow("one chapter") << QStringList{"1:1 a\n", "1:2 b"} << 1 << Kind::none << QString();
        QTest::newRow("150 chapters") << QStringList{"1:1 a\n", "150:6 b\n"} << 150 << Kind::none << QString();
        // The limit itself is allowed. The row also ties most_chapters to 10000, the number in its
        // line.
        QTest::newRow("as many as a book may have")
            << QStringList{"10000:1 a\n"} << ChapterVerse::most_chapters << Kind::none << QString();
        QTest::newRow("empty") << QStringList{} << 0 << Kind::empty_book << QString();
        QTest::newRow("a blank last line") << QStringList{"1:1 a\n", "\n"} << 0 << Kind::no_closing_verse << QString();
        QTest::newRow("a title last") << QStringList{"1:1 a\n", "The End"} << 0 << Kind::no_closing_verse << QString();
        QTest::newRow("a leading zero") << QStringList{"01:1 a\n"} << 0 << Kind::no_closing_verse << QString();
        QTest::newRow("the number alone with line end")
            << QStringList{"1:1 a\n", "1\n"} << 0 << Kind::no_closing_verse << QString();
        QTest::newRow("one chapter too many")
            << QStringList{"10001:1 a\n"} << 0 << Kind::too_many_chapters << QStringLiteral("10001");
        // The number fits no int, so chapter_count gives nothing for it. The reason must still be
        // the excess and not a missing verse line, and the number is carried as text.
        QTest::newRow("past any int") << QStringList{"1:1 a\n", "99999999999999999999:1 b\n"} << 0
                                      << Kind::too_many_chapters << QStringLiteral("99999999999999999999");
    }

    void book_chapters()
    {
        QFETCH(QStringList, lines);
        QFETCH(int, expected);
        QFETCH(Kind, reason);
        QFETCH(QString, claimed);
        platform::Fault why;
        const std::optional<int> count = ChapterVerse::book_chapters(book, lines, &why);
        QCOMPARE(count.value_or(0), expected);
        QCOMPARE(ChapterVerse::book_chapters(book, lines), count); // the same without a place for the reason
        // A success leaves the fault at Kind::none and gives the same number as chapter_count,
        // which does not know the limit.
        if (expected) {
            QCOMPARE(count, ChapterVerse::chapter_count(lines));
            QCOMPARE(why.kind, Kind::none);
            return;
        }
        QCOMPARE(why.kind, reason);
        QCOMPARE(why.file, book);
        QCOMPARE(why.name, claimed);
    }

    // The list runs from first by step and includes last when a step lands on it. A step below 1
    // gives an empty list, even where the span falls.
    void nums_data()
    {
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        QTest::addColumn<int>("step");
        QTest::addColumn<QList<int>>("expected");

        QTest::newRow("1 to 5") << 1 << 5 << 1 << QList<int>{1, 2, 3, 4, 5};
        QTest::newRow("1 to 1") << 1 << 1 << 1 << QList<int>{1};
        QTest::newRow("last below first") << 1 << 0 << 1 << QList<int>{};
        QTest::newRow("5 down to 1") << 5 << 1 << 1 << QList<int>{};
        QTest::newRow("step lands on last") << 1 << 10 << 3 << QList<int>{1, 4, 7, 10};
        // After 7 the next number would be 10, which is past 9, so the list stops there.
        QTest::newRow("step passes last") << 1 << 9 << 3 << QList<int>{1, 4, 7};
        QTest::newRow("step beyond the span") << 1 << 3 << 5 << QList<int>{1};
        QTest::newRow("negative numbers") << -2 << 2 << 2 << QList<int>{-2, 0, 2};
        // Adding zero would never reach last, so this must end at once with nothing.
        QTest::newRow("step zero") << 1 << 5 << 0 << QList<int>{};
        QTest::newRow("negative step") << 1 << 5 << -1 << QList<int>{};
        QTest::newRow("negative step, falling span") << 5 << 1 << -1 << QList<int>{};
        QTest::newRow("up to INT_MAX") << INT_MAX - 2 << INT_MAX << 1 << QList<int>{INT_MAX - 2, INT_MAX - 1, INT_MAX};
        // INT_MAX - 5 plus 4 is INT_MAX - 1. One more step would overflow an int, so the end must
        // be found without computing that sum in int.
        QTest::newRow("step past INT_MAX") << INT_MAX - 5 << INT_MAX << 4 << QList<int>{INT_MAX - 5, INT_MAX - 1};
        QTest::newRow("step of INT_MAX") << 0 << INT_MAX << INT_MAX << QList<int>{0, INT_MAX};
        QTest::newRow("from INT_MIN") << INT_MIN << INT_MIN + 2 << 1 << QList<int>{INT_MIN, INT_MIN + 1, INT_MIN + 2};
        // INT_MIN plus INT_MAX is -1, and INT_MAX more gives INT_MAX - 1. The distance from first
        // to last does not fit an int either.
        QTest::newRow("whole span in one step")
            << INT_MIN << INT_MAX << INT_MAX << QList<int>{INT_MIN, -1, INT_MAX - 1};
    }

    void nums()
    {
        QFETCH(int, first);
        QFETCH(int, last);
        QFETCH(int, step);
        QFETCH(QList<int>, expected);
        QCOMPARE(ChapterVerse::nums(first, last, step), expected);
    }

    void nums_steps_by_one_unless_told() { QCOMPARE(ChapterVerse::nums(1, 3), (QList<int>{1, 2, 3})); }
};

// Runs under a QCoreApplication, as nothing here needs a window or a display.
QTEST_GUILESS_MAIN(ChapterVerseTest)
#include "test_chapter_verse.moc"
