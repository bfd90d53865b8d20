#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// Reading on: the chapter after or before the one a reader is at, across
// into the next or the previous book at a book's end. Qt Core alone.
namespace scripture {

enum class Step { next, previous };

// Where a step leads: a book of the list it was taken in, and its chapter;
// nothing for the book's last chapter, which only its file can tell.
struct ChapterPlace {
    QString file;
    std::optional<int> chapter;
    friend bool operator==(const ChapterPlace &, const ChapterPlace &) = default;
};

// The step from chapter `chapter` of the book file `file`, a book of
// `chapters` chapters, or from the whole book when `chapter` is nothing,
// among `books` (book file names in their order, the books the text holds;
// `file` is found among them without regard to letter case, as book files
// are). The whole book stands before its first chapter: the next chapter
// from it is its chapter 1, the previous one the previous book's last.
// Nothing where there is no such chapter (before the first book's first
// chapter, after the last book's last) or `file` is not among `books`.
std::optional<ChapterPlace> chapter_step(const QStringList &books, const QString &file, std::optional<int> chapter,
                                         int chapters, Step step);

} // namespace scripture
