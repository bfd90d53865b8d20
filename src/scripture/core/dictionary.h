#pragma once

#include "platform/core/fault.h"

#include <QList>
#include <QString>

#include <optional>

// The Strong's dictionaries' entries for the numbers a text's words carry
// (text_words.h), as the importer keeps them in the text folder
// (text_folder::dictionary): the one place that writes and reads the form.
//
// The record's text, UTF-8, "\n" ending every line:
//   versaloom-dictionary 1
//   G26<TAB>ἀγάπη<TAB>agápē<TAB>ag-ah'-pay<TAB>love, i.e. affection or …
// one entry a line, its five fields parted by tabs (no field holds a tab or
// a line end), Greek numbers before Hebrew ones, each in number order.
namespace scripture {

struct DictionaryEntry {
    QString number;          // "G26"
    QString word;            // the original word as the dictionary writes it, "ἀγάπη"
    QString transliteration; // "agápē"
    QString pronunciation;   // "ag-ah'-pay"
    QString definition;      // plain text
    friend bool operator==(const DictionaryEntry &, const DictionaryEntry &) = default;
};

inline const QString dictionary_heading = QStringLiteral("versaloom-dictionary 1");

// The record's text of `entries`; tabs and line ends in a field become
// spaces, and entries are put in the record's order. Empty for no entries.
QString dictionary_text(QList<DictionaryEntry> entries);

// One entry line of the record, as dictionary_text writes it (without "\n").
QString dictionary_line(const DictionaryEntry &entry);

// The entries of one line each; lines that are no entry are passed over.
QList<DictionaryEntry> parse_dictionary_lines(const QString &text);

// The entry of `number` in the record's text `text`; nothing when it has
// none, or the text is no such record.
std::optional<DictionaryEntry> find_entry(const QString &text, const QString &number);

// The entry of `number` in the record in the working directory. Nothing
// when the folder has no record (no dictionary was installed when the text
// was imported) or the record has no such entry, `fault` then left as it
// is; or when the record cannot be read or is no record, `fault` saying why
// (Kind::record_not_in_form for the second).
std::optional<DictionaryEntry> dictionary_entry(const QString &number, platform::Fault *fault = nullptr);

} // namespace scripture
