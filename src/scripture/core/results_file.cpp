/*
 * Empties the results scratch file and reads it back, handing on its text only when it equals what
 * the caller says was written.
 */
#include "results_file.h"

#include "platform/core/textfile.h"

namespace scripture::results_file {

bool empty(platform::Fault *fault)
{
    return platform::textfile::write(name, QString(), fault);
}

std::optional<QString> read_back(const QString &written, platform::Fault *fault)
{
    std::optional<QString> text = platform::textfile::read_all(name, fault);
    // A failed read skips the comparison and is returned as nothing below.
    if (text && *text != written) {
        platform::report(fault, platform::Fault::in_folder(platform::Fault::Kind::changed_meanwhile, name));
        return std::nullopt;
    }
    return text;
}

} // namespace scripture::results_file
