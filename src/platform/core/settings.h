#pragma once

// The user's settings: small files in one folder that the program and its
// launcher share, read and written so that no file there can mislead them.
// Qt Core only.

#include "platform/core/fault.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace platform::settings {

// The user's home folder: $HOME, or the password database's entry when
// HOME is unset or empty.
QString home_folder();

// ${XDG_CONFIG_HOME:-~/.config}/versaloom, where every setting of the
// program and of its launcher lives. A relative XDG_CONFIG_HOME is ignored,
// as the XDG base directory rules ask.
QString config_folder();

// The most a setting file may hold; a larger one is no setting of ours.
inline constexpr qint64 largest_setting = 4096;

// The bytes of config_folder()/name, when it is a regular file (not a link,
// a FIFO, a device or a folder) of at most `limit` bytes; nothing otherwise.
// Never waits on the file.
std::optional<QByteArray> read_setting(const QString &name, qint64 limit = largest_setting);

// Puts `bytes` in config_folder()/name: written whole into a new file of the
// folder (made, private, when missing), then renamed in its place, so the
// old file is replaced in one step and a link there is replaced itself,
// never followed. False, with `fault` saying why, when it could not.
bool write_setting(const QString &name, const QByteArray &bytes, Fault *fault = nullptr);

} // namespace platform::settings
