#pragma once

#include <QByteArray>
#include <optional>

// The text size the reader chose (Ctrl+plus, Ctrl+minus, Ctrl+0, Ctrl and
// the wheel), kept for the next start in the settings folder that the
// program shares with its launcher.
namespace app {

// The name of its file in that folder.
inline constexpr char text_size_file[] = "text-size";

// The size a setting's bytes name: a whole number of points in the range
// the toolkit layer takes, or 0 for the toolkit's own size; nothing for
// anything else (garbage, a size out of range).
std::optional<int> text_size_of(const QByteArray &bytes);

// Gives the windows the size kept (none kept, or a file that is no setting
// of ours: the toolkit's own), and keeps each size the reader chooses from
// now on.
void keep_text_size();

} // namespace app
