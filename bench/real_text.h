#pragma once

#include "scripture/core/bible_file_names.h"
#include "scripture/core/text_books.h"
#include "scripture/core/text_folder_files.h"
#include "text_home.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

#include <cstdio>

namespace bench {

// The text folder the benchmarks read: $VERSALOOM_TEXT, else the King James
// text the launcher imported (empty when there is none).
inline QString text_folder()
{
    const QString given = qEnvironmentVariable("VERSALOOM_TEXT");
    return given.isEmpty() ? text_home::king_james_folder() : given;
}

// The books the text of `folder` holds, as its record says (the whole
// catalogue without one, or with one that cannot be read).
inline QStringList books_of(const QDir &folder)
{
    QFile record(folder.filePath(scripture::text_folder::books_record));
    if (!record.open(QIODevice::ReadOnly))
        return BibleFileNames::files();
    return scripture::parse_books_record(QString::fromUtf8(record.read(scripture::max_books_record_bytes + 1)))
        .value_or(BibleFileNames::files());
}

// Copies every book file of the text, its records (of its books, of its
// words' numbers and their dictionary entries, where it has them) and the whole text
// of text_folder() into the folder `into`, so that the scratch file the
// program writes lands in a folder of the bench's own and the text itself is
// left alone. False, after saying on stderr (as `bench_name`) what is
// missing, when the text is not all there.
inline bool copy_text_into(const QString &into, const char *bench_name)
{
    const QDir source(text_folder());
    QStringList needed = books_of(source);
    needed.append(scripture::text_folder::whole_text);
    for (const QString &hidden : {scripture::text_folder::books_record, scripture::text_folder::words_record,
                                  scripture::text_folder::dictionary})
        if (QFile::exists(source.filePath(hidden)))
            needed.append(hidden);
    for (const QString &name : needed) {
        if (!QFile::exists(source.filePath(name))) {
            std::fprintf(stderr,
                         "%s: %s is not in %s. Import the text first (versaloom-import --out DIR) and "
                         "name the folder in VERSALOOM_TEXT.\n",
                         bench_name, qPrintable(name), qPrintable(source.path()));
            return false;
        }
    }
    for (const QString &name : needed)
        QFile::copy(source.filePath(name), QDir(into).filePath(name));
    return true;
}

} // namespace bench
