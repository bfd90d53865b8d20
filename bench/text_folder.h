#pragma once

#include "text_home.h"

#include <QString>

namespace bench {

// The text folder the benchmarks read: $VERSALOOM_TEXT, else the King James
// text the launcher imported (empty when there is none).
inline QString text_folder()
{
    const QString given = qEnvironmentVariable("VERSALOOM_TEXT");
    return given.isEmpty() ? text_home::king_james_folder() : given;
}

} // namespace bench
