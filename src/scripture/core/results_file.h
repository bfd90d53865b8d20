#pragma once

#include "platform/core/fault.h"
#include "scripture/core/text_folder_files.h"

#include <QString>
#include <optional>

// The results scratch file, through which a chapter or the hits of a search
// reach the result area. It is empty whenever the program waits for input.
namespace scripture::results_file {

inline const QString &name = text_folder::results_file;

// Creates the file or empties it. False, with the fault in `fault`, when the
// working directory does not let it be written.
bool empty(platform::Fault *fault = nullptr);

// The file read back whole, when it holds exactly `written`, what the handler
// put there: another writer in the folder meanwhile (a second program, a
// user's editor) would have the result area show its text in place of
// ours. Nothing, with the fault in `fault`, when the file cannot be read or
// holds anything else (changed_meanwhile).
std::optional<QString> read_back(const QString &written, platform::Fault *fault = nullptr);

} // namespace scripture::results_file
