// The words of every fault, which the program's messages put after their
// own lead: each kind of fault, as each kind of file names it, read exactly
// as the user reads it.

#include "platform/core/fault.h"

#include <QTest>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

using platform::Fault;
using Kind = Fault::Kind;
using Subject = Fault::Subject;

namespace {

// The expected sentences below spell this path out again as literal text instead of building it
// from this constant, so a change here must be made in them too.
const QString folder = QStringLiteral("/home/ruth/kjv");

// A fault of a file of the text folder.
Fault in_texts(Kind kind, const QString &file = QStringLiteral("genesis.txt"))
{
    // The subject is left at its default, which the rows built here use for a file of the text
    // folder. Members are named in the order Fault declares them, as C++ requires of such an
    // initializer; the same holds for every Fault written out below.
    return Fault{.kind = kind, .file = file, .folder = folder};
}

// Lets a row set further members in the middle of one expression. The fault is taken by value, so
// the change is made to this function's own copy, which is then returned; the callable has to take
// a Fault by reference, or its change would be lost.
Fault with(Fault fault, const auto &change)
{
    change(fault);
    return fault;
}

// Gives the C library's text for an error number. Expected words are built with it because that
// text differs between systems and languages, so no row that holds an error depends on one
// wording. The bytes are in the locale's encoding, and the conversion copies them before a later
// strerror call can overwrite them.
QString system_words(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace

// Qt Test runs each private slot as a test and pairs words with words_data by the name's ending:
// the data slot fills a table, then words runs once for each row. A new case therefore needs only
// a new row.
class Faults : public QObject {
    Q_OBJECT

private slots:
    void words_data()
    {
        // Columns must be added before the first row, and each row must stream its values in this
        // order and of these types. The plain string literals among the rows are turned into
        // QString by Qt Test's own operator.
        QTest::addColumn<Fault>("fault");
        QTest::addColumn<QString>("words");
        // The start shared by the rows that keep in_texts' default file name. It ends without a
        // space, so each text added to it begins with one.
        const QString at = QStringLiteral("\"genesis.txt\" in the folder \"/home/ruth/kjv\"");

        // A default Fault stands for no fault and has to give an empty string.
        QTest::newRow("nothing wrong") << Fault{} << QString();
        // A file of the text folder.
        QTest::newRow("not a plain name")
            << Fault{.kind = Kind::not_plain_name, .file = "../x.txt"} << "\"../x.txt\" is not a plain file name.";
        QTest::newRow("missing") << in_texts(Kind::missing) << at + " is missing.";
        // The name found differs from the name asked for, by the letter G alone, so it is put in
        // brackets before the rest of the sentence.
        QTest::newRow("found in another letter case")
            << with(in_texts(Kind::missing, "Genesis.txt"), [](Fault &f) { f.found_as = "genesis.txt"; })
            << "\"Genesis.txt\" in the folder \"/home/ruth/kjv\" (found as \"genesis.txt\") is missing.";
        // With found_as equal to the file's own name the brackets must not appear, and the words
        // are the same as for a plain missing file.
        QTest::newRow("found as asked") << with(in_texts(Kind::missing), [](Fault &f) { f.found_as = f.file; })
                                        << at + " is missing.";
        // A file with no folder is read as lying in a working folder that has been removed, so the
        // sentence says so instead of showing an empty pair of quotes.
        QTest::newRow("a folder removed, its path not known")
            << Fault{.kind = Kind::missing, .file = "genesis.txt"}
            << "\"genesis.txt\" in the folder the program works in, which was removed, is missing.";
        QTest::newRow("a link to nothing")
            << in_texts(Kind::dangling_link) << at + " is a symbolic link to a file that is missing.";
        // Makes the fault of an entry that is not a regular file. The mode holds just the file
        // type bits, without permissions, and each type must give its own noun in the rows that
        // follow.
        const auto entry = [&](mode_t mode) {
            return with(in_texts(Kind::not_regular), [=](Fault &f) { f.mode = mode; });
        };
        QTest::newRow("a folder") << entry(S_IFDIR) << at + " is not a regular file: it is a folder.";
        QTest::newRow("a FIFO") << entry(S_IFIFO) << at + " is not a regular file: it is a FIFO (named pipe).";
        QTest::newRow("a socket") << entry(S_IFSOCK) << at + " is not a regular file: it is a socket.";
        QTest::newRow("a character device")
            << entry(S_IFCHR) << at + " is not a regular file: it is a character device.";
        QTest::newRow("a block device") << entry(S_IFBLK) << at + " is not a regular file: it is a block device.";
        QTest::newRow("unreadable") << with(in_texts(Kind::unreadable), [](Fault &f) { f.error = EACCES; })
                                    << at + " cannot be read (" + system_words(EACCES) + ").";
        // The size is one byte over the limit: 64 x 1024 x 1024 is 67108864. The words give both
        // figures in bytes and the limit in MiB as well.
        QTest::newRow("too large") << with(in_texts(Kind::too_large),
                                           [](Fault &f) {
                                               f.size = 67108865;
                                               f.limit = 67108864;
                                           })
                                   << at
                                          + " is 67108865 bytes long, larger than the 67108864 bytes (64 MiB) a text "
                                            "file may have.";
        QTest::newRow("not UTF-8") << in_texts(Kind::not_utf8) << at + " is not UTF-8 text.";
        QTest::newRow("a link where the program writes") << in_texts(Kind::link_refused)
                                                         << at
                                                                + " is a symbolic link; the program writes only a file "
                                                                  "of its own, never through a link, so nothing was "
                                                                  "written.";
        // The count here is the number of hard links, the file's own name included, so 2 means one
        // other name.
        QTest::newRow("a second name") << with(in_texts(Kind::second_name), [](Fault &f) { f.count = 2; })
                                       << at
                                              + " has 2 names (hard links): it is another file's too, and the program "
                                                "writes only a file of its own, so nothing was written.";
        QTest::newRow("a write refused") << with(in_texts(Kind::write_failed), [](Fault &f) { f.error = ENOSPC; })
                                         << at + " cannot be written (" + system_words(ENOSPC) + ").";
        QTest::newRow("the scratch file written to by another")
            << in_texts(Kind::changed_meanwhile, "bibleSearchResult.txt")
            << "\"bibleSearchResult.txt\" in the folder \"/home/ruth/kjv\" did not give back what was written to it: "
               "another program wrote to it meanwhile.";

        // A book file not in its form.
        QTest::newRow("an empty book") << in_texts(Kind::empty_book) << at + " is empty.";
        QTest::newRow("no verse line last")
            << in_texts(Kind::no_closing_verse)
            << at + " does not end with a verse line: its last line does not begin with a chapter number and \":\".";
        // The chapter number travels as text in name here, while the next row passes its number of
        // lines in count.
        QTest::newRow("too many chapters")
            << with(in_texts(Kind::too_many_chapters), [](Fault &f) { f.name = "10001"; })
            << at
                   + " ends with a line of chapter 10001, more chapters than a book can "
                     "have.";
        QTest::newRow("too many verses") << with(in_texts(Kind::too_many_verses), [](Fault &f) {
            f.count = 10001;
            f.chapter = 2;
        }) << at + " has 10001 lines in chapter 2, more verses than a chapter can have.";
        // The position asked for is one past the end: verse 3 of a chapter whose count is 2. The
        // three numbers land in different places in the sentence, so their being unequal shows up
        // any two that are swapped.
        QTest::newRow("no verse at a position") << with(in_texts(Kind::no_verse_at),
                                                        [](Fault &f) {
                                                            f.verse = 3;
                                                            f.chapter = 1;
                                                            f.count = 2;
                                                        })
                                                << at
                                                       + " has no verse at position 3 of chapter 1 (the chapter has 2 "
                                                         "lines).";

        // The record of a text's books.
        const QString record = QStringLiteral("\".books\" in the folder \"/home/ruth/kjv\" ");
        // Builds a fault of the record file. The line, name and other are optional because the
        // kinds differ in what they quote. The matching prefix, record, ends in a space, unlike
        // at, so the texts added to it start with a word.
        const auto of_record = [&](Kind kind, int line = 0, const QString &name = {}, const QString &other = {}) {
            return Fault{.kind = kind,
                         .subject = Subject::books_record,
                         .file = ".books",
                         .folder = folder,
                         .line = line,
                         .name = name,
                         .other = other};
        };
        QTest::newRow("a record of no book") << of_record(Kind::record_names_no_book) << record + "names no book.";
        // The same kind with neither file nor folder loses its lead, leaving words that can follow
        // a lead written elsewhere.
        QTest::newRow("a record's fault alone") << Fault{.kind = Kind::record_names_no_book} << "names no book.";
        QTest::newRow("an empty line") << of_record(Kind::record_empty_line, 2)
                                       << record + "has an empty line 2, where a book's file name belongs.";
        QTest::newRow("no book of the catalogue")
            << of_record(Kind::record_unknown_book, 2, "tobit.txt")
            << record + "names \"tobit.txt\" on line 2, which is no book file of the catalogue.";
        // A name from the record is quoted by its first 80 characters, with no mark of the cut:
        // 100 are given and 80 come back.
        QTest::newRow("a long line, cut")
            << of_record(Kind::record_unknown_book, 1, QString(100, u'x'))
            << record + "names \"" + QString(80, u'x') + "\" on line 1, which is no book file of the catalogue.";
        QTest::newRow("a book twice") << of_record(Kind::record_book_twice, 2, "mark.txt")
                                      << record + "names \"mark.txt\" twice (line 2).";
        // The name is the book on the faulty line and other is the one before it. Swapping the two
        // would still read well but say the opposite.
        QTest::newRow("out of order")
            << of_record(Kind::record_out_of_order, 2, "mark.txt", "john.txt")
            << record + "names \"mark.txt\" on line 2 after \"john.txt\", which comes after it in the catalogue.";
        QTest::newRow("a record too large") << with(of_record(Kind::too_large), [](Fault &f) {
            f.size = 5000;
            f.limit = 4096;
        }) << record + "is 5000 bytes, larger than a record of the books a text holds can be (4096 bytes at most).";
        // The limit is set but the size is not, and then the words leave out both figures, not
        // just the size.
        QTest::newRow("a record too large, its size not known")
            << with(of_record(Kind::too_large), [](Fault &f) { f.limit = 4096; })
            << record + "is larger than a record of the books a text holds can be.";

        // A reference as typed.
        QTest::newRow("no reference") << Fault{.kind = Kind::no_reference}
                                      << "there is no reference to go to: the search box is empty";
        // The words about a typed reference start in lower case, unless with a book's name, and
        // end without a full stop. What was typed stands in single quotes.
        QTest::newRow("no book named") << Fault{.kind = Kind::no_book_named, .name = "3:16"}
                                       << "no book is named in '3:16'";
        QTest::newRow("no such book") << Fault{.kind = Kind::no_such_book, .name = "Jhn"} << "no book called 'Jhn'";
        // Typed text is cut to 40 characters and closed with an ellipsis (U+2026), unlike a name
        // from the record, which is cut at 80 without one.
        QTest::newRow("pages typed, quoted by their first words")
            << Fault{.kind = Kind::no_such_book, .name = QString(500, u'w')}
            << "no book called '" + QString(40, u'w') + QChar(0x2026) + "'";
        QTest::newRow("an unreadable place") << Fault{.kind = Kind::unreadable_place, .name = "John", .other = "3:x"}
                                             << "cannot read '3:x' after 'John' as a chapter and verse, such as 3:16 "
                                                "or 3:16-18";
        // The first verse is in name and the last in other, and the words repeat them in the order
        // typed: 18-16.
        QTest::newRow("verses backwards")
            << Fault{.kind = Kind::verses_backwards, .name = "18", .other = "16"} << "the verses 18-16 run backwards";
        QTest::newRow("no such chapter") << Fault{.kind = Kind::no_such_chapter, .count = 21, .name = "John"}
                                         << "John has 21 chapters";
        // A count of 1 takes the singular, where the row above, with 21, takes the plural.
        QTest::newRow("of one chapter") << Fault{.kind = Kind::no_such_chapter, .count = 1, .name = "Jude"}
                                        << "Jude has 1 chapter";
        QTest::newRow("no such verse") << Fault{.kind = Kind::no_such_verse, .count = 36, .chapter = 3, .name = "John"}
                                       << "John 3 has 36 verses";
        // A count of 0 is written as "no verses" and not as a figure.
        QTest::newRow("a chapter without verses")
            << Fault{.kind = Kind::no_such_verse, .count = 0, .chapter = 3, .name = "John"} << "John 3 has no verses";

        // A chart's image.
        const auto image = [](Kind kind, int error = 0, mode_t mode = 0) {
            // The file holds the whole path and the folder stays empty. For this subject the words
            // quote the path alone and say nothing of a removed folder, as they would for a text
            // file.
            return Fault{
                .kind = kind, .subject = Subject::chart_image, .file = "/tmp/hits.png", .error = error, .mode = mode};
        };
        QTest::newRow("no chart") << image(Kind::no_chart) << "There is no chart to save.";
        QTest::newRow("a link at the image's name")
            << image(Kind::link_refused)
            << "\"/tmp/hits.png\" is a symbolic link. An image is saved only as a file of the name chosen, never "
               "through a link, so nothing was saved: choose another name.";
        QTest::newRow("a folder at the image's name") << image(Kind::not_regular, 0, S_IFDIR)
                                                      << "\"/tmp/hits.png\" is a folder, not a file an image can be "
                                                         "saved as.";
        QTest::newRow("a FIFO at the image's name") << image(Kind::not_regular, 0, S_IFIFO)
                                                    << "\"/tmp/hits.png\" is a FIFO, not a file an image can be saved "
                                                       "as.";
        // A block device is called just a device here, while the rows for a text file tell block
        // and character devices apart.
        QTest::newRow("a device at the image's name") << image(Kind::not_regular, 0, S_IFBLK)
                                                      << "\"/tmp/hits.png\" is a device, not a file an image can be "
                                                         "saved as.";
        // The path is set in this fault, as in the row for no chart, yet the words leave it out.
        QTest::newRow("an image not made")
            << image(Kind::image_not_made) << "The image of the chart could not be made.";
        // The system's text follows a colon and has no full stop after it, where a text file's
        // fault puts it in brackets and closes the sentence.
        QTest::newRow("an image not written")
            << image(Kind::write_failed, ENOSPC) << "\"/tmp/hits.png\" cannot be written: " + system_words(ENOSPC);

        // A .conf file of the module library, named by the message before.
        const auto conf = [](Kind kind) {
            // The words say "it" for the file, so the path given here must not show up in any of
            // the expected texts.
            return Fault{.kind = kind, .subject = Subject::module_conf, .file = "/usr/share/sword/mods.d/kjv.conf"};
        };
        QTest::newRow("a .conf unreadable") << with(conf(Kind::unreadable), [](Fault &f) { f.error = EACCES; })
                                            << "it cannot be read (" + system_words(EACCES) + ")";
        QTest::newRow("a .conf that is a FIFO") << with(conf(Kind::not_regular), [](Fault &f) { f.mode = S_IFIFO; })
                                                << "it is a FIFO, not a module's .conf file";
        QTest::newRow("a .conf that is a device") << with(conf(Kind::not_regular), [](Fault &f) { f.mode = S_IFCHR; })
                                                  << "it is a character device, not a module's .conf file";
        // Only the size is set, and it alone is shown; no limit is named, unlike the faults of a
        // text file or of the record.
        QTest::newRow("a .conf too large") << with(conf(Kind::too_large), [](Fault &f) { f.size = 2000000; })
                                           << "it is larger than a module's .conf file can be (2000000 bytes)";

        // A setting.
        QTest::newRow("a setting's folder not made")
            << Fault{.kind = Kind::folder_not_made,
                     .subject = Subject::setting,
                     .file = "/home/ruth/.config",
                     .error = EACCES}
            << "the folder /home/ruth/.config cannot be made: " + system_words(EACCES);
        // For a setting the file member can hold a folder's path, which is written without quotes.
        QTest::newRow("a setting's folder that is none")
            << Fault{.kind = Kind::not_a_folder, .subject = Subject::setting, .file = "/home/ruth/.config/versaloom"}
            << "/home/ruth/.config/versaloom is not a folder";
        QTest::newRow("a setting not written") << Fault{.kind = Kind::write_failed,
                                                        .subject = Subject::setting,
                                                        .file = "/c/versaloom/text-size",
                                                        .error = EROFS}
                                               << "/c/versaloom/text-size cannot be written: " + system_words(EROFS);
    }
    void words()
    {
        // QFETCH finds a column by the variable's name and type, so both must match what
        // words_data added. The local words hides the slot's own name; the call below reaches the
        // member function of Fault.
        QFETCH(Fault, fault);
        QFETCH(QString, words);
        // The whole string is compared, so a changed space, quote or full stop fails the row, and
        // Qt Test reports it under the row's name.
        QCOMPARE(fault.words(), words);
    }
};

// Makes a main without a GUI application, so the test needs no display. The .moc file has to be
// included after the class because a class with Q_OBJECT is defined in this .cpp and not in a
// header.
QTEST_GUILESS_MAIN(Faults)
#include "test_fault.moc"
