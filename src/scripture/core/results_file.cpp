#include "results_file.h"

#include "platform/core/textfile.h"

namespace scripture::results_file {

bool empty(QString *why)
{
    return platform::textfile::write(name, QString(), why);
}

} // namespace scripture::results_file
