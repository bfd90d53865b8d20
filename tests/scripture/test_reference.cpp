// A reference as a reader types it, read into a book, chapter and verses,
// and weighed against the chapters and verses a text has.

#include "scripture/core/bible_file_names.h"
#include "scripture/core/book_names.h"
#include "scripture/core/reference.h"

#include <QTest>

using scripture::Reference;

// QTest::addColumn and QFETCH pass values through QVariant and accept a program's own type only
// once it is declared as a metatype. The macro has to stand at global scope, ahead of the first
// addColumn<Reference>.
Q_DECLARE_METATYPE(Reference)

namespace {

// A reference to the book (no chapter), a chapter (no verse), a verse or
// a run of verses.
Reference at(const char *file, int chapter = -1, int first = -1, int last = -1)
{
    // A negative argument means "not given" and leaves the optional empty, so a book alone stays
    // distinct from chapter 0 or verse 0, which are kept as numbers.
    Reference r{.file = QString::fromLatin1(file)};
    if (chapter >= 0)
        r.chapter = chapter;
    if (first >= 0) {
        // A single verse is held as a run with equal ends: at("john.txt", 3, 16) gives first_verse
        // 16 and last_verse 16. That is why "John 3:16" and "John 3:16-16" can expect the same
        // reference.
        r.first_verse = first;
        r.last_verse = last < 0 ? first : last;
    }
    return r;
}

// Flattens a reference to text so that QCOMPARE prints both sides readably when they differ. John
// 3:16-18 becomes "john.txt 3:16-18". last_verse is read only when first_verse is set, so it is
// not compared for a reference without verses.
QString shown(const std::optional<Reference> &r)
{
    if (!r)
        return QStringLiteral("<none>");
    QString text = r->file;
    if (r->chapter)
        text += u' ' + QString::number(*r->chapter);
    if (r->first_verse)
        text += QStringLiteral(":%1-%2").arg(*r->first_verse).arg(r->last_verse);
    return text;
}

} // namespace

// QTest runs each slot once per row of the slot named with "_data" after it, so the two names must
// stay paired. The first two pairs test parse_reference alone; the third passes its result on
// through within_book and within_chapter.
class References : public QObject {
    Q_OBJECT

private slots:
    void read_data()
    {
        // Each row must stream its values in the order and with the exact types of these columns;
        // QTest checks that only at run time.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<Reference>("reference");
        // clang-format off
        QTest::newRow("book, chapter and verse") << "John 3:16" << at("john.txt", 3, 16);
        QTest::newRow("an abbreviation") << "jn 3:16" << at("john.txt", 3, 16);
        QTest::newRow("capitals") << "JOHN 3:16" << at("john.txt", 3, 16);
        QTest::newRow("a numbered book's abbreviation, a chapter") << "1 Cor 13" << at("first_corinthians.txt", 13);
        QTest::newRow("a name of three words, a run") << "Song of Solomon 2:1-4" << at("song_of_solomon.txt", 2, 1, 4);
        QTest::newRow("the display name") << "Song Of Solomon 2" << at("song_of_solomon.txt", 2);
        QTest::newRow("Ps") << "Ps 23" << at("psalms.txt", 23);
        QTest::newRow("Psalm, singular") << "Psalm 119:105" << at("psalms.txt", 119, 105);
        QTest::newRow("no space before the chapter") << "Ps23" << at("psalms.txt", 23);
        // The book's number may be a digit, a Roman numeral, a word or an ordinal, with or without
        // a space after a digit. addRow takes a printf format, hence the "%s" around each name.
        for (const char *john : {"1 John", "1john", "I John", "First John", "first john", "1st John", "1 Jn", "1Jn."})
            QTest::addRow("%s", john) << QString::fromLatin1(john) + " 4:8" << at("first_john.txt", 4, 8);
        QTest::newRow("a Roman three") << "III John 1:14" << at("third_john.txt", 1, 14);
        QTest::newRow("second, as a word") << "second kings 2:11" << at("second_kings.txt", 2, 11);
        // The catalogue's file name has its own spelling, so that spelling and the usual one must
        // both lead to the same file. The same goes for the Ezekial, Philipians and Thesselonians
        // rows.
        for (const char *name : {"Eccliasiastes", "Ecclesiastes", "Eccl", "Qoh"})
            QTest::addRow("%s", name) << QString::fromLatin1(name) + " 3:1" << at("eccliasiastes.txt", 3, 1);
        for (const char *name : {"Ezekial", "Ezekiel", "Ezek"})
            QTest::addRow("%s", name) << QString::fromLatin1(name) + " 37" << at("ezekial.txt", 37);
        for (const char *name : {"Philipians", "Philippians", "Phil"})
            QTest::addRow("%s", name) << QString::fromLatin1(name) + " 4:13" << at("philipians.txt", 4, 13);
        QTest::newRow("Philemon is not Philippians") << "Phlm 1:6" << at("philemon.txt", 1, 6);
        for (const char *name : {"First Thesselonians", "1 Thessalonians", "1 Thess", "I Th"})
            QTest::addRow("%s", name) << QString::fromLatin1(name) + " 4:16" << at("first_thesselonians.txt", 4, 16);
        QTest::newRow("a dot after the abbreviation") << "Gen. 1:1" << at("genesis.txt", 1, 1);
        // The dot has two roles, told apart by place: after letters it ends an abbreviation,
        // between two numbers it stands for the colon.
        QTest::newRow("a dot between chapter and verse") << "John 3.16" << at("john.txt", 3, 16);
        QTest::newRow("spaces around the run's dash") << "John 3:16 - 18" << at("john.txt", 3, 16, 18);
        QTest::newRow("an en dash") << QString::fromUtf8("John 3:16\u201318") << at("john.txt", 3, 16, 18);
        QTest::newRow("a run of one verse") << "John 3:16-16" << at("john.txt", 3, 16);
        QTest::newRow("spaces around it all") << "  rev 22:21  " << at("revelation.txt", 22, 21);
        QTest::newRow("a book alone") << "Genesis" << at("genesis.txt");
        // A leading digit belongs to the book, whereas the digits at the end of "Ps23" are the
        // chapter.
        QTest::newRow("a numbered book alone, no space") << "1john" << at("first_john.txt");
        // 99999999999 exceeds INT_MAX (2147483647) and is held at that limit instead of wrapping
        // or failing to parse. within_book can then refuse it like any other chapter past the
        // last.
        QTest::newRow("a number past an int") << "John 99999999999" << at("john.txt", INT_MAX);
        // clang-format on
    }
    void read()
    {
        QFETCH(QString, typed);
        QFETCH(Reference, reference);
        platform::Fault fault;
        const std::optional<Reference> read = scripture::parse_reference(typed, &fault);
        QCOMPARE(shown(read), shown(reference));
        // Success must also leave the caller's fault at none, not only return a value.
        QCOMPARE(fault.kind, platform::Fault::Kind::none);
    }

    void what_cannot_be_read_is_named_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("why");
        // clang-format off
        QTest::newRow("a book no one calls so") << "Jhn 3:16" << "no book called 'Jhn'";
        QTest::newRow("a word") << "love" << "no book called 'love'";
        // The unknown name is quoted with its number but without the chapter, so the trailing 1 is
        // not part of the message.
        QTest::newRow("a fourth John") << "4 John 1" << "no book called '4 John'";
        QTest::newRow("no book") << "3:16" << "no book is named in '3:16'";
        QTest::newRow("empty") << "" << "there is no reference to go to: the search box is empty";
        QTest::newRow("spaces") << "   " << "there is no reference to go to: the search box is empty";
        QTest::newRow("a letter for a verse") << "John 3:x"
            << "cannot read '3:x' after 'John' as a chapter and verse, such as 3:16 or 3:16-18";
        // A Reference has one chapter for both ends of its run, so a run that crosses chapters is
        // refused, not shortened.
        QTest::newRow("a run into the next chapter") << "John 3:16-4:2"
            << "cannot read '3:16-4:2' after 'John' as a chapter and verse, such as 3:16 or 3:16-18";
        QTest::newRow("nothing after the colon") << "John 3:"
            << "cannot read '3:' after 'John' as a chapter and verse, such as 3:16 or 3:16-18";
        // The form is readable here, so the message is about the order of the verses. Equal ends,
        // as in 16-16, are accepted.
        QTest::newRow("a run backwards") << "John 3:18-16" << "the verses 18-16 run backwards";
        // Of the 20000 letters only the first 40 are quoted, followed by an ellipsis (U+2026),
        // which keeps the message short however long the input is.
        QTest::newRow("pages pasted, quoted by their first words")
            << QString(20000, u'w') << "no book called '" + QString(40, u'w') + QChar(0x2026) + "'";
        // clang-format on
    }
    void what_cannot_be_read_is_named()
    {
        QFETCH(QString, typed);
        QFETCH(QString, why);
        platform::Fault said;
        QCOMPARE(shown(scripture::parse_reference(typed, &said)), QStringLiteral("<none>"));
        QCOMPARE(said.words(), why);
    }

    void weighed_against_the_text_data()
    {
        // Where within_book refuses, the verse count is never used and is simply 0. In "a chapter
        // no line bears" the 0 is what is being tested, and for a book alone within_chapter gets 0
        // and must still accept.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("chapters"); // of the book
        QTest::addColumn<int>("verses");   // of the chapter
        QTest::addColumn<QString>("there");
        QTest::addColumn<QString>("why");
        // clang-format off
        QTest::newRow("in the text") << "John 3:16-18" << 21 << 36 << shown(at("john.txt", 3, 16, 18)) << "";
        QTest::newRow("the last verse") << "John 3:36" << 21 << 36 << shown(at("john.txt", 3, 36)) << "";
        QTest::newRow("a chapter past the last") << "John 22" << 21 << 0 << "" << "John has 21 chapters";
        QTest::newRow("chapter 0") << "John 0:1" << 21 << 0 << "" << "John has 21 chapters";
        QTest::newRow("a huge chapter") << "John 99999999999" << 21 << 0 << "" << "John has 21 chapters";
        QTest::newRow("a verse past the last") << "John 3:37" << 21 << 36 << "" << "John 3 has 36 verses";
        // Both ends of a run must exist. Verse 36 does and 37 does not, so the whole run is
        // refused, not cut to 36.
        QTest::newRow("a run past the last") << "John 3:36-37" << 21 << 36 << "" << "John 3 has 36 verses";
        QTest::newRow("verse 0") << "John 3:0" << 21 << 36 << "" << "John 3 has 36 verses";
        QTest::newRow("a chapter of one verse") << "Psalms 117:3" << 150 << 2 << "" << "Psalms 117 has 2 verses";
        QTest::newRow("a chapter no line bears") << "John 3:1" << 21 << 0 << "" << "John 3 has no verses";
        QTest::newRow("display names in the message") << "Song of Songs 9" << 8 << 0 << ""
                                                      << "Song Of Solomon has 8 chapters";
        QTest::newRow("a book of one chapter") << "Jude 2:1" << 1 << 0 << "" << "Jude has 1 chapter";
        // Only within_book is told that the book has 1 chapter, and the reading of 5 as verse 1:5
        // rests on that count. "Jude 2:1" already has a verse, so its 2 remains a chapter and is
        // refused.
        QTest::newRow("a lone number in a book of one chapter is a verse")
            << "Jude 5" << 1 << 25 << shown(at("jude.txt", 1, 5)) << "";
        QTest::newRow("which its one chapter must have") << "Jude 26" << 1 << 25 << "" << "Jude 1 has 25 verses";
        QTest::newRow("its chapter 1 is the chapter") << "Jude 1" << 1 << 25 << shown(at("jude.txt", 1)) << "";
        QTest::newRow("a book alone has every chapter") << "John" << 21 << 0 << shown(at("john.txt")) << "";
        // clang-format on
    }
    void weighed_against_the_text()
    {
        QFETCH(QString, typed);
        QFETCH(int, chapters);
        QFETCH(int, verses);
        QFETCH(QString, there);
        QFETCH(QString, why);
        const std::optional<Reference> read = scripture::parse_reference(typed);
        // Every row has to parse, even chapter 0 and the huge one: refusals here must come from
        // the two weighing steps.
        QVERIFY(read);
        platform::Fault said;
        // The later check uses the reference returned here, not the one parsed, because the two
        // can differ: "Jude 5" comes back as 1:5.
        std::optional<Reference> in_book = scripture::within_book(*read, chapters, &said);
        // When within_book refuses, the second call is skipped, so said keeps the first refusal's
        // words.
        if (in_book && !scripture::within_chapter(*in_book, verses, &said))
            in_book.reset();
        QCOMPARE(in_book ? shown(in_book) : QString(), there);
        QCOMPARE(said.words(), why);
    }

    // Every book goes by its display name, in any letter case, and no name
    // stands for another book.
    void every_display_name_names_its_book()
    {
        for (const QString &file : BibleFileNames::files()) {
            const QString name = scripture::clean(file);
            for (const QString &typed : {name, name.toUpper(), name.toLower()}) {
                // Comparing the exact file catches a name taken for another's, such as "1 John"
                // read as John. The added chapter gives the parser a number to split off, also
                // after names that begin with one.
                const std::optional<Reference> read = scripture::parse_reference(typed + " 1");
                QVERIFY2(read, qPrintable(typed));
                QCOMPARE(read->file, file);
            }
        }
    }
};

QTEST_GUILESS_MAIN(References)
#include "test_reference.moc"
