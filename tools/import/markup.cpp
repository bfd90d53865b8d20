#include "markup.h"

#include <QList>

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
        open_.append({tag.name, hides, title, tag.name == QLatin1String("divineName"), marker});
        hidden_ += hides;
        titles_ += title;
        divine_ += open_.last().divine;
    }

    QString result() const { return plain_verse(out_); }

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
        out_ += t;
    }

    Part part_;
    QString out_;
    QList<Open> open_;
    int hidden_ = 0;   // open elements that leave their text out
    int titles_ = 0;   // open canonical titles
    int divine_ = 0;   // open divine names
    bool gap_ = false; // something left out stands just before the next text
};

} // namespace

QString render_osis(const QString &entry, Part part)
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
    return renderer.result();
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
