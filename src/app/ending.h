#pragma once

#include <QString>

// The signals that would end the program in the middle of a write. The
// program ends only where it chooses to, or by a signal the user sends; and
// whichever way it ends, its scratch file is left empty.
namespace app::ending {

// Sets the program's answers for the rest of the run (a second call only
// sets them again):
// - SIGXFSZ is ignored. A write past a file-size limit (`ulimit -f`, a quota)
//   then fails with EFBIG and is reported as any failed write is, where by
//   default the signal would kill the program with the file half written.
//   SIGPIPE likewise: a write to a pipe nobody reads any more (the standard
//   error of a closed terminal) fails, and kills nothing.
// - SIGTERM, SIGINT and SIGHUP, unless they were ignored when the program
//   started (as under nohup), empty the scratch file and then end the program
//   as they would have: by the same signal, with the same status.
void install();

// The scratch file as last resolved in the working directory: the one that
// the ending signals empty. Given again whenever the loop empties the file.
void track_results_file(const QString &resolved_name);

} // namespace app::ending
