#include "book_names.h"

namespace scripture {

QString clean(const QString &file_name)
{
    QString name = file_name;
    name.replace(u'_', u' ');
    const qsizetype dot = name.indexOf(u'.');
    if (dot >= 0)
        name.truncate(dot);

    // Title case: a letter that follows a letter goes lower case, every other
    // letter upper case. So "o'brien" would give "O'Brien" and "2john"
    // "2John": a letter after an apostrophe or a digit starts a word.
    bool after_letter = false;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name.at(i);
        if (c.isLetter()) {
            name[i] = after_letter ? c.toLower() : c.toUpper();
            after_letter = true;
        } else {
            after_letter = false;
        }
    }
    return name;
}

QStringList cleanlist(const QStringList &file_names)
{
    QStringList names;
    names.reserve(file_names.size());
    for (const QString &f : file_names)
        names.append(clean(f));
    return names;
}

} // namespace scripture
