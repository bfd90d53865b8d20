#include "navigation.h"

#include "platform/core/textfile.h"
#include "scripture/core/book_names.h"
#include "scripture/core/chapter_verse.h"
#include "scripture/core/results_file.h"
#include "windows/main_window.h"

namespace scripture {

namespace {

// The display name that a `combo` value came from: display names hold no
// "_", so the replacement goes back exactly.
QString display_name(const QString &combo)
{
    return QString(combo).replace(u'_', u' ');
}

QString chapter_failed(int chapter, const QString &book)
{
    return QStringLiteral("Chapter %1 of \"%2\" cannot be shown: ").arg(chapter).arg(book);
}

// A book file read whole and found sound: what a book choice needs before it
// changes anything.
struct Book {
    QString text;
    QStringList lines;
    int chapters = 0;
};

std::optional<Book> read_book(const QString &file, QString *why)
{
    const std::optional<QString> text = platform::textfile::read_all(file, why);
    if (!text)
        return std::nullopt;
    Book book{*text, platform::textfile::split_lines(*text)};
    const std::optional<int> count = ChapterVerse::book_chapters(file, book.lines, why);
    if (!count)
        return std::nullopt;
    book.chapters = *count;
    return book;
}

// The chapter choice's road once the chapter's lines are in hand. The
// chapter reaches the result area through the scratch file, as the search's
// hits do; the loop empties it again before the next wait. A popup is a wait
// too, so what was written goes before one opens. False, with the user told
// why after `failed`, when the scratch file fails or gives back anything but
// the chapter: nothing is changed then.
bool show_lines(platform::Window *window, const QString &file, int chapter, const QStringList &lines,
                const QString &failed, std::optional<QString> &fileFromUser, std::optional<int> &chapterFromUser)
{
    QString why;
    const QString written = lines.join(QString());
    std::optional<QString> shown;
    if (platform::textfile::write(results_file::name, written, &why))
        shown = results_file::read_back(written, &why);
    if (!shown) {
        results_file::empty();
        platform::message(failed + why);
        return false;
    }

    chapterFromUser = chapter;
    fileFromUser = file;
    platform::set_shown(window, main_window::keys::verses, {});
    platform::set_choices(window, main_window::keys::verses,
                          platform::as_choices(ChapterVerse::nums(1, int(lines.size()))));
    platform::set_text(window, main_window::keys::result, *shown);
    return true;
}

} // namespace

void on_book_chosen(const platform::Event &event, std::optional<QString> &combo)
{
    const QString chosen = event.value(main_window::keys::books).toString();
    const QString candidate = QString(chosen).replace(u' ', u'_');

    // Nothing is set until the book has been read and found sound, so a bad
    // file leaves the chapters, verses, text and state of the book before.
    QString why;
    const std::optional<Book> book = read_book(candidate + QStringLiteral(".txt"), &why);
    if (!book) {
        platform::message(QStringLiteral("The book \"%1\" cannot be shown: ").arg(chosen) + why);
        // The user's pick moved the book selector; put it back on the book
        // whose chapters are still offered, so that the two agree.
        if (combo)
            platform::set_shown(event.window, main_window::keys::books, display_name(*combo));
        return;
    }

    combo = candidate;
    platform::set_choices(event.window, main_window::keys::chapters,
                          platform::as_choices(ChapterVerse::nums(1, book->chapters)));
    platform::set_choices(event.window, main_window::keys::verses, {});
    platform::set_shown(event.window, main_window::keys::verses, {});
    platform::set_text(event.window, main_window::keys::result, book->text);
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
    const QString failed = chapter_failed(chapter, display_name(*combo));

    // The book's chapters were counted when it was chosen; the chapter is
    // looked up afresh, as the file is now.
    QString why;
    const std::optional<QStringList> lines = ChapterVerse::get_chap(file, chapter, &why);
    if (!lines) {
        platform::message(failed + why);
        return;
    }
    show_lines(event.window, file, chapter, *lines, failed, fileFromUser, chapterFromUser);
}

std::optional<QStringList> show_chapter(platform::Window *window, const QString &file, int chapter, Reading reading)
{
    // Named as a choice in the book selector names it, so that what is set
    // here is what those choices set.
    const QString shown_name = clean(file);
    const QString candidate = QString(shown_name).replace(u' ', u'_');
    const QString book_file = candidate + QStringLiteral(".txt");
    const QString failed = chapter_failed(chapter, shown_name);

    QString why;
    const std::optional<Book> book = read_book(book_file, &why);
    if (!book) {
        platform::message(failed + why);
        return std::nullopt;
    }
    const std::optional<QStringList> lines = ChapterVerse::capped_chapter(book_file, book->lines, chapter, &why);
    if (!lines) {
        platform::message(failed + why);
        return std::nullopt;
    }
    if (!show_lines(window, book_file, chapter, *lines, failed, reading.fileFromUser, reading.chapterFromUser))
        return std::nullopt;

    reading.combo = candidate;
    platform::set_shown(window, main_window::keys::books, shown_name);
    platform::set_choices(window, main_window::keys::chapters,
                          platform::as_choices(ChapterVerse::nums(1, book->chapters)));
    platform::set_shown(window, main_window::keys::chapters, chapter);
    return *lines;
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
