#pragma once

#include "platform/gui.h"
#include "scripture/core/text_words.h"

#include <QList>
#include <QString>
#include <QStringList>

// The original words behind the text's words: the "original word" window,
// with the dictionary's entry of each Strong's number a word carries and how
// much of the text uses it. The numbers and the entries come from the text
// folder's own records (scripture/core/text_words.h, dictionary.h), read
// afresh at every use.
namespace keyword_search {

// What the "original word" window shows, from one event to the next.
struct WordView {
    platform::Window *window = nullptr; // the open window; none while it is closed
    QStringList numbers;                // its sections' numbers, in order
};

// How much of the text uses a number: "106 verses in 24 books",
// "1 verse in 1 book".
QString uses_text(const QList<scripture::TextWords::Use> &uses);

// The window's sections for `numbers`: each number's dictionary entry (its
// fields empty, and a definition that says so, where the folder has none)
// and its uses over all of the text's books. A dictionary that cannot be
// read is said in `why` (the sections are then made without it).
struct WordSection {
    QString number, word, sound, definition, uses;
};
QList<WordSection> word_sections(const QStringList &numbers, const scripture::TextWords &words, QString *why);

// Opens the window for `numbers` beside `main` (closing one open before:
// there is one at a time), and notes it in `view`. A words record or a
// dictionary that cannot be read is reported in a popup; without a words
// record nothing opens.
void open_original_word(platform::Window *main, const QStringList &numbers, WordView &view);

} // namespace keyword_search
