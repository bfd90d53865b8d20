#include "text_size.h"

#include "platform/core/settings.h"
#include "platform/gui.h"

#include <cstdio>

namespace app {

std::optional<int> text_size_of(const QByteArray &bytes)
{
    bool number = false;
    const int points = bytes.trimmed().toInt(&number);
    if (!number || (points != 0 && (points < platform::smallest_text_size || points > platform::largest_text_size)))
        return std::nullopt;
    return points;
}

void keep_text_size()
{
    // A setting file is a few bytes; anything larger is not ours.
    const std::optional<QByteArray> kept = platform::settings::read_setting(QString::fromLatin1(text_size_file), 64);
    platform::set_text_size(kept ? text_size_of(*kept).value_or(0) : 0);
    platform::on_text_size_changed([](int points) {
        static bool told = false;
        platform::Fault fault;
        const bool written = platform::settings::write_setting(QString::fromLatin1(text_size_file),
                                                               QByteArray::number(points) + '\n', &fault);
        // The size still holds for this run; the next start is the toolkit's.
        // Said once, on stderr: a popup at every key would be worse.
        if (!written && !told) {
            told = true;
            std::fprintf(stderr, "versaloom: the text size is not kept for the next start: %s\n",
                         fault.words().toLocal8Bit().constData());
        }
    });
}

} // namespace app
