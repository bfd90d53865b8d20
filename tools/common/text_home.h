#pragma once

#include <QString>
#include <QStringList>

// Where the user's text folders live, which one was chosen, and where each
// came from. Needs only Qt Core: the launcher, the importer, the benchmarks
// and the tests all use it, so the places are named once.
namespace text_home {

// ${XDG_DATA_HOME:-~/.local/share}/versaloom: every imported text has a
// folder of its own in here. A relative XDG_* value is ignored, as the XDG
// base directory rules ask.
QString texts_folder();

// The text folder of the module `module`: texts_folder()/<module>.
QString text_folder(const QString &module);

// The one folder that earlier versions imported the King James text into,
// texts_folder()/kjv. It is taken over as the folder of the module
// abbreviated KJV.
QString legacy_folder();

// ${XDG_CONFIG_HOME:-~/.config}/versaloom: the settings of the launcher and
// of the program (platform/core/settings.h holds the rule).
QString config_folder();

// ${XDG_CACHE_HOME:-~/.cache}/versaloom: what the importer keeps to do again
// faster (the Strong's dictionaries as it rendered them); anything in it may
// go at any time.
QString cache_folder();

// The file that names the chosen text's module, config_folder()/chosen-text.
QString choice_file();

// Whether `name` can be a folder name of texts_folder(): a module name of
// letters, digits and "_-.+", not starting with a dot (the importer's own
// temporary folders do) and of at most 100 characters.
bool usable_name(const QString &name);

// What the choice file holds, read without following a link or waiting on a
// FIFO. `present` tells an absent file from a bad one.
struct Choice {
    bool present = false;
    QString module; // empty unless the file names a usable_name
};
Choice read_choice();

// Replaces the choice file, in one rename. Gives an empty text, or why not.
QString write_choice(const QString &module);

// The text folder the launcher opens without asking: the chosen one, else
// the King James folder when there is one. Empty when there is none yet.
QString default_text_folder();

// The imported King James text's folder (the module abbreviated KJV, or the
// folder of earlier versions); empty when there is none. The benchmarks
// measure on it, whichever text the user has chosen.
QString king_james_folder();

// The version of the importer's rules for making verse lines from a
// module's markup (tools/import/markup.h), raised with every change to them. A
// folder whose record names other rules is imported again, as one of an
// older version of its module is. 3: the words' Strong's numbers and the
// dictionaries' entries are kept beside the book files.
inline constexpr int rendering_rules = 3;

// The catalogue's first 39 books, Genesis to Malachi, are the Old
// Testament's; the other 27 the New Testament's.
inline constexpr int old_testament_books = 39;

// The book file names a text folder's record of its books
// (scripture::text_folder::books_record) holds, in its order. Gives false
// when the folder has no such record (a folder that holds every book), or it
// cannot be read, or it breaks the record's rule (scripture::parse_books_record).
bool read_books_record(const QString &folder, QStringList *books);

// What the choice window and the importer say of the books beyond the
// catalogue that a text holds and the program does not show yet:
// "its 15 deuterocanonical books are not shown".
QString further_books_note(int count);

// What the importer notes in every folder it writes: which module, of which
// version, from where, by which rules, and how many further books it left
// out.
struct Record {
    QString module;
    QString abbreviation;
    QString description;
    QString language;
    QString version; // as module_version gives it
    QString conf;    // the module's .conf file; empty when not known
    QString data;    // the module's data folder
    int rules = 0;   // rendering_rules of the importer; 0 in records of importers before them
    int further = 0; // books beyond the catalogue, not read
};

// The name of that note inside a text folder. Hidden, since it is no text.
inline const QString record_name = QStringLiteral(".versaloom-import");

QByteArray format_record(const Record &record);

// Reads folder/record_name; false when it is missing, not a regular file,
// too large, or no record.
bool read_record(const QString &folder, Record *record);

// The version of an installed module, the value that says it was updated:
// the Version entry of its .conf file, else, when it has none, the newest
// modification time of the files in its data folder. An empty `conf` goes
// straight to the files; a `conf` that cannot be read gives an empty text.
QString module_version(const QString &conf, const QString &data);

} // namespace text_home
