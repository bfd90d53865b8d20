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

} // namespace scripture::text_folder
