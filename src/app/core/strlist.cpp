/*
 * Prints lists of numbers or texts element by element, both overloads sharing one template.
 */
#include "strlist.h"

#include "helpers/list_and_str_ops.h"

namespace app {

namespace {

template <typename List>
QStringList printed_each(const List &list)
{
    QStringList out;
    out.reserve(list.size());
    // The element's type selects how it is printed; an empty list yields an empty result.
    for (const auto &element : list)
        out.append(list_and_str_ops::printed(element));
    return out;
}

} // namespace

QStringList strlist(const QList<qint64> &list)
{
    return printed_each(list);
}

QStringList strlist(const QStringList &list)
{
    return printed_each(list);
}

} // namespace app
