#pragma once

#include "book_text.h"
#include "scripture/core/dictionary.h"
#include "sword_library.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <sys/types.h>

// The Strong's dictionaries (Debian's sword-dict-strongs-greek and -hebrew),
// read into the text folder with the text, so that the program, which links
// no module library, can show an original word's entry.
namespace importer {

// Reads the installed Strong's dictionaries while the import goes on:
// forked readers for parts of each (the library reads a lexicon's keys a
// byte at a time, so a dictionary takes as long as the text's books), each
// rendering its entries by render_dictionary_entry into a file in memory.
// What they give is kept in the cache folder (text_home::cache_folder(),
// "strongs-NAME.txt") under the dictionary's version and files, and read
// from there while they are the same: the next import needs no reader.
class DictionaryReaders {
public:
    explicit DictionaryReaders(const SwordLibrary &library);
    ~DictionaryReaders(); // stops and reaps the readers still running
    DictionaryReaders(const DictionaryReaders &) = delete;
    DictionaryReaders &operator=(const DictionaryReaders &) = delete;

    // Waits for the readers; the entries of every dictionary read whole, a
    // line each (scripture::dictionary_line, UTF-8), in the dictionary
    // record's order. A reader that fails (or could not start) gives none,
    // and its dictionary's name is in `failed`.
    QByteArray finish(QStringList *failed);

    // The dictionaries being read, by module name.
    QStringList names() const;

private:
    struct Part {
        pid_t pid = -1;
        int fd = -1;
    };
    struct Dictionary {
        QString name;
        QString version; // its .conf's Version and its files' sizes and times; empty: not to be cached
        QByteArray cached;
        QList<Part> parts;
    };
    QList<Dictionary> dictionaries_;
};

// The dictionary record (scripture::text_folder::dictionary) of the numbers
// the words of `books` carry: the lines of `entries` (as finish gives them)
// for them, the first of a number. Empty when no word has a number, or no
// entry is there for any.
QByteArray dictionary_record(const QList<Book> &books, const QByteArray &entries);

} // namespace importer
