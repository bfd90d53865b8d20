#pragma once

#include <QString>

// General string and list helpers.
namespace list_and_str_ops {

// A display name back to its book file name: every " " becomes "_", the whole
// text goes lower case, ".txt" is appended. "Song Of Solomon" gives
// "song_of_solomon.txt". Spaces are neither trimmed nor merged, so a badly
// spaced name gives no catalogue entry.
QString disclean(const QString &display_name);

} // namespace list_and_str_ops
