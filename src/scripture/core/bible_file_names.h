#pragma once

#include <QStringList>

// The book catalogue: the 66 book file names in canonical order. It is the one
// source of book names and book order; the names are used exactly as written,
// odd spellings included, because the text folders on disk carry them.
namespace BibleFileNames {

// A fresh copy of the catalogue each call, so no caller can edit the original.
QStringList files();

} // namespace BibleFileNames
