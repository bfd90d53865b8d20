#pragma once

#include "platform/gui.h"

#include <QString>
#include <QStringList>

// The range window, in which the user narrows the search to a run of books.
namespace range_window {

// The range window's element keys; the buttons' keys are also the names of
// their events.
namespace keys {
inline const QString start = QStringLiteral("--book1--");
inline const QString end = QStringLiteral("--book2--");
inline const QString set = QStringLiteral("--submit-search-range-values--");
inline const QString reset = QStringLiteral("--reset-to-defualt--");
} // namespace keys

// Builds and shows the modal range window, both of its book selectors listing
// `book_names` (the display names of the current range) and showing nothing
// yet. The handle is what `window2` holds.
platform::Window *create_range_window(const QStringList &book_names);

} // namespace range_window
