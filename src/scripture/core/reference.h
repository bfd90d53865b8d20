#pragma once

#include "platform/core/fault.h"

#include <QString>
#include <QStringList>
#include <QStringView>
#include <optional>

// A place in the text as a reader writes it: "John 3:16", "1 Cor 13",
// "Song of Solomon 2:1-4", "Ps 23". The book is named by its display name
// ("First Corinthians", "Eccliasiastes"), its usual English spelling
// ("Ecclesiastes", "Philippians") or one of the common abbreviations
// ("Gen", "jn", "1 Cor", "Ps"), in any letter case, with or without dots;
// a numbered book's number may be a digit, a Roman numeral or a word
// ("1 John", "1john", "I John", "First John", "1st John"). Then come the
// chapter and, after ":" (or "."), a verse or a run of verses ("16",
// "1-4"). A book alone names the whole book.
//
// Reading a reference needs no text: whether the text has that chapter or
// verse is weighed against it afterwards (within_book, within_chapter).
// Qt Core alone.
namespace scripture {

struct Reference {
    QString file;                     // the catalogue's book file ("john.txt")
    std::optional<int> chapter{};     // nothing: the whole book
    std::optional<int> first_verse{}; // nothing: the whole chapter
    int last_verse = 0;               // the run's last verse; first_verse for one verse
    friend bool operator==(const Reference &, const Reference &) = default;
};

// The reference `text` names, or nothing, with `fault` saying what could not
// be read (no_reference, no_book_named, no_such_book, unreadable_place,
// verses_backwards; in words "no book called 'Jhn'"). Numbers too large for
// an int stand as INT_MAX, which no text has.
std::optional<Reference> parse_reference(QStringView text, platform::Fault *fault = nullptr);

// The reference as it stands in its book, which has `chapters` chapters:
// in a book of one chapter a lone number past 1 is a verse ("Jude 5" is
// Jude 1:5). Nothing when the book has no such chapter, with `fault`
// (no_such_chapter) saying how many it has ("John has 21 chapters").
std::optional<Reference> within_book(const Reference &reference, int chapters, platform::Fault *fault = nullptr);

// Whether the reference's verses lie in its chapter, which has `verses`
// lines; if not, `fault` (no_such_verse) says how many it has ("John 3 has
// 36 verses").
bool within_chapter(const Reference &reference, int verses, platform::Fault *fault = nullptr);

} // namespace scripture
