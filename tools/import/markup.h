#pragma once

#include "scripture/core/dictionary.h"

#include <QList>
#include <QString>
#include <QStringList>

// The words of a verse as a reader sees them, made from the markup a module
// stores. These are the one home of the rules; the library's own plain
// rendering is not used for OSIS text, since it glues words where a note
// stood and leaves Strong's numbers as text.
namespace importer {

// Whenever a rule here changes what a line holds, text_home::rendering_rules
// is raised, so that folders imported under the old rules are imported again.

// Which part of an entry to keep.
enum class Part {
    text,             // a verse entry: all the text a reader sees
    canonical_titles, // a chapter's heading entry: only its canonical titles
};

// The verse text of an OSIS entry (markup in, one line out):
// - every element's text is kept, its attributes never (so no Strong's
//   number, in whatever form, reaches the text); a quotation's `marker` is
//   the one attribute that is text;
// - left out, with all they hold: notes (footnotes, cross references),
//   headings that are no part of the text (titles without
//   canonical="true", speakers' names, list heads);
// - a title with canonical="true" (or of type "psalm") stays where it
//   stands, so a psalm's title leads the line of its first verse;
// - where something left out stood between two words, one space stays:
//   none before punctuation that closes (".", ",", "”", ")", a dash) and
//   none after one that opens ("(", "“", "¿");
// - lines, line groups, paragraphs, line breaks and other block elements
//   part words as a space does;
// - the divine name in capitals, as it is printed ("LORD");
// - the XML entities (&amp; &lt; &gt; &quot; &apos; and numeric ones) as
//   their characters;
// - then as plain_verse.
QString render_osis(const QString &entry, Part part = Part::text);

// A word of a rendered verse that carries Strong's numbers.
struct NumberedWord {
    qsizetype start = 0; // in the rendered text
    qsizetype length = 0;
    QStringList numbers; // "G26", "H430", as lemma_numbers gives them
    friend bool operator==(const NumberedWord &, const NumberedWord &) = default;
};

struct RenderedVerse {
    QString text; // exactly as render_osis gives it
    QList<NumberedWord> words;
};

// render_osis, and with it the words whose `<w>` element carries Strong's
// numbers in its `lemma`:
// - a word's span is where the text of its `<w>` element stands in the
//   rendered text (after every rule, the composed form included), from its
//   first character that is no space to its last; "the world" of one `<w>`
//   is one span;
// - a `<w>` whose text a reader does not see (in a note, or empty) has none;
// - a `<w>` inside another is part of it: the outer one's span covers it
//   and carries the numbers of both;
// - spans of words whose `<w>` elements follow one another never overlap.
RenderedVerse render_osis_words(const QString &entry, Part part = Part::text);

// The Strong's numbers of a `lemma` attribute: its tokens, parted by white
// space, that are a number with the prefix "strong:" or without it ("strong:H853
// strong:H776", "strong:G1 G2", "H2416"), as scripture::strong_number gives
// them ("G0025" is "G25"), each once, in the attribute's order. Tokens of
// other kinds ("lemma.TR:λόγος") are no numbers.
QStringList lemma_numbers(const QString &lemma);

// The fields of a Strong's dictionary entry (TEI markup, as Debian's
// Strong's dictionaries store it), `number` left empty:
// - the word: the text of the first `<orth>` without a type;
// - the transliteration: of the first `<orth type="trans">`;
// - the pronunciation: of the first `<pron>`;
// - the definition: all the rest of the entry's text, in its order, but the
//   `<orth type="writing">` elements (the word spelt again in ASCII, which
//   no reader reads); an `<lb/>` and the end of a `<def>` part words as a
//   space does;
// - in each field the entities as their characters, then as plain_verse.
scripture::DictionaryEntry render_dictionary_entry(const QString &entry);

// A verse's text as the book files carry it: every run of white space
// becomes one space, the ends are trimmed, the paragraph mark "¶" goes with
// the space after it, and the text is in Unicode's composed form (NFC).
// Markup must already be gone.
QString plain_verse(const QString &text);

} // namespace importer
