#include "original_word.h"

#include "scripture/core/dictionary.h"
#include "windows/word_window.h"

#include <QSet>

namespace keyword_search {

QString uses_text(const QList<scripture::TextWords::Use> &uses)
{
    QSet<QString> books;
    for (const scripture::TextWords::Use &use : uses)
        books.insert(use.file);
    const auto count = [](qsizetype n, const char *one, const char *many) {
        return QString::number(n) + u' ' + QLatin1String(n == 1 ? one : many);
    };
    return count(uses.size(), "verse", "verses") + QStringLiteral(" in ") + count(books.size(), "book", "books");
}

QList<WordSection> word_sections(const QStringList &numbers, const scripture::TextWords &words, QString *why)
{
    QList<WordSection> sections;
    for (const QString &number : numbers) {
        WordSection s{number, {}, {}, {}, uses_text(words.uses(number))};
        QString fault;
        const std::optional<scripture::DictionaryEntry> entry = scripture::dictionary_entry(number, &fault);
        if (!fault.isEmpty() && why && why->isEmpty())
            *why = fault;
        if (entry) {
            s.word = entry->word;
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
    QString why;
    const std::optional<scripture::TextWords> words = scripture::text_words(&why);
    if (!words) {
        platform::message(QStringLiteral("The words' numbers cannot be read: ") + why);
        return;
    }
    const QList<WordSection> sections = word_sections(numbers, *words, &why);
    if (!why.isEmpty())
        platform::message(QStringLiteral("The dictionary cannot be read: ") + why);
    QList<word_window::Section> shown;
    for (const WordSection &s : sections)
        shown.append({s.number, s.word, s.sound, s.definition, s.uses});
    if (view.window)
        platform::close_window(view.window);
    view.window = word_window::create_word_window(shown, main);
    view.numbers = numbers;
}

} // namespace keyword_search
