/*
 * Turns a fault into the text the user reads. words() branches on the fault's kind and, where
 * files are named in different ways, on its subject; small helpers supply the quoted name, the
 * folder, the sort of entry, the system's reason and the counts. A fault carries the folder's path
 * from the moment it was met, and when that path is empty the wording falls back on g_folder.
 * remember_folder() fills g_folder, so it has to run while the working directory still has a path.
 */
#include "fault.h"

#include "textfile.h"

#include <QDir>
#include <QFile>

#include <cstring>
#include <sys/stat.h>

namespace platform {

namespace {

QString g_folder; // the working directory as remember_folder() found it

// The working directory as the user knows it, from its path when the fault
// was met. Once removed it still serves the program (whatever it opens there
// is missing), but it has no path any more: the path it had is named
// instead, with the reason nothing is there.
QString folder_named(const QString &current)
{
    if (!current.isEmpty())
        return QStringLiteral("\"%1\"").arg(current);
    // Also the answer when remember_folder() was never called. The phrase follows "in the folder",
    // and its closing comma lets the caller go on with " is missing.".
    if (g_folder.isEmpty())
        return QStringLiteral("the program works in, which was removed,");
    // The path is looked up when the words are made, not when the fault was met, so the same fault
    // can read differently later. The keyword struct is needed because the function stat hides the
    // type of that name.
    struct stat there;
    if (::stat(QFile::encodeName(g_folder).constData(), &there) == 0)
        return QStringLiteral("\"%1\", which was removed and replaced by another folder of that name after the "
                              "program started in it,")
            .arg(g_folder);
    return QStringLiteral("\"%1\", which was removed after the program started in it,").arg(g_folder);
}

QString where_in(const QString &name, const QString &folder)
{
    // Both markers are filled in one call, so a file name that itself holds "%2" is not taken for
    // the folder's place. With two chained calls it would be.
    return QStringLiteral("\"%1\" in the folder %2").arg(name, folder_named(folder));
}

QString system_words(int error)
{
    // The C library may reuse the text's buffer on its next call, so it is copied into a QString
    // at once; it comes in the locale's encoding, not necessarily UTF-8.
    return QString::fromLocal8Bit(std::strerror(error));
}

// What an entry that is no regular file is, as each kind of file has put it.
QString entry_kind(mode_t mode, Fault::Subject subject)
{
    using Subject = Fault::Subject;
    if (S_ISDIR(mode))
        return QStringLiteral("a folder");
    if (S_ISFIFO(mode))
        return subject == Subject::text_file ? QStringLiteral("a FIFO (named pipe)") : QStringLiteral("a FIFO");
    if (S_ISSOCK(mode))
        return QStringLiteral("a socket");
    // Has to stand before the two device tests below, which would otherwise answer first and give
    // a chart image the longer names.
    if ((S_ISCHR(mode) || S_ISBLK(mode)) && subject == Subject::chart_image)
        return QStringLiteral("a device");
    if (S_ISCHR(mode))
        return QStringLiteral("a character device");
    if (S_ISBLK(mode))
        return QStringLiteral("a block device");
    if (S_ISLNK(mode) && subject == Subject::text_file)
        return QStringLiteral("a symbolic link");
    // Reached when no test above matched, as with a mode left at 0, and for a symbolic link whose
    // subject is not a text file.
    switch (subject) {
    case Subject::chart_image: return QStringLiteral("not a regular file");
    case Subject::module_conf: return QStringLiteral("no regular file");
    default: return QStringLiteral("no file of text");
    }
}

// What the reader typed, as a message quotes it: a text pasted into the
// box may run to pages, of which the first words say enough.
QString quoted(const QString &typed)
{
    // A text of 40 units is quoted whole; one of 41 becomes its first 40 and an ellipsis.
    constexpr qsizetype longest = 40;
    return typed.size() <= longest ? typed : typed.left(longest) + QChar(0x2026);
}

QString counted(qlonglong n, const char *one, const char *many)
{
    // Zero takes the plural: 0 gives "no chapters", 1 gives "1 chapter", 21 gives "21 chapters".
    if (n == 0)
        return QStringLiteral("no ") + QString::fromLatin1(many);
    return QString::number(n) + u' ' + QString::fromLatin1(n == 1 ? one : many);
}

} // namespace

Fault Fault::in_folder(Kind kind, const QString &file)
{
    // Fields not named here keep their defaults, the subject text_file among them; a caller adds
    // the error, size or counts the kind needs. The folder is read now because the working
    // directory may be gone by the time words() runs.
    return Fault{.kind = kind, .file = file, .folder = QDir::currentPath()};
}

QString Fault::words() const
{
    // The file as the user asked for it, and the entry that was found for
    // it when that differs in letter case.
    const auto named = [this] {
        QString text = where_in(file, folder);
        if (!found_as.isEmpty() && found_as != file)
            text += QStringLiteral(" (found as \"%1\")").arg(found_as);
        return text;
    };
    // A fault of the record's text alone is told after the record's name,
    // when it is known.
    const auto of_record = [this](const QString &what) {
        // `what` begins with a verb, so it reads on from the name, or stands alone as "names no
        // book." when no file is known.
        return file.isEmpty() ? what : where_in(file, folder) + u' ' + what;
    };
    const auto in_quotes = [this] { return QStringLiteral("\"%1\"").arg(file); };

    // There is no default here, which lets a compiler warn when a new kind has no words yet.
    switch (kind) {
    case Kind::none: return {};
    case Kind::not_plain_name: return in_quotes() + QStringLiteral(" is not a plain file name.");
    case Kind::missing: return named() + QStringLiteral(" is missing.");
    case Kind::dangling_link: return named() + QStringLiteral(" is a symbolic link to a file that is missing.");
    case Kind::not_regular:
        switch (subject) {
        case Subject::chart_image:
            return QStringLiteral("\"%1\" is %2, not a file an image can be saved as.")
                .arg(file, entry_kind(mode, subject));
        case Subject::module_conf:
            return QStringLiteral("it is %1, not a module's .conf file").arg(entry_kind(mode, subject));
        default: return named() + QStringLiteral(" is not a regular file: it is %1.").arg(entry_kind(mode, subject));
        }
    case Kind::unreadable:
        if (subject == Subject::module_conf)
            return QStringLiteral("it cannot be read (%1)").arg(system_words(error));
        return named() + QStringLiteral(" cannot be read (%1).").arg(system_words(error));
    case Kind::too_large:
        switch (subject) {
        case Subject::books_record:
            // An unknown size leaves no figure to give, so the sentence does without both numbers.
            if (size == 0)
                return where_in(file, folder)
                       + QStringLiteral(" is larger than a record of the books a text holds can be.");
            // The arguments go into the literal before it is joined to the name, so a percent sign
            // in the file's name is left alone. The same holds for the other sentences built this
            // way.
            return where_in(file, folder)
                   + QStringLiteral(" is %1 bytes, larger than a record of the books a text holds can be (%2 "
                                    "bytes at most).")
                         .arg(size)
                         .arg(limit);
        case Subject::module_conf:
            return QStringLiteral("it is larger than a module's .conf file can be (%1 bytes)").arg(size);
        default:
            // The "64 MiB" is fixed text and only the byte figure follows `limit`, so the two
            // agree for a limit of 67108864; a change of the limit has to change the words too.
            return named()
                   + QStringLiteral(" is %1 bytes long, larger than the %2 bytes (64 MiB) a text file may have.")
                         .arg(size)
                         .arg(limit);
        }
    case Kind::not_utf8: return named() + QStringLiteral(" is not UTF-8 text.");
    case Kind::link_refused:
        if (subject == Subject::chart_image)
            return in_quotes()
                   + QStringLiteral(" is a symbolic link. An image is saved only as a file of the name chosen, never "
                                    "through a link, so nothing was saved: choose another name.");
        return named()
               + QStringLiteral(" is a symbolic link; the program writes only a file of its own, never through a "
                                "link, so nothing was written.");
    case Kind::second_name:
        return named()
               + QStringLiteral(" has %1 names (hard links): it is another file's too, and the program writes only "
                                "a file of its own, so nothing was written.")
                     .arg(count);
    case Kind::write_failed:
        switch (subject) {
        case Subject::chart_image: return QStringLiteral("\"%1\" cannot be written: %2").arg(file, system_words(error));
        case Subject::setting: return QStringLiteral("%1 cannot be written: %2").arg(file, system_words(error));
        default: return named() + QStringLiteral(" cannot be written (%1).").arg(system_words(error));
        }
    case Kind::not_a_folder: return QStringLiteral("%1 is not a folder").arg(file);
    case Kind::folder_not_made:
        return QStringLiteral("the folder %1 cannot be made: %2").arg(file, system_words(error));
    case Kind::changed_meanwhile:
        return where_in(file, folder)
               + QStringLiteral(" did not give back what was written to it: another program wrote to it meanwhile.");
    case Kind::empty_book: return where_in(file, folder) + QStringLiteral(" is empty.");
    case Kind::no_closing_verse:
        return where_in(file, folder)
               + QStringLiteral(" does not end with a verse line: its last line does not begin with a chapter "
                                "number and \":\".");
    case Kind::too_many_chapters:
        return where_in(file, folder)
               + QStringLiteral(" ends with a line of chapter %1, more chapters than a book can have.").arg(name);
    // Each call fills the lowest marker left, so the order of the arguments is the order of the
    // numbers: first the count, then the chapter.
    case Kind::too_many_verses:
        return where_in(file, folder)
               + QStringLiteral(" has %1 lines in chapter %2, more verses than a chapter can have.")
                     .arg(count)
                     .arg(chapter);
    // Verse 40, chapter 3 and count 36 give "has no verse at position 40 of chapter 3 (the chapter
    // has 36 lines).".
    case Kind::no_verse_at:
        return where_in(file, folder)
               + QStringLiteral(" has no verse at position %1 of chapter %2 (the chapter has %3 lines).")
                     .arg(verse)
                     .arg(chapter)
                     .arg(count);
    case Kind::record_not_in_form:
        return named()
               + QStringLiteral(" is not in the form the importer writes (line %1); importing the text again "
                                "writes it anew.")
                     .arg(line);
    case Kind::record_names_no_book: return of_record(QStringLiteral("names no book."));
    case Kind::record_empty_line:
        return of_record(QStringLiteral("has an empty line %1, where a book's file name belongs.").arg(line));
    case Kind::record_unknown_book:
        // The name is whatever the line held, so no more than its first 80 units are quoted.
        return of_record(QStringLiteral("names \"%1\" on line %2, which is no book file of the catalogue.")
                             .arg(name.left(80))
                             .arg(line));
    case Kind::record_book_twice: return of_record(QStringLiteral("names \"%1\" twice (line %2).").arg(name).arg(line));
    case Kind::record_out_of_order:
        return of_record(QStringLiteral("names \"%1\" on line %2 after \"%3\", which comes after it in the catalogue.")
                             .arg(name)
                             .arg(line)
                             .arg(other));
    case Kind::no_reference: return QStringLiteral("there is no reference to go to: the search box is empty");
    case Kind::no_book_named: return QStringLiteral("no book is named in '%1'").arg(quoted(name));
    case Kind::no_such_book: return QStringLiteral("no book called '%1'").arg(quoted(name));
    case Kind::unreadable_place:
        // `other` is the part that could not be read and comes first; `name` is the book before
        // it.
        return QStringLiteral("cannot read '%1' after '%2' as a chapter and verse, such as 3:16 or 3:16-18")
            .arg(quoted(other), quoted(name));
    // With `name` "18" and `other` "16" this reads "the verses 18-16 run backwards".
    case Kind::verses_backwards: return QStringLiteral("the verses %1 run backwards").arg(name + u'-' + other);
    // Tells how many chapters exist, not which was asked for: "Jude" with a count of 1 gives "Jude
    // has 1 chapter".
    case Kind::no_such_chapter: return name + QStringLiteral(" has ") + counted(count, "chapter", "chapters");
    case Kind::no_such_verse:
        return name + u' ' + QString::number(chapter) + QStringLiteral(" has ") + counted(count, "verse", "verses");
    case Kind::no_chart: return QStringLiteral("There is no chart to save.");
    case Kind::image_not_made: return QStringLiteral("The image of the chart could not be made.");
    }
    // Reached only by a value that is none of the listed kinds.
    return {};
}

namespace textfile {

void remember_folder()
{
    // A later call replaces the path. Called after the folder was removed it stores an empty one,
    // and folder_named() can then name no path.
    g_folder = QDir::currentPath();
}

QString where(const QString &name)
{
    // Names the folder as it stands at this call, in the same form words() uses, for a message
    // made without a Fault.
    return where_in(name, QDir::currentPath());
}

} // namespace textfile

} // namespace platform
