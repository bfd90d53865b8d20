#pragma once

#include "book_text.h"

#include <QString>

#include <functional>

// Puts a finished text folder in place, whole or not at all.
namespace importer {

struct Target {
    QString path;         // absolute; symbolic links resolved when it exists
    bool replace = false; // a folder is there now and is swapped out
};

// Checks, writing nothing, that `dir` can take a text folder: it is missing
// and its nearest existing ancestor is a writable folder, or it is an empty
// folder, or (only with `force`) it is a text folder from an earlier import.
// A folder holding anything else is never replaced, even with `force`, since
// the replacement would throw that away. On failure gives the reason.
bool check_target(const QString &dir, bool force, Target *target, QString *error);

// Writes the book files of `books`, "Bible.txt", the record of the books
// the folder holds (scripture::text_folder::books_record) and the import's
// `record` (see text_home::Record) into a new hidden folder beside the target, syncs them,
// and only then moves that folder into place (making missing parent folders
// first). That folder, ".NAME.import-XXXXXX", is locked while the import
// runs and bears the importer's mark, which names the folder and every file
// the import wrote in it. Such folders of earlier imports in the same place,
// which were killed before they could remove theirs, are removed first, and
// of them only what their mark names. An existing folder is exchanged with
// the new one in one step where the file system allows it, else moved aside
// for the moment of the rename; out of the way, it is looked at again, and
// when it now holds anything else than a text folder's files (put there
// while the import ran), it goes back into place and the import fails,
// naming them. Otherwise its text-folder files are removed, and it with them.
// On failure, or when `interrupted` turns true between files, everything it
// made is removed again (never a file it did not write) and the target is
// as it was.
// `hidden` are the further files of the folder's own (the words' numbers,
// the dictionary's entries), by name; one without bytes is not written.
bool write_folder(const Target &target, const QList<Book> &books, const QByteArray &record,
                  const std::function<bool()> &interrupted, QString *error, const QByteArray &verses = {},
                  const QList<std::pair<QString, QByteArray>> &hidden = {});

} // namespace importer
