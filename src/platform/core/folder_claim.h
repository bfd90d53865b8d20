#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

// The claim a running program holds on its text folder, where the program
// and the launcher both look for it: a lock (flock) on a file of the user's
// runtime folder named by the text folder's device and inode, whatever path
// reaches the folder, and beside it the socket through which a later start
// asks the holder to come to the front. The system drops the lock when its
// holder ends, however it ends; the holder removes both names as it ends,
// so that they do not pile up, and a start never takes a lock whose name
// has gone (see take()), so that removing them never lets two programs in.
namespace platform::folder_claim {

// The user's runtime folder, where the claims are kept. $XDG_RUNTIME_DIR
// when it names, by an absolute path, a folder of this user's that only
// they may enter (mode 0700), as the XDG Base Directory rules require; any
// other value is passed over, with a warning on standard error, as if it
// were unset. Unset: "runtime-USER" in the temporary folder ($TMPDIR or
// /tmp), under the same rules. Either is made when missing (its parent is
// not). Empty when none is usable.
QString runtime_folder();

// Unsets XDG_RUNTIME_DIR when runtime_folder() would pass it over (saying
// so on standard error), so that the toolkit, which reads it when it starts
// and would make a relative path's folder wherever the program runs, passes
// it over too. Called first in main(), while the program has one thread.
void pass_over_unusable_runtime_folder();

// The names of the claim on a folder, in the runtime folder.
struct Names {
    QByteArray lock;
    QByteArray socket;
};

// The claim's names for the folder at `folder`: nothing when there is no
// runtime folder or the folder cannot be looked at.
std::optional<Names> names_for(const QString &folder);

// Takes the lock at `lock` without waiting, making its file when missing:
// the descriptor (close-on-exec), or -1 with errno set (EWOULDBLOCK: it is
// held). A lock whose name was removed or given to another file while it
// was being taken is not the claim any more, and is taken anew.
// `after_open`, when given, runs between each open and its lock: the tests
// end a holder there.
int take(const QByteArray &lock, const std::function<void()> &after_open = {});

// Gives a claim up: the socket's name (when not null) and the lock's are
// removed while the lock is still held, and then the lock is let go. Only
// calls a signal handler may make.
void give_up(int lock_fd, const char *lock, const char *socket);

// Whether a program holds the claim on the folder at `folder` now.
bool held(const QString &folder);

} // namespace platform::folder_claim
