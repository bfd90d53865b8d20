/*
 * Builds the "original word" window and the keys its elements go by. A section's keys are made
 * from its number, so any count of sections can share one window, and section_of_find turns a
 * button's event back into the section it belongs to. The definitions of all sections are joined
 * into one text area below their rows.
 */
#include "word_window.h"

namespace word_window {

namespace keys {

namespace {

// Sections count from 0 but keys from 1: "word-number" with section 0 gives "--word-number-1--".
QString keyed(const char *what, int section)
{
    return QStringLiteral("--%1-%2--").arg(QLatin1String(what)).arg(section + 1);
}

} // namespace

QString number(int section)
{
    return keyed("word-number", section);
}
QString word(int section)
{
    return keyed("original-word", section);
}
QString sound(int section)
{
    return keyed("word-sound", section);
}
QString uses(int section)
{
    return keyed("word-uses", section);
}
QString find(int section)
{
    return keyed("find-every-verse", section);
}

// Undoes find(): "--find-every-verse-3--" loses its 19 leading and 2 closing characters, leaving
// "3", which is section 2.
int section_of_find(const QString &event)
{
    static const QString start = QStringLiteral("--find-every-verse-"), end = QStringLiteral("--");
    if (!event.startsWith(start) || !event.endsWith(end))
        return -1;
    bool ok = false;
    const int n = event.mid(start.size(), event.size() - start.size() - end.size()).toInt(&ok);
    // Making the key again and comparing turns away spellings that toInt accepts but find() never
    // makes, such as "03" or "+3".
    return ok && n >= 1 && keys::find(n - 1) == event ? n - 1 : -1;
}

} // namespace keys

QString definitions_text(const QList<Section> &sections)
{
    QStringList parts;
    // The brackets keep the choice between the two headings apart from the rest of the sum;
    // without a word, the heading is the number alone, with no space after it.
    for (const Section &s : sections)
        parts << (s.word.isEmpty() ? s.number : s.number + QStringLiteral(" ") + s.word) + u'\n' + s.definition;
    return parts.join(QStringLiteral("\n\n"));
}

platform::Window *create_word_window(const QList<Section> &sections, platform::Window *main)
{
    using platform::Element;
    using platform::Kind;

    QList<platform::Row> rows;
    for (int i = 0; i < sections.size(); ++i) {
        const Section &s = sections[i];
        // clang-format off
        rows.append({
            {.kind = Kind::output, .key = keys::number(i), .text = s.number, .size = {7, 1},
             .name = QStringLiteral("number")},
            {.kind = Kind::output, .key = keys::word(i), .text = s.word, .size = {14, 1},
             .name = QStringLiteral("original word")},
            {.kind = Kind::output, .key = keys::sound(i), .text = s.sound, .size = {24, 1},
             .name = QStringLiteral("transliteration and pronunciation")},
            {.kind = Kind::output, .key = keys::uses(i), .text = s.uses, .size = {22, 1},
             .name = QStringLiteral("verses of this text")},
            {.kind = Kind::button, .key = keys::find(i), .text = QStringLiteral("find every verse"),
             .tooltip = QStringLiteral("list every verse of the search range with %1").arg(s.number),
             .reports_events = true},
        });
        // clang-format on
    }
    rows.append({{.kind = Kind::text_area, .key = keys::definitions, .text = definitions_text(sections),
                  .name = QStringLiteral("definition")}});
    platform::Window *window = platform::open_window({
        .title = QStringLiteral("original word"),
        .size = {760, 420},
        .closes_on_escape = true,
        .beside = main,
        .rows = rows,
    });
    // Without sections there is no find(0) button to take the keyboard.
    if (!sections.isEmpty())
        platform::give_focus(window, keys::find(0));
    return window;
}

} // namespace word_window
