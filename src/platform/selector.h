#pragma once

// The drop-down selector's widget: what it needs beyond a plain QComboBox.

#include <QComboBox>

namespace platform::internal {

// A non-editable drop-down.
// - Its open list takes Return and keypad Enter for itself: they choose the
//   current row, exactly as a click on it does, and never reach the window's
//   own binding of Return as well. The open list always has a current row,
//   highlighted: the chosen entry, or the first when nothing is chosen.
// - The wheel steps through it only while it has the keyboard focus; over an
//   unfocused selector it changes nothing, so a pointer that passes over it
//   while the user scrolls makes no choice. Nor does the wheel give it the
//   focus.
// - It is as wide as its set number of characters, and wider where an entry
//   needs more, so that every entry shows whole when chosen.
class Selector : public QComboBox {
public:
    Selector();

    // The width, in characters, that the selector is given; 0 leaves the
    // toolkit's own width.
    void set_width_in_chars(int chars);

    // Replaces the entries, with nothing chosen, and widens the selector
    // where an entry would not show whole.
    void set_entries(const QVariantList &choices);

    void showPopup() override;

protected:
    void wheelEvent(QWheelEvent *event) override;

private:
    void fit_width();

    int width_in_chars = 0;
};

} // namespace platform::internal
