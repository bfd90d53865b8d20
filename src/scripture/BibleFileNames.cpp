/*
 * Holds the book file names in one fixed list and hands out copies of it. Both display names and
 * lookups start from these strings: clean turns "first_samuel.txt" into "First Samuel" for the
 * user.
 */
#include "BibleFileNames.h"

namespace BibleFileNames {

QStringList files()
{
    // Built once, on the first call, and const from then on, so later calls pay nothing for the 66
    // strings.
    static const QStringList catalogue = {
        "genesis.txt", "exodus.txt", "leviticus.txt", "numbers.txt", "deuteronomy.txt",
        "joshua.txt", "judges.txt", "ruth.txt", "first_samuel.txt", "second_samuel.txt",
        "first_kings.txt", "second_kings.txt", "first_chronicles.txt", "second_chronicles.txt",
        "ezra.txt", "nehemiah.txt", "esther.txt", "job.txt", "psalms.txt", "proverbs.txt",
        "eccliasiastes.txt", "song_of_solomon.txt", "isaiah.txt", "jeremiah.txt",
        "lamentations.txt", "ezekial.txt", "daniel.txt", "hosea.txt", "joel.txt", "amos.txt",
        "obadiah.txt", "jonah.txt", "micah.txt", "nahum.txt", "habakkuk.txt", "zephaniah.txt",
        "haggai.txt", "zechariah.txt", "malachi.txt", "matthew.txt",
        "mark.txt", "luke.txt", "john.txt", "acts.txt", "romans.txt", "first_corinthians.txt",
        "second_corinthians.txt", "galatians.txt", "ephesians.txt", "philipians.txt",
        "colossians.txt", "first_thesselonians.txt", "second_thesselonians.txt",
        "first_timothy.txt", "second_timothy.txt", "titus.txt", "philemon.txt", "hebrews.txt",
        "james.txt", "first_peter.txt",
        "second_peter.txt", "first_john.txt", "second_john.txt", "third_john.txt", "jude.txt",
        "revelation.txt",
    };
    // QStringList is implicitly shared: the copy costs a reference count until a caller edits it.
    return catalogue;
}

} // namespace BibleFileNames
