#pragma once

#include "platform/core/fault.h"

#include <QString>
#include <QStringList>
#include <optional>

// Picking out the lines that hold digits, such as the verse lines of a book
// file. A digit character is one whose Unicode numeric type is Decimal or
// Digit: 0 to 9, the decimal digits of every script (also those outside the
// Basic Multilingual Plane, such as U+1D7CE), the superscripts U+00B9, U+00B2
// and U+00B3, circled digits such as U+2460; not fractions such as U+00BD nor
// numerals such as U+2160. Characters are taken by code point, so one written
// as a surrogate pair counts once.
namespace charEliminator {

// `remove_only_chars` of the lines of the text file named `file`, read as the
// program reads all its text files: each line keeps its "\n" (a last line may
// have none). When the file cannot be read (missing, unreadable, not UTF-8,
// not a plain file name) the result is nothing, which is not the empty list
// of a file without digits, and `fault`, when given, holds what is wrong
// with it, as the text-file rules found it.
std::optional<QStringList> onlyVerses(const QString &file, platform::Fault *fault = nullptr);

// Every element of `arr` in order, each standing in the result once for each
// digit character it holds, one copy after another; elements without digit
// characters are left out. "1:10 x\n" stands three times.
QStringList remove_only_chars(const QStringList &arr);

// How many digit characters `text` holds.
qsizetype digit_count(const QString &text);

} // namespace charEliminator
