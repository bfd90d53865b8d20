#pragma once

#include "platform/core/fault.h"

#include <QByteArray>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <mutex>
#include <optional>

// The one way into the text files of the working directory. Every reader and
// writer of the program goes through here, so the rules hold everywhere:
// - a file is named by a plain name, found in the working directory without
//   regard to letter case (an exact match first); a name holding a path
//   separator is refused, so no typed text can reach outside the folder;
// - only a regular file is read, and only up to max_text_bytes; anything else
//   (a folder, FIFO, socket or device, also behind a symbolic link) is
//   reported, never opened in a way that could wait or read without end;
// - a file is read whole and closed at once; CR LF, CR and LF each end a line
//   and read as "\n";
// - text is UTF-8; a file that is not valid UTF-8 is reported, never guessed at;
// - a file is written only when it is the program's own: a regular file with
//   one name, never through a symbolic link and never when a hard link makes
//   it another file's too; text is written with "\n" line ends.
// On failure a function returns nothing (or false) and, when `fault` is
// given, puts there what is wrong: its kind, the file as asked for and the
// entry found for it, the working directory, and the system's error for a
// refused call (fault.h).
namespace platform::textfile {

// The largest file that is read: 64 MiB. The whole Bible is under 5 MB and a
// book far less, so a larger file is no text of ours (a sparse or runaway
// file), and reading it whole would only exhaust memory.
inline constexpr qint64 max_text_bytes = 64 * 1024 * 1024;

// The name, relative to the working directory, of the file that `name`
// opens: the exact name when an entry of that name exists (of any kind, a
// dangling link too), else the first entry (in name order) that equals it
// without regard to case, else the name itself. Empty for a name that is not
// a plain file name.
QString resolve(const QString &name);

// True only when the system says the working directory holds no entry that
// `name` opens (resolve()'s rule): an entry of any kind, a dangling link
// too, counts as there, and so does one the system cannot tell of (a folder
// that may not be searched), whose reader then says what is wrong.
bool absent(const QString &name);

// The working directory's names, listed at most once for many look-ups. A
// search resolves every book of its range, and in a folder of many files a
// listing for each name not found exactly (book files named in upper case)
// costs far more than the search. The listing is made on the first name
// that needs it and serves the rest, from any thread; a lister lives for
// one search, so a file renamed later is found by the next.
class folder_names {
public:
    // The names to be asked (all of them, when none is given): the listing
    // keeps only their entries.
    explicit folder_names(const QStringList &names = {});
    folder_names(const folder_names &) = delete;
    folder_names &operator=(const folder_names &) = delete;
    ~folder_names();

    // As resolve(name).
    QString resolve(const QString &name);

private:
    struct listing;
    QSet<QString> wanted_;
    listing *listed_ = nullptr;
    std::mutex mutex_;
    bool tried_ = false;
};

// How many times the working directory has been listed to find a name, by
// resolve() and folder_names together: for the tests of the sharing.
qint64 folder_listings();

// The whole text of the file, line ends made "\n".
std::optional<QString> read_all(const QString &name, Fault *fault = nullptr);

// read_all into `text`, whose memory is used again when it is not shared and
// large enough: reading many files one after another into one string so
// costs no fresh memory for each (fresh pages cost more than the reading).
// False on failure, and `text` is then left empty.
bool read_all_into(const QString &name, QString &text, Fault *fault = nullptr);

// read_all_into, the name resolved through `names`.
bool read_all_into(folder_names &names, const QString &name, QString &text, Fault *fault = nullptr);

// read_all of the file `name` of another folder, `folder` (an absolute
// path), by the same rules: a regular file, up to max_text_bytes, UTF-8,
// line ends made "\n". The name is taken exactly as written; a fault names
// the file in that folder.
std::optional<QString> read_all_in(const QString &folder, const QString &name, Fault *fault = nullptr);

// How a file is named to the user: its name and the working directory, as
// the words of every fault of a file of the folder begin. A working directory that has been removed
// (the system then has no path for it) is named by the path noted with
// remember_folder(), with what became of it: removed, or replaced by a
// folder made anew at that path.
QString where(const QString &name);

// Notes the working directory's path as the one the program works in; done
// at start-up.
void remember_folder();

// The lines of a text, each keeping its "\n"; a last line without one is a
// full line too. The empty text has no lines.
QStringList split_lines(const QString &text);

// read_all, then split_lines.
std::optional<QStringList> read_lines(const QString &name, Fault *fault = nullptr);

// Creates the file or empties it, then writes `text`. A file that is not the
// program's own is left as it is.
bool write(const QString &name, const QString &text, Fault *fault = nullptr);

// Opens the file for appending (creating it when missing), writes `text`,
// closes it. A file that is not the program's own is left as it is.
bool append(const QString &name, const QString &text, Fault *fault = nullptr);

// A file resolved and checked once for many appends, each with its own open,
// write and close. Made by appender_for; the fields are for textfile alone.
struct appender {
    QString name;       // as asked, for the messages
    QString path;       // as resolved
    QByteArray encoded; // the path as the system takes it
};

// Resolves the name and checks, by one open, that the file is the program's
// own (creating it when missing, writing nothing).
std::optional<appender> appender_for(const QString &name, Fault *fault = nullptr);

// append(), on a file already resolved: open, one write of the text's UTF-8
// bytes, close. Each call checks again, on the opened file, that it is the
// program's own, so nothing swapped in between two calls is written.
bool append(const appender &to, const QString &text, Fault *fault = nullptr);

} // namespace platform::textfile
