#include "char_eliminator.h"

#include "platform/core/characters.h"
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
    for (const platform::Character c : platform::characters(text)) {
        if (is_digit_character(c.code))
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

std::optional<QStringList> onlyVerses(const QString &file, platform::Fault *fault)
{
    std::optional<QStringList> lines = platform::textfile::read_lines(file, fault);
    if (!lines)
        return std::nullopt;
    return remove_only_chars(*lines);
}

} // namespace charEliminator
