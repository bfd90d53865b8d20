// The letter-case rule of the search, and its fast form against the rule.

#include "keyword_search/core/matcher.h"
#include <algorithm>

#include <QRandomGenerator>
#include <QTest>

using keyword_search::line_matches;
using keyword_search::matching_lines;

namespace {

QString u(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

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

        // Characters outside ASCII, each by Qt's mapping of every character.
        QTest::newRow("Kelvin sign in the line, ASCII key") << u("\u212Aing") << u("king") << true;
        QTest::newRow("Kelvin sign as the key, ASCII line") << u("kingdom") << u("\u212A") << true;
        QTest::newRow("dotted I lowers to i and a dot") << u("\u0130stanbul") << u("i") << true;
        QTest::newRow("...so the plain word is not in it") << u("\u0130stanbul") << u("istanbul") << false;
        QTest::newRow("dotted I key, plain line") << u("istanbul") << u("\u0130") << false;
        QTest::newRow("dotless i is not i") << u("\u0131") << u("i") << false;
        QTest::newRow("accented capitals") << u("\u00C9LAN") << u("\u00E9lan") << true;
        QTest::newRow("accent is not the plain letter") << u("ELAN") << u("\u00E9") << false;
        QTest::newRow("accented key, ASCII line") << u("Elan") << u("\u00C9") << false;
        QTest::newRow("sigma lowers to the middle form")
            << u("\u03A3\u039F\u03A6\u039F\u03A3") << u("\u03C3\u03BF\u03C6\u03BF\u03C3") << true;
        QTest::newRow("...not to the final form")
            << u("\u03A3\u039F\u03A6\u039F\u03A3") << u("\u03C3\u03BF\u03C6\u03BF\u03C2") << false;
        QTest::newRow("capital sharp s") << u("STRA\u1E9EE") << u("stra\u00DFe") << true;
        QTest::newRow("sharp s is not ss") << u("STRASSE") << u("\u00DF") << false;
        QTest::newRow("Angstrom sign") << u("\u212B") << u("\u00E5") << true;
        QTest::newRow("outside the BMP") << u("\U00010400") << u("\U00010428") << true;
    }
    void the_rule()
    {
        QFETCH(QString, line);
        QFETCH(QString, key);
        QFETCH(bool, matches);
        QCOMPARE(line_matches(line, key), matches);
        // The fast form gives the same, also among lines it skips.
        const QStringList lines = {u("plain ascii filler\n"), line, u("\u00E9\u00E8 filler\n")};
        QList<qsizetype> expected;
        if (line_matches(lines[0], key))
            expected.append(0);
        if (matches)
            expected.append(1);
        if (line_matches(lines[2], key))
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
        QTest::newRow("dotted capital I grows")
            << u("\u0130stanbul\nistanbul\n") << u("i\u0307s") << QStringList{u("\u0130stanbul\n")};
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
        for (const keyword_search::LineSpan &span : keyword_search::matching_spans(text, key))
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
            QList<qsizetype> expected;
            for (qsizetype i = 0; i < lines.size(); ++i) {
                if (line_matches(lines[i], key))
                    expected.append(i);
            }
            QCOMPARE(matching_lines(lines, key), expected);
            // Searched as one text: the ASCII lines alone (the whole-text
            // path) and all of them (line by line).
            for (const QString &whole : {ascii_text, lines.join(QString())}) {
                QStringList got;
                for (const keyword_search::LineSpan &span : keyword_search::matching_spans(whole, key))
                    got.append(whole.sliced(span.start, span.length));
                QStringList want;
                for (qsizetype start = 0; start < whole.size();) {
                    const qsizetype newline = whole.indexOf(u'\n', start);
                    const qsizetype end = newline < 0 ? whole.size() : newline + 1;
                    if (line_matches(whole.sliced(start, end - start), key))
                        want.append(whole.sliced(start, end - start));
                    start = end;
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
};

QTEST_APPLESS_MAIN(Matcher)
#include "test_matcher.moc"
