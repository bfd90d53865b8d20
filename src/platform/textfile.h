#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// The one way into the text files of the working directory. Every reader and
// writer of the program goes through here, so the rules hold everywhere:
// - a file is named by a plain name, found in the working directory without
//   regard to letter case (an exact match first); a name holding a path
//   separator is refused, so no typed text can reach outside the folder;
// - a file is read whole and closed at once; CR LF, CR and LF each end a line
//   and read as "\n";
// - text is UTF-8; a file that is not valid UTF-8 is reported, never guessed at;
// - text is written with "\n" line ends.
// On failure a function returns nothing (or false) and, when `why` is given,
// puts there one sentence that names the file, the working directory and the
// reason, ready to be shown to the user.
namespace textfile {

// The name, relative to the working directory, of the file that `name`
// opens: the exact name when it exists, else the first entry (in name order)
// that equals it without regard to case, else the name itself. Empty for a
// name that is not a plain file name.
QString resolve(const QString &name);

// The whole text of the file, line ends made "\n".
std::optional<QString> read_all(const QString &name, QString *why = nullptr);

// How a file is named to the user: its name and the working directory, as
// every "why" sentence begins.
QString where(const QString &name);

// The lines of a text, each keeping its "\n"; a last line without one is a
// full line too. The empty text has no lines.
QStringList split_lines(const QString &text);

// read_all, then split_lines.
std::optional<QStringList> read_lines(const QString &name, QString *why = nullptr);

// Creates the file or empties it, then writes `text`.
bool write(const QString &name, const QString &text, QString *why = nullptr);

// Opens the file for appending (creating it when missing), writes `text`,
// closes it.
bool append(const QString &name, const QString &text, QString *why = nullptr);

} // namespace textfile
