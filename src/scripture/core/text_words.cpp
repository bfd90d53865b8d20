/*
 * Writes word spans and their numbers out as the record's text, and reads that text back into an
 * index that answers by position or by number. TextWords::parse checks the heading, the book lines
 * and each line's leading number, and keeps offsets into the one text it holds; words_of cuts a
 * line's words out when asked. words_in finds its line by binary search and uses walks the lines
 * beside a text scan, so both depend on the order that parse enforces. text_words loads the record
 * and tells an absent one from one that cannot be used.
 */
#include "text_words.h"

#include "platform/core/textfile.h"
#include "scripture/core/bible_file_names.h"
#include "scripture/core/text_folder_files.h"

#include <QFileInfo>

namespace scripture {

namespace {

bool is_digit(QChar c)
{
    // ASCII digits only: the digits of other scripts would come out as wrong values when
    // read_number subtracts '0'.
    return c >= u'0' && c <= u'9';
}

// Reads a whole number of at most 9 digits at text[*at]; -1 when none.
qsizetype read_number(QStringView text, qsizetype *at)
{
    qsizetype value = 0, digits = 0;
    // Nine digits keep a value below a thousand million, so a start plus a length still fits even
    // a 32-bit qsizetype.
    while (*at < text.size() && is_digit(text[*at]) && digits < 9) {
        value = value * 10 + (text[*at].unicode() - u'0');
        ++*at;
        ++digits;
    }
    // A tenth digit makes the number invalid rather than splitting it in two. On success *at
    // stands just after the last digit, where the callers look for their separator.
    if (digits == 0 || (*at < text.size() && is_digit(text[*at])))
        return -1;
    return value;
}

// A number as the record writes it: "G26", never "G026" nor "g26".
bool is_record_number(QStringView n)
{
    // The size is tested first because n[0] and n[1] need two characters; seven allows six digits,
    // the same limit as in strong_number. With no leading zero each number has one spelling, which
    // the plain text search in uses relies on.
    return n.size() >= 2 && n.size() <= 7 && (n[0] == u'G' || n[0] == u'H') && n[1] != u'0'
           && std::all_of(n.begin() + 1, n.end(), is_digit);
}

// The words of one entry, "4+3:G1063 8+3:G2316,G3588", into `words` (when
// given); false when it breaks the form.
bool read_words(QStringView text, QList<NumberedSpan> *words)
{
    qsizetype at = 0;
    qsizetype end_before = 0;
    while (at < text.size()) {
        // Every word, the first included, brings its own space, so `text` must start right after
        // the line number.
        if (text[at] != u' ') {
            return false;
        }
        ++at;
        const qsizetype start = read_number(text, &at);
        if (start < 0 || at >= text.size() || text[at] != u'+') {
            return false;
        }
        ++at;
        const qsizetype length = read_number(text, &at);
        if (length <= 0 || at >= text.size() || text[at] != u':') {
            return false;
        }
        // Words may touch but not overlap: after "4+3" the next may start at 7, not at 6.
        if (start < end_before) {
            return false;
        }
        end_before = start + length;
        ++at;
        NumberedSpan span{start, length, {}};
        for (;;) {
            qsizetype n = at;
            while (n < text.size() && text[n] != u',' && text[n] != u' ')
                ++n;
            const QStringView number = text.sliced(at, n - at);
            // This also catches an empty piece, such as the one a trailing comma leaves.
            if (!is_record_number(number))
                return false;
            if (words)
                span.numbers << number.toString();
            at = n;
            if (at < text.size() && text[at] == u',') {
                ++at;
                continue;
            }
            break;
        }
        // A word is added only once all its numbers have passed, so when a later word breaks the
        // form the list still holds those before it.
        if (words)
            words->append(std::move(span));
    }
    return true;
}

} // namespace

QString strong_number(QStringView token)
{
    if (token.startsWith(u"strong:", Qt::CaseInsensitive))
        token = token.sliced(7);
    // This limit counts the zeros as written; the one on six digits below applies after they are
    // stripped.
    if (token.size() < 2 || token.size() > 12)
        return QString();
    const QChar letter = token[0].toUpper();
    if (letter != u'G' && letter != u'H')
        return QString();
    QStringView digits = token.sliced(1);
    if (!std::all_of(digits.begin(), digits.end(), is_digit))
        return QString();
    // One digit is left standing, so "G0026" comes down to "26" and "G000" to "0", which is then
    // refused.
    while (digits.size() > 1 && digits[0] == u'0')
        digits = digits.sliced(1);
    if (digits == u"0" || digits.size() > 6)
        return QString();
    return letter + digits.toString();
}

// Appends the decimal digits of `n` (not negative): the record of a text
// holds some hundred thousand numbers.
static void append_number(QString &text, qsizetype n)
{
    char digits[24];
    int at = sizeof digits;
    do {
        digits[--at] = char('0' + n % 10);
        n /= 10;
    } while (n > 0 && at > 0);
    text.append(QLatin1StringView(digits + at, qsizetype(sizeof digits) - at));
}

QString book_words_text(const QList<LineWords> &lines)
{
    QString text;
    for (const LineWords &line : lines) {
        // A bare line number would make parse refuse the whole record, as it wants a space after
        // the number.
        if (line.words.isEmpty())
            continue;
        append_number(text, line.line);
        for (const NumberedSpan &word : line.words) {
            text += u' ';
            append_number(text, word.start);
            text += u'+';
            append_number(text, word.length);
            text += u':';
            for (qsizetype i = 0; i < word.numbers.size(); ++i) {
                if (i > 0)
                    text += u',';
                text += word.numbers[i];
            }
        }
        text += u'\n';
    }
    return text;
}

QString words_record_text(const QList<BookWords> &books)
{
    QString body;
    // A book without numbered lines gets no "@" line; if none has any, the heading is left out
    // too.
    for (const BookWords &book : books)
        if (!book.lines.isEmpty())
            body += u'@' + book.file + u'\n' + book.lines;
    return body.isEmpty() ? QString() : words_record_heading + u'\n' + body;
}

void for_each_number(QStringView text, const std::function<void(QStringView)> &each)
{
    for (qsizetype at = text.indexOf(u':'); at >= 0; at = text.indexOf(u':', at)) {
        qsizetype from = ++at;
        // Runs one step past the last character and takes the end as a line end, so the last
        // number is handed on even without a closing "\n". A comma keeps the loop in the same
        // word: "4+3:G1063,G2316" gives two calls.
        for (; at <= text.size(); ++at) {
            const QChar c = at < text.size() ? text[at] : QChar(u'\n');
            if (c == u',' || c == u' ' || c == u'\n') {
                each(text.sliced(from, at - from));
                from = at + 1;
                if (c != u',')
                    break;
            }
        }
    }
}

QList<NumberedSpan> TextWords::words_of(const Line &line) const
{
    QList<NumberedSpan> words;
    read_words(QStringView(text_).sliced(line.from, line.to - line.from), &words);
    return words;
}

QList<NumberedSpan> TextWords::words_in(const QString &file, qsizetype line) const
{
    const qsizetype book = books_.indexOf(file);
    if (book < 0)
        return {};
    // Compares book first, then line, the order in which parse appended the entries; the result is
    // the first entry not before the key, so it must still be tested for an exact match.
    const auto it = std::lower_bound(lines_.cbegin(), lines_.cend(), std::pair(book, line), [](const Line &l, auto key) {
        return std::pair(l.book, l.line) < key;
    });
    if (it == lines_.cend() || it->book != book || it->line != line)
        return {};
    return words_of(*it);
}

QStringList TextWords::numbers_at(const QString &file, qsizetype line, qsizetype position) const
{
    // The end is exclusive: "4+3" covers positions 4, 5 and 6.
    for (const NumberedSpan &word : words_in(file, line))
        if (position >= word.start && position < word.start + word.length)
            return word.numbers;
    return {};
}

QList<TextWords::Use> TextWords::uses(const QString &number, const QStringList &files) const
{
    QList<Use> found;
    // Turns down an empty or malformed number before the scan; callers with another spelling, such
    // as "g26", must pass it through strong_number first.
    if (!is_record_number(number))
        return found;
    const QStringView all(text_);
    auto line = lines_.cbegin();
    // A scan for the number's text finds the few lines that hold it; only
    // those are taken apart.
    for (qsizetype at = all.indexOf(number); at >= 0; at = all.indexOf(number, at + 1)) {
        const qsizetype after = at + number.size();
        // The hit must be a whole number between separators: "G26" is also found inside "G2688",
        // where the "8" after it rules it out. Looking at at - 1 is within the text because the
        // heading comes first.
        if (all[at - 1] != u':' && all[at - 1] != u',')
            continue;
        if (after < all.size() && all[after] != u',' && all[after] != u' ' && all[after] != u'\n')
            continue;
        // Hits come in ascending order, so this cursor only moves forward and the lines are walked
        // once for the whole scan.
        while (line != lines_.cend() && line->to < at)
            ++line;
        if (line == lines_.cend())
            break;
        if (!files.isEmpty() && !files.contains(books_[line->book]))
            continue;
        // The word is the token the number stands in: "start+length:numbers".
        const qsizetype token = all.lastIndexOf(u' ', at) + 1;
        // line->from is the space before the first word, so a token of this line starts beyond it.
        if (token <= line->from)
            continue;
        qsizetype i = token;
        const qsizetype start = read_number(all, &i);
        if (start < 0 || i >= all.size() || all[i] != u'+')
            continue;
        ++i;
        const qsizetype length = read_number(all, &i);
        if (length <= 0)
            continue;
        // A further word on the same line joins the entry already there, which keeps each line to
        // one Use.
        if (found.isEmpty() || found.last().file != books_[line->book] || found.last().line != line->line)
            found.append({books_[line->book], line->line, {}});
        found.last().words.append({start, length, {number}});
    }
    return found;
}

std::optional<TextWords> TextWords::parse(const QString &text, int *bad_line)
{
    TextWords words;
    // The entries in lines_ are offsets, not views, so they stay valid when the TextWords is
    // copied or moved along with its text.
    words.text_ = text;
    const QStringView all(words.text_);
    const QStringList catalogue = BibleFileNames::files();
    int line_number = 1;
    const auto broken = [&]() -> std::optional<TextWords> {
        if (bad_line)
            *bad_line = line_number;
        return std::nullopt;
    };
    qsizetype at = all.indexOf(u'\n');
    if (at < 0 || all.sliced(0, at) != words_record_heading)
        return broken();
    ++at;
    qsizetype catalogue_at = -1;
    qsizetype last_line = -1;
    while (at < all.size()) {
        ++line_number;
        const qsizetype end = all.indexOf(u'\n', at);
        if (end < 0)
            return broken();
        const QStringView entry = all.sliced(at, end - at);
        if (entry.startsWith(u'@')) {
            // The catalogue's books, each once, in its order.
            const qsizetype place = catalogue.indexOf(entry.sliced(1).toString());
            // An unknown name gives -1, which is never above catalogue_at, so this one test
            // refuses unknown, repeated and misplaced books alike.
            if (place <= catalogue_at)
                return broken();
            catalogue_at = place;
            words.books_ << catalogue[place];
            last_line = -1;
        } else {
            // A line of the last book named, after the one before it.
            qsizetype after = 0;
            const qsizetype line = read_number(entry, &after);
            // The words themselves are read as they are asked for, each
            // checked then: a look-up costs no more than a scan.
            if (words.books_.isEmpty() || line < 0 || line <= last_line || after == entry.size()
                || entry[after] != u' ')
                return broken();
            last_line = line;
            // The range starts at the space after the line number, as read_words expects, and
            // stops before the "\n".
            words.lines_.append({words.books_.size() - 1, line, at + after, end});
        }
        at = end + 1;
    }
    return words;
}

std::optional<TextWords> text_words(platform::Fault *fault)
{
    const QString &name = text_folder::words_record;
    const QFileInfo entry(platform::textfile::resolve(name));
    // A link whose target is missing does not exist for QFileInfo but is still an entry, so it
    // must not pass for a text without numbers.
    if (!entry.exists() && !entry.isSymLink())
        return TextWords();
    const std::optional<QString> text = platform::textfile::read_all(name, fault);
    if (!text)
        return std::nullopt;
    int line = 0;
    std::optional<TextWords> words = TextWords::parse(*text, &line);
    if (!words) {
        platform::Fault broken = platform::Fault::in_folder(platform::Fault::Kind::record_not_in_form, name);
        broken.line = line;
        platform::report(fault, std::move(broken));
    }
    return words;
}

} // namespace scripture
