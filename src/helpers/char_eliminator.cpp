#include "char_eliminator.h"

#include "platform/core/textfile.h"

#include <QChar>

namespace charEliminator {

namespace {

// Qt's digit value is the Unicode digit value, which exactly the characters
// of numeric type Decimal or Digit carry; QChar::isDigit would answer for
// category Nd alone and miss the superscripts.
bool is_digit_character(char32_t code_point)
{
    return QChar::digitValue(code_point) >= 0;
}

} // namespace

qsizetype digit_count(const QString &text)
{
    qsizetype count = 0;
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        char32_t code_point = text[i].unicode();
        if (QChar::isHighSurrogate(code_point) && i + 1 < size && text[i + 1].isLowSurrogate()) {
            code_point = QChar::surrogateToUcs4(text[i], text[i + 1]);
            ++i;
        }
        if (is_digit_character(code_point))
            ++count;
    }
    return count;
}

QStringList remove_only_chars(const QStringList &arr)
{
    QStringList result;
    for (const QString &element : arr) {
        for (qsizetype n = digit_count(element); n > 0; --n)
            result.append(element);
    }
    return result;
}

std::optional<QStringList> onlyVerses(const QString &file, QString *why)
{
    std::optional<QStringList> lines = platform::textfile::read_lines(file, why);
    if (!lines)
        return std::nullopt;
    return remove_only_chars(*lines);
}

} // namespace charEliminator
