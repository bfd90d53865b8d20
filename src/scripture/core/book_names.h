#pragma once

#include <QString>
#include <QStringList>

// The display form of a book name, as the user sees it ("First Samuel").
// The way back, disclean, lives with the other string helpers.
namespace scripture {

// "first_samuel.txt" -> "First Samuel": underscores become spaces, the part
// before the first "." is kept, and it is put in title case (a letter after a
// letter goes lower case, any other letter upper case).
QString clean(const QString &file_name);

// clean of every entry, in order; the argument is left as it is.
QStringList cleanlist(const QStringList &file_names);

} // namespace scripture
