/*
 * Turns a typed reference such as "1 Cor 13:4" into a book file, chapter and verses, and weighs it
 * against the sizes of the text. parse_reference parts the book from the numbers, looks the book
 * up by its book_key in a table built once, at first use, and reads the numbers with a regular
 * expression. It sets no upper bound on chapter or verse. within_book tests the chapter and has to
 * come before within_chapter, because it may turn a lone chapter number into a verse.
 */
#include "reference.h"

#include "scripture/core/bible_file_names.h"
#include "scripture/core/book_names.h"

#include <QHash>
#include <QRegularExpression>

#include <climits>

namespace scripture {

namespace {

// The names a reader writes for each book besides its display name, which
// is always taken: the usual English spellings, and the common
// abbreviations. Written as readers write them; they are compared as
// book_key() makes them, so "1 Cor" also stands for "1cor", "I Cor",
// "First Cor" and "1 cor.". None stands for two books.
struct Names {
    // Must be spelled exactly as the catalogue has it; books_by_key ends the program over a name
    // it does not find there.
    const char *file;
    std::initializer_list<const char *> names;
};
// The display name is made from the file name, so where that differs from the usual spelling, the
// usual one has to stand here: philipians.txt yields only "Philipians", and "Philippians" is
// added.
const Names book_names[] = {
    {"genesis.txt", {"Gen", "Ge", "Gn"}},
    {"exodus.txt", {"Exod", "Exo", "Ex"}},
    {"leviticus.txt", {"Lev", "Le", "Lv"}},
    {"numbers.txt", {"Num", "Nu", "Nm", "Nb"}},
    {"deuteronomy.txt", {"Deut", "Deu", "De", "Dt"}},
    {"joshua.txt", {"Josh", "Jos", "Jsh"}},
    {"judges.txt", {"Judg", "Jdg", "Jg", "Jdgs"}},
    {"ruth.txt", {"Rth", "Ru"}},
    {"first_samuel.txt", {"1 Sam", "1 Sa", "1 Sm"}},
    {"second_samuel.txt", {"2 Sam", "2 Sa", "2 Sm"}},
    {"first_kings.txt", {"1 Kgs", "1 Ki", "1 Kin", "1 Kg"}},
    {"second_kings.txt", {"2 Kgs", "2 Ki", "2 Kin", "2 Kg"}},
    {"first_chronicles.txt", {"1 Chr", "1 Chron", "1 Ch"}},
    {"second_chronicles.txt", {"2 Chr", "2 Chron", "2 Ch"}},
    {"ezra.txt", {"Ezr"}},
    {"nehemiah.txt", {"Neh", "Ne"}},
    {"esther.txt", {"Esth", "Est", "Es"}},
    {"job.txt", {"Jb"}},
    {"psalms.txt", {"Psalm", "Ps", "Psa", "Pss", "Psm", "Pslm"}},
    {"proverbs.txt", {"Prov", "Pro", "Prv", "Pr"}},
    {"eccliasiastes.txt", {"Ecclesiastes", "Eccl", "Eccles", "Ecc", "Ec", "Qoh", "Qoheleth"}},
    {"song_of_solomon.txt", {"Song", "Song of Songs", "SOS", "So", "Cant", "Canticles", "Canticle of Canticles"}},
    {"isaiah.txt", {"Isa", "Is"}},
    {"jeremiah.txt", {"Jer", "Je", "Jr"}},
    {"lamentations.txt", {"Lam", "La"}},
    {"ezekial.txt", {"Ezekiel", "Ezek", "Eze", "Ezk"}},
    {"daniel.txt", {"Dan", "Da", "Dn"}},
    {"hosea.txt", {"Hos", "Ho"}},
    {"joel.txt", {"Jl"}},
    {"amos.txt", {"Am"}},
    {"obadiah.txt", {"Obad", "Ob"}},
    {"jonah.txt", {"Jon", "Jnh"}},
    {"micah.txt", {"Mic", "Mc"}},
    {"nahum.txt", {"Nah", "Na"}},
    {"habakkuk.txt", {"Hab", "Hb"}},
    {"zephaniah.txt", {"Zeph", "Zep", "Zp"}},
    {"haggai.txt", {"Hag", "Hg"}},
    {"zechariah.txt", {"Zech", "Zec", "Zc"}},
    {"malachi.txt", {"Mal", "Ml"}},
    {"matthew.txt", {"Matt", "Mat", "Mt"}},
    {"mark.txt", {"Mrk", "Mar", "Mk", "Mr"}},
    {"luke.txt", {"Luk", "Lk"}},
    {"john.txt", {"Jn", "Joh"}},
    {"acts.txt", {"Act", "Ac"}},
    {"romans.txt", {"Rom", "Ro", "Rm"}},
    {"first_corinthians.txt", {"1 Corinthians", "1 Cor", "1 Co"}},
    {"second_corinthians.txt", {"2 Corinthians", "2 Cor", "2 Co"}},
    {"galatians.txt", {"Gal", "Ga"}},
    {"ephesians.txt", {"Eph", "Ephes"}},
    {"philipians.txt", {"Philippians", "Phil", "Php", "Pp"}},
    {"colossians.txt", {"Col"}},
    {"first_thesselonians.txt", {"1 Thessalonians", "1 Thess", "1 Thes", "1 Th"}},
    {"second_thesselonians.txt", {"2 Thessalonians", "2 Thess", "2 Thes", "2 Th"}},
    {"first_timothy.txt", {"1 Tim", "1 Ti"}},
    {"second_timothy.txt", {"2 Tim", "2 Ti"}},
    {"titus.txt", {"Tit", "Ti"}},
    {"philemon.txt", {"Philem", "Phlm", "Phm", "Pm"}},
    {"hebrews.txt", {"Heb"}},
    {"james.txt", {"Jas", "Jm"}},
    {"first_peter.txt", {"1 Pet", "1 Pe", "1 Pt", "1 P"}},
    {"second_peter.txt", {"2 Pet", "2 Pe", "2 Pt", "2 P"}},
    {"first_john.txt", {"1 Jn", "1 Jo"}},
    {"second_john.txt", {"2 Jn", "2 Jo"}},
    {"third_john.txt", {"3 Jn", "3 Jo"}},
    {"jude.txt", {"Jud", "Jd"}},
    {"revelation.txt", {"Rev", "Re", "Rv", "Revelations", "The Revelation"}},
};

// A numbered book's number, as readers write it before the name.
int book_number(QStringView word)
{
    static const QHash<QString, int> numbers = {
        {"1", 1},      {"i", 1},   {"first", 1}, {"1st", 1}, {"2", 2},     {"ii", 2},
        {"second", 2}, {"2nd", 2}, {"3", 3},     {"iii", 3}, {"third", 3}, {"3rd", 3},
    };
    // The keys are lower case, so the word must be lowered first, as book_key does. 0 means the
    // word is no book number.
    return numbers.value(word.toString(), 0);
}

// The form in which book names are compared: lower case, dots and spaces
// gone, and a number before the name made a digit ("First Cor." and "1cor"
// both give "1cor").
QString book_key(QStringView name)
{
    QString plain = name.toString().toLower();
    // A dot becomes a space rather than vanishing, so that "1.Cor" splits into "1" and "Cor" and
    // its number is seen.
    plain.replace(u'.', u' ');
    QStringList words = plain.simplified().split(u' ', Qt::SkipEmptyParts);
    // Only a word with others after it can be a book's number. "1cor" is one word and already in
    // the compared form, while "icor" stays as it is and matches no book.
    if (words.size() > 1) {
        if (const int number = book_number(words.first()))
            words.first() = QString::number(number);
    }
    return words.join(QString());
}

// Every name's key, to its book's file.
const QHash<QString, QString> &books_by_key()
{
    static const QHash<QString, QString> keys = [] {
        QHash<QString, QString> made;
        for (const QString &file : BibleFileNames::files())
            made.insert(book_key(clean(file)), file);
        for (const Names &book : book_names) {
            const QString file = QString::fromLatin1(book.file);
            if (!BibleFileNames::files().contains(file))
                qFatal("the book names name a file the catalogue has not: %s", book.file);
            for (const char *name : book.names) {
                const QString key = book_key(QString::fromLatin1(name));
                // The same key twice for one book is harmless: "1 Corinthians" repeats what the
                // display name "First Corinthians" already gave. A key shared by two books would
                // make the answer depend on the table's order, so it stops the program at the
                // first lookup.
                if (made.contains(key) && made.value(key) != file)
                    qFatal("the book names give \"%s\" to two books", name);
                made.insert(key, file);
            }
        }
        return made;
    }();
    return keys;
}

// ASCII only, unlike QChar::isDigit, so that the split in parse_reference and the [0-9] of its
// expression agree on what a digit is.
bool is_digit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// A number as written; one past what an int holds stands as INT_MAX.
int number_of(QStringView digits)
{
    bool ok = false;
    const qlonglong n = digits.toLongLong(&ok);
    // The callers pass nothing but digits, so a failed conversion means the number is too long
    // even for 64 bits. Both that and 3000000000, which converts but is past an int, come out as
    // INT_MAX.
    return ok && n <= INT_MAX ? int(n) : INT_MAX;
}

using Kind = platform::Fault::Kind;

bool fail(platform::Fault *fault, Kind kind, const QString &name = {}, const QString &other = {})
{
    return platform::report(fault, platform::Fault{.kind = kind, .name = name, .other = other});
}

} // namespace

std::optional<Reference> parse_reference(QStringView text, platform::Fault *fault)
{
    const QString typed = text.trimmed().toString();
    if (typed.isEmpty()) {
        fail(fault, Kind::no_reference);
        return std::nullopt;
    }
    // The book is all that comes before the first digit after a letter, so
    // that the number of "1 Cor" stays with its name.
    qsizetype numbers_at = typed.size();
    bool letter_seen = false;
    // In "1 Cor 13" the first "1" is passed over, as no letter has come yet, and the "1" at index
    // 6 ends the search: the book is "1 Cor", the numbers "13". With no such digit numbers_at
    // stays at the end, and all of the text is the book.
    for (qsizetype i = 0; i < typed.size(); ++i) {
        if (typed[i].isLetter()) {
            letter_seen = true;
        } else if (letter_seen && is_digit(typed[i])) {
            numbers_at = i;
            break;
        }
    }
    if (!letter_seen) {
        fail(fault, Kind::no_book_named, typed);
        return std::nullopt;
    }
    const QString book = typed.left(numbers_at).trimmed();
    const auto found = books_by_key().constFind(book_key(book));
    if (found == books_by_key().cend()) {
        fail(fault, Kind::no_such_book, book);
        return std::nullopt;
    }
    Reference reference{.file = *found};
    const QString numbers = typed.mid(numbers_at);
    // A book alone: chapter and verses stay unset, which stands for the whole book.
    if (numbers.isEmpty())
        return reference;

    // Chapter, then a verse after ":" or ".", then a last verse after a hyphen or one of the
    // dashes U+2010 to U+2015, with spaces allowed around the signs. "2:1-4" captures 2, 1 and 4.
    // A run needs a verse before it, so "3-4" does not match and is reported as unreadable.
    static const QRegularExpression form(
        QStringLiteral("^([0-9]+)(?:\\s*[:.]\\s*([0-9]+)(?:\\s*[-\\x{2010}-\\x{2015}]\\s*([0-9]+))?)?$"));
    const QRegularExpressionMatch match = form.match(numbers);
    if (!match.hasMatch()) {
        fail(fault, Kind::unreadable_place, book, numbers);
        return std::nullopt;
    }
    reference.chapter = number_of(match.capturedView(1));
    if (match.hasCaptured(2)) {
        reference.first_verse = number_of(match.capturedView(2));
        // One verse is a run that ends where it begins: "3:16" gives 16 and 16, so the test below
        // can fail only for a written run such as "3:16-14".
        reference.last_verse = match.hasCaptured(3) ? number_of(match.capturedView(3)) : *reference.first_verse;
        if (reference.last_verse < *reference.first_verse) {
            fail(fault, Kind::verses_backwards, match.captured(2), match.captured(3));
            return std::nullopt;
        }
    }
    return reference;
}

std::optional<Reference> within_book(const Reference &reference, int chapters, platform::Fault *fault)
{
    if (!reference.chapter)
        return reference;
    Reference there = reference;
    // A number with a verse after it is left alone: "Jude 2:5" keeps chapter 2 and is refused
    // below. "Jude 1" also stays a chapter. A verse made here is not yet tested; within_chapter
    // does that.
    if (chapters == 1 && !reference.first_verse && *reference.chapter > 1) {
        there.chapter = 1;
        there.first_verse = there.last_verse = *reference.chapter;
    }
    // Zero gets through parse_reference, so "John 0" is refused here.
    if (*there.chapter < 1 || *there.chapter > chapters) {
        platform::report(
            fault, platform::Fault{.kind = Kind::no_such_chapter, .count = chapters, .name = clean(reference.file)});
        return std::nullopt;
    }
    return there;
}

bool within_chapter(const Reference &reference, int verses, platform::Fault *fault)
{
    if (!reference.first_verse || (*reference.first_verse >= 1 && reference.last_verse <= verses))
        return true;
    return platform::report(fault, platform::Fault{.kind = Kind::no_such_verse,
                                                   .count = verses,
                                                   .chapter = reference.chapter.value_or(0),
                                                   .name = clean(reference.file)});
}

} // namespace scripture
