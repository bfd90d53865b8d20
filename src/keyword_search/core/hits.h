#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <optional>

// A search's hit, the one place that knows how it is shown. The search keeps
// its hits typed (FoundLine: the book file, the line's place, the line); the
// scratch file, and with it the result area, holds them one after another
// with nothing between them, each as
//
//     display name "\n" line
//
// the display name being the book's name as the user sees it
// (scripture::clean of its file name, "First Samuel"), which holds no line
// break, and the line the verse line exactly as the book file holds it, its
// "\n" included (a book's last line may have none). For example
// "John\n3:16 For God so loved the world, ...\n". Those texts are made here
// and nowhere else, and nothing reads them back: what a hit is, the FoundLine
// says.
//
// Qt Core alone.
namespace keyword_search {

// One line that a search found (or that a word's numbers put among the hits).
struct FoundLine {
    QString file;              // the book file it was read from, "john.txt" (catalogue name)
    qsizetype line_number = 0; // its place among that file's lines, 0 the first
    QString line;              // the line exactly as read, its "\n" included (a last line may lack it)
    friend bool operator==(const FoundLine &, const FoundLine &) = default;
};

// The display names of the hits' books, each made once for a run of hits of
// one book (the hits of a book come together).
class DisplayNames {
public:
    const QString &of(const QString &file);
    // The units the hit takes in the shown text.
    qsizetype size_of(const FoundLine &hit) { return of(hit.file).size() + 1 + hit.line.size(); }

private:
    QString last_file;
    QString last_name;
};

// Each hit as it is shown, "Display Name\nline", in order.
QStringList hit_texts(const QList<FoundLine> &hits);
// All of them joined: what the scratch file and the result area hold.
QString joined_hits(const QList<FoundLine> &hits);
// joined_hits(hits).size(), without the text made.
qsizetype joined_size(const QList<FoundLine> &hits);

// The hit (by index) that holds unit `position` of joined_hits(hits). The end
// of that text belongs to the last hit when its line has no line break, so
// that the cursor after that line still finds it. Nothing for any other
// position outside the text.
std::optional<qsizetype> hit_at(const QList<FoundLine> &hits, qsizetype position);

// Where hit `index` starts in joined_hits(hits) (the text's end past the last).
qsizetype hit_start(const QList<FoundLine> &hits, qsizetype index);

// Where a hit's line starts in its shown text: past its name and "\n".
qsizetype line_start(const FoundLine &hit);

// The chapter a verse line belongs to, by the chapter lookups' own rule
// (ChapterVerse::chapter_lines): the field before the line's first ":" when it
// is the exact text form of a positive number that fits an int ("3", not "03"
// or " 3"). Nothing for a line without ":" and for any other field.
std::optional<int> chapter_of(QStringView line);

// What a verse line begins with, "C:V text": views into the line.
struct ChapterAndVerse {
    int chapter = 0;       // chapter_of(line)
    QStringView verse;     // the ASCII digits right after the ":", as written ("35")
    QStringView reference; // the line's beginning, chapter to verse ("11:35")
};

// The chapter and verse of a verse line: nothing when the line has no
// chapter (chapter_of) or no digit right after its ":". The verse is the
// number written in the line; to find the line among its chapter's (the
// position that ChapterVerse::get_verse counts), compare the line with
// them, or their beginnings with `reference`.
std::optional<ChapterAndVerse> chapter_and_verse(QStringView line);

} // namespace keyword_search
