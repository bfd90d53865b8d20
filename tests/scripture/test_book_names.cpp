// The catalogue and the two forms of a book's name.

#include "helpers/list_and_str_ops.h"
#include "scripture/core/bible_file_names.h"
#include "scripture/core/book_names.h"

#include <QRegularExpression>
#include <QSet>
#include <QTest>

// Pins the catalogue of 66 book files and the conversion between a file name such as
// "first_samuel.txt" and the display name "First Samuel". The first two tests run over the real
// catalogue: one checks order, form and uniqueness, the other that converting there and back loses
// nothing. The last runs clean alone on hand-made names, some of them in forms the catalogue does
// not have, such as an empty name or one with two dots.
class BookNames : public QObject {
    Q_OBJECT

private slots:
    void catalogue_holds_the_66_books_in_order()
    {
        const QStringList files = BibleFileNames::files();
        QCOMPARE(files.size(), 66);
        QCOMPARE(files.first(), QStringLiteral("genesis.txt"));
        QCOMPARE(files.at(18), QStringLiteral("psalms.txt"));
        QCOMPARE(files.at(39), QStringLiteral("matthew.txt"));
        QCOMPARE(files.last(), QStringLiteral("revelation.txt"));
        const QRegularExpression form(QStringLiteral("^[a-z_]+\\.txt$"));
        for (const QString &f : files)
            QVERIFY2(form.match(f).hasMatch(), qPrintable(f));
        // A set drops duplicates, so a size of 66 here means that no file is listed twice.
        QCOMPARE(QSet<QString>(files.begin(), files.end()).size(), 66);
        // The match is exact: correcting one of these spellings in the catalogue fails here.
        for (const char *odd : {"eccliasiastes.txt", "ezekial.txt", "philipians.txt", "first_thesselonians.txt",
                                "second_thesselonians.txt"})
            QVERIFY2(files.contains(QString::fromLatin1(odd)), odd);
    }

    void clean_and_disclean_are_inverse_on_the_catalogue()
    {
        const QStringList files = BibleFileNames::files();
        const QStringList names = scripture::cleanlist(files);
        QCOMPARE(names.size(), 66);
        QCOMPARE(QSet<QString>(names.begin(), names.end()).size(), 66);
        QCOMPARE(names.first(), QStringLiteral("Genesis"));
        QCOMPARE(names.last(), QStringLiteral("Revelation"));
        for (int i = 0; i < files.size(); ++i) {
            // Both lists share one index, so names[i] must lead back to files[i]: "First Samuel"
            // to "first_samuel.txt".
            QCOMPARE(list_and_str_ops::disclean(names[i]), files[i]);
            QCOMPARE(scripture::clean(list_and_str_ops::disclean(names[i])), names[i]);
        }
        QCOMPARE(files, BibleFileNames::files()); // cleanlist left its argument alone
    }

    void clean_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("display");
        QTest::newRow("two words") << "first_samuel.txt"
                                   << "First Samuel";
        QTest::newRow("short middle word") << "song_of_solomon.txt"
                                           << "Song Of Solomon";
        QTest::newRow("third") << "third_john.txt"
                               << "Third John";
        QTest::newRow("odd spelling kept") << "eccliasiastes.txt"
                                           << "Eccliasiastes";
        QTest::newRow("no dot: all of it") << "first_kings"
                                           << "First Kings";
        // Cutting at the last dot instead would leave "a.b".
        QTest::newRow("several dots: before the first") << "a.b.txt"
                                                        << "A";
        QTest::newRow("capitals lowered after a letter") << "GENESIS.TXT"
                                                         << "Genesis";
        // A letter stays small only right after another letter. The j follows a digit, so it is
        // raised, and "ohn" follows letters, so it is lowered.
        QTest::newRow("letter after digit is upper") << "2john.txt"
                                                     << "2John";
        QTest::newRow("letter after apostrophe is upper") << "o'brien.txt"
                                                          << "O'Brien";
        QTest::newRow("empty") << ""
                               << "";
    }
    void clean()
    {
        QFETCH(QString, file);
        QFETCH(QString, display);
        QCOMPARE(scripture::clean(file), display);
    }
};

QTEST_GUILESS_MAIN(BookNames)
#include "test_book_names.moc"
