/*
 * Finds the book in the list, then steps within its chapters, crossing into the neighbouring book
 * only when they run out.
 */
#include "chapter_steps.h"

#include <algorithm>

namespace scripture {

std::optional<ChapterPlace> chapter_step(const QStringList &books, const QString &file, std::optional<int> chapter,
                                         int chapters, Step step)
{
    qsizetype book = 0;
    while (book < books.size() && books[book].compare(file, Qt::CaseInsensitive) != 0)
        ++book;
    if (book == books.size())
        return std::nullopt;
    if (step == Step::next) {
        // The whole book counts as chapter 0, so its next is 1.
        const int next = chapter.value_or(0) + 1;
        if (next <= chapters)
            return ChapterPlace{books[book], next};
        if (book + 1 < books.size())
            return ChapterPlace{books[book + 1], 1};
        return std::nullopt;
    }
    // A chapter past the book's end steps back to its last: 30 of 21 gives 21.
    if (chapter && *chapter > 1)
        return ChapterPlace{books[book], std::min(*chapter - 1, chapters)};
    if (book > 0)
        return ChapterPlace{books[book - 1], std::nullopt};
    return std::nullopt;
}

} // namespace scripture
