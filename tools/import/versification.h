#pragma once

#include "scripture/core/verse_map.h"

#include <QByteArray>
#include <QList>
#include <QString>

// Where the verses of a text stand in the King James numbering, worked out
// from what the module library knows of the text's versification, for the
// record the program aligns texts by (scripture/core/verse_map.h).
namespace importer {

// The runs of verses of the catalogue's books that the versification named
// `versification` numbers otherwise than the King James, by these rules, book
// by book (a book either numbering lacks is left out):
// - where the module library maps the book's verses to the King James
//   numbering (for some versifications it holds tables), its mapping, a
//   chapter's heading (verse 0) being the chapter's first verse, since a
//   chapter's titles lead that verse's line; a verse it maps into another
//   book is left as numbered;
// - else, where both number the same verses of the book and only the
//   chapters divide them otherwise (Malachi 3:19-24 of the Hebrew numbering
//   are the King James Malachi 4:1-6), a verse is the King James verse at
//   the same place in the book, counted from its first verse;
// - else, in the Psalms, a psalm of d verses more than the King James
//   numbers its title as its first d verses: its verses 1 to d + 1 are the
//   King James verse 1, and a verse v past them is the King James v - d;
// - else every verse keeps its number.
// An unknown versification gives no runs.
QList<scripture::verses::Run> king_james_runs(const QString &versification);

// The record's bytes for a text of that versification.
QByteArray verses_record(const QString &versification);

} // namespace importer
