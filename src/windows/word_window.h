#pragma once

#include "platform/gui.h"

#include <QList>
#include <QString>

// The "original word" window: the Hebrew or Greek word behind a word of the
// text, a section for each of its Strong's numbers, and a button that lists
// every verse using it. It stays open beside the main window, which goes on
// taking input.
namespace word_window {

// The window's element keys, by section (0 the first). The buttons' keys are
// also the names of their events.
namespace keys {
QString number(int section);
QString word(int section);
QString sound(int section); // transliteration and pronunciation
QString uses(int section);
QString find(int section);
inline const QString definitions = QStringLiteral("--word-definitions--");
// The section whose "find every verse" button reported `event`, or -1.
int section_of_find(const QString &event);
} // namespace keys

// The most sections the window shows: a word of the texts carries five
// numbers at most; more are left out.
inline constexpr int max_sections = 8;

// What one section shows.
struct Section {
    QString number;        // "G26"
    QString word;          // "ἀγάπη"; empty without a dictionary entry
    QString sound;         // "agápē, ag-ah'-pay"
    QString definition;    // its paragraph of the definitions
    QString uses;          // "106 verses in 24 books"
};

// Builds and shows the window beside `main`, a section a number, and gives
// the keyboard to the first "find every verse" button. Escape closes it (it
// reports the window-closed event).
platform::Window *create_word_window(const QList<Section> &sections, platform::Window *main);

// The definitions as the text area shows them: for each section its number
// and word on a line, then its definition, a blank line between sections.
QString definitions_text(const QList<Section> &sections);

} // namespace word_window
