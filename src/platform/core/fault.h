#pragma once

#include <QObject>
#include <QString>
#include <QtGlobal>

#include <utility>

// What went wrong, as a value: the kind of fault, the file it concerns, the
// system's error where there is one, and the few facts its words need. A
// function that can fail takes a `Fault *` (nullptr when the caller needs no
// reason) and fills it only when it fails, so the road that succeeds builds
// nothing; the fault travels up as it is, each layer adding what it knows,
// and becomes words only where the user is told (words()). Code and tests
// tell faults apart by their kind, never by their words. Qt Core only.
namespace platform {

struct Fault {
    Q_GADGET

public:
    enum class Kind {
        none,
        // The file itself, as the text-file rules (or another reader or
        // writer of a path) find it.
        not_plain_name, // a name holding a path separator (or empty, "." or "..")
        missing,
        dangling_link, // a symbolic link to nothing
        not_regular,   // a folder, FIFO, socket or device: `mode`
        unreadable,    // the system refused a read: `error`
        too_large,     // `size` bytes, more than `limit` (a size of 0: not known)
        not_utf8,
        link_refused,      // a symbolic link where only a file of our own is written
        second_name,       // a file of `count` names (hard links), so not ours alone
        write_failed,      // the system refused a write: `error`
        not_a_folder,      // a folder is needed at `file`
        folder_not_made,   // `file`, a folder, could not be made: `error`
        changed_meanwhile, // the scratch file gave back other than was written
        // A book file not in the expected form.
        empty_book,
        no_closing_verse,  // its last line is no verse line
        too_many_chapters, // its last line claims chapter `name` (digits, of any size)
        too_many_verses,   // `count` lines in chapter `chapter`
        no_verse_at,       // no line at position `verse` of chapter `chapter`, of `count` lines
        // The record of the books a text holds, not in the expected form;
        // `line` counts from 1, `name` is the line's text.
        record_names_no_book,
        record_empty_line,
        record_unknown_book,
        record_book_twice,
        record_out_of_order, // after `other`, which comes after it in the catalogue
        // A record the importer keeps beside the book files (the words'
        // numbers, the dictionary) not in the form it writes: `line`, from
        // 1, is the first line that breaks it.
        record_not_in_form,
        // A reference the user typed that names no place of the text.
        no_reference,     // nothing typed
        no_book_named,    // `name`: what was typed, with no letter in it
        no_such_book,     // `name`: the book as typed
        unreadable_place, // `other` after the book `name` is no chapter and verse
        verses_backwards, // the run from verse `name` to verse `other`
        no_such_chapter,  // the book `name` (its display name) has `count` chapters
        no_such_verse,    // chapter `chapter` of the book `name` has `count` verses
        // A chart image.
        no_chart,
        image_not_made,
    };
    Q_ENUM(Kind)

    // What the file is to the program, which decides how a fault of its
    // kind is put: each kind of file has always been named its own way.
    enum class Subject {
        text_file,    // of the working directory, named by its plain name and the folder
        books_record, // the record of the books a text holds, one of those
        chart_image,  // a path the user chose to save an image at
        module_conf,  // a .conf file of the SWORD library, named by its caller ("it")
        setting,      // a file or folder of the user's settings, by its path
    };
    Q_ENUM(Subject)

    Kind kind = Kind::none;
    Subject subject = Subject::text_file;
    QString file{};     // as asked for: a plain name in the working directory, or a path
    QString found_as{}; // for a plain name: the entry found for it, when it differs in letter case
    // For a plain name: the working directory when the fault was met; empty
    // when the system had no path for it (removed meanwhile).
    QString folder{};
    int error = 0;    // the system's errno, for a refused read or write
    quint32 mode = 0; // the entry's st_mode, for not_regular
    qint64 size = 0;  // too_large
    qint64 limit = 0; // too_large
    qint64 count = 0; // second_name, too_many_verses, no_verse_at, no_such_chapter, no_such_verse
    int chapter = 0;
    int verse = 0;
    int line = 0;
    QString name{};
    QString other{};

    // A fault of `kind` about the plain name `file` in the working directory
    // as it stands now.
    static Fault in_folder(Kind kind, const QString &file);

    // The fault in the words the user reads: one sentence (or, for a
    // reference, a phrase) that names the file and what is wrong with it,
    // in the system's words for a refused call.
    QString words() const;
};

// Fills `*to` with `fault` when a fault is asked for. False, for the return
// of a function that reports failure so.
inline bool report(Fault *to, Fault fault)
{
    if (to)
        *to = std::move(fault);
    return false;
}

} // namespace platform
