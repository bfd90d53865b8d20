/*
 * Works out where a module's verses stand in the King James numbering and packs the differences
 * into runs. For each catalogue book that both numberings have, the module's verses are listed in
 * order, each is given a King James place, and neighbours that shift alike are joined. The verse
 * list and the place list run in parallel, so the mapping may change places but must not add, drop
 * or reorder entries.
 */
#include "versification.h"

#include "osis_names.h"
#include "scripture/core/bible_file_names.h"

#include <versificationmgr.h>

#include <string>

namespace importer {

namespace {

using System = sword::VersificationMgr::System;
using Book = sword::VersificationMgr::Book;
using scripture::verses::Place;
using scripture::verses::Run;

const Book *book_of(const System *system, const char *osis)
{
    // The library numbers its books from 1 here, and gives 0 or less for a
    // book it does not know.
    const int number = system->getBookNumberByOSISName(osis) - 1;
    return number >= 0 && number < system->getBookCount() ? system->getBook(number) : nullptr;
}

QList<Place> verses_of(const Book *book)
{
    QList<Place> places;
    for (int c = 1; c <= book->getChapterMax(); ++c)
        for (int v = 1; v <= book->getVerseMax(c); ++v)
            places.append({c, v});
    return places;
}

// The King James places of the book's verses, by the rules of the header.
QList<Place> mapped(const System *text, const System *kjv, const char *osis, const Book *own, const Book *theirs)
{
    const QList<Place> verses = verses_of(own);
    QList<Place> library;
    bool library_maps = false;
    for (const Place &p : verses) {
        const char *book = osis;
        int chapter = p.chapter, verse = p.verse, verse_end = 0;
        text->translateVerse(kjv, &book, &chapter, &verse, &verse_end);
        Place to = p;
        // A place in another book or before chapter 1 is not taken, and the verse keeps its own
        // number. A verse below 1 becomes verse 1.
        if (book && std::string(book) == osis && chapter >= 1)
            to = {chapter, verse < 1 ? 1 : verse};
        // One moved verse is enough for the library's answer to stand for the whole book; the
        // counting below is only for books where it moves nothing.
        library_maps = library_maps || to != p;
        library.append(to);
    }
    if (library_maps)
        return library;

    // With equal totals the verses pair up by order: if chapter 1 has 3 verses here and 4 there,
    // 2:1 is the fourth verse and goes to 1:4.
    const QList<Place> king_james = verses_of(theirs);
    if (king_james.size() == verses.size())
        return king_james;

    QList<Place> places = verses;
    if (std::string(osis) == "Ps" && own->getChapterMax() == theirs->getChapterMax()) {
        for (Place &p : places) {
            // Surplus verses count as lying at the psalm's head. With 14 verses against 12, `more`
            // is 2: verses 1 to 3 go to 1, verse 4 to 2, verse 14 to 12.
            const int more = own->getVerseMax(p.chapter) - theirs->getVerseMax(p.chapter);
            if (more > 0)
                p.verse = p.verse <= more + 1 ? 1 : p.verse - more;
        }
    }
    return places;
}

} // namespace

QList<Run> king_james_runs(const QString &versification)
{
    const auto *manager = sword::VersificationMgr::getSystemVersificationMgr();
    const QByteArray name = versification.toUtf8();
    const System *text = manager->getVersificationSystem(name.constData());
    const System *kjv = manager->getVersificationSystem(scripture::verses::king_james.toUtf8().constData());
    QList<Run> runs;
    if (!text || !kjv || text == kjv)
        return runs;
    const QStringList catalogue = BibleFileNames::files();
    // `osis_names` is read by the catalogue's index, so both must keep the same order.
    for (int i = 0; i < catalogue.size(); ++i) {
        const Book *own = book_of(text, osis_names[i]);
        const Book *theirs = book_of(kjv, osis_names[i]);
        if (!own || !theirs)
            continue;
        const QList<Place> verses = verses_of(own);
        const QList<Place> places = mapped(text, kjv, osis_names[i], own, theirs);
        for (qsizetype n = 0; n < verses.size(); ++n) {
            const Place from = verses[n], to = places[n];
            if (from == to)
                continue;
            if (!runs.isEmpty()) {
                Run &last = runs.last();
                // A run stays within one chapter on both sides, and both must advance by one. In
                // the psalm above, 2 to 1 is a run of its own, and 3 to 1 starts another that
                // takes in 4 to 2 and the rest.
                if (last.file == catalogue[i] && last.from.chapter == from.chapter
                    && last.from.verse + last.count == from.verse && last.to.chapter == to.chapter
                    && last.to.verse + last.count == to.verse) {
                    ++last.count;
                    continue;
                }
            }
            runs.append({catalogue[i], from, to, 1});
        }
    }
    return runs;
}

// A numbering the library does not know gives no runs, just as the King James one does.
QByteArray verses_record(const QString &versification)
{
    return scripture::verses::record_text(versification, king_james_runs(versification)).toUtf8();
}

} // namespace importer
