#pragma once

#include "scripture/core/text_folder.h"

#include <QString>

// The results scratch file, through which a chapter or the hits of a search
// reach the result area. It is empty whenever the program waits for input.
namespace scripture::results_file {

inline const QString &name = text_folder::results_file;

// Creates the file or empties it. False, with the reason in `why`, when the
// working directory does not let it be written.
bool empty(QString *why = nullptr);

} // namespace scripture::results_file
