// The record of a text's verse numbers: what it maps and what it refuses,
// and a folder without one, numbered as the King James.

#include "scripture/core/text_folder_files.h"
#include "scripture/core/verse_map.h"
#include "support/folder.h"

#include <QTest>

using scripture::verses::Place;

// Qt Test runs each private slot as a test, except that a slot ending in _data supplies the rows
// for the slot of the same name without that ending. The two refusal slots must therefore keep
// matching names.
class TestVerseMap : public QObject {
    Q_OBJECT

private slots:
    void maps_runs_of_verses();
    void refuses_what_is_no_record_data();
    void refuses_what_is_no_record();
    void a_folder_without_a_record_is_numbered_as_the_king_james();
};

void TestVerseMap::maps_runs_of_verses()
{
    // Each run line gives a book file, the text's first verse, the King James verse it answers to
    // and a count. The Malachi run covers six verses, so 3:19 to 3:24 become 4:1 to 4:6.
    const auto map = scripture::verses::parse_record(QStringLiteral(
        "versaloom-verses 1\nversification Leningrad\nmalachi.txt\t3:19\t4:1\t6\npsalms.txt\t3:2\t3:1\t8\n"));
    QVERIFY(map);
    QCOMPARE(map->versification, QStringLiteral("Leningrad"));
    // The parentheses around Place keep the comma in its braces from splitting the macro's
    // arguments.
    QCOMPARE(map->king_james_of("malachi.txt", {3, 19}), (Place{4, 1}));
    QCOMPARE(map->king_james_of("malachi.txt", {3, 24}), (Place{4, 6}));
    QCOMPARE(map->king_james_of("malachi.txt", {3, 18}), (Place{3, 18})); // before the run
    QCOMPARE(map->king_james_of("malachi.txt", {3, 25}), (Place{3, 25})); // past it
    // The Psalms run starts at 3:2, so 3:1 keeps its number, though 3:2 maps to 3:1 as well. Its
    // eighth and last verse is 3:9, which becomes 3:8.
    QCOMPARE(map->king_james_of("psalms.txt", {3, 1}), (Place{3, 1}));
    QCOMPARE(map->king_james_of("psalms.txt", {3, 9}), (Place{3, 8}));
    QCOMPARE(map->king_james_of("john.txt", {3, 16}), (Place{3, 16}));
    // King James Malachi 4 is made of the text's chapters 3 and 4.
    QCOMPARE(map->chapters_into("malachi.txt", 4), (QList<int>{3, 4}));
    QCOMPARE(map->chapters_into("john.txt", 3), (QList<int>{3}));
    // As written, read back.
    const QList<scripture::verses::Run> runs = {{"malachi.txt", {3, 19}, {4, 1}, 6}};
    const auto again = scripture::verses::parse_record(scripture::verses::record_text("Leningrad", runs));
    QVERIFY(again);
    // 3:21 lies two verses after the run's start, hence two after 4:1.
    QCOMPARE(again->king_james_of("malachi.txt", {3, 21}), (Place{4, 3}));
}

// The first rows spoil the two header lines; from the tobit.txt row on, the header stays the same
// and a single run line is at fault.
void TestVerseMap::refuses_what_is_no_record_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << "";
    QTest::newRow("another version") << "versaloom-verses 2\nversification KJV\n";
    QTest::newRow("no versification") << "versaloom-verses 1\n";
    QTest::newRow("no line end at the end") << "versaloom-verses 1\nversification KJV";
    QTest::newRow("no book of the catalogue") << "versaloom-verses 1\nversification KJV\ntobit.txt\t1:1\t1:2\t1\n";
    QTest::newRow("a leading zero") << "versaloom-verses 1\nversification KJV\njohn.txt\t03:1\t3:2\t1\n";
    QTest::newRow("no verses") << "versaloom-verses 1\nversification KJV\njohn.txt\t3:1\t3:2\t0\n";
    QTest::newRow("three fields") << "versaloom-verses 1\nversification KJV\njohn.txt\t3:1\t3:2\n";
    // Two verses counted from 3:65535 would reach 3:65536.
    QTest::newRow("a run past any verse") << "versaloom-verses 1\nversification KJV\njohn.txt\t3:65535\t3:2\t2\n";
}

void TestVerseMap::refuses_what_is_no_record()
{
    QFETCH(QString, text);
    QVERIFY(!scripture::verses::parse_record(text));
}

void TestVerseMap::a_folder_without_a_record_is_numbered_as_the_king_james()
{
    fixture::Folder folder;
    auto map = scripture::verses::read_map(folder.path());
    QVERIFY(map);
    QCOMPARE(map->versification, QStringLiteral("KJV"));
    // An empty table leaves verse numbers as they are.
    QVERIFY(map->to_king_james.isEmpty());
    // A record that is a folder is no record.
    QVERIFY(folder.make_folder(scripture::text_folder::verses_record));
    // Only a missing record gives the King James default; a folder under the record's name gives
    // no map at all.
    QVERIFY(!scripture::verses::read_map(folder.path()));
}

QTEST_MAIN(TestVerseMap)
#include "test_verse_map.moc"
