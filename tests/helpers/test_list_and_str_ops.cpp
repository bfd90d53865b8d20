// The string and list helpers, their printed forms, and strlist.

#include "app/core/strlist.h"
#include "helpers/list_and_str_ops.h"

#include <QTest>
#include <limits>

using namespace list_and_str_ops;

// The slots trim, replace, search, clean, disclean and x_first_space hide the functions of the
// same names that the using directive brings in, so those calls are written with their namespace.
// Without it, a slot would find itself. Functions with no slot of their name, such as printed and
// join, are called bare. A new slot named after a helper needs the same care.
class ListAndStrOps : public QObject {
    Q_OBJECT

private slots:
    void printed_number_data()
    {
        QTest::addColumn<qint64>("number");
        QTest::addColumn<QString>("expected");
        QTest::newRow("zero") << qint64(0) << "0";
        QTest::newRow("positive") << qint64(1189) << "1189";
        QTest::newRow("negative") << qint64(-42) << "-42";
        QTest::newRow("largest") << std::numeric_limits<qint64>::max() << "9223372036854775807";
        // The smallest qint64 has no positive counterpart, so printing it by negating the number
        // first would overflow.
        QTest::newRow("smallest") << std::numeric_limits<qint64>::min() << "-9223372036854775808";
    }

    void printed_number()
    {
        QFETCH(qint64, number);
        QFETCH(QString, expected);
        QCOMPARE(printed(number), expected);
    }

    void printed_text_is_the_text_itself()
    {
        // The text looks like a printed list and holds a line break, a tab, a backslash and a
        // quote. A text on its own gets neither quotes nor escapes; those belong to elements of a
        // list.
        const QString text = QStringLiteral("['a', 'b']\n\t\\it's");
        QCOMPARE(printed(text), text);
        QCOMPARE(printed(QString()), QString());
    }

    void printed_list_data()
    {
        QTest::addColumn<QStringList>("list");
        QTest::addColumn<QString>("expected");
        QTest::newRow("empty list") << QStringList{} << "[]";
        QTest::newRow("a and b") << QStringList{"a", "b"} << "['a', 'b']";
        QTest::newRow("one empty element") << QStringList{""} << "['']";
        QTest::newRow("same text twice") << QStringList{"a", "a"} << "['a', 'a']";
        // The expected text holds a backslash and the letter n, two characters, where the element
        // holds one real line break. A printed list therefore stays on one line.
        QTest::newRow("line break") << QStringList{"1:1 In\n"} << "['1:1 In\\n']";
        QTest::newRow("carriage return") << QStringList{"a\rb"} << "['a\\rb']";
        QTest::newRow("tab") << QStringList{"a\tb"} << "['a\\tb']";
        QTest::newRow("backslash") << QStringList{"a\\b"} << "['a\\\\b']";
        // Elements stand between single quotes, so a single quote inside gets a backslash, while
        // the double quotes of the next row need none.
        QTest::newRow("single quote") << QStringList{"it's"} << "['it\\'s']";
        QTest::newRow("double quote stays") << QStringList{"say \"yea\""} << "['say \"yea\"']";
        // The NUL is made from a QChar because a literal would end at it and give an empty
        // element. Controls without a short escape are printed as \x and two lower-case hex
        // digits.
        QTest::newRow("NUL") << QStringList{QString(QChar(0))} << "['\\x00']";
        QTest::newRow("other C0 control") << QStringList{"\x01\x1f"} << "['\\x01\\x1f']";
        QTest::newRow("DEL") << QStringList{"\x7f"} << "['\\x7f']";
        // Built from a QChar as well: the lone byte 85 in a narrow literal would be read as broken
        // UTF-8 and not as U+0085.
        QTest::newRow("C1 control") << QStringList{QString(QChar(0x85))} << "['\\x85']";
        QTest::newRow("letters beyond ASCII stay")
            << QStringList{QStringLiteral("\u00E9\u05D0 \U0001D7CE")} << QStringLiteral("['\u00E9\u05D0 \U0001D7CE']");
        QTest::newRow("commas and brackets inside stay") << QStringList{"[x, y]"} << "['[x, y]']";
    }

    void printed_list()
    {
        QFETCH(QStringList, list);
        QFETCH(QString, expected);
        QCOMPARE(printed(list), expected);
    }

    // Lists that would print alike if quotes, backslashes or line breaks
    // stood unescaped.
    void printed_list_tells_elements_apart_data()
    {
        QTest::addColumn<QStringList>("one");
        QTest::addColumn<QStringList>("other");
        // Unescaped, both lists would print as ['a', 'b']. The escaped quotes make the first
        // ['a\', \'b'] instead.
        QTest::newRow("quote-comma inside vs two elements") << QStringList{"a', 'b"} << QStringList{"a", "b"};
        QTest::newRow("line break vs backslash n") << QStringList{"a\n"} << QStringList{"a\\n"};
        QTest::newRow("tab vs backslash t") << QStringList{"a\t"} << QStringList{"a\\t"};
        // The second element is four plain characters that spell the escape. Its backslash is
        // doubled in print, which keeps it apart from the real control character.
        QTest::newRow("control character vs its escape") << QStringList{"\x01"} << QStringList{"\\x01"};
    }

    void printed_list_tells_elements_apart()
    {
        QFETCH(QStringList, one);
        QFETCH(QStringList, other);
        QVERIFY(printed(one) != printed(other));
    }

    void trim_data()
    {
        QTest::addColumn<QString>("string");
        QTest::addColumn<QString>("expected");
        QTest::newRow("book name") << "song of solomon"
                                   << "songofsolomon";
        QTest::newRow("spaces only") << "    "
                                     << "";
        QTest::newRow("no spaces") << "genesis"
                                   << "genesis";
        QTest::newRow("empty") << ""
                               << "";
        // Spaces go wherever they stand, not just at the ends, but a space here means U+0020
        // alone. Tabs, line breaks and, in the next row, the no-break space are kept.
        QTest::newRow("tabs and line breaks stay") << " a\tb \nc "
                                                   << "a\tb\nc";
        QTest::newRow("no-break space stays") << QStringLiteral("a\u00A0b c") << QStringLiteral("a\u00A0bc");
    }

    void trim()
    {
        QFETCH(QString, string);
        QFETCH(QString, expected);
        QCOMPARE(list_and_str_ops::trim(string), expected);
    }

    // join, join_space, join_underscore and verse_str of a list.
    void flatten_list_data()
    {
        QTest::addColumn<QStringList>("arr");
        QTest::addColumn<QString>("joined");
        QTest::addColumn<QString>("underscored");
        QTest::addColumn<QString>("verse");
        QTest::newRow("empty list") << QStringList{} << "  "
                                    << "__"
                                    << "";
        // The results start from the printed form ['a', 'b']. join turns brackets, quotes and
        // commas into a space each, so the bracket and quote in front give two spaces, and the
        // quote, comma, space and quote in the middle give four. join_underscore has an underscore
        // at each of those places, and verse_str just drops the brackets.
        QTest::newRow("a and b") << QStringList{"a", "b"} << "  a    b  "
                                 << "__a____b__"
                                 << "'a', 'b'";
        QTest::newRow("comma inside an element") << QStringList{"x,y"} << "  x y  "
                                                 << "__x_y__"
                                                 << "'x,y'";
        // The backslash that escapes the quote is not among the replaced marks, so it survives in
        // all three results.
        QTest::newRow("quote inside an element") << QStringList{"it's"} << "  it\\ s  "
                                                 << "__it\\_s__"
                                                 << "'it\\'s'";
        // verse_str removes the run quote, space, quote. The printed ['x', ' ', 'y'] holds that
        // run as its middle element, which leaves two commas with a space between them.
        QTest::newRow("single-space element loses its quotes") << QStringList{"x", " ", "y"} << "  x         y  "
                                                               << "__x_________y__"
                                                               << "'x', , 'y'";
        // These line breaks are already escaped when verse_str sees them, so its removal of real
        // line breaks finds nothing here. For a plain text it does, as flatten_text_data shows.
        QTest::newRow("line breaks stay as backslash n")
            << QStringList{"1:1 In\n", "1:2 And\n"} << "  1:1 In\\n    1:2 And\\n  "
            << "__1:1_In\\n____1:2_And\\n__"
            << "'1:1 In\\n', '1:2 And\\n'";
        // Printed as [' ['], the text has no quote-space-quote until the inner bracket goes. The
        // result keeps that run, so the runs must be removed before the brackets and not looked
        // for again.
        QTest::newRow("run formed by a bracket's removal stays") << QStringList{" ["} << "      "
                                                                 << "______"
                                                                 << "' '";
    }

    void flatten_list()
    {
        QFETCH(QStringList, arr);
        QFETCH(QString, joined);
        QFETCH(QString, underscored);
        QFETCH(QString, verse);
        QCOMPARE(join(arr), joined);
        QCOMPARE(join_space(arr), joined);
        QCOMPARE(join_underscore(arr), underscored);
        QCOMPARE(verse_str(arr), verse);
        // join swaps one character for one, so the length must equal that of the printed form.
        // This also catches a miscounted space in the table above.
        QCOMPARE(joined.size(), printed(arr).size());
    }

    // The same four of a plain text, whose printed form is itself.
    void flatten_text_data()
    {
        QTest::addColumn<QString>("arr");
        QTest::addColumn<QString>("joined");
        QTest::addColumn<QString>("underscored");
        QTest::addColumn<QString>("verse");
        QTest::newRow("empty") << ""
                               << ""
                               << ""
                               << "";
        QTest::newRow("a,b") << "a,b"
                             << "a b"
                             << "a_b"
                             << "a,b";
        QTest::newRow("book name") << "song of solomon"
                                   << "song of solomon"
                                   << "song_of_solomon"
                                   << "song of solomon";
        // A text that already looks like a printed list gives the same results as the list itself,
        // because the helpers work on the printed form and a text's printed form is the text.
        QTest::newRow("a printed list as text") << "['a', 'b']"
                                                << "  a    b  "
                                                << "__a____b__"
                                                << "'a', 'b'";
        QTest::newRow("tab is no space") << "a\tb c"
                                         << "a\tb c"
                                         << "a\tb_c"
                                         << "a\tb c";
        // Nothing takes the place of a removed line break in verse_str, so "In" and "1:2" end up
        // side by side. join and join_underscore leave the breaks alone.
        QTest::newRow("real line breaks go, lines run together") << "1:1 In\n1:2 And\n"
                                                                 << "1:1 In\n1:2 And\n"
                                                                 << "1:1_In\n1:2_And\n"
                                                                 << "1:1 In1:2 And";
        // Taking out the line break first leaves quote, space, quote, which then goes as well. In
        // the opposite order the run would survive and the result would not be empty.
        QTest::newRow("line break goes before quote-space-quote") << "'\n '"
                                                                  << " \n  "
                                                                  << "_\n__"
                                                                  << "";
        // Matches are taken from the left and do not overlap: the first three characters go, and
        // the remaining space and quote are no full run.
        QTest::newRow("five characters quote space quote space quote") << "' ' '"
                                                                       << "     "
                                                                       << "_____"
                                                                       << " '";
        // The run found starts at the second quote. Removing it brings the first quote next to the
        // last space and quote, a new run that a single pass leaves in place.
        QTest::newRow("run formed by removing a run stays") << "'' ' '"
                                                            << "      "
                                                            << "______"
                                                            << "' '";
        QTest::newRow("run formed by removing a bracket stays") << "'[ ']"
                                                                << "     "
                                                                << "_____"
                                                                << "' '";
    }

    void flatten_text()
    {
        QFETCH(QString, arr);
        QFETCH(QString, joined);
        QFETCH(QString, underscored);
        QFETCH(QString, verse);
        QCOMPARE(join(arr), joined);
        QCOMPARE(join_space(arr), joined);
        QCOMPARE(join_underscore(arr), underscored);
        QCOMPARE(verse_str(arr), verse);
        QCOMPARE(joined.size(), arr.size());
    }

    void replace_data()
    {
        QTest::addColumn<QString>("str");
        QTest::addColumn<QString>("expected");
        QTest::newRow("book file name") << "first_samuel.txt"
                                        << "first samuel.txt";
        QTest::newRow("underscores only") << "__"
                                          << "  ";
        QTest::newRow("none") << "genesis"
                              << "genesis";
        QTest::newRow("empty") << ""
                               << "";
    }

    void replace()
    {
        QFETCH(QString, str);
        QFETCH(QString, expected);
        QCOMPARE(list_and_str_ops::replace(str), expected);
        // remove_underscore must agree with replace on all of these rows; a change to one has to
        // be made in the other too.
        QCOMPARE(remove_underscore(str), expected);
    }

    void search_data()
    {
        QTest::addColumn<QStringList>("list");
        QTest::addColumn<QString>("item");
        QTest::addColumn<bool>("found");
        QTest::newRow("present") << QStringList{"genesis.txt", "exodus.txt"} << "exodus.txt" << true;
        QTest::newRow("differs in letter case") << QStringList{"genesis.txt", "exodus.txt"} << "Exodus.txt" << false;
        QTest::newRow("absent") << QStringList{"genesis.txt"} << "exodus" << false;
        QTest::newRow("empty list") << QStringList{} << "genesis.txt" << false;
        QTest::newRow("empty list, empty item") << QStringList{} << "" << false;
        // The match is itself an empty string, so the answer lies in whether the optional holds a
        // value. A caller that tests the text for emptiness would take this hit for a miss.
        QTest::newRow("empty element is found, and is not false") << QStringList{"a", ""} << "" << true;
    }

    void search()
    {
        QFETCH(QStringList, list);
        QFETCH(QString, item);
        QFETCH(bool, found);
        const std::optional<QString> hit = list_and_str_ops::search(list, item);
        QCOMPARE(hit.has_value(), found);
        // The value is read only after a hit, since dereferencing an empty optional is undefined
        // behaviour.
        if (found)
            QCOMPARE(*hit, item);
    }

    void clean_data()
    {
        QTest::addColumn<QString>("str");
        QTest::addColumn<QString>("expected");
        QTest::newRow("book file name") << "First_Samuel.txt"
                                        << "first samuel";
        QTest::newRow("catalogue entry") << "song_of_solomon.txt"
                                         << "song of solomon";
        QTest::newRow("every .txt goes") << "a.txt.txt"
                                         << "a";
        QTest::newRow(".txt in the middle") << "notes.txt.bak"
                                            << "notes.bak";
        // The extension is matched in lower case before the text is lower-cased, so .TXT is kept
        // and comes out as .txt. Lower-casing first would give "genesis".
        QTest::newRow("only lower-case .txt, lower-cased after") << "GENESIS.TXT"
                                                                 << "genesis.txt";
        // Cutting .txt from the middle joins .t and xt into a new .txt. The removal is one pass,
        // so that one stays.
        QTest::newRow(".txt formed by the removal stays") << ".t.txtxt"
                                                          << ".txt";
        QTest::newRow("no extension") << "first_samuel"
                                      << "first samuel";
        QTest::newRow("letters beyond ASCII") << QStringLiteral("\u00C4B_C.txt") << QStringLiteral("\u00E4b c");
        QTest::newRow("empty") << ""
                               << "";
    }

    void clean()
    {
        QFETCH(QString, str);
        QFETCH(QString, expected);
        QCOMPARE(list_and_str_ops::clean(str), expected);
    }

    void disclean_data()
    {
        QTest::addColumn<QString>("display_name");
        QTest::addColumn<QString>("expected");
        QTest::newRow("display name") << "Song Of Solomon"
                                      << "song_of_solomon.txt";
        // This undoes clean for a catalogue name: clean turns song_of_solomon.txt into this text,
        // and disclean leads back to the file name. Capitals make no difference on the way back.
        QTest::newRow("all lower case") << "song of solomon"
                                        << "song_of_solomon.txt";
        QTest::newRow("all capitals") << "SONG OF SOLOMON"
                                      << "song_of_solomon.txt";
        QTest::newRow("one word") << "Genesis"
                                  << "genesis.txt";
        // No space is trimmed or merged: each becomes its own underscore, so a stray space gives a
        // different file name. Callers have to tidy typed names themselves.
        QTest::newRow("leading space kept") << " Genesis"
                                            << "_genesis.txt";
        QTest::newRow("trailing space kept") << "Genesis "
                                             << "genesis_.txt";
        QTest::newRow("double space not merged") << "First  Samuel"
                                                 << "first__samuel.txt";
        // An empty name still gets the extension, so the result is never empty and cannot serve as
        // a sign of missing input.
        QTest::newRow("empty") << ""
                               << ".txt";
    }

    void disclean()
    {
        QFETCH(QString, display_name);
        QFETCH(QString, expected);
        QCOMPARE(list_and_str_ops::disclean(display_name), expected);
    }

    void x_first_space_data()
    {
        QTest::addColumn<QString>("str");
        QTest::addColumn<QString>("expected");
        QTest::newRow("one leading space") << " first"
                                           << "first";
        // One call takes off one space at most, so text indented by two keeps the second.
        QTest::newRow("only one of two goes") << "  first"
                                              << " first";
        QTest::newRow("single space") << " "
                                      << "";
        // An empty text has no first character to inspect, and it has to come back empty.
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("no leading space") << "first "
                                          << "first ";
        QTest::newRow("leading tab stays") << "\tfirst"
                                           << "\tfirst";
    }

    void x_first_space()
    {
        QFETCH(QString, str);
        QFETCH(QString, expected);
        QCOMPARE(list_and_str_ops::x_first_space(str), expected);
    }

    void strlist_of_numbers_data()
    {
        QTest::addColumn<QList<qint64>>("list");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("empty") << QList<qint64>{} << QStringList{};
        // The numbers come out as bare decimal text, one element for one number, with the repeated
        // 3 kept in its place.
        QTest::newRow("in order, repeats kept") << QList<qint64>{3, 0, -42, 3} << QStringList{"3", "0", "-42", "3"};
        QTest::newRow("extremes") << QList<qint64>{std::numeric_limits<qint64>::min(),
                                                   std::numeric_limits<qint64>::max()}
                                  << QStringList{"-9223372036854775808", "9223372036854775807"};
    }

    void strlist_of_numbers()
    {
        QFETCH(QList<qint64>, list);
        QFETCH(QStringList, expected);
        QCOMPARE(app::strlist(list), expected);
    }

    void strlist_of_texts_keeps_them_unchanged_data()
    {
        QTest::addColumn<QStringList>("list");
        QTest::newRow("empty") << QStringList{};
        // printed would put quotes and escapes around these elements; strlist hands back the same
        // texts, with the empty one and the second "a" still in place.
        QTest::newRow("marks that a list would escape")
            << QStringList{"a", "", "1:1 In\n", "it's", "a\\b", "[x, y]", "a"};
    }

    void strlist_of_texts_keeps_them_unchanged()
    {
        QFETCH(QStringList, list);
        QCOMPARE(app::strlist(list), list);
    }
};

QTEST_GUILESS_MAIN(ListAndStrOps)
#include "test_list_and_str_ops.moc"
