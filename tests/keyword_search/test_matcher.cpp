// The letter-case rule of the search, its fast form against the rule stated
// plainly, and the places of the key in a line that the marks show.

#include "keyword_search/core/matcher.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTest>

#include <algorithm>

using keyword_search::line_matches;
using keyword_search::matching_lines;
using platform::Span;

namespace {

QString u(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

// A text with every character case folded on its own by Qt (simple
// folding, QString::toCaseFolded of the one character), and for each folded
// unit where its character starts and ends.
struct PlainlyLowered {
    QString text;
    QList<qsizetype> starts, ends;
};

PlainlyLowered lowered_plainly(const QString &text)
{
    PlainlyLowered lowered;
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype length =
            text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2 : 1;
        for (QChar unit : text.mid(i, length).toCaseFolded()) {
            lowered.text.append(unit);
            lowered.starts.append(i);
            lowered.ends.append(i + length);
        }
        i += length;
    }
    return lowered;
}

// The key as the rule takes it: composed, then folded.
QString folded_key(const QString &key)
{
    return lowered_plainly(key.normalized(QString::NormalizationForm_C)).text;
}

// The rule as it reads: both folded, then a substring test.
bool plain_rule(const QString &line, const QString &key)
{
    return lowered_plainly(line).text.contains(folded_key(key));
}

// The stretches that occurrences of the lowered key cover, worked out
// plainly: the key looked for from every position of the lowered text.
QList<Span> plain_occurrences(const PlainlyLowered &lowered, const QString &lowered_key)
{
    QList<Span> found;
    if (lowered_key.isEmpty())
        return found;
    for (qsizetype at = lowered.text.indexOf(lowered_key); at >= 0; at = lowered.text.indexOf(lowered_key, at + 1)) {
        const qsizetype start = lowered.starts[at], end = lowered.ends[at + lowered_key.size() - 1];
        if (!found.isEmpty() && found.last().end() >= start)
            found.last().length = std::max(found.last().end(), end) - found.last().start;
        else
            found.append({start, end - start});
    }
    return found;
}

QList<Span> plain_occurrences(const QString &text, const QString &key)
{
    return plain_occurrences(lowered_plainly(text), folded_key(key));
}

// The text with every stretch put between "[" and "]".
QString bracketed(const QString &text, const QList<Span> &spans)
{
    QString shown = text;
    for (qsizetype i = spans.size() - 1; i >= 0; --i) {
        shown.insert(spans[i].end(), u']');
        shown.insert(spans[i].start, u'[');
    }
    return shown;
}

// Long keys over long lines: the text is prefix, line_piece repeated,
// line_end; the key key_start, key_piece repeated, key_end.
struct LongCase {
    const char *name;
    QString prefix, line_piece;
    int line_repeats;
    QString line_end, key_start, key_piece;
    int key_repeats;
    QString key_end;
    bool found; // whether the line holds the key
};

const LongCase long_cases[] = {
    {"a million of one letter, a key of 100,000 of it",
     u("1:1 "),
     u("a"),
     1'000'000,
     u("\n"),
     {},
     u("A"),
     100'000,
     {},
     true},
    {"...a key that just misses", u("1:1 "), u("a"), 1'000'000, u("\n"), {}, u("a"), 99'999, u("b"), false},
    {"...and one that misses at its start", u("1:1 "), u("a"), 1'000'000, u("\n"), u("b"), u("a"), 99'999, {}, false},
    // Its first and last letters stand at almost every place of the line.
    {"two million of one letter, a key of 400,000 that misses by its last letter but one",
     u("1:1 "),
     u("a"),
     2'000'000,
     u("\n"),
     {},
     u("a"),
     399'998,
     u("ba"),
     false},
    {"a key that lowers outside ASCII", u("1:1 "), u("\u00C9"), 1'000'000, u("\n"), {}, u("\u00E9"), 100'000, {}, true},
    {"...one that misses at its start",
     u("1:1 "),
     u("\u00C9"),
     1'000'000,
     u("\n"),
     u("x"),
     u("\u00E9"),
     99'999,
     {},
     false},
    {"dotted capitals, which fold to themselves",
     u("1:1 "),
     u("\u0130"),
     500'000,
     u("\n"),
     {},
     u("\u0130"),
     50'000,
     {},
     true},
    {"surrogate pairs", u("1:1 "), u("\U00010400"), 500'000, u("\n"), {}, u("\U00010428"), 50'000, {}, true},
    // No line holds two line breaks; the marks' places are found all the same.
    {"a key of line breaks over a text of them", {}, u("\n"), 1'000'000, {}, {}, u("\n"), 100'000, {}, false},
    {"sixty million of one letter, a key of 100,000 of it",
     u("1:1 "),
     u("a"),
     60'000'000,
     u("\n"),
     {},
     u("a"),
     100'000,
     {},
     true},
};

} // namespace

class Matcher : public QObject {
    Q_OBJECT

private slots:
    void the_rule_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("matches");

        const QString verse = u("3:16 For God so loved the world\n");
        QTest::newRow("capitals find small letters") << verse << u("GOD SO") << true;
        QTest::newRow("small letters find capitals") << u("1:1 THE LORD\n") << u("the lord") << true;
        QTest::newRow("the terminator is part of the line") << verse << u("world\n") << true;
        QTest::newRow("nothing after the terminator") << verse << u("world\n\n") << false;
        QTest::newRow("spaces count") << verse << u("god  so") << false;
        QTest::newRow("a space before the word") << verse << u(" for") << true;
        QTest::newRow("verse numbers are text") << verse << u("3:16") << true;
        QTest::newRow("inside a longer number") << u("13:16 and\n") << u("3:16") << true;
        QTest::newRow("the empty key is in every line") << u("abc") << QString() << true;
        QTest::newRow("the empty line holds no key") << QString() << u("a") << false;

        // Characters outside ASCII, each by Unicode's simple case folding.
        QTest::newRow("Kelvin sign in the line, ASCII key") << u("\u212Aing") << u("king") << true;
        QTest::newRow("Kelvin sign as the key, ASCII line") << u("kingdom") << u("\u212A") << true;
        QTest::newRow("long s in the line, ASCII key") << u("Chri\u017Ft") << u("CHRIST") << true;
        QTest::newRow("accent is not the plain letter") << u("ELAN") << u("\u00E9") << false;
        QTest::newRow("accented key, ASCII line") << u("Elan") << u("\u00C9") << false;
        QTest::newRow("Angstrom sign") << u("\u212B") << u("\u00E5") << true;
        QTest::newRow("outside the BMP") << u("\U00010400") << u("\U00010428") << true;
        QTest::newRow("Cherokee small letters fold to the capitals") << u("\u13A0") << u("\uAB70") << true;
        // No text file holds one (they are UTF-8); a key might. Lowered on its
        // own it stays itself, wherever it stands.
        QTest::newRow("a lone surrogate is itself, after a capital that grows too")
            << u("a\u0130") + QChar(0xD801) + u("x\n") << QChar(0xD801) + u("X") << true;
        QTest::newRow("a lone surrogate as the key finds half a pair")
            << u("\U00010400") << QString(QChar(0xD801)) << true;
    }
    // The letter-case rule in the scripts the texts come in: each row a
    // line, a key and the line with what the key finds put between "[" and
    // "]" (the line as it is when nothing is found).
    void letter_case_by_script_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("marked");

        // Greek: the capital, the small and the final sigma are one letter;
        // accents and breathings are part of the letter.
        const QString john = u("1:1 \u1F10\u03BD \u1F00\u03C1\u03C7\u1FC7 \u1F26\u03BD \u1F41 "
                               "\u03BB\u03CC\u03B3\u03BF\u03C2\n");
        const QString logos_marked = u("1:1 \u1F10\u03BD \u1F00\u03C1\u03C7\u1FC7 \u1F26\u03BD \u1F41 "
                                       "[\u03BB\u03CC\u03B3\u03BF\u03C2]\n");
        QTest::newRow("Greek capitals find final sigma") << john << u("\u039B\u038C\u0393\u039F\u03A3") << logos_marked;
        QTest::newRow("Greek small letters") << john << u("\u03BB\u03CC\u03B3\u03BF\u03C2") << logos_marked;
        QTest::newRow("Greek title case") << john << u("\u039B\u03CC\u03B3\u03BF\u03C2") << logos_marked;
        QTest::newRow("Greek small letters find capitals")
            << u("\u039B\u038C\u0393\u039F\u03A3\n") << u("\u03BB\u03CC\u03B3\u03BF\u03C2")
            << u("[\u039B\u038C\u0393\u039F\u03A3]\n");
        QTest::newRow("Greek middle sigma in the key finds capitals")
            << u("\u039D\u0391\u0396\u03A9\u03A1\u0391\u0399\u039F\u03A3")
            << u("\u03BD\u03B1\u03B6\u03C9\u03C1\u03B1\u03B9\u03BF\u03C3")
            << u("[\u039D\u0391\u0396\u03A9\u03A1\u0391\u0399\u039F\u03A3]");
        QTest::newRow("Greek final sigma in the key finds capitals")
            << u("\u039D\u0391\u0396\u03A9\u03A1\u0391\u0399\u039F\u03A3")
            << u("\u03BD\u03B1\u03B6\u03C9\u03C1\u03B1\u03B9\u03BF\u03C2")
            << u("[\u039D\u0391\u0396\u03A9\u03A1\u0391\u0399\u039F\u03A3]");
        QTest::newRow("Greek capitals find a final sigma before a comma")
            << u("\u1F41 \u03C3\u03BF\u03C6\u1F78\u03C2, \u1F41") << u("\u03A3\u039F\u03A6\u1FF8\u03A3,")
            << u("\u1F41 [\u03C3\u03BF\u03C6\u1F78\u03C2,] \u1F41");
        QTest::newRow("Greek accents count")
            << u("\u1F38\u03B7\u03C3\u03BF\u1FE6\u03C2 \u1F41 \u039D\u03B1\u03B6\u03C9\u03C1\u03B1\u1FD6\u03BF\u03C2")
            << u("\u03BD\u03B1\u03B6\u03C9\u03C1\u03B1\u03B9\u03BF\u03C2")
            << u("\u1F38\u03B7\u03C3\u03BF\u1FE6\u03C2 \u1F41 \u039D\u03B1\u03B6\u03C9\u03C1\u03B1\u1FD6\u03BF\u03C2");
        QTest::newRow("Greek accent typed apart from its letter")
            << john << u("\u03BB\u03BF\u0301\u03B3\u03BF\u03C2") << logos_marked;
        QTest::newRow("Greek symbol forms of beta and theta")
            << u("\u03D0\u03B9\u03D0\u03BB\u03BF\u03C2 \u03D1\u03B5\u03BF\u1FE6")
            << u("\u0392\u0399\u0392\u039B\u039F\u03A3 \u0398\u0395\u039F\u1FE6")
            << u("[\u03D0\u03B9\u03D0\u03BB\u03BF\u03C2 \u03D1\u03B5\u03BF\u1FE6]");
        QTest::newRow("Greek capital with its iota")
            << u("\u1FB3\u03B4\u03B7") << u("\u1FBC\u0394\u0397") << u("[\u1FB3\u03B4\u03B7]");

        // Latin with accents: the accent is part of the letter.
        QTest::newRow("Latin accented capitals") << u("\u00E9lan vital") << u("\u00C9LAN") << u("[\u00E9lan] vital");
        QTest::newRow("Latin plain letters miss accented ones") << u("\u00E9lan") << u("elan") << u("\u00E9lan");
        QTest::newRow("Latin accent typed apart from its letter")
            << u("\u00C9lan") << u("e\u0301lan") << u("[\u00C9lan]");

        // German: simple folding keeps the sharp s one letter.
        QTest::newRow("sharp s is not ss") << u("Stra\u00DFe") << u("strasse") << u("Stra\u00DFe");
        QTest::newRow("sharp s is not SS") << u("Stra\u00DFe") << u("STRASSE") << u("Stra\u00DFe");
        QTest::newRow("ss is not sharp s") << u("STRASSE") << u("\u00DF") << u("STRASSE");
        QTest::newRow("capital sharp s is sharp s") << u("Stra\u00DFe") << u("\u1E9E") << u("Stra[\u00DF]e");
        QTest::newRow("sharp s finds the capital") << u("STRA\u1E9EE") << u("stra\u00DFe") << u("[STRA\u1E9EE]");

        // Turkish: simple folding leaves the dotted capital I as it is, and
        // the dotless i is a letter of its own.
        QTest::newRow("dotted capital I is not i") << u("\u0130stanbul") << u("istanbul") << u("\u0130stanbul");
        QTest::newRow("dotted capital I finds itself")
            << u("\u0130stanbul") << u("\u0130STANBUL") << u("[\u0130stanbul]");
        QTest::newRow("i is not the dotted capital I") << u("istanbul") << u("\u0130") << u("istanbul");
        QTest::newRow("dotless i is not I") << u("KAPI") << u("\u0131") << u("KAPI");
        QTest::newRow("I is not the dotless i") << u("kap\u0131") << u("I") << u("kap\u0131");

        // Hebrew has no letter case; points are part of the text, in
        // composed order whichever order they are typed in.
        QTest::newRow("Hebrew as it stands")
            << u("1:1 \u05D1\u05E8\u05D0\u05E9\u05D9\u05EA \u05D1\u05E8\u05D0 \u05D0\u05DC\u05D4\u05D9\u05DD\n")
            << u("\u05D0\u05DC\u05D4\u05D9\u05DD")
            << u("1:1 \u05D1\u05E8\u05D0\u05E9\u05D9\u05EA \u05D1\u05E8\u05D0 [\u05D0\u05DC\u05D4\u05D9\u05DD]\n");
        QTest::newRow("Hebrew unpointed key misses pointed letters")
            << u("\u05D0\u05B1\u05DC\u05B9\u05D4\u05B4\u05D9\u05DD") << u("\u05D0\u05DC\u05D4\u05D9\u05DD")
            << u("\u05D0\u05B1\u05DC\u05B9\u05D4\u05B4\u05D9\u05DD");
        QTest::newRow("Hebrew points typed in another order")
            << u("\u05D1\u05B0\u05BC\u05E8\u05B5\u05D0\u05E9\u05B4\u05C1\u05D9\u05EA")
            << u("\u05D1\u05BC\u05B0\u05E8\u05B5")
            << u("[\u05D1\u05B0\u05BC\u05E8\u05B5]\u05D0\u05E9\u05B4\u05C1\u05D9\u05EA");
    }
    void letter_case_by_script()
    {
        QFETCH(QString, line);
        QFETCH(QString, key);
        QFETCH(QString, marked);
        // The lines are in the composed form the texts come in.
        QCOMPARE(line.normalized(QString::NormalizationForm_C), line);
        const bool found = marked != line;
        QCOMPARE(line_matches(line, key), found);
        QCOMPARE(plain_rule(line, key), found);
        QList<Span> spans;
        keyword_search::Matcher(key).occurrences(line, 0, spans);
        QCOMPARE(bracketed(line, spans), marked);
        // The whole-text search finds the line among others.
        const QString text = u("1:1 -\n") + line + (line.endsWith(u'\n') ? QString() : u("\n")) + u("1:3 -\n");
        QCOMPARE(keyword_search::matching_spans(text, key).size(), found ? 1 : 0);
    }

    void the_rule()
    {
        QFETCH(QString, line);
        QFETCH(QString, key);
        QFETCH(bool, matches);
        QCOMPARE(plain_rule(line, key), matches); // the table is the rule
        QCOMPARE(line_matches(line, key), matches);
        // The fast form gives the same, also among lines it skips.
        const QStringList lines = {u("plain ascii filler\n"), line, u("\u00E9\u00E8 filler\n")};
        QList<qsizetype> expected;
        if (plain_rule(lines[0], key))
            expected.append(0);
        if (matches)
            expected.append(1);
        if (plain_rule(lines[2], key))
            expected.append(2);
        QCOMPARE(matching_lines(lines, key), expected);
    }

    void whole_text_search_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QStringList>("hits");
        QTest::newRow("plain ASCII") << u("1:1 Love\n1:2 none\n1:3 love love") << u("LOVE")
                                     << QStringList{u("1:1 Love\n"), u("1:3 love love")};
        QTest::newRow("key with its line break") << u("a\nb\nc") << u("\n") << QStringList{u("a\n"), u("b\n")};
        QTest::newRow("no match across lines") << u("ab\ncd\n") << u("b\nc") << QStringList{};
        QTest::newRow("curly apostrophes beside")
            << u("1:1 Jacob\u2019s well\n1:2 well\n") << u("s well") << QStringList{u("1:1 Jacob\u2019s well\n")};
        QTest::newRow("Kelvin sign in a text")
            << u("\u212Aing\nking\nring\n") << u("KING") << QStringList{u("\u212Aing\n"), u("king\n")};
        QTest::newRow("final sigma in a text")
            << u("\u03BB\u03CC\u03B3\u03BF\u03C2\n\u03BB\u03CC\u03B3\u03BF\n") << u("\u039B\u038C\u0393\u039F\u03A3")
            << QStringList{u("\u03BB\u03CC\u03B3\u03BF\u03C2\n")};
        QTest::newRow("a key composed before it is looked for")
            << u("\u00E9lan\nelan\n") << u("E\u0301LAN") << QStringList{u("\u00E9lan\n")};
        QTest::newRow("a unit whose low byte reads as a line break")
            << (u("\U00010428\n\u0001") + QChar(0xDC00) + QChar(0xD80A) + u("\n")) << u("\n")
            << QStringList{u("\U00010428\n"), u("\u0001") + QChar(0xDC00) + QChar(0xD80A) + u("\n")};
        // The lowering takes sixteen units at a time: Kelvin signs as the last
        // unit of one block and the first of the next, a line for the rule
        // in a later block, and a tail shorter than a block.
        QTest::newRow("units outside ASCII on a block's edges")
            << u("1:1 abcdefghij \u212A\u212Aing\n1:2 king\n1:3 \u0130 kking\n1:4 kkin") << u("KKING")
            << QStringList{u("1:1 abcdefghij \u212A\u212Aing\n"), u("1:3 \u0130 kking\n")};
    }
    void whole_text_search()
    {
        QFETCH(QString, text);
        QFETCH(QString, key);
        QFETCH(QStringList, hits);
        QStringList got;
        for (const Span &span : keyword_search::matching_spans(text, key))
            got.append(text.sliced(span.start, span.length));
        QCOMPARE(got, hits);
    }

    void the_fast_form_agrees_with_the_rule_on_mixed_text()
    {
        // Letters that lower-case plainly, and the characters on which a fast
        // path goes wrong: those that lower-case to ASCII or to two units,
        // case pairs outside ASCII, surrogate pairs, a lone surrogate.
        const QList<char32_t> alphabet = {
            U'a',   U'b',   U'k',   U'i',   U'A',   U'B',   U'K',   U'I',   U's',    U'S',    U' ',   U':',
            U'1',   U'3',   U'\n',  U'@',   U'[',   U'`',   U'{',   0x212A, 0x0130,  0x0131,  0x0307, 0x00C9,
            0x00E9, 0x03A3, 0x03C3, 0x03C2, 0x1E9E, 0x00DF, 0x212B, 0x00E5, 0x10400, 0x10428, 0xD801,
        };
        QRandomGenerator random(20240607);
        auto text = [&](int length, bool ascii_only) {
            QString s;
            for (int i = 0; i < length; ++i) {
                const int limit = ascii_only ? 19 : int(alphabet.size());
                s.append(QString::fromUcs4(&alphabet[random.bounded(limit)], 1));
            }
            return s;
        };

        QStringList lines;
        for (int i = 0; i < 1500; ++i)
            lines.append(text(random.bounded(i % 10 == 0 ? 300 : 40), random.bounded(3) != 0));
        QString ascii_text;
        for (const QString &line : lines) {
            if (std::all_of(line.begin(), line.end(), [](QChar c) { return c.unicode() < 0x80; }))
                ascii_text += line;
        }
        // Each line lowered once, and the lines of the two whole texts too.
        QList<PlainlyLowered> lowered_lines;
        for (const QString &line : std::as_const(lines))
            lowered_lines.append(lowered_plainly(line));
        const QStringList wholes = {ascii_text, lines.join(QString())};
        QList<QStringList> whole_lines;
        QList<QStringList> whole_lowered;
        for (const QString &whole : wholes) {
            whole_lines.append(QStringList());
            whole_lowered.append(QStringList());
            for (qsizetype start = 0; start < whole.size();) {
                const qsizetype newline = whole.indexOf(u'\n', start);
                const qsizetype end = newline < 0 ? whole.size() : newline + 1;
                whole_lines.last().append(whole.sliced(start, end - start));
                whole_lowered.last().append(lowered_plainly(whole_lines.last().last()).text);
                start = end;
            }
        }
        int keys = 0, with_hits = 0, with_misses = 0;
        for (int k = 0; k < 400; ++k, ++keys) {
            QString key;
            if (k % 2 == 0) {
                // A piece of some line, so that keys find something.
                const QString &from = lines[random.bounded(int(lines.size()))];
                const int start = from.isEmpty() ? 0 : random.bounded(int(from.size()));
                key = from.mid(start, 1 + random.bounded(4));
            } else {
                key = text(1 + random.bounded(3), random.bounded(2) != 0);
            }
            const QString lowered_key = folded_key(key);
            QList<qsizetype> expected;
            keyword_search::Matcher matcher(key);
            for (qsizetype i = 0; i < lines.size(); ++i) {
                if (lowered_lines[i].text.contains(lowered_key))
                    expected.append(i);
                // The marks' places, line by line.
                QList<Span> marks;
                matcher.occurrences(lines[i], 0, marks);
                QCOMPARE(marks, plain_occurrences(lowered_lines[i], lowered_key));
            }
            QCOMPARE(matching_lines(lines, key), expected);
            // Searched as one text: the ASCII lines alone (mostly bytes) and
            // all of them.
            for (qsizetype w = 0; w < wholes.size(); ++w) {
                QStringList got;
                for (const Span &span : keyword_search::matching_spans(wholes[w], key))
                    got.append(wholes[w].sliced(span.start, span.length));
                QStringList want;
                for (qsizetype i = 0; i < whole_lines[w].size(); ++i) {
                    if (whole_lowered[w][i].contains(lowered_key))
                        want.append(whole_lines[w][i]);
                }
                QCOMPARE(got, want);
            }
            with_hits += !expected.isEmpty();
            with_misses += expected.size() < lines.size();
        }
        // The corpus is worth something only if keys both find and miss.
        QVERIFY(with_hits > keys / 4);
        QVERIFY(with_misses > keys / 4);
    }

    // Where the marks go: every stretch that occurrences cover, in whole
    // characters, for a line that the rule says holds the key, and nothing
    // for one that does not.
    void occurrences_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("marked");
        QTest::newRow("each occurrence, in any case")
            << u("1:1 Love and LOVE\n") << u("love") << u("1:1 [Love] and [LOVE]\n");
        QTest::newRow("overlapping ones joined") << u("baaab") << u("aa") << u("b[aaa]b");
        QTest::newRow("touching ones joined") << u("xababx") << u("ab") << u("x[abab]x");
        QTest::newRow("apart, apart") << u("ab ab") << u("ab") << u("[ab] [ab]");
        QTest::newRow("a line break in the key") << u("end\n") << u("D\n") << u("en[d\n]");
        QTest::newRow("none") << u("abc") << u("abd") << u("abc");
        QTest::newRow("the Kelvin sign by its small letter") << u("\u212Aelvin") << u("kel") << u("[\u212Ael]vin");
        QTest::newRow("the sigmas marked each as written") << u("\u03A3\u03BF\u03C6\u03CC\u03C2 \u03C3") << u("\u03C3")
                                                           << u("[\u03A3]\u03BF\u03C6\u03CC[\u03C2] [\u03C3]");
        QTest::newRow("a key typed apart marked on the composed letter")
            << u("\u00E9lan") << u("e\u0301") << u("[\u00E9]lan");
        QTest::newRow("after it, the places still fit")
            << u("\u0130\u0130 king") << u("KING") << u("\u0130\u0130 [king]");
        QTest::newRow("a pair marked whole") << u("x\U00010400y") << u("\U00010428") << u("x[\U00010400]y");
        QTest::newRow("a pair whose first half is the key")
            << u("x\U00010400y") << QString(QChar(0xD801)) << u("x[\U00010400]y");
        QTest::newRow("accented, outside ASCII")
            << u("\u00C9LAN \u00E9lan") << u("\u00C9l") << u("[\u00C9L]AN [\u00E9l]an");
    }
    void occurrences()
    {
        QFETCH(QString, text);
        QFETCH(QString, key);
        QFETCH(QString, marked);
        QList<Span> found;
        keyword_search::Matcher(key).occurrences(text, 0, found);
        QCOMPARE(bracketed(text, found), marked);
        QCOMPARE(found, plain_occurrences(text, key));
        QCOMPARE(!found.isEmpty(), plain_rule(text, key));
    }

    // Stretches go on from those before them, shifted, and one that touches
    // the last of them joins it.
    void occurrences_follow_on()
    {
        keyword_search::Matcher matcher(u("ab"));
        QList<Span> found = {{0, 3}};
        matcher.occurrences(u("abxab"), 3, found);
        QCOMPARE(found, (QList<Span>{{0, 5}, {6, 2}}));
        matcher.occurrences(u("Ab"), 8, found);
        QCOMPARE(found, (QList<Span>{{0, 5}, {6, 4}}));
    }

    // Keys of any length over lines of any length take time that grows with
    // the two, not with their product: these cases take half a minute, or do
    // not end, by a search that starts afresh at every position, and well
    // under a second each as it is. The bound is far from both.
    void long_keys_over_long_lines_data()
    {
        QTest::addColumn<int>("index");
        for (int i = 0; i < int(std::size(long_cases)); ++i)
            QTest::newRow(long_cases[i].name) << i;
    }
    void long_keys_over_long_lines()
    {
        QFETCH(int, index);
        const LongCase &c = long_cases[index];
        const QString text = c.prefix + c.line_piece.repeated(c.line_repeats) + c.line_end;
        const QString key = c.key_start + c.key_piece.repeated(c.key_repeats) + c.key_end;
        // What a pass of Qt's over the same text costs (to UTF-8 and back),
        // measured in the same conditions: a loaded machine slows both.
        QElapsedTimer clock;
        clock.start();
        const QString round_trip = QString::fromUtf8(text.toUtf8());
        const qint64 reference = clock.elapsed();
        QCOMPARE(round_trip.size(), text.size());

        clock.restart();
        const QList<Span> lines = keyword_search::matching_spans(text, key);
        QList<Span> marks;
        keyword_search::Matcher(key).occurrences(text, 0, marks);
        const qint64 taken = clock.elapsed();
        // Measured at 1 to 35 ms, 200 ms for the sixty million (in a
        // sanitizer build 20 to 670 ms, and 2.5 s; ten times that on a machine
        // loaded twice over), against Qt's pass at 0 to 6 ms, 100 ms for the
        // sixty million (150 ms in a sanitizer build, where Qt runs at full
        // speed). A search that starts afresh at every position takes 27 s and
        // more on the others, and did not end in 300 s on the sixty million.
        const qint64 bound = 10'000 + 300 * reference;
        QVERIFY2(taken < bound,
                 qPrintable(QStringLiteral("%1 ms, against Qt's pass at %2 ms").arg(taken).arg(reference)));
        const QList<Span> whole = {{0, text.size()}};
        QCOMPARE(lines, c.found ? whole : QList<Span>());
        const QList<Span> covered = {{c.prefix.size(), text.size() - c.prefix.size() - c.line_end.size()}};
        QCOMPARE(marks, c.found || c.key_piece == u'\n' ? covered : QList<Span>{});
    }
};

QTEST_APPLESS_MAIN(Matcher)
#include "test_matcher.moc"
