/*
 * Empties the scratch file and checks its content against what was just written, so a caller can
 * tell its own text from another's.
 */
#include "results_file.h"

#include "platform/core/textfile.h"

namespace scripture::results_file {

bool empty(QString *why)
{
    return platform::textfile::write(name, QString(), why);
}

std::optional<QString> read_back(const QString &written, QString *why)
{
    // If the read fails, `why` keeps read_all's reason and the comparison is skipped.
    std::optional<QString> text = platform::textfile::read_all(name, why);
    if (text && *text != written) {
        if (why)
            *why = platform::textfile::where(name)
                   + QStringLiteral(" did not give back what was written to it: another program wrote to it meanwhile.");
        return std::nullopt;
    }
    return text;
}

} // namespace scripture::results_file
