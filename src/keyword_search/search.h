#pragma once

#include "platform/gui.h"

#include <QString>
#include <QStringList>

// The keyword search over the current range.
namespace keyword_search {

// "enteredSEARCH": the command "exit()", the empty key, the long-search
// warning, then linearsearch over `files`, collecting into `multiple_results`.
void on_search(const platform::Event &event, const QStringList &files, QStringList &multiple_results);

} // namespace keyword_search
