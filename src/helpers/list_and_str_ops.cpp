#include "list_and_str_ops.h"

namespace list_and_str_ops {

QString disclean(const QString &display_name)
{
    QString name = display_name;
    name.replace(u' ', u'_');
    return name.toLower() + QStringLiteral(".txt");
}

} // namespace list_and_str_ops
