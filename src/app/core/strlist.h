#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace app {

// The printed form of every element, in the same order: a whole number
// becomes its decimal digits ("-" in front when negative), a text stays as it
// is.
QStringList strlist(const QList<qint64> &list);
QStringList strlist(const QStringList &list);

} // namespace app
