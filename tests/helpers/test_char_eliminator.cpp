// Picking out the lines that hold digits: which characters are digits, how
// often a line is repeated, and reading a book-like file.

#include "helpers/char_eliminator.h"
#include "support/folder.h"

#include <QTest>

namespace {

// Builds the expected lists below: a line is picked once for each digit it holds, so "1:10 And
// God" stands three times. With times 0 the list is empty, which is what a line without digits
// must give.
QStringList repeated(const QString &text, int times)
{
    QStringList out;
    for (int i = 0; i < times; ++i)
        out.append(text);
    return out;
}

} // namespace

// Qt Test pairs the slots by name: X_data fills a table and X runs once for each of its rows,
// fetching the columns by the names given there. Renaming a slot or a column on one side only
// breaks the pair.
class CharEliminator : public QObject {
    Q_OBJECT

private slots:
    void digit_characters_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("digits");
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("no digits") << "In the beginning\n" << 0;
        QTest::newRow("verse number 1:10") << "1:10 And God\n" << 3;
        QTest::newRow("superscript two alone") << QStringLiteral("x\u00B2\n") << 1;
        QTest::newRow("superscripts one two three") << QStringLiteral("\u00B9\u00B2\u00B3") << 3;
        QTest::newRow("superscript four") << QStringLiteral("\u2074") << 1;
        QTest::newRow("one half is no digit") << QStringLiteral("\u00BD") << 0;
        // Fractions and Roman numerals have a numeric value in Unicode but no digit value, while
        // superscripts and circled digits have one. These rows keep the count from going by
        // numeric value.
        QTest::newRow("vulgar fraction one fifth is no digit") << QStringLiteral("\u2155") << 0;
        QTest::newRow("roman numeral is no digit") << QStringLiteral("\u2160\u216B") << 0;
        QTest::newRow("arabic-indic digits") << QStringLiteral("\u0660\u0661") << 2;
        QTest::newRow("fullwidth digit") << QStringLiteral("\uFF11") << 1;
        QTest::newRow("circled digit one") << QStringLiteral("\u2460") << 1;
        QTest::newRow("ethiopic digit one") << QStringLiteral("\u1369") << 1;
        // In UTF-16 this digit is a surrogate pair, so counting unit by unit would miss it or
        // count it twice.
        QTest::newRow("bold digit zero beyond the BMP counts once") << QStringLiteral("a\U0001D7CEb") << 1;
        QTest::newRow("non-digit beyond the BMP") << QStringLiteral("\U0001F600") << 0;
        QTest::newRow("aegean number one is no digit") << QStringLiteral("\U00010107") << 0;
        // 0xD835 is the first half of a pair such as the bold zero's. Without its second half it
        // is no digit, and it must not swallow the 7 that follows.
        QTest::newRow("lone surrogate, then a digit") << QString(QChar(0xD835)) + QChar(u'7') << 1;
    }

    void digit_characters()
    {
        QFETCH(QString, text);
        QFETCH(int, digits);
        QCOMPARE(charEliminator::digit_count(text), qsizetype(digits));
        QCOMPARE(charEliminator::remove_only_chars({text}), repeated(text, digits));
    }

    void remove_only_chars_keeps_order_data()
    {
        QTest::addColumn<QStringList>("arr");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("empty list") << QStringList{} << QStringList{};
        QTest::newRow("no element has digits") << QStringList{"a", "", "b"} << QStringList{};
        // "1:12 b" has three digits and so comes three times; each "3 d" has one digit and comes
        // once for each time it stands in the input.
        QTest::newRow("repeats in a row, in order, duplicates kept")
            << QStringList{"a", "1:12 b\n", "c", "3 d", "3 d"}
            << QStringList{"1:12 b\n", "1:12 b\n", "1:12 b\n", "3 d", "3 d"};
    }

    void remove_only_chars_keeps_order()
    {
        QFETCH(QStringList, arr);
        QFETCH(QStringList, expected);
        QCOMPARE(charEliminator::remove_only_chars(arr), expected);
    }

    void onlyVerses_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("expected");
        const QString verse = QStringLiteral("1:10 And God called the dry land Earth\n");
        const QString plain = QStringLiteral("no digits here\n");
        const QString one = QStringLiteral("chapter 7 ends\n");
        // The three digits of 1:10 give three copies, the 7 gives one, and the plain line drops
        // out. The line-end rows share this list, so their lines must come back ending in a line
        // feed.
        const QStringList picked = repeated(verse, 3) << one;
        QTest::newRow("verse, plain line, one digit") << (verse + plain + one).toUtf8() << picked;
        QTest::newRow("CR LF line ends read as line breaks")
            << QByteArray("1:10 And God called the dry land Earth\r\nno digits here\r\nchapter 7 ends\r\n") << picked;
        QTest::newRow("CR line ends read as line breaks")
            << QByteArray("1:10 And God called the dry land Earth\rno digits here\rchapter 7 ends\r") << picked;
        // Both lines hold two digits. The last one gets no line break added, as the file has none
        // there.
        QTest::newRow("last line without a line break")
            << QByteArray("1:1 a\n2:2 b") << (repeated("1:1 a\n", 2) << repeated("2:2 b", 2));
        QTest::newRow("superscript in UTF-8")
            << QByteArray("x\xC2\xB2 y\n") << QStringList{QStringLiteral("x\u00B2 y\n")};
        // An empty file is a successful read with nothing picked, not a fault.
        QTest::newRow("empty file") << QByteArray() << QStringList{};
    }

    void onlyVerses()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, expected);
        fixture::Folder folder;
        folder.write("genesis.txt", bytes);
        platform::Fault why;
        const std::optional<QStringList> lines = charEliminator::onlyVerses("genesis.txt", &why);
        // A failed check leaves the test here, so the list is not dereferenced when there is none.
        QVERIFY2(lines.has_value(), qPrintable(why.words()));
        QCOMPARE(*lines, expected);
    }

    void onlyVerses_reports_what_it_cannot_read_data()
    {
        using Kind = platform::Fault::Kind;
        QTest::addColumn<QString>("file");
        QTest::addColumn<Kind>("reason");
        QTest::newRow("missing file") << "exodus.txt" << Kind::missing;
        QTest::newRow("not UTF-8") << "latin1.txt" << Kind::not_utf8;
        QTest::newRow("a folder") << "folder.txt" << Kind::not_regular;
        // The form of the name decides here: the fault must be this one, not that the file is
        // missing.
        QTest::newRow("a path, not a plain name") << "../genesis.txt" << Kind::not_plain_name;
    }

    void onlyVerses_reports_what_it_cannot_read()
    {
        QFETCH(QString, file);
        QFETCH(platform::Fault::Kind, reason);
        fixture::Folder folder;
        folder.write("genesis.txt", "1:1 In the beginning\n");
        // 0xE9 opens a three-byte sequence in UTF-8, and the line feed after it cannot continue
        // one.
        folder.write("latin1.txt", "1:1 caf\xE9\n");
        QVERIFY(folder.make_folder("folder.txt"));
        platform::Fault why;
        const std::optional<QStringList> lines = charEliminator::onlyVerses(file, &why);
        QVERIFY(!lines.has_value());
        QCOMPARE(why.kind, reason);
        // The fault gives the name back just as it was passed, the "../" included.
        QCOMPARE(why.file, file);
        QVERIFY(!charEliminator::onlyVerses(file).has_value()); // no fault asked for
    }
};

QTEST_GUILESS_MAIN(CharEliminator)
#include "test_char_eliminator.moc"
