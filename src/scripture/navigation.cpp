#include "navigation.h"

#include "platform/core/textfile.h"
#include "scripture/core/chapter_verse.h"
#include "scripture/core/results_file.h"
#include "windows/main_window.h"

namespace scripture {

namespace {


// The largest book has 150 chapters. A last line that claims far more is a
// damaged file, and offering millions of entries would hold the window for
// minutes, or exhaust memory, before the user could say anything.
constexpr int most_chapters = 10000;

// The text's last line, as split_lines would give it: all that the chapter
// count reads. A book of millions of lines is not cut into millions of
// strings for it.
QStringList last_line_of(const QString &text)
{
    if (text.isEmpty())
        return {};
    const qsizetype end = text.endsWith(u'\n') ? text.size() - 1 : text.size();
    const qsizetype start = end > 0 ? text.lastIndexOf(u'\n', end - 1) + 1 : 0;
    return {text.sliced(start)};
}

// The display name that a `combo` value came from: display names hold no
// "_", so the replacement goes back exactly.
QString display_name(const QString &combo)
{
    return QString(combo).replace(u'_', u' ');
}

} // namespace

void on_book_chosen(const platform::Event &event, std::optional<QString> &combo)
{
    const QString chosen = event.value(main_window::keys::books).toString();
    const QString candidate = QString(chosen).replace(u' ', u'_');
    const QString file = candidate + QStringLiteral(".txt");

    // Nothing is set until the book has been read and found sound, so a bad
    // file leaves the chapters, verses, text and state of the book before.
    QString why;
    const std::optional<QString> text = textfile::read_all(file, &why);
    QStringList lines;
    std::optional<int> count;
    if (text) {
        lines = last_line_of(*text);
        count = ChapterVerse::chapter_count(lines);
        if (lines.isEmpty())
            why = textfile::where(file) + QStringLiteral(" is empty.");
        else if (!ChapterVerse::claimed_chapter(lines))
            why = textfile::where(file)
                  + QStringLiteral(" does not end with a verse line: its last line does not begin with"
                                   " a chapter number and \":\".");
        else if (!count || *count > most_chapters)
            // A number past what an int holds is a count out of range too,
            // not a line without a number.
            why = textfile::where(file)
                  + QStringLiteral(" ends with a line of chapter %1, more chapters than a book can have.")
                        .arg(*ChapterVerse::claimed_chapter(lines));
    }
    if (!text || !count || *count > most_chapters) {
        platform::message(QStringLiteral("The book \"%1\" cannot be shown: ").arg(chosen) + why);
        // The user's pick moved the book selector; put it back on the book
        // whose chapters are still offered, so that the two agree.
        if (combo)
            platform::set_shown(event.window, main_window::keys::books, display_name(*combo));
        return;
    }

    combo = candidate;
    platform::set_choices(event.window, main_window::keys::chapters, platform::as_choices(ChapterVerse::nums(1, *count)));
    platform::set_choices(event.window, main_window::keys::verses, {});
    platform::set_shown(event.window, main_window::keys::verses, {});
    platform::set_text(event.window, main_window::keys::result, *text);
}

void on_chapter_chosen(const platform::Event &event, const std::optional<QString> &combo,
                       std::optional<QString> &fileFromUser, std::optional<int> &chapterFromUser)
{
    bool is_number = false;
    const int chapter = event.value(main_window::keys::chapters).toInt(&is_number);
    // The chapter selector offers numbers only once a book has been chosen.
    if (!is_number || !combo)
        return;
    const QString file = *combo + QStringLiteral(".txt");
    const QString failed =
        QStringLiteral("Chapter %1 of \"%2\" cannot be shown: ").arg(chapter).arg(display_name(*combo));

    QString why;
    const std::optional<QStringList> lines = ChapterVerse::get_chap(file, chapter, &why);
    if (!lines) {
        platform::message(failed + why);
        return;
    }
    // The chapter reaches the result area through the scratch file, as the
    // search's hits do; the loop empties it again before the next wait. A
    // popup is a wait too, so what was written goes before one opens.
    const QString written = lines->join(QString());
    if (!textfile::write(results_file::name, written, &why)) {
        results_file::empty();
        platform::message(failed + why);
        return;
    }
    const std::optional<QString> shown = results_file::read_back(written, &why);
    if (!shown) {
        results_file::empty();
        platform::message(failed + why);
        return;
    }

    chapterFromUser = chapter;
    fileFromUser = file;
    platform::set_shown(event.window, main_window::keys::verses, {});
    platform::set_choices(event.window, main_window::keys::verses, platform::as_choices(ChapterVerse::nums(1, int(lines->size()))));
    platform::set_text(event.window, main_window::keys::result, *shown);
}

void on_verse_chosen(const platform::Event &event, const std::optional<QString> &fileFromUser,
                     const std::optional<int> &chapterFromUser)
{
    bool is_number = false;
    const int verse = event.value(main_window::keys::verses).toInt(&is_number);
    // The verse selector offers numbers only once a chapter has been chosen.
    if (!is_number || !fileFromUser || !chapterFromUser)
        return;

    QString why;
    const std::optional<QString> line = ChapterVerse::get_verse(*fileFromUser, *chapterFromUser, verse, &why);
    if (!line) {
        platform::message(QStringLiteral("Verse %1 of chapter %2 cannot be shown: ").arg(verse).arg(*chapterFromUser)
                          + why);
        return;
    }
    platform::set_text(event.window, main_window::keys::result, *line);
}

} // namespace scripture
