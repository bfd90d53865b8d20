// Arbitrary texts and lists through the string and list helpers, each result
// checked against the rule of its header comment, worked out here a second
// time in the plainest way.
//
// Input: byte 0 is the separator that splits the text into a list; bit 0 of
// byte 1 reads the rest as raw UTF-16 (so lone surrogates come in too) instead
// of UTF-8 (invalid sequences decoded as QString::fromUtf8 does), and bit 1
// drops the list's first element (so the empty list comes in too). The first
// bytes of the rest also give whole numbers.

#include "fuzz_support.h"

#include "app/core/strlist.h"
#include "helpers/char_eliminator.h"
#include "helpers/list_and_str_ops.h"
#include "platform/core/textfile.h"

#include <QChar>
#include <QList>

#include <unicode/uchar.h>

#include <cstdint>
#include <cstring>
#include <string>

using fuzz::check;
using fuzz::shown;
namespace ops = list_and_str_ops;

namespace {

// --- the rules, written out again ---------------------------------------

QString expected_printed(const QStringList &list)
{
    QString out = QStringLiteral("[");
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (i > 0)
            out += QStringLiteral(", ");
        out += u'\'';
        for (QChar c : list[i]) {
            const char16_t u = c.unicode();
            if (u == u'\n')
                out += QStringLiteral("\\n");
            else if (u == u'\r')
                out += QStringLiteral("\\r");
            else if (u == u'\t')
                out += QStringLiteral("\\t");
            else if (u == u'\\')
                out += QStringLiteral("\\\\");
            else if (u == u'\'')
                out += QStringLiteral("\\'");
            else if (u <= 0x1f || (u >= 0x7f && u <= 0x9f)) {
                static const char hex[] = "0123456789abcdef";
                out += QStringLiteral("\\x");
                out += QChar(hex[u >> 4]);
                out += QChar(hex[u & 0xf]);
            } else
                out += c;
        }
        out += u'\'';
    }
    return out + u']';
}

QString blanked(const QString &printed, QChar blank)
{
    QString out;
    out.reserve(printed.size());
    for (QChar c : printed)
        out += (c == u'[' || c == u',' || c == u']' || c == u'\'') ? blank : c;
    return out;
}

// One pass from left to right that takes out every run of `run` it meets,
// runs not overlapping, without looking at what a removal joins together.
QString removed_once(const QString &text, const QString &run)
{
    QString out;
    out.reserve(text.size());
    const QStringView view(text);
    qsizetype i = 0;
    while (i < text.size()) {
        if (view.sliced(i).startsWith(run)) {
            i += run.size();
        } else {
            out += text[i];
            ++i;
        }
    }
    return out;
}

QString expected_verse_str(const QString &printed)
{
    QString t = removed_once(printed, QStringLiteral("\n"));
    t = removed_once(t, QStringLiteral("' '"));
    t = removed_once(t, QStringLiteral("["));
    return removed_once(t, QStringLiteral("]"));
}

QString each_char_replaced(const QString &text, QChar from, QChar to)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text)
        out += c == from ? to : c;
    return out;
}

// The digit count by ICU's numeric type, a table apart from Qt's. Nothing
// when the text holds a digit of ICU's that Qt's older Unicode tables do not
// know yet, since then the two cannot be compared.
std::optional<qsizetype> expected_digit_count(const QString &text)
{
    qsizetype count = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t cp = text[i].unicode();
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            cp = QChar::surrogateToUcs4(text[i], text[i + 1]);
            ++i;
        }
        const int type = u_getIntPropertyValue(UChar32(cp), UCHAR_NUMERIC_TYPE);
        const bool digit = type == U_NT_DECIMAL || type == U_NT_DIGIT;
        if (digit && QChar::unicodeVersion(cp) == QChar::Unicode_Unassigned)
            return std::nullopt;
        if (digit)
            ++count;
    }
    return count;
}

// QString::toLower of a text held in a variable. Qt's two forms of it (on a
// held text, and on a temporary that it may change in place) part ways on a
// lone surrogate once a character before it has grown ("İ" to "i" and a
// combining dot): one keeps the surrogate, the other makes it U+FFFD. Both
// are Qt's choice on text that is not valid UTF-16; the helpers lower-case
// held texts, so this does too.
QString lower_case(const QString &text)
{
    return text.toLower();
}

QString decimal(qint64 n)
{
    return QString::fromStdString(std::to_string(n));
}

// --- the input -----------------------------------------------------------

QString decoded(const uint8_t *data, size_t size, bool utf16)
{
    if (!utf16)
        return QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    QString text(qsizetype(size / 2), Qt::Uninitialized);
    for (size_t i = 0; i + 1 < size; i += 2)
        text[qsizetype(i / 2)] = QChar(char16_t(data[i] | (data[i + 1] << 8)));
    return text;
}

QList<qint64> numbers_from(const uint8_t *data, size_t size)
{
    QList<qint64> numbers;
    for (size_t i = 0; i + 8 <= size && numbers.size() < 4; i += 8) {
        qint64 n;
        std::memcpy(&n, data + i, 8);
        numbers.append(n);
    }
    // The extremes are where a printed number goes wrong first.
    numbers << 0 << -1 << std::numeric_limits<qint64>::min() << std::numeric_limits<qint64>::max();
    return numbers;
}

// --- the checks ------------------------------------------------------------

// join, join_space, join_underscore and verse_str of one value, whose printed
// form the program gives as `printed`.
template <typename Value>
void check_flatteners(const Value &value, const QString &printed)
{
    const QString joined = ops::join(value);
    check(joined == blanked(printed, u' '), "join: the printed form with [ , ] ' made spaces",
          [&] { return shown(printed) + QStringLiteral(" -> ") + shown(joined); });
    check(joined.size() == printed.size(), "join is as long as the printed form");
    check(ops::join_space(value) == joined, "join_space equals join", [&] { return shown(printed); });

    const QString underscored = ops::join_underscore(value);
    check(underscored.size() == printed.size(), "join_underscore is as long as the printed form",
          [&] { return shown(printed) + QStringLiteral(" -> ") + shown(underscored); });
    check(!underscored.contains(u' '), "join_underscore holds no space", [&] { return shown(underscored); });
    check(underscored == each_char_replaced(joined, u' ', u'_'), "join_underscore is join with spaces made _",
          [&] { return shown(printed) + QStringLiteral(" -> ") + shown(underscored); });

    const QString verse = ops::verse_str(value);
    check(verse == expected_verse_str(printed), "verse_str: the four removals in order", [&] {
        return shown(printed) + QStringLiteral(" -> ") + shown(verse) + QStringLiteral(", expected ")
               + shown(expected_verse_str(printed));
    });
}

void check_text(const QString &text)
{
    check(ops::printed(text) == text, "a text prints as itself", [&] { return shown(text); });
    check_flatteners(text, text);

    const QString trimmed = ops::trim(text);
    check(!trimmed.contains(u' '), "trim leaves no U+0020", [&] { return shown(trimmed); });
    check(trimmed == removed_once(text, QStringLiteral(" ")), "trim removes the spaces and nothing else",
          [&] { return shown(text) + QStringLiteral(" -> ") + shown(trimmed); });

    const QString spaced = ops::replace(text);
    check(spaced == each_char_replaced(text, u'_', u' '), "replace makes every _ a space",
          [&] { return shown(text) + QStringLiteral(" -> ") + shown(spaced); });
    check(ops::remove_underscore(text) == spaced, "remove_underscore equals replace", [&] { return shown(text); });

    const QString cleaned = ops::clean(text);
    const QString expected_clean =
        lower_case(removed_once(each_char_replaced(text, u'_', u' '), QStringLiteral(".txt")));
    check(cleaned == expected_clean, "clean: _ to space, .txt out, lower case", [&] {
        return shown(text) + QStringLiteral(" -> ") + shown(cleaned) + QStringLiteral(", expected ")
               + shown(expected_clean);
    });

    const QString file_name = ops::disclean(text);
    const QString expected_file_name = lower_case(each_char_replaced(text, u' ', u'_')) + QStringLiteral(".txt");
    check(file_name == expected_file_name, "disclean: space to _, lower case, .txt after",
          [&] { return shown(text) + QStringLiteral(" -> ") + shown(file_name); });
    // Back again, when nothing in the name is lost on the way: no "_" that
    // would come back as a space, no ".txt" that clean would take out.
    const QString lower = lower_case(text);
    if (!text.contains(u'_') && !lower.contains(QStringLiteral(".txt"))) {
        check(ops::clean(file_name) == lower_case(lower), "clean undoes disclean up to letter case", [&] {
            return shown(text) + QStringLiteral(" -> ") + shown(file_name) + QStringLiteral(" -> ")
                   + shown(ops::clean(file_name));
        });
    }

    const QString unspaced = ops::x_first_space(text);
    const QString expected_unspaced = text.startsWith(u' ') ? text.mid(1) : text;
    check(unspaced == expected_unspaced, "x_first_space removes one leading space at most",
          [&] { return shown(text) + QStringLiteral(" -> ") + shown(unspaced); });
}

void check_list(const QStringList &list, const QString &text)
{
    const QString printed = ops::printed(list);
    check(printed == expected_printed(list), "the printed form of a list", [&] {
        return shown(list) + QStringLiteral(" -> ") + shown(printed) + QStringLiteral(", expected ")
               + shown(expected_printed(list));
    });
    check_flatteners(list, printed);

    QStringList items = list.mid(0, 8);
    items << text << text.toUpper() << text.toLower() << QString() << QStringLiteral("x");
    for (const QString &item : items) {
        const std::optional<QString> found = ops::search(list, item);
        const bool there = list.contains(item, Qt::CaseSensitive);
        check(found.has_value() == there, "search finds exactly the items in the list",
              [&] { return shown(list) + QStringLiteral(" / ") + shown(item); });
        if (found)
            check(*found == item, "search gives the element equal to the item",
                  [&] { return shown(list) + QStringLiteral(" / ") + shown(item); });
    }

    check(app::strlist(list) == list, "strlist leaves texts as they are", [&] { return shown(list); });

    const QStringList repeated = charEliminator::remove_only_chars(list);
    QStringList expected;
    for (const QString &element : list) {
        const qsizetype counted = charEliminator::digit_count(element);
        const std::optional<qsizetype> digits = expected_digit_count(element);
        if (digits) {
            check(counted == *digits, "digit_count: characters of numeric type Decimal or Digit",
                  [&] { return shown(element) + QStringLiteral(": %1, expected %2").arg(counted).arg(*digits); });
        }
        for (qsizetype n = 0; n < counted; ++n)
            expected.append(element);
    }
    // With digit_count settled above, the list must be each element once per
    // digit it holds, in order.
    check(repeated == expected, "remove_only_chars: each element once per digit, in order",
          [&] { return shown(list) + QStringLiteral(" -> ") + shown(repeated); });
}

void check_numbers(const QList<qint64> &numbers)
{
    QStringList expected;
    for (qint64 n : numbers) {
        check(ops::printed(n) == decimal(n), "a whole number prints as its decimal digits",
              [&] { return ops::printed(n) + QStringLiteral(" / ") + decimal(n); });
        expected << decimal(n);
    }
    check(app::strlist(numbers) == expected, "strlist prints every number",
          [&] { return shown(app::strlist(numbers)); });
}

// onlyVerses reads a file as every text file is read; its lines are what the
// line reader gives, and it must agree with remove_only_chars on them.
void check_file(const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    fuzz::put_file("verses.txt", bytes);
    const std::optional<QStringList> verses = charEliminator::onlyVerses(QStringLiteral("verses.txt"));
    check(verses.has_value(), "onlyVerses reads a file of valid UTF-8", [&] { return shown(text); });
    QString normal = fuzz::decoded_text_file(bytes);
    normal.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    normal.replace(u'\r', u'\n');
    const QStringList lines = platform::textfile::split_lines(normal);
    check(*verses == charEliminator::remove_only_chars(lines), "onlyVerses is remove_only_chars of the file's lines",
          [&] { return shown(text) + QStringLiteral(" -> ") + shown(*verses); });
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::enter_private_working_directory();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const char16_t separator = size > 0 ? data[0] : u'\n';
    const uint8_t mode = size > 1 ? data[1] : 0;
    const uint8_t *rest = size > 2 ? data + 2 : data;
    const size_t rest_size = size > 2 ? size - 2 : 0;

    const QString text = decoded(rest, rest_size, mode & 1);
    QStringList list = text.split(QChar(separator), Qt::KeepEmptyParts);
    if (mode & 2)
        list.removeFirst();

    check_text(text);
    for (const QString &element : list.mid(0, 4))
        check_text(element);
    check_list(list, text);
    check_numbers(numbers_from(rest, rest_size));
    check_file(text);
    return 0;
}
