#pragma once

#include <QtGlobal>

namespace platform {

// A stretch of a text: its first unit and how many units it holds. Found
// lines, found words and the result area's marks all count in these.
struct Span {
    qsizetype start = 0;
    qsizetype length = 0;
    qsizetype end() const { return start + length; }
    friend bool operator==(const Span &, const Span &) = default;
};

} // namespace platform
