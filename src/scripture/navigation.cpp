#include "navigation.h"

#include "platform/core/textfile.h"
#include "scripture/core/book_names.h"
#include "scripture/core/chapter_verse.h"
#include "scripture/core/reference.h"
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

std::optional<Book> read_book(const QString &file, platform::Fault *fault)
{
    const std::optional<QString> text = platform::textfile::read_all(file, fault);
    if (!text)
        return std::nullopt;
    Book book{*text, platform::textfile::split_lines(*text)};
    const std::optional<int> count = ChapterVerse::book_chapters(file, book.lines, fault);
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
                const QString &failed, std::optional<QString> &fileFromUser, std::optional<int> &chapterFromUser,
                Passage &passage)
{
    platform::Fault fault;
    const QString written = lines.join(QString());
    std::optional<QString> shown;
    if (platform::textfile::write(results_file::name, written, &fault))
        shown = results_file::read_back(written, &fault);
    if (!shown) {
        results_file::empty();
        platform::message(failed + fault.words());
        return false;
    }

    chapterFromUser = chapter;
    fileFromUser = file;
    platform::set_shown(window, main_window::keys::verses, {});
    platform::set_choices(window, main_window::keys::verses,
                          platform::as_choices(ChapterVerse::nums(1, int(lines.size()))));
    platform::set_text(window, main_window::keys::result, *shown);
    passage.shown_as = platform::text_version(window, main_window::keys::result);
    passage.file = file;
    passage.chapter = chapter;
    passage.line.reset();
    return true;
}

bool shows(platform::Window *window, const Passage &passage)
{
    return passage.shown_as != 0 && platform::text_version(window, main_window::keys::result) == passage.shown_as;
}

// How a catalogue book is named on the book choice's road: its display
// name, the choice as `combo` holds it, and the book file that opens.
struct Named {
    QString shown_name;
    QString candidate;
    QString book_file;
};

Named named(const QString &file)
{
    const QString shown_name = clean(file);
    const QString candidate = QString(shown_name).replace(u' ', u'_');
    return {shown_name, candidate, candidate + QStringLiteral(".txt")};
}

// The rest of the road of a book choice and then a chapter choice, once
// the book has been read and the chapter's lines are in hand.
bool present(platform::Window *window, const Named &book, int chapters, int chapter, const QStringList &lines,
             Reading reading)
{
    if (!show_lines(window, book.book_file, chapter, lines, chapter_failed(chapter, book.shown_name),
                    reading.fileFromUser, reading.chapterFromUser, reading.passage))
        return false;
    reading.combo = book.candidate;
    reading.passage.chapters = chapters;
    platform::set_shown(window, main_window::keys::books, book.shown_name);
    platform::set_choices(window, main_window::keys::chapters, platform::as_choices(ChapterVerse::nums(1, chapters)));
    platform::set_shown(window, main_window::keys::chapters, chapter);
    return true;
}

// The book choice's road for the book `chosen` (a display name): nothing
// is set until the book has been read and found sound, so a bad file
// leaves the chapters, verses, text and state of the book before.
bool show_book(platform::Window *window, const QString &chosen, std::optional<QString> &combo, Passage &passage)
{
    const QString candidate = QString(chosen).replace(u' ', u'_');
    platform::Fault fault;
    const std::optional<Book> book = read_book(candidate + QStringLiteral(".txt"), &fault);
    if (!book) {
        platform::message(QStringLiteral("The book \"%1\" cannot be shown: ").arg(chosen) + fault.words());
        return false;
    }

    combo = candidate;
    platform::set_choices(window, main_window::keys::chapters,
                          platform::as_choices(ChapterVerse::nums(1, book->chapters)));
    platform::set_choices(window, main_window::keys::verses, {});
    platform::set_shown(window, main_window::keys::verses, {});
    platform::set_text(window, main_window::keys::result, book->text);
    passage = {platform::text_version(window, main_window::keys::result), candidate + QStringLiteral(".txt"),
               std::nullopt, book->chapters};
    return true;
}

// Where in the text of `lines` joined the lines from `first` to `last`
// (counted from 1) stand.
platform::Span span_of(const QStringList &lines, int first, int last)
{
    platform::Span span;
    for (int i = 0; i < last; ++i) {
        if (i < first - 1)
            span.start += lines[i].size();
        else
            span.length += lines[i].size();
    }
    return span;
}

} // namespace

void on_book_chosen(const platform::Event &event, std::optional<QString> &combo, Passage &passage)
{
    // The user's pick moved the book selector; should the book not open, it
    // goes back on the book whose chapters are still offered, so that the
    // two agree.
    if (!show_book(event.window, event.value(main_window::keys::books).toString(), combo, passage) && combo)
        platform::set_shown(event.window, main_window::keys::books, display_name(*combo));
}

void on_chapter_chosen(const platform::Event &event, const std::optional<QString> &combo,
                       std::optional<QString> &fileFromUser, std::optional<int> &chapterFromUser, Passage &passage)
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
    platform::Fault fault;
    const std::optional<QStringList> lines = ChapterVerse::get_chap(file, chapter, &fault);
    if (!lines) {
        platform::message(failed + fault.words());
        return;
    }
    // `passage` keeps the book's chapters as its choice counted them.
    show_lines(event.window, file, chapter, *lines, failed, fileFromUser, chapterFromUser, passage);
}

std::optional<QStringList> show_chapter(platform::Window *window, const QString &file, int chapter, Reading reading)
{
    // Named as a choice in the book selector names it, so that what is set
    // here is what those choices set.
    const Named book = named(file);
    const QString failed = chapter_failed(chapter, book.shown_name);

    platform::Fault fault;
    const std::optional<Book> read = read_book(book.book_file, &fault);
    if (!read) {
        platform::message(failed + fault.words());
        return std::nullopt;
    }
    const std::optional<QStringList> lines = ChapterVerse::capped_chapter(book.book_file, read->lines, chapter, &fault);
    if (!lines) {
        platform::message(failed + fault.words());
        return std::nullopt;
    }
    if (!present(window, book, read->chapters, chapter, *lines, reading))
        return std::nullopt;
    return *lines;
}

bool chapter_item_enabled(platform::Window *window, const QString &item, const Passage &passage,
                          const QStringList &books)
{
    const bool next = item == main_window::menu_items::next_chapter;
    if (!next && item != main_window::menu_items::previous_chapter)
        return true;
    return shows(window, passage)
           && chapter_step(books, passage.file, passage.chapter, passage.chapters, next ? Step::next : Step::previous);
}

void on_chapter_step(const platform::Event &event, Step step, const QStringList &books, Reading reading)
{
    const Passage &passage = reading.passage;
    if (!shows(event.window, passage))
        return;
    const std::optional<ChapterPlace> to =
        chapter_step(books, passage.file, passage.chapter, passage.chapters, step);
    if (!to)
        return;
    if (to->chapter) {
        show_chapter(event.window, to->file, *to->chapter, reading);
        return;
    }
    // The previous book's last chapter, which its file tells.
    const Named book = named(to->file);
    platform::Fault fault;
    const std::optional<Book> read = read_book(book.book_file, &fault);
    if (!read) {
        platform::message(QStringLiteral("The book \"%1\" cannot be shown: ").arg(book.shown_name) + fault.words());
        return;
    }
    show_chapter(event.window, to->file, read->chapters, reading);
}

void on_go_to(const platform::Event &event, const QStringList &books, Reading reading)
{
    platform::Fault fault;
    const std::optional<Reference> typed =
        parse_reference(event.value(main_window::keys::search_box).toString(), &fault);
    if (!typed) {
        platform::message(fault.words());
        return;
    }
    const Named book = named(typed->file);
    // A book the text never had is no fault of a file.
    if (!books.contains(typed->file)) {
        platform::message(QStringLiteral("This text does not hold %1.").arg(book.shown_name));
        return;
    }
    if (!typed->chapter) {
        if (show_book(event.window, book.shown_name, reading.combo, reading.passage))
            platform::set_shown(event.window, main_window::keys::books, book.shown_name);
        return;
    }

    // Each fault is told before anything changes.
    const std::optional<Book> read = read_book(book.book_file, &fault);
    if (!read) {
        platform::message(chapter_failed(*typed->chapter, book.shown_name) + fault.words());
        return;
    }
    const std::optional<Reference> there = within_book(*typed, read->chapters, &fault);
    if (!there) {
        platform::message(fault.words());
        return;
    }
    const int chapter = *there->chapter;
    const std::optional<QStringList> lines = ChapterVerse::capped_chapter(book.book_file, read->lines, chapter, &fault);
    if (!lines) {
        platform::message(chapter_failed(chapter, book.shown_name) + fault.words());
        return;
    }
    if (!within_chapter(*there, int(lines->size()), &fault)) {
        platform::message(fault.words());
        return;
    }
    if (!present(event.window, book, read->chapters, chapter, *lines, reading) || !there->first_verse)
        return;

    const int first = *there->first_verse;
    if (first == there->last_verse) {
        // Then the verse choice's road, which counts verses by position.
        const QString &line = lines->at(first - 1);
        platform::set_text(event.window, main_window::keys::result, line);
        platform::set_shown(event.window, main_window::keys::verses, first);
        reading.passage.shown_as = platform::text_version(event.window, main_window::keys::result);
        reading.passage.line = first;
        platform::select_in_middle(event.window, main_window::keys::result, {0, line.size()});
        return;
    }
    platform::select_in_middle(event.window, main_window::keys::result, span_of(*lines, first, there->last_verse));
}

void on_verse_chosen(const platform::Event &event, const std::optional<QString> &fileFromUser,
                     const std::optional<int> &chapterFromUser, Passage &passage)
{
    bool is_number = false;
    const int verse = event.value(main_window::keys::verses).toInt(&is_number);
    // The verse selector offers numbers only once a chapter has been chosen.
    if (!is_number || !fileFromUser || !chapterFromUser)
        return;

    platform::Fault fault;
    const std::optional<QString> line = ChapterVerse::get_verse(*fileFromUser, *chapterFromUser, verse, &fault);
    if (!line) {
        platform::message(QStringLiteral("Verse %1 of chapter %2 cannot be shown: ").arg(verse).arg(*chapterFromUser)
                          + fault.words());
        return;
    }
    platform::set_text(event.window, main_window::keys::result, *line);
    passage.shown_as = platform::text_version(event.window, main_window::keys::result);
    passage.file = *fileFromUser;
    passage.chapter = *chapterFromUser;
    passage.line = verse;
}

} // namespace scripture
