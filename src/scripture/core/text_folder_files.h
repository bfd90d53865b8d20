#pragma once

#include <QString>

// The files of a text folder that are not book files (those are the
// catalogue's): the names the program, the importer, the launcher, the
// benchmarks and the tests all use.
namespace scripture::text_folder {

// The whole text, shown at start-up and by the home button; never written by
// the program.
inline const QString whole_text = QStringLiteral("Bible.txt");

// The program's own scratch file, empty whenever it waits for the user.
inline const QString results_file = QStringLiteral("bibleSearchResult.txt");

// Which books the text holds: one book file name a line (the catalogue's
// names), in catalogue order, UTF-8, each line ending in "\n". The importer
// writes it with the rest of the folder; a folder without it holds the whole
// catalogue (folders made by hand, or by an importer from before texts of
// some books were read), so a missing book file there is still a fault.
inline const QString books_record = QStringLiteral(".versaloom-books");

// Which words of the verse lines render which original words (Strong's
// numbers), by their place in the line: scripture/core/text_words.h keeps
// its form. Only a text whose words carry numbers has it.
inline const QString words_record = QStringLiteral(".versaloom-words");

// The entries of the Strong's dictionaries for the numbers of the text:
// scripture/core/dictionary.h keeps its form. The importer writes it beside
// the words record when the dictionaries are installed.
inline const QString dictionary = QStringLiteral(".versaloom-dictionary");

// How the text numbers its verses, and where they stand in the King James
// numbering (scripture/core/verse_map.h holds its rule).
inline const QString verses_record = QStringLiteral(".versaloom-verses");

// How every hidden file the folder keeps of its own begins (the books
// record, the importer's record of where the text came from).
inline const QString hidden_prefix = QStringLiteral(".versaloom");

} // namespace scripture::text_folder
