// Prints the names of a text folder's files as the program defines them, so
// that the shell scenarios spell none of them again: one line a file, its
// fields parted by tabs:
//   file  whole_text    Bible.txt
//   file  results_file  bibleSearchResult.txt
//   file  books_record  .versaloom-books
//   file  words_record  .versaloom-words
//   file  dictionary    .versaloom-dictionary
//   book  Genesis       genesis.txt     (each book of the catalogue, in order)

#include "scripture/core/bible_file_names.h"
#include "scripture/core/book_names.h"
#include "scripture/core/text_folder_files.h"

#include <QTextStream>

int main()
{
    QTextStream out(stdout);
    out << "file\twhole_text\t" << scripture::text_folder::whole_text << '\n';
    out << "file\tresults_file\t" << scripture::text_folder::results_file << '\n';
    out << "file\tbooks_record\t" << scripture::text_folder::books_record << '\n';
    out << "file\twords_record\t" << scripture::text_folder::words_record << '\n';
    out << "file\tdictionary\t" << scripture::text_folder::dictionary << '\n';
    for (const QString &file : BibleFileNames::files())
        out << "book\t" << scripture::clean(file) << '\t' << file << '\n';
    return 0;
}
