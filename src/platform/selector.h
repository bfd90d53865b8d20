#pragma once

// The drop-down selector's widget: what it needs beyond a plain QComboBox.

class QComboBox;

namespace platform::internal {

// A non-editable drop-down whose open list takes Return and keypad Enter
// for itself: they choose the highlighted entry, exactly as a click on it
// does, and never reach the window's own binding of Return as well.
QComboBox *make_selector();

} // namespace platform::internal
