/*
 * Writes the dictionary record as text and finds entries in it again. dictionary_text filters and
 * sorts the entries and writes each through dictionary_line; parse_dictionary_lines and find_entry
 * both read through entry_of, so one test decides what is an entry. dictionary_entry reads the
 * record afresh at each call.
 */
#include "dictionary.h"

#include "platform/core/textfile.h"
#include "scripture/core/text_folder_files.h"

#include <QFileInfo>

#include <algorithm>

namespace scripture {

namespace {

QString field(QString text)
{
    for (QChar &c : text)
        if (c == u'\t' || c == u'\n' || c == u'\r')
            c = u' ';
    return text;
}

// Greek before Hebrew, then by number.
bool before(const DictionaryEntry &a, const DictionaryEntry &b)
{
    if (a.number.front() != b.number.front())
        return a.number.front() == u'G';
    // Compared as numbers, so that G26 comes before G100; as text it would come after.
    return a.number.mid(1).toLongLong() < b.number.mid(1).toLongLong();
}

std::optional<DictionaryEntry> entry_of(QStringView line)
{
    const QList<QStringView> fields = line.split(u'\t');
    // The heading has no tab, so it makes one field and is passed over here.
    if (fields.size() != 5 || fields[0].size() < 2)
        return std::nullopt;
    return DictionaryEntry{fields[0].toString(), fields[1].toString(), fields[2].toString(), fields[3].toString(),
                           fields[4].toString()};
}

} // namespace

QString dictionary_line(const DictionaryEntry &e)
{
    return QStringList{field(e.number), field(e.word), field(e.transliteration), field(e.pronunciation),
                       field(e.definition)}
        .join(u'\t');
}

QString dictionary_text(QList<DictionaryEntry> entries)
{
    // before() takes the first character of each number, so empty ones must be gone before the
    // sort; entry_of would refuse a lone letter too.
    entries.removeIf([](const DictionaryEntry &e) { return e.number.size() < 2; });
    if (entries.isEmpty())
        return QString();
    std::stable_sort(entries.begin(), entries.end(), before);
    QString text = dictionary_heading + u'\n';
    for (const DictionaryEntry &e : entries)
        text += dictionary_line(e) + u'\n';
    return text;
}

QList<DictionaryEntry> parse_dictionary_lines(const QString &text)
{
    QList<DictionaryEntry> entries;
    for (const QStringView line : QStringView(text).split(u'\n', Qt::SkipEmptyParts))
        if (std::optional<DictionaryEntry> e = entry_of(line))
            entries.append(std::move(*e));
    return entries;
}

std::optional<DictionaryEntry> find_entry(const QString &text, const QString &number)
{
    const QStringView all(text);
    if (!all.startsWith(QString(dictionary_heading + u'\n')) || number.isEmpty())
        return std::nullopt;
    // The line end ties the match to the start of a line and the tab to the whole number, so "G2"
    // does not find "G26". The first entry is found by the heading's line end.
    const QString start = u'\n' + number + u'\t';
    const qsizetype at = all.indexOf(start);
    if (at < 0)
        return std::nullopt;
    qsizetype end = all.indexOf(u'\n', at + 1);
    if (end < 0)
        end = all.size();
    return entry_of(all.sliced(at + 1, end - at - 1));
}

std::optional<DictionaryEntry> dictionary_entry(const QString &number, platform::Fault *fault)
{
    const QString &name = text_folder::dictionary;
    const QFileInfo entry(platform::textfile::resolve(name));
    // exists() is false for a link whose target is gone; such a record goes on to read_all instead
    // of passing as not installed.
    if (!entry.exists() && !entry.isSymLink())
        return std::nullopt;
    const std::optional<QString> text = platform::textfile::read_all(name, fault);
    if (!text)
        return std::nullopt;
    // find_entry gives nothing both for a wrong heading and for an absent number, so the heading
    // is tested here, where it can be reported.
    if (!text->startsWith(dictionary_heading + u'\n')) {
        platform::Fault broken = platform::Fault::in_folder(platform::Fault::Kind::record_not_in_form, name);
        broken.line = 1;
        platform::report(fault, std::move(broken));
        return std::nullopt;
    }
    return find_entry(*text, number);
}

} // namespace scripture
