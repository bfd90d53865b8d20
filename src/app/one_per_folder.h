#pragma once

#include <QString>

#include <functional>

// One text folder, one program. Two programs in one folder would write the
// one scratch file between each other's write and read-back; so a second
// start in a folder (a second click on the menu entry, `scripts/run` again)
// brings the program already there to the front and ends.
//
// The claim is platform::folder_claim's lock, by the text folder's device
// and inode, whatever path reaches it. The system drops the lock when its
// holder ends, however it ends, so a claim left by a killed program never
// blocks a start. The holder listens on a socket beside the lock, and a
// second start asks it through that to come to the front. Both names are
// removed when the program ends (by its own choice, or by a signal that
// ends it), after the scratch file is left empty.
namespace app::one_per_folder {

enum class Claim {
    ours,       // no other program holds the working directory: this one does now
    another,    // another program holds it, and has been asked to come to the front
    unanswered, // another program holds it, but could not be asked (see why_unanswered)
};

// Claims the working directory for this program. Where the claim cannot be
// made at all (no runtime folder, a lock that cannot be opened), the program
// is not held back: it gives `ours`.
Claim claim();

// What went wrong with the last `unanswered` claim, as the message to the
// user says it.
QString why_unanswered();

// What the holder does when a later start asks it to come to the front; it
// runs from the toolkit's event loop, while the program waits or a popup
// does.
void on_asked_to_front(std::function<void()> bring_to_front);

// Gives the claim up: the socket's and the lock's names go, then the lock.
// Made at the program's exit and by the signals that end it; only calls a
// signal handler may make.
void give_up();

} // namespace app::one_per_folder
