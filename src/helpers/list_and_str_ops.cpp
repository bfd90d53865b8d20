/*
 * Turns values into one printed text, then edits that text by plain replacement and removal. The
 * list overloads escape their elements in printed before anything is blanked or removed, so those
 * later steps see the brackets, separators and quotes of the printed form as well as those inside
 * elements. The text overloads run the same steps on the text itself. The remaining helpers work
 * on names directly and do not print first.
 */
#include "list_and_str_ops.h"

namespace list_and_str_ops {

namespace {

void append_escaped(QString &out, QChar c)
{
    switch (c.unicode()) {
    case u'\n': out += u"\\n"; return;
    case u'\r': out += u"\\r"; return;
    case u'\t': out += u"\\t"; return;
    case u'\\': out += u"\\\\"; return;
    case u'\'': out += u"\\'"; return;
    default: break;
    }
    if (c.category() == QChar::Other_Control) {
        // Every control character lies below U+0100, so two hex digits do.
        out += u"\\x";
        // U+0007 gives "7", padded to "07"; without the padding, a hex digit that follows in the
        // text would look like part of the code.
        out += QString::number(c.unicode(), 16).rightJustified(2, u'0');
        return;
    }
    out += c;
}

// The four characters that `join` and `join_underscore` blank out.
bool is_list_mark(QChar c)
{
    return c == u'[' || c == u',' || c == u']' || c == u'\'';
}

QString blank_list_marks(QString text, QChar blank)
{
    for (QChar &c : text) {
        if (is_list_mark(c))
            c = blank;
    }
    return text;
}

QString strip_verse_marks(QString text)
{
    // QString::remove takes out the runs of the text as it stands, left to
    // right and not overlapping, and never looks back at what a removal
    // joined together: just the one-pass rule the order of removals needs.
    text.remove(u'\n');
    // Quote, line break, space, quote vanishes whole, since the line break went first. Quote, "[",
    // space, quote keeps its quotes and space, since the bracket goes only afterwards.
    text.remove(QStringLiteral("' '"));
    text.remove(u'[');
    text.remove(u']');
    return text;
}

} // namespace

QString printed(const QString &text)
{
    return text;
}

QString printed(qint64 number)
{
    return QString::number(number);
}

QString printed(const QStringList &list)
{
    QString out;
    out += u'[';
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (i > 0)
            out += u", ";
        out += u'\'';
        // This walks UTF-16 units; both halves of a surrogate pair pass through append_escaped
        // unchanged, so the character stays whole.
        for (QChar c : list[i])
            append_escaped(out, c);
        out += u'\'';
    }
    out += u']';
    return out;
}

QString trim(const QString &string)
{
    QString out = string;
    out.remove(u' ');
    return out;
}

QString join(const QStringList &arr)
{
    return blank_list_marks(printed(arr), u' ');
}

QString join(const QString &arr)
{
    return blank_list_marks(printed(arr), u' ');
}

QString join_space(const QStringList &arr)
{
    return join(arr);
}

QString join_space(const QString &arr)
{
    return join(arr);
}

QString verse_str(const QStringList &arr)
{
    return strip_verse_marks(printed(arr));
}

QString verse_str(const QString &arr)
{
    return strip_verse_marks(printed(arr));
}

QString join_underscore(const QStringList &arr)
{
    // The marks blanked by join turn into "_" as well: an element "a,b" contributes "a_b".
    return join(arr).replace(u' ', u'_');
}

QString join_underscore(const QString &arr)
{
    return join(arr).replace(u' ', u'_');
}

QString replace(const QString &str)
{
    QString out = str;
    out.replace(u'_', u' ');
    return out;
}

std::optional<QString> search(const QStringList &list, const QString &item)
{
    for (const QString &element : list) {
        if (element == item)
            return element;
    }
    return std::nullopt;
}

QString remove_underscore(const QString &s)
{
    return replace(s);
}

QString clean(const QString &str)
{
    QString out = replace(str);
    out.remove(QStringLiteral(".txt"));
    return out.toLower();
}

QString disclean(const QString &display_name)
{
    QString name = display_name;
    name.replace(u' ', u'_');
    return name.toLower() + QStringLiteral(".txt");
}

QString x_first_space(const QString &str)
{
    // An empty text fails this test, so sliced(1) always has a character to skip.
    if (str.startsWith(u' '))
        return str.sliced(1);
    return str;
}

} // namespace list_and_str_ops
