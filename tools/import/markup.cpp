#include "markup.h"

#include "scripture/core/text_words.h"

#include <QHash>
#include <QList>

#include <algorithm>
#include <vector>

namespace importer {
namespace {

struct Tag {
    QString name;
    bool end = false;   // </name>
    bool empty = false; // <name .../>
    QString attributes; // as written
};

// The value of `attribute` in a tag's attributes, quoted either way; a null
// text when the tag has none.
QString attribute(const QString &attributes, QLatin1String attribute)
{
    qsizetype at = 0;
    while ((at = attributes.indexOf(attribute, at)) >= 0) {
        const bool starts = at == 0 || attributes.at(at - 1).isSpace();
        qsizetype i = at + attribute.size();
        at = i;
        if (!starts)
            continue;
        while (i < attributes.size() && attributes.at(i).isSpace())
            ++i;
        if (i >= attributes.size() || attributes.at(i) != QLatin1Char('='))
            continue;
        ++i;
        while (i < attributes.size() && attributes.at(i).isSpace())
            ++i;
        if (i >= attributes.size() || (attributes.at(i) != QLatin1Char('"') && attributes.at(i) != QLatin1Char('\'')))
            continue;
        const QChar quote = attributes.at(i);
        const qsizetype close = attributes.indexOf(quote, i + 1);
        if (close < 0)
            return QString();
        return attributes.mid(i + 1, close - i - 1);
    }
    return QString();
}

// Reads the tag that starts at entry[at] == '<' up to its '>' (one inside
// quotes does not end it). Gives the index after it, or -1 when this is no
// tag but a "<" of the text.
qsizetype read_tag(const QString &entry, qsizetype at, Tag *tag)
{
    qsizetype i = at + 1;
    if (i < entry.size() && entry.at(i) == QLatin1Char('!')) {
        // A comment or a declaration: no text of the verse.
        const bool comment = entry.mid(i, 3) == QLatin1String("!--");
        const qsizetype close = comment ? entry.indexOf(QLatin1String("-->"), i) : entry.indexOf(QLatin1Char('>'), i);
        if (close < 0)
            return -1;
        tag->name.clear();
        return close + (comment ? 3 : 1);
    }
    tag->end = i < entry.size() && entry.at(i) == QLatin1Char('/');
    if (tag->end || (i < entry.size() && entry.at(i) == QLatin1Char('?')))
        ++i;
    if (i >= entry.size() || !(entry.at(i).isLetter() || entry.at(i) == QLatin1Char('_')))
        return -1;
    const qsizetype name_start = i;
    while (i < entry.size() && !entry.at(i).isSpace() && entry.at(i) != QLatin1Char('>')
           && entry.at(i) != QLatin1Char('/'))
        ++i;
    tag->name = entry.mid(name_start, i - name_start);
    QChar quote;
    const qsizetype attributes_start = i;
    for (; i < entry.size(); ++i) {
        const QChar c = entry.at(i);
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
        } else if (c == QLatin1Char('>')) {
            break;
        }
    }
    if (i >= entry.size())
        return -1;
    qsizetype attributes_end = i;
    tag->empty = attributes_end > attributes_start && entry.at(attributes_end - 1) == QLatin1Char('/');
    if (tag->empty)
        --attributes_end;
    tag->attributes = entry.mid(attributes_start, attributes_end - attributes_start).trimmed();
    return i + 1;
}

// The characters of the XML entities in `text`; an entity it does not know
// stays as it is written.
QString decode_entities(const QString &text)
{
    if (!text.contains(QLatin1Char('&')))
        return text;
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const qsizetype semicolon = c == QLatin1Char('&') ? text.indexOf(QLatin1Char(';'), i) : -1;
        if (semicolon < 0 || semicolon - i > 12) {
            out += c;
            continue;
        }
        const QString name = text.mid(i + 1, semicolon - i - 1);
        QString decoded;
        if (name == QLatin1String("amp"))
            decoded = QStringLiteral("&");
        else if (name == QLatin1String("lt"))
            decoded = QStringLiteral("<");
        else if (name == QLatin1String("gt"))
            decoded = QStringLiteral(">");
        else if (name == QLatin1String("quot"))
            decoded = QStringLiteral("\"");
        else if (name == QLatin1String("apos"))
            decoded = QStringLiteral("'");
        else if (name.startsWith(QLatin1Char('#'))) {
            bool ok = false;
            const uint code = name.size() > 1 && (name.at(1) == QLatin1Char('x') || name.at(1) == QLatin1Char('X'))
                                  ? name.mid(2).toUInt(&ok, 16)
                                  : name.mid(1).toUInt(&ok, 10);
            if (ok && code > 0 && code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF)) {
                const char32_t point = code;
                decoded = QString::fromUcs4(&point, 1);
            }
        }
        if (decoded.isNull()) {
            out += c;
            continue;
        }
        out += decoded;
        i = semicolon;
    }
    return out;
}

// Elements whose text is no part of the verse.
bool left_out(const Tag &tag)
{
    if (tag.name == QLatin1String("note") || tag.name == QLatin1String("speaker") || tag.name == QLatin1String("head"))
        return true;
    if (tag.name == QLatin1String("title")) {
        const QString canonical = attribute(tag.attributes, QLatin1String("canonical"));
        if (!canonical.isNull())
            return canonical != QLatin1String("true");
        return attribute(tag.attributes, QLatin1String("type")) != QLatin1String("psalm");
    }
    return false;
}

// Elements that part the words before them from those after them.
bool is_block(const QString &name)
{
    static const QStringList blocks{
        QStringLiteral("l"),      QStringLiteral("lg"),      QStringLiteral("lb"),        QStringLiteral("p"),
        QStringLiteral("div"),    QStringLiteral("chapter"), QStringLiteral("verse"),     QStringLiteral("title"),
        QStringLiteral("list"),   QStringLiteral("item"),    QStringLiteral("milestone"), QStringLiteral("sp"),
        QStringLiteral("table"),  QStringLiteral("row"),     QStringLiteral("cell"),      QStringLiteral("closer"),
        QStringLiteral("salute"), QStringLiteral("signed"),  QStringLiteral("speech"),    QStringLiteral("caption"),
        QStringLiteral("figure"), QStringLiteral("br"),
    };
    return blocks.contains(name);
}

// Punctuation after which a left-out note leaves no space: what opens
// ("(", "“", the Spanish "¡" and "¿") and dashes, which join.
bool opens(QChar c)
{
    const QChar::Category category = c.category();
    return category == QChar::Punctuation_Open || category == QChar::Punctuation_InitialQuote
           || category == QChar::Punctuation_Dash || c == QChar(0x00A1) || c == QChar(0x00BF);
}

// What a left-out note leaves no space before: punctuation that closes or
// ends ("”", ")", ".", ",", "·", the Hebrew sof pasuq), dashes and maqaf,
// and marks, which belong to the letter before them.
bool closes(QChar c)
{
    const QChar::Category category = c.category();
    if (c == QChar(0x00A1) || c == QChar(0x00BF))
        return false;
    return category == QChar::Punctuation_Close || category == QChar::Punctuation_FinalQuote
           || category == QChar::Punctuation_Other || category == QChar::Punctuation_Dash
           || category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining
           || category == QChar::Mark_Enclosing;
}

class Renderer {
public:
    explicit Renderer(Part part) : part_(part) {}

    void text(const QString &raw)
    {
        if (!visible())
            return;
        QString t = decode_entities(raw);
        if (divine_ > 0)
            t = t.toUpper();
        append(t);
    }

    void tag(const Tag &tag)
    {
        if (tag.name.isEmpty())
            return;
        if (tag.end) {
            close(tag.name);
            return;
        }
        const bool hides = left_out(tag);
        const bool title = tag.name == QLatin1String("title") && !hides;
        // A left-out block is one more thing left out: the gap rule parts
        // the words around it.
        if (is_block(tag.name) && !hides)
            boundary();
        QString marker;
        if (tag.name == QLatin1String("q")
            || (tag.name == QLatin1String("milestone")
                && attribute(tag.attributes, QLatin1String("type")) == QLatin1String("cQuote")))
            marker = attribute(tag.attributes, QLatin1String("marker"));
        if (tag.empty) {
            if (hides)
                gap_ = true;
            else
                text(marker);
            return;
        }
        text(marker);
        if (tag.name == QLatin1String("w"))
            open_word(tag);
        open_.append({tag.name, hides, title, tag.name == QLatin1String("divineName"), marker});
        hidden_ += hides;
        titles_ += title;
        divine_ += open_.last().divine;
    }

    QString result() const { return plain_verse(out_); }

    // The rendered text with its numbered words, their spans moved through
    // what plain_verse does to the text.
    RenderedVerse rendered() const;

private:
    struct Open {
        QString name;
        bool hides;
        bool title;
        bool divine;
        QString marker;
    };

    // An end tag closes its element and any left open inside it; one that
    // matches no open element is ignored.
    void close(const QString &name)
    {
        qsizetype at = open_.size() - 1;
        while (at >= 0 && open_.at(at).name != name)
            --at;
        if (at < 0)
            return;
        while (open_.size() > at) {
            // The closing marker and the boundary belong to the element, so
            // they are seen or not as its text is.
            const Open e = open_.takeLast();
            text(e.marker);
            if (e.name == QLatin1String("w"))
                close_word();
            if (!e.hides && is_block(e.name))
                boundary();
            hidden_ -= e.hides;
            titles_ -= e.title;
            divine_ -= e.divine;
            if (e.hides && hidden_ == 0)
                gap_ = true;
        }
    }

    bool visible() const { return hidden_ == 0 && (part_ == Part::text || titles_ > 0); }

    void boundary()
    {
        if (!visible())
            return;
        if (!out_.isEmpty() && !out_.back().isSpace())
            out_ += QLatin1Char(' ');
        gap_ = false;
    }

    void append(const QString &t)
    {
        if (t.isEmpty())
            return;
        if (gap_ && !out_.isEmpty()) {
            const QChar before = out_.back(), after = t.front();
            if (!before.isSpace() && !after.isSpace() && !opens(before) && !closes(after))
                out_ += QLatin1Char(' ');
        }
        gap_ = false;
        if (word_depth_ > 0 && !words_.isEmpty()) {
            Word &w = words_.last();
            if (w.start < 0)
                w.start = out_.size();
            w.end = out_.size() + t.size();
        }
        out_ += t;
    }

    // A `<w>`: the outermost one of numbers makes a word; the numbers of one
    // inside it are the outer word's too.
    void open_word(const Tag &tag)
    {
        // A text has some thousands of distinct lemmas, each on many words.
        thread_local QHash<QString, QStringList> known;
        const QString lemma = attribute(tag.attributes, QLatin1String("lemma"));
        auto it = known.constFind(lemma);
        if (it == known.cend())
            it = known.insert(lemma, lemma_numbers(lemma));
        const QStringList numbers = *it;
        if (tag.empty)
            return;
        if (word_depth_ > 0) {
            ++word_depth_;
            for (const QString &n : numbers)
                if (!words_.last().numbers.contains(n))
                    words_.last().numbers << n;
            return;
        }
        if (numbers.isEmpty()) {
            ++plain_depth_;
            return;
        }
        ++word_depth_;
        words_.append({-1, -1, numbers});
    }

    void close_word()
    {
        if (word_depth_ > 0)
            --word_depth_;
        else if (plain_depth_ > 0)
            --plain_depth_;
    }

    Part part_;
    QString out_;
    QList<Open> open_;
    int hidden_ = 0;   // open elements that leave their text out
    int titles_ = 0;   // open canonical titles
    int divine_ = 0;   // open divine names
    bool gap_ = false; // something left out stands just before the next text

    struct Word {
        qsizetype start; // in out_; -1 until its first text
        qsizetype end;
        QStringList numbers;
    };
    QList<Word> words_;
    int word_depth_ = 0;  // open `<w>` elements of the last word
    int plain_depth_ = 0; // open `<w>` elements without numbers (outside any word)
};

// Where plain_verse puts each of `positions` of `text` (which it maps in
// place), and its result. Positions name the boundaries between units; one
// in white space that plain_verse takes away goes where that space was.
QString plain_verse_mapped(const QString &text, QList<qsizetype> &positions)
{
    // Dropping the mark and merging the spaces, as plain_verse does, with
    // the place each unit of `text` comes to.
    thread_local std::vector<qsizetype> at;
    at.resize(size_t(text.size()) + 1);
    QString simple;
    simple.reserve(text.size());
    bool space = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        at[i] = simple.size();
        const QChar c = text.at(i);
        if (c == QChar(0x00B6))
            continue;
        if (c.isSpace()) {
            space = !simple.isEmpty();
            continue;
        }
        if (space)
            simple += QLatin1Char(' ');
        space = false;
        simple += c;
    }
    at[text.size()] = simple.size();
    for (qsizetype &p : positions)
        p = at[std::clamp<qsizetype>(p, 0, text.size())];
    const QString line = simple.normalized(QString::NormalizationForm_C);
    if (simple == line)
        return line;
    // The composed form moved units: each boundary goes where composing the
    // text before it ends, when the pieces between boundaries compose alone
    // as the whole does (the boundaries fall between letters), else where
    // composing the text before it alone ends.
    QList<qsizetype> cuts = positions;
    std::sort(cuts.begin(), cuts.end());
    cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
    QString pieces;
    QHash<qsizetype, qsizetype> moved;
    qsizetype from = 0;
    for (qsizetype cut : cuts) {
        pieces += simple.mid(from, cut - from).normalized(QString::NormalizationForm_C);
        moved.insert(cut, pieces.size());
        from = cut;
    }
    pieces += simple.mid(from).normalized(QString::NormalizationForm_C);
    if (pieces != line) {
        for (qsizetype cut : cuts)
            moved.insert(cut, std::min(line.size(), simple.left(cut).normalized(QString::NormalizationForm_C).size()));
    }
    for (qsizetype &p : positions)
        p = moved.value(p);
    return line;
}

RenderedVerse Renderer::rendered() const
{
    QList<qsizetype> positions;
    for (const Word &w : words_) {
        if (w.start >= 0)
            positions << w.start << w.end;
    }
    RenderedVerse verse;
    verse.text = plain_verse_mapped(out_, positions);
    qsizetype i = 0;
    qsizetype end_before = 0;
    for (const Word &w : words_) {
        if (w.start < 0)
            continue;
        qsizetype start = positions[i++], end = positions[i++];
        while (start < end && verse.text.at(start).isSpace())
            ++start;
        while (end > start && verse.text.at(end - 1).isSpace())
            --end;
        // Where composing joined a word's last letter with the next one's
        // first, the later word gives way.
        start = std::max(start, end_before);
        if (end <= start)
            continue;
        verse.words.append({start, end - start, w.numbers});
        end_before = end;
    }
    return verse;
}

} // namespace

namespace {

Renderer render(const QString &entry, Part part)
{
    Renderer renderer(part);
    qsizetype text_start = 0;
    qsizetype at = 0;
    while ((at = entry.indexOf(QLatin1Char('<'), at)) >= 0) {
        Tag tag;
        const qsizetype after = read_tag(entry, at, &tag);
        if (after < 0) {
            ++at; // a "<" of the text
            continue;
        }
        renderer.text(entry.mid(text_start, at - text_start));
        renderer.tag(tag);
        at = text_start = after;
    }
    renderer.text(entry.mid(text_start));
    return renderer;
}

} // namespace

QString render_osis(const QString &entry, Part part)
{
    return render(entry, part).result();
}

RenderedVerse render_osis_words(const QString &entry, Part part)
{
    return render(entry, part).rendered();
}

scripture::DictionaryEntry render_dictionary_entry(const QString &entry)
{
    enum Field { none, word, transliteration, pronunciation, left_out };
    QString fields[4];
    bool taken[4] = {};
    Field in = none;
    QString in_name;
    int depth = 0; // open elements of in_name inside the field's own
    const auto add = [&](const QString &raw) {
        if (in == left_out)
            return;
        fields[in == none ? 0 : in] += decode_entities(raw);
    };
    qsizetype text_start = 0;
    qsizetype at = 0;
    fields[0].reserve(entry.size());
    while ((at = entry.indexOf(QLatin1Char('<'), at)) >= 0) {
        Tag tag;
        const qsizetype after = read_tag(entry, at, &tag);
        if (after < 0) {
            ++at;
            continue;
        }
        add(entry.mid(text_start, at - text_start));
        at = text_start = after;
        if (tag.name.isEmpty())
            continue;
        if (in != none) {
            if (tag.name == in_name && !tag.empty)
                depth += tag.end ? -1 : 1;
            if (depth < 0) {
                in = none;
                depth = 0;
            }
            continue;
        }
        if (tag.end || tag.empty) {
            if (tag.name == QLatin1String("lb") || tag.name == QLatin1String("def") || tag.name == QLatin1String("p"))
                fields[0] += QLatin1Char(' ');
            continue;
        }
        Field opens = none;
        const QString type = attribute(tag.attributes, QLatin1String("type"));
        if (tag.name == QLatin1String("orth"))
            opens = type == QLatin1String("writing") ? left_out
                    : type.isEmpty()                  ? word
                    : type == QLatin1String("trans")  ? transliteration
                                                      : none;
        else if (tag.name == QLatin1String("pron"))
            opens = pronunciation;
        if (opens == left_out || (opens != none && !taken[opens])) {
            if (opens != left_out)
                taken[opens] = true;
            in = opens;
            in_name = tag.name;
            depth = 0;
        } else if (tag.name == QLatin1String("def")) {
            fields[0] += QLatin1Char(' ');
        }
    }
    add(entry.mid(text_start));
    return {QString(), plain_verse(fields[word]), plain_verse(fields[transliteration]),
            plain_verse(fields[pronunciation]), plain_verse(fields[0])};
}

QStringList lemma_numbers(const QString &lemma)
{
    QStringList numbers;
    const QString tokens = lemma.simplified();
    for (const QStringView token : QStringView(tokens).split(u' ', Qt::SkipEmptyParts)) {
        const QString n = scripture::strong_number(token);
        if (!n.isEmpty() && !numbers.contains(n))
            numbers << n;
    }
    return numbers;
}

QString plain_verse(const QString &text)
{
    // Dropping the mark first and merging spaces after takes the space that
    // followed it too, wherever the mark stands.
    QString t = text;
    t.remove(QChar(0x00B6));
    return t.simplified().normalized(QString::NormalizationForm_C);
}

} // namespace importer
