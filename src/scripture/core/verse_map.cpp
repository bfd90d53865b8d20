/*
 * Writes and parses the record of verse numbering, and answers look-ups from the map it yields.
 * parse_record is all or nothing: one bad line discards the record. It unfolds each run into
 * single verses, keyed by chapter and verse in one integer, so king_james_of is a plain hash
 * look-up and a verse without an entry keeps its own number. read_map fetches the record from a
 * given folder and takes an absent one as the default Map.
 */
#include "verse_map.h"

#include "platform/core/textfile.h"
#include "scripture/core/bible_file_names.h"
#include "scripture/core/text_folder_files.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

namespace scripture::verses {

namespace {

// Chapter in the high 16 bits, verse in the low: 3:16 becomes 3 * 65536 + 16 = 196624. Both must
// fit 16 bits, or two places could share a key; parse_record sees to that.
quint32 packed(Place place)
{
    return quint32(place.chapter) << 16 | quint32(place.verse);
}

QString place_text(Place place)
{
    return QStringLiteral("%1:%2").arg(place.chapter).arg(place.verse);
}

// "C:V" with numbers of 1 to 65535 (no chapter or verse comes near), as
// written: no sign, no leading zero.
std::optional<Place> parse_place(const QString &text)
{
    static const QRegularExpression form(QStringLiteral("^([1-9][0-9]{0,4}):([1-9][0-9]{0,4})$"));
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const int chapter = m.captured(1).toInt(), verse = m.captured(2).toInt();
    // Five digits reach 99999, so the pattern alone does not keep the numbers within 16 bits.
    if (chapter > 0xffff || verse > 0xffff)
        return std::nullopt;
    return Place{chapter, verse};
}

// Used for writing and for an exact comparison in reading, so raising record_version makes records
// with the earlier number unreadable.
const QString header = QStringLiteral("versaloom-verses %1").arg(record_version);
const QString versification_key = QStringLiteral("versification ");

} // namespace

Place Map::king_james_of(const QString &file, Place place) const
{
    const auto book = to_king_james.constFind(file);
    if (book == to_king_james.constEnd())
        return place;
    return book->value(packed(place), place);
}

QList<int> Map::chapters_into(const QString &file, int chapter) const
{
    QList<int> chapters{chapter};
    const auto book = to_king_james.constFind(file);
    if (book != to_king_james.constEnd()) {
        // Keys are the text's places and values the King James ones. If the text's 3:1 stands at
        // 2:28, asking for chapter 2 gives 2 and 3. The hash has no order, hence the sort below.
        for (auto it = book->cbegin(); it != book->cend(); ++it) {
            const int from = int(it.key() >> 16);
            if (it->chapter == chapter && !chapters.contains(from))
                chapters.append(from);
        }
    }
    std::sort(chapters.begin(), chapters.end());
    return chapters;
}

QString record_text(const QString &versification, const QList<Run> &runs)
{
    QString text = header + u'\n' + versification_key + versification + u'\n';
    for (const Run &run : runs)
        text +=
            QStringLiteral("%1\t%2\t%3\t%4\n").arg(run.file, place_text(run.from), place_text(run.to)).arg(run.count);
    return text;
}

std::optional<Map> parse_record(const QString &text)
{
    QStringList lines = text.split(u'\n');
    // With the final "\n" certain, the last piece of the split is empty and can be dropped; a
    // record cut off in mid-line is refused here.
    if (!text.endsWith(u'\n'))
        return std::nullopt;
    lines.removeLast();
    if (lines.isEmpty() || lines[0] != header)
        return std::nullopt;
    static const QRegularExpression name_form(QStringLiteral("^[A-Za-z0-9_]{1,40}$"));
    if (lines.size() < 2 || !lines[1].startsWith(versification_key)
        || !name_form.match(lines[1].mid(versification_key.size())).hasMatch())
        return std::nullopt;
    Map map;
    map.versification = lines[1].mid(versification_key.size());
    const QStringList catalogue = BibleFileNames::files();
    for (qsizetype i = 2; i < lines.size(); ++i) {
        const QStringList f = lines[i].split(u'\t');
        bool counted = false;
        const int count = f.size() == 4 ? f[3].toInt(&counted) : 0;
        const std::optional<Place> from = f.size() == 4 ? parse_place(f[1]) : std::nullopt;
        const std::optional<Place> to = f.size() == 4 ? parse_place(f[2]) : std::nullopt;
        // Comparing the count with its own spelling refuses forms that toInt accepts, such as "+5"
        // or "05". The sums check the last verse of the run, which must still fit the key's low 16
        // bits.
        if (f.size() != 4 || !catalogue.contains(f[0]) || !from || !to || !counted || count < 1 || count > 0xffff
            || f[3] != QString::number(count) || from->verse + count - 1 > 0xffff || to->verse + count - 1 > 0xffff)
            return std::nullopt;
        QHash<quint32, Place> &book = map.to_king_james[f[0]];
        // A run "3:1 2:28 5" enters 3:1 to 3:5 as 2:28 to 2:32. Where runs overlap, the later one
        // replaces the earlier entry.
        for (int n = 0; n < count; ++n)
            book.insert(packed({from->chapter, from->verse + n}), {to->chapter, to->verse + n});
    }
    return map;
}

std::optional<Map> read_map(const QString &folder)
{
    const QString &name = text_folder::verses_record;
    const QFileInfo entry(folder + u'/' + name);
    // A dangling link counts as an entry, so it is not mistaken for a folder without a record.
    if (!entry.exists() && !entry.isSymLink())
        return Map{};
    // The size is asked first, so that a runaway file is not read whole to
    // learn it is no record.
    if (entry.isFile() && entry.size() > max_record_bytes)
        return std::nullopt;
    const std::optional<QString> text = platform::textfile::read_all_in(folder, name);
    if (!text)
        return std::nullopt;
    return parse_record(*text);
}

} // namespace scripture::verses
