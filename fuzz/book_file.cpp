// Arbitrary bytes as a book file, through the line reader and the passage
// lookups. What the reader and the lookups must give is worked out here a
// second time from the rules (strict UTF-8; CR LF, CR and LF each one "\n";
// a line's chapter field is the text before its first ":", or the whole line),
// and the results are checked against that and against one another.
//
// Bytes that are not valid UTF-8 must be refused; the same bytes, repaired as
// QString::fromUtf8 repairs them, then go through the lookups, so that every
// input reaches them.

#include "fuzz_support.h"

#include "platform/core/textfile.h"
#include "scripture/core/chapter_verse.h"

#include <QList>
#include <QSet>

#include <algorithm>
#include <climits>
#include <cstdint>

using fuzz::check;
using fuzz::shown;

namespace {

const char *const book_name = "book.txt";

// RFC 3629: no overlong forms, no surrogates, nothing above U+10FFFF.
bool valid_utf8(const QByteArray &bytes)
{
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.constData());
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    while (i < n) {
        const unsigned char b = p[i];
        int more;
        char32_t cp;
        char32_t least;
        if (b < 0x80) {
            ++i;
            continue;
        } else if (b >= 0xc2 && b <= 0xdf) {
            more = 1, cp = b & 0x1f, least = 0x80;
        } else if (b >= 0xe0 && b <= 0xef) {
            more = 2, cp = b & 0x0f, least = 0x800;
        } else if (b >= 0xf0 && b <= 0xf4) {
            more = 3, cp = b & 0x07, least = 0x10000;
        } else {
            return false;
        }
        for (int k = 1; k <= more; ++k) {
            if (i + k >= n || (p[i + k] & 0xc0) != 0x80)
                return false;
            cp = (cp << 6) | (p[i + k] & 0x3f);
        }
        if (cp < least || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff))
            return false;
        i += more + 1;
    }
    return true;
}

// The lines of valid UTF-8 bytes as the reader must give them.
QStringList expected_lines(const QByteArray &bytes)
{
    const QString text = fuzz::decoded_text_file(bytes);
    QStringList lines;
    QString line;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\r' || c == u'\n') {
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
            line += u'\n';
            lines.append(line);
            line.clear();
        } else {
            line += c;
        }
    }
    if (!line.isEmpty())
        lines.append(line);
    return lines;
}

QString chapter_field(const QString &line)
{
    const qsizetype colon = line.indexOf(u':');
    return colon < 0 ? line : line.first(colon);
}

// The number whose text form the field is, when it is one: ASCII digits, no
// sign, no leading zero (and "0" itself is no chapter a count can give).
std::optional<qint64> field_number(const QString &field)
{
    if (field.isEmpty() || field.size() > 18 || field[0] == u'0')
        return std::nullopt;
    qint64 n = 0;
    for (QChar c : field) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        n = n * 10 + (c.unicode() - u'0');
    }
    return n;
}

QStringList expected_chapter(const QStringList &lines, int chap)
{
    QStringList found;
    if (chap < 0)
        return found;
    for (const QString &line : lines) {
        if (chapter_field(line) == QString::number(chap))
            found.append(line);
    }
    return found;
}

bool is_subsequence(const QStringList &part, const QStringList &whole)
{
    qsizetype j = 0;
    for (const QString &line : whole) {
        if (j < part.size() && part[j] == line)
            ++j;
    }
    return j == part.size();
}

void check_chapter(const QStringList &lines, int chap, bool with_verses)
{
    const QString number = QString::number(chap);
    const QStringList expected = expected_chapter(lines, chap);
    const QStringList pure = ChapterVerse::chapter_lines(lines, chap);
    check(pure == expected, "chapter_lines keeps the lines whose chapter field is the number", [&] {
        return QStringLiteral("chapter %1: ").arg(chap) + shown(pure) + QStringLiteral(", expected ") + shown(expected);
    });

    platform::Fault fault;
    const std::optional<QStringList> read = ChapterVerse::get_chap(QString::fromLatin1(book_name), chap, &fault);
    check(read.has_value(), "get_chap reads a valid book file", [&] { return fault.words(); });
    check(*read == pure, "get_chap gives what chapter_lines gives on the file's lines",
          [&] { return QStringLiteral("chapter %1: ").arg(chap) + shown(*read); });

    for (qsizetype i = 0; i < read->size(); ++i) {
        const QString &line = read->at(i);
        check(line.endsWith(u'\n') || line == lines.last(), "every line but the file's last keeps its line end",
              [&] { return shown(line); });
        check(chapter_field(line) == number, "a chapter's lines carry its number as chapter field",
              [&] { return QStringLiteral("chapter %1: ").arg(chap) + shown(line); });
    }
    check(is_subsequence(*read, lines), "a chapter's lines stand in the file in that order",
          [&] { return QStringLiteral("chapter %1: ").arg(chap) + shown(*read); });

    if (!with_verses)
        return;
    // Each lookup reads the file again, so a handful of positions: both ends
    // of the chapter and one past each, the middle, and the extremes of int.
    const int count = int(read->size());
    const int positions[] = {0, 1, count / 2 + 1, count, count + 1, INT_MIN, INT_MAX};
    for (int ver : positions) {
        platform::Fault why_not;
        const std::optional<QString> verse =
            ChapterVerse::get_verse(QString::fromLatin1(book_name), chap, ver, &why_not);
        if (ver >= 1 && ver <= count) {
            check(verse.has_value(), "get_verse gives a line for a position within the chapter",
                  [&] { return QStringLiteral("chapter %1, position %2: ").arg(chap).arg(ver) + why_not.words(); });
            check(*verse == read->at(ver - 1), "get_verse(ver) is get_chap()[ver - 1]",
                  [&] { return QStringLiteral("chapter %1, position %2: ").arg(chap).arg(ver) + shown(*verse); });
        } else {
            check(!verse.has_value(), "get_verse gives nothing for a position outside the chapter",
                  [&] { return QStringLiteral("chapter %1, position %2: ").arg(chap).arg(ver) + shown(*verse); });
            check(why_not.kind == platform::Fault::Kind::no_verse_at, "get_verse tells why a position gives nothing",
                  [&] { return QStringLiteral("chapter %1, position %2").arg(chap).arg(ver); });
        }
    }
}

void check_nums(const uint8_t *data, size_t size)
{
    if (size < 3)
        return;
    // Numbers near the ends of int as well as small ones.
    static const qint64 bases[] = {0, 1, -5, INT_MAX - 100, INT_MIN, INT_MAX};
    const auto clamped = [](qint64 n) { return int(std::clamp<qint64>(n, INT_MIN, INT_MAX)); };
    // The span stays within a few hundred, so the lists are small.
    const int first = clamped(bases[data[0] % 6] + int8_t(data[1]));
    const int last = clamped(qint64(first) + int8_t(data[2]) * (data[0] & 0x80 ? 1 : 3));
    const int step = size > 3 ? int(int8_t(data[3])) : 1;

    QList<int> expected;
    if (step > 0) {
        for (qint64 n = first; n <= last; n += step)
            expected.append(int(n));
    }
    const QList<int> got = ChapterVerse::nums(first, last, step);
    check(got == expected, "nums: first, first + step, ... not above last", [&] {
        return QStringLiteral("nums(%1, %2, %3) gave %4 numbers, expected %5")
            .arg(first)
            .arg(last)
            .arg(step)
            .arg(got.size())
            .arg(expected.size());
    });
}

void check_book(const QByteArray &bytes, const uint8_t *data, size_t size)
{
    platform::Fault fault;
    const std::optional<QStringList> read = platform::textfile::read_lines(QString::fromLatin1(book_name), &fault);
    check(read.has_value(), "read_lines reads valid UTF-8", [&] { return fault.words(); });
    const QStringList lines = expected_lines(bytes);
    check(*read == lines, "read_lines: CR LF, CR and LF each one \"\\n\", kept at the end of each line",
          [&] { return shown(*read) + QStringLiteral(", expected ") + shown(lines); });

    // The chapter count: the last line's chapter field as a number.
    const std::optional<int> count = ChapterVerse::chapter_count(lines);
    std::optional<int> expected_count;
    if (!lines.isEmpty()) {
        const std::optional<qint64> n = field_number(chapter_field(lines.last()));
        if (n && *n <= INT_MAX)
            expected_count = int(*n);
    }
    check(count == expected_count, "chapter_count is the last line's chapter field read as a number", [&] {
        const QString last = lines.isEmpty() ? QString() : lines.last();
        return shown(last)
               + QStringLiteral(": %1, expected %2 (-1 for nothing)")
                     .arg(count ? *count : -1)
                     .arg(expected_count ? *expected_count : -1);
    });
    // What the last line claims, of any size: the count where it fits.
    const std::optional<QString> claimed = ChapterVerse::claimed_chapter(lines);
    bool digits_only =
        !lines.isEmpty() && !chapter_field(lines.last()).isEmpty() && chapter_field(lines.last()).front() != u'0';
    for (QChar c : lines.isEmpty() ? QString() : chapter_field(lines.last()))
        digits_only = digits_only && c >= u'0' && c <= u'9';
    check(claimed.has_value() == digits_only && (!claimed || *claimed == chapter_field(lines.last())),
          "claimed_chapter is the last line's field when it is a number of any size",
          [&] { return shown(lines.isEmpty() ? QString() : lines.last()); });
    check(!count || (claimed && *claimed == QString::number(*count)), "a count is the number the last line claims");

    // A book is offered with its count when that is a count a book may have.
    platform::Fault why_refused;
    const std::optional<int> offered = ChapterVerse::book_chapters(QString::fromLatin1(book_name), lines, &why_refused);
    check(offered == (count && *count <= ChapterVerse::most_chapters ? count : std::nullopt),
          "book_chapters offers the chapter count up to most_chapters, and nothing else", [&] {
              return QStringLiteral("%1 offered, count %2").arg(offered ? *offered : -1).arg(count ? *count : -1);
          });
    check(offered.has_value() == (why_refused.kind == platform::Fault::Kind::none),
          "book_chapters tells why it refuses a book, and only then", [&] { return why_refused.words(); });

    if (count)
        check(ChapterVerse::chapter_lines(lines, *count).contains(lines.last()),
              "the last line belongs to the chapter its count names", [&] { return shown(lines.last()); });

    // Chapters to look up: 1, the count, every number that a line bears as
    // its chapter field, a number read from the input's first digits, and
    // some that no book has.
    QList<int> chapters = {1, 0, -1, INT_MAX};
    if (count && *count < INT_MAX)
        chapters << *count << *count + 1;
    bool every_numbered_chapter = true;
    for (const QString &line : lines) {
        const std::optional<qint64> n = field_number(chapter_field(line));
        if (!n || *n > INT_MAX || chapters.contains(int(*n)))
            continue;
        if (chapters.size() >= 24) {
            every_numbered_chapter = false;
            break;
        }
        chapters << int(*n);
    }
    qint64 from_input = 0;
    int digits = 0;
    for (size_t i = 0; i < size && digits < 9; ++i) {
        if (data[i] >= '0' && data[i] <= '9') {
            from_input = from_input * 10 + (data[i] - '0');
            ++digits;
        } else if (digits > 0) {
            break;
        }
    }
    chapters << int(from_input);

    QSet<int> seen;
    for (int chap : chapters) {
        if (seen.contains(chap))
            continue;
        seen.insert(chap);
        const bool with_verses = chap == 1 || (count && chap == *count) || chap == int(from_input);
        check_chapter(lines, chap, with_verses);
    }

    // Taken together, the chapters 1 to the count hold each line of the file
    // that is numbered with one of them, once: none lost, none in two
    // chapters. Each chapter was checked to be in file order above; this holds
    // when every chapter a line bears was looked up.
    if (count && every_numbered_chapter) {
        qsizetype numbered = 0;
        for (const QString &line : lines) {
            const std::optional<qint64> n = field_number(chapter_field(line));
            if (n && *n <= *count)
                ++numbered;
        }
        qsizetype total = 0;
        for (int chap : seen) {
            if (chap >= 1 && chap <= *count)
                total += ChapterVerse::chapter_lines(lines, chap).size();
        }
        check(total == numbered, "the chapters 1 to the count hold each line numbered with one of them, once",
              [&] { return QStringLiteral("%1 lines, expected %2").arg(total).arg(numbered); });
    }

    // The book is found whatever the letter case of its name.
    const std::optional<QStringList> by_other_case = ChapterVerse::get_chap(QStringLiteral("BOOK.Txt"), 1);
    check(by_other_case == ChapterVerse::chapter_lines(lines, 1), "a book is found without regard to letter case");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::enter_private_working_directory();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    fuzz::put_file(book_name, bytes);

    if (!valid_utf8(bytes)) {
        using Kind = platform::Fault::Kind;
        platform::Fault why;
        check(!platform::textfile::read_lines(QString::fromLatin1(book_name), &why).has_value(),
              "read_lines refuses bytes that are not UTF-8", [&] { return QString::fromLatin1(bytes.toHex()); });
        check(why.kind == Kind::not_utf8, "read_lines tells why it refuses a file");
        platform::Fault why_chap;
        const bool chapter_read = ChapterVerse::get_chap(QString::fromLatin1(book_name), 1, &why_chap).has_value();
        check(!chapter_read && why_chap.kind == Kind::not_utf8,
              "get_chap refuses a book file that is not UTF-8, and tells why");
        platform::Fault why_verse;
        check(!ChapterVerse::get_verse(QString::fromLatin1(book_name), 1, 1, &why_verse).has_value()
                  && why_verse.kind == Kind::not_utf8,
              "get_verse refuses a book file that is not UTF-8, and tells why");
        bytes = QString::fromUtf8(bytes).toUtf8();
        check(valid_utf8(bytes), "repaired bytes are UTF-8");
        fuzz::put_file(book_name, bytes);
    }

    check_book(bytes, data, size);
    check_nums(data, size);
    return 0;
}
