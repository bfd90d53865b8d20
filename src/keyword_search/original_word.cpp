/*
 * Finds the Strong's numbers behind a word in the main window's result area, shows their
 * dictionary entries in a window, and lists the verses carrying a chosen number as the latest
 * search. A position in that area goes through numbers_under to place_in_books, which turns it
 * into a book file, line and offset, and numbers_at looks those up in the words record.
 * open_original_word then fills the WordView in the order of the window's sections.
 * on_find_every_verse relies on that order to turn a section index back into a number.
 */
#include "original_word.h"

#include "platform/core/textfile.h"
#include "scripture/core/book_names.h"
#include "scripture/core/dictionary.h"
#include "windows/main_window.h"
#include "windows/word_window.h"

#include <QSet>

namespace keyword_search {

QString uses_text(const QList<scripture::TextWords::Use> &uses)
{
    // Uses in the same file count as one book but as separate verses: uses in files a, a and b
    // give "3 verses in 2 books".
    QSet<QString> books;
    for (const scripture::TextWords::Use &use : uses)
        books.insert(use.file);
    const auto count = [](qsizetype n, const char *one, const char *many) {
        return QString::number(n) + u' ' + QLatin1String(n == 1 ? one : many);
    };
    return count(uses.size(), "verse", "verses") + QStringLiteral(" in ") + count(books.size(), "book", "books");
}

QList<WordSection> word_sections(const QStringList &numbers, const scripture::TextWords &words,
                                 platform::Fault *fault)
{
    QList<WordSection> sections;
    for (const QString &number : numbers) {
        WordSection s{number, {}, {}, {}, uses_text(words.uses(number))};
        platform::Fault failed;
        const std::optional<scripture::DictionaryEntry> entry = scripture::dictionary_entry(number, &failed);
        // The test on `fault` keeps the first failure rather than the last, and a later number
        // that succeeds does not wipe it out.
        if (failed.kind != platform::Fault::Kind::none && fault && fault->kind == platform::Fault::Kind::none)
            *fault = failed;
        if (entry) {
            s.word = entry->word;
            // With either part empty, joining the two gives the other alone, so no stray comma is
            // shown; with both empty the sound is empty.
            s.sound = entry->transliteration.isEmpty() || entry->pronunciation.isEmpty()
                          ? entry->transliteration + entry->pronunciation
                          : entry->transliteration + QStringLiteral(", ") + entry->pronunciation;
            s.definition = entry->definition;
        } else {
            s.definition = QStringLiteral("The dictionary has no entry for %1 in this text's folder (the Strong's "
                                          "dictionaries are read when the text is imported).")
                               .arg(number);
        }
        sections.append(s);
    }
    return sections;
}

void open_original_word(platform::Window *main, const QStringList &numbers, WordView &view)
{
    platform::Fault fault;
    const std::optional<scripture::TextWords> words = scripture::text_words(&fault);
    if (!words) {
        platform::message(QStringLiteral("The words' numbers cannot be read: ") + fault.words());
        return;
    }
    const QList<WordSection> sections = word_sections(numbers, *words, &fault);
    if (fault.kind != platform::Fault::Kind::none)
        platform::message(QStringLiteral("The dictionary cannot be read: ") + fault.words());
    QList<word_window::Section> shown;
    view.numbers.clear();
    view.words.clear();
    // The same cut list feeds the window and the view, so that index i means the same section in
    // `shown`, `numbers` and `words`.
    for (const WordSection &s : sections.mid(0, word_window::max_sections)) {
        shown.append({s.number, s.word, s.sound, s.definition, s.uses});
        view.numbers << s.number;
        view.words << s.word;
    }
    if (view.window)
        platform::close_window(view.window);
    view.window = word_window::create_word_window(shown, main);
    // Closed by the user, with Escape, or with the main window.
    platform::on_window_gone(view.window, [&view, gone = view.window] {
        if (view.window == gone)
            view.window = nullptr;
    });
}

namespace {

// Whether a line is a verse line: digits, ":", digits.
bool is_verse_line(QStringView line)
{
    qsizetype i = 0;
    while (i < line.size() && line[i].isDigit() && line[i].unicode() < 0x80)
        ++i;
    if (i == 0 || i >= line.size() || line[i] != u':')
        return false;
    const qsizetype colon = i++;
    while (i < line.size() && line[i].isDigit() && line[i].unicode() < 0x80)
        ++i;
    // At least one digit must follow the colon: "3:16 For" stops at i = 4 with colon = 1 and
    // passes, while "3:" stops at i = 2 and fails.
    return i > colon + 1;
}

} // namespace

std::optional<PlaceInBook> place_in_books(const QString &shown, qsizetype at, const std::optional<QString> &book,
                                          const QStringList &books)
{
    if (at < 0 || at >= shown.size() || shown.at(at) == u'\n')
        return std::nullopt;
    // Position 0 is kept apart because lastIndexOf reads a start of -1 as the last character and
    // would search the whole text. With no line break before `at` it returns -1, which makes the
    // start 0.
    const qsizetype start = at == 0 ? 0 : shown.lastIndexOf(u'\n', at - 1) + 1;
    qsizetype end = shown.indexOf(u'\n', at);
    if (end < 0)
        end = shown.size();
    const QStringView line = QStringView(shown).sliced(start, end - start);
    if (!is_verse_line(line))
        return std::nullopt;
    QString file;
    if (book) {
        // Takes the spelling from `books`, since the passage's file name may differ from it in
        // case.
        for (const QString &b : books)
            if (b.compare(*book, Qt::CaseInsensitive) == 0)
                file = b;
    } else {
        // The nearest line above that is no verse line names the book.
        for (qsizetype above_end = start - 1; above_end > 0 && file.isEmpty();) {
            // `above_end` is the line break that closes the line above. In "Genesis\n1:1 A\n1:2
            // B", a position in the last line begins with above_end = 13 and reads "1:1 A" from 8,
            // then with above_end = 7 reads "Genesis" from 0.
            const qsizetype above = shown.lastIndexOf(u'\n', above_end - 1) + 1;
            const QStringView name = QStringView(shown).sliced(above, above_end - above);
            if (!is_verse_line(name)) {
                for (const QString &b : books)
                    if (name == scripture::clean(b))
                        file = b;
                // A heading that matches no book ends the search, so that the verse is not
                // credited to a book further up.
                if (file.isEmpty())
                    return std::nullopt;
            }
            above_end = above - 1;
        }
    }
    if (file.isEmpty())
        return std::nullopt;
    const std::optional<QStringList> lines = platform::textfile::read_lines(file);
    if (!lines)
        return std::nullopt;
    for (qsizetype i = 0; i < lines->size(); ++i) {
        QStringView l((*lines)[i]);
        if (l.endsWith(u'\n'))
            l.chop(1);
        // The verse number and the text must both be equal, which is why `at - start` also holds
        // as an offset in the file's line.
        if (l == line)
            return PlaceInBook{file, i, at - start};
    }
    return std::nullopt;
}

QStringList numbers_at(const PlaceInBook &place)
{
    const std::optional<scripture::TextWords> words = scripture::text_words();
    return words ? words->numbers_at(place.file, place.line, place.offset) : QStringList();
}

QList<NumberVerse> verses_with(const QString &number, const QStringList &range, platform::Fault *fault)
{
    const std::optional<scripture::TextWords> words = scripture::text_words(fault);
    if (!words)
        return {};
    QList<NumberVerse> verses;
    QString file, text;
    qsizetype line = 0, line_start = 0; // where in `text` the line of that number starts
    for (const scripture::TextWords::Use &use : words->uses(number, range)) {
        if (use.file != file) {
            // A failed read also drops the verses gathered so far, so that a failure does not pass
            // for a short list.
            if (!platform::textfile::read_all_into(use.file, text, fault))
                return {};
            file = use.file;
            line = line_start = 0;
        }
        // Walked to from the line before: the uses of a book come in order.
        while (line < use.line && line_start < text.size()) {
            // Without a further break `line_start` goes to the end of the text, which ends the
            // walk and makes the check below skip this use.
            const qsizetype end = text.indexOf(u'\n', line_start);
            line_start = end < 0 ? text.size() : end + 1;
            ++line;
        }
        // A book file changed since the import no longer matches its record.
        if (line != use.line || line_start >= text.size())
            continue;
        const qsizetype end = text.indexOf(u'\n', line_start);
        // The length takes in the line break: a line from 10 with its break at 25 gives 16 units.
        // A last line without a break passes -1, which mid reads as all the rest.
        NumberVerse verse{use.file, use.line, text.mid(line_start, end < 0 ? -1 : end + 1 - line_start), {}};
        // A span reaching past the end of the line is dropped, while the verse itself stays in the
        // list.
        for (const scripture::NumberedSpan &w : use.words)
            if (w.start + w.length <= verse.line.size())
                verse.words.append({w.start, w.length});
        verses.append(std::move(verse));
    }
    // The range's order, which is the catalogue's as the record's is.
    std::stable_sort(verses.begin(), verses.end(), [&](const NumberVerse &a, const NumberVerse &b) {
        // Verses of one book compare equal here, and the stable sort then leaves them in the order
        // they were gathered.
        return range.indexOf(a.file) < range.indexOf(b.file);
    });
    return verses;
}

QStringList numbers_under(platform::Window *main, qsizetype at, const scripture::Passage &passage,
                          const QStringList &books)
{
    const QString &result = main_window::keys::result;
    std::optional<QString> book;
    // When the versions differ, the area no longer shows this passage; `book` then stays empty and
    // place_in_books looks for a book's name above the verse.
    if (passage.shown_as != 0 && passage.shown_as == platform::text_version(main, result))
        book = passage.file;
    const std::optional<PlaceInBook> place = place_in_books(platform::text_of(main, result), at, book, books);
    return place ? numbers_at(*place) : QStringList();
}

bool word_item_enabled(platform::Window *main, const QString &item, qsizetype at, const scripture::Passage &passage,
                       const QStringList &books)
{
    // The item is compared first, so that other items skip the lookup, which can read a book file
    // and the words record.
    return item != main_window::menu_items::original_word || !numbers_under(main, at, passage, books).isEmpty();
}

void on_original_word(const platform::Event &event, const scripture::Passage &passage, const QStringList &books,
                      WordView &view)
{
    if (!event.at)
        return;
    const QStringList numbers = numbers_under(event.window, *event.at, passage, books);
    if (!numbers.isEmpty())
        open_original_word(event.window, numbers, view);
}

void on_find_every_verse(int section, const WordView &view, platform::Window *main, const QStringList &range,
                         LatestSearch &latest, HitsView &hits_view)
{
    if (section < 0 || section >= view.numbers.size() || !main)
        return;
    const QString &number = view.numbers[section];
    platform::Fault fault;
    const QList<NumberVerse> verses = verses_with(number, range, &fault);
    // The fault decides, not an empty list: a number without verses in the range goes on and
    // replaces the latest search with a count of 0.
    if (fault.kind != platform::Fault::Kind::none) {
        platform::message(QStringLiteral("The verses with %1 cannot be listed: ").arg(number) + fault.words());
        return;
    }
    LatestSearch found{.key = number,
                       .count_text = verses_count_text(verses.size(), number, view.words.value(section)),
                       .range = range};
    DisplayNames names;
    qsizetype at = 0; // where the hit starts in hits_text(found)
    for (const NumberVerse &verse : verses) {
        FoundLine hit{verse.file, verse.line_number, verse.line};
        // Marks count from the start of the whole shown text, spans from the start of their line.
        // With a hit at 100 and a display name of 7 units, the line starts at 108, and a word at 4
        // is marked at 112.
        const qsizetype line_at = at + names.of(hit.file).size() + 1;
        for (const platform::Span &word : verse.words)
            found.marks.append({line_at + word.start, word.length});
        // Measured before the move below takes the hit's strings away.
        at += names.size_of(hit);
        found.hits.append(std::move(hit));
    }
    show_latest(main, std::move(found), latest, hits_view);
}

QString verses_count_text(qsizetype verses, const QString &number, const QString &word)
{
    // Zero takes the plural, and an empty word leaves out the brackets, as in "0 verses with G26".
    return QString::number(verses) + QLatin1String(verses == 1 ? " verse with " : " verses with ") + number
           + (word.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(word));
}

} // namespace keyword_search
