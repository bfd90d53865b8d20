#include "chapter_verse.h"

#include "platform/core/textfile.h"

#include <climits>

namespace ChapterVerse {

namespace {

// Whether the line's chapter field is exactly `number`. The text form holds
// no ":", so a field equal to it is the form directly followed by the line's
// first ":"; a line without ":" matches only when it is the form alone, which
// only a last line without line end can be.
bool belongs(QStringView line, const QString &number)
{
    if (line.size() > number.size() && line.startsWith(number) && line.at(number.size()) == u':')
        return true;
    return line == number;
}

std::nullopt_t too_many_verses(const QString &file, qsizetype lines, int chap, platform::Fault *fault)
{
    if (fault) {
        *fault = platform::Fault::in_folder(platform::Fault::Kind::too_many_verses, file);
        fault->count = lines;
        fault->chapter = chap;
    }
    return std::nullopt;
}

// A claimed chapter field as an int, when it fits one.
std::optional<int> as_count(const QString &field)
{
    if (field.size() > 10)
        return std::nullopt;
    const qint64 value = field.toLongLong();
    if (value > INT_MAX)
        return std::nullopt;
    return static_cast<int>(value);
}

} // namespace

QStringList chapter_lines(const QStringList &lines, int chap)
{
    QStringList found;
    if (chap < 0)
        return found;
    const QString number = QString::number(chap);
    for (const QString &line : lines) {
        if (belongs(line, number))
            found.append(line);
    }
    return found;
}

std::optional<QString> claimed_chapter(const QStringList &lines)
{
    if (lines.isEmpty())
        return std::nullopt;
    const QString &last = lines.last();
    const qsizetype colon = last.indexOf(u':');
    const QStringView field = colon < 0 ? QStringView(last) : QStringView(last).first(colon);
    if (field.isEmpty() || field.front() == u'0')
        return std::nullopt;
    for (const QChar c : field) {
        // QChar::isDigit would take other scripts' digits too; the chapter
        // form is ASCII.
        if (c < u'0' || c > u'9')
            return std::nullopt;
    }
    return field.toString();
}

std::optional<int> chapter_count(const QStringList &lines)
{
    const std::optional<QString> field = claimed_chapter(lines);
    return field ? as_count(*field) : std::nullopt;
}

std::optional<int> book_chapters(const QString &file, const QStringList &lines, platform::Fault *fault)
{
    using Kind = platform::Fault::Kind;
    const auto refused = [&](Kind kind, const QString &claimed = {}) -> std::optional<int> {
        if (fault) {
            *fault = platform::Fault::in_folder(kind, file);
            fault->name = claimed;
        }
        return std::nullopt;
    };
    if (lines.isEmpty())
        return refused(Kind::empty_book);
    const std::optional<QString> claimed = claimed_chapter(lines);
    if (!claimed)
        return refused(Kind::no_closing_verse);
    const std::optional<int> count = as_count(*claimed);
    if (!count || *count > most_chapters)
        return refused(Kind::too_many_chapters, *claimed);
    return count;
}

std::optional<QStringList> capped_chapter(const QString &file, const QStringList &lines, int chap,
                                          platform::Fault *fault)
{
    QStringList found = chapter_lines(lines, chap);
    if (found.size() > most_verses)
        return too_many_verses(file, found.size(), chap, fault);
    return found;
}

std::optional<QStringList> get_chap(const QString &file, int chap, platform::Fault *fault)
{
    const std::optional<QString> text = platform::textfile::read_all(file, fault);
    if (!text)
        return std::nullopt;
    QStringList found;
    if (chap < 0)
        return found;
    // The lines are cut as split_lines cuts them, but only the chapter's
    // become strings of their own, and no more of them than a chapter may
    // have: a book of millions of lines costs one pass, not millions of
    // strings.
    const QString number = QString::number(chap);
    const QStringView whole(*text);
    qsizetype belonging = 0;
    for (qsizetype start = 0; start < whole.size();) {
        qsizetype end = text->indexOf(u'\n', start);
        end = end < 0 ? whole.size() : end + 1;
        const QStringView line = whole.sliced(start, end - start);
        if (belongs(line, number) && ++belonging <= most_verses)
            found.append(line.toString());
        start = end;
    }
    if (belonging > most_verses)
        return too_many_verses(file, belonging, chap, fault);
    return found;
}

std::optional<QString> get_verse(const QString &book, int chap, int ver, platform::Fault *fault)
{
    const std::optional<QStringList> chapter = get_chap(book, chap, fault);
    if (!chapter)
        return std::nullopt;
    if (ver < 1 || ver > chapter->size()) {
        if (fault) {
            *fault = platform::Fault::in_folder(platform::Fault::Kind::no_verse_at, book);
            fault->verse = ver;
            fault->chapter = chap;
            fault->count = chapter->size();
        }
        return std::nullopt;
    }
    return chapter->at(ver - 1);
}

QList<int> nums(int first_number, int last_number, int step)
{
    QList<int> numbers;
    if (step <= 0 || last_number < first_number)
        return numbers;
    numbers.reserve((static_cast<qint64>(last_number) - first_number) / step + 1);
    // Counted in 64 bits so that the step past last_number cannot wrap round
    // near INT_MAX.
    for (qint64 n = first_number; n <= last_number; n += step)
        numbers.append(static_cast<int>(n));
    return numbers;
}

} // namespace ChapterVerse
