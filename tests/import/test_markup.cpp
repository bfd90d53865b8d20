// The rules that make a verse line of a module's OSIS markup, rule by rule:
// markup in, line out. The expected lines are written by hand from the rules
// in markup.h.
#include "markup.h"

#include <QtTest>

// Feeds small pieces of OSIS markup to importer::render_osis and compares each returned line with
// a hand-written one. Qt Test calls a slot ending in _data first to fill a table, then runs the
// slot of the same name once per row, and QFETCH picks that row's values by column name.
// verse_text calls the renderer with its default part, heading_entry asks for the canonical
// titles, and composed_form checks that render_osis and plain_verse compose characters alike. The
// tests share no state, so rows can be added or reordered freely.
class TestMarkup : public QObject {
    Q_OBJECT

private slots:
    void verse_text_data();
    void verse_text();
    void heading_entry_data();
    void heading_entry();
    void composed_form();
};

void TestMarkup::verse_text_data()
{
    // The names and types here must match the QFETCH lines in verse_text, and each row must give
    // its values in this order. Qt Test reads the plain literals as UTF-8, so the file has to be
    // saved in that encoding.
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("line");

    // Notes and cross references, left out, leave the words apart.
    QTest::newRow("note between two words")
        << R"(<w lemma="strong:H0430">God</w><note placement="foot"><reference type="annotateRef">1:1 </reference>The Hebrew word rendered “God” is “אֱלֹהִ֑ים”.</note><w lemma="strong:H1254">created</w> the heavens.)"
        << "God created the heavens.";
    QTest::newRow("note after a comma, before a word")
        << R"(She conceived,<note placement="foot">or, became pregnant</note><w>and</w> gave birth)"
        << "She conceived, and gave birth";
    QTest::newRow("cross reference between two words")
        << R"(the Spirit<note type="crossReference"><reference osisRef="Gen.1.2">Gen 1:2</reference></note>of God)"
        << "the Spirit of God";
    // The gap depends on what follows the note: a plain space in its place would give "the earth .
    // And".
    QTest::newRow("note before punctuation") << R"(the earth<note placement="foot">Or, land</note>. And)"
                                             << "the earth. And";
    QTest::newRow("note before a closing quote and a dash") << R"(“Yes<note>a</note>”—and he<note>b</note>—went)"
                                                            << "“Yes”—and he—went";
    // An opening mark holds on to the next word, so no space follows “ or ( although a letter
    // comes after the note.
    QTest::newRow("note after an opening mark") << R"(said, “<note>a</note>Come) (<note>b</note>all)"
                                                << "said, “Come) (all";
    // ’ is also the closing single quote, and in both uses it stays joined to the word before.
    QTest::newRow("note before an apostrophe") << R"(Yahweh<note>x</note>’s law)"
                                               << "Yahweh’s law";
    // ¿ is punctuation but opens a phrase, so it takes a space before it, unlike the full stop
    // above.
    QTest::newRow("note before a Spanish question") << R"(dijo<note>x</note>¿Por qué?)"
                                                    << "dijo ¿Por qué?";
    QTest::newRow("note with spaces around") << R"(the light <note placement="foot">Heb. between</note> from)"
                                             << "the light from";
    // An empty element has no end tag. Waiting for one would lose "two" as part of the note.
    QTest::newRow("empty note between words") << R"(one<note n="a"/>two)"
                                              << "one two";
    // A note's gap shows when text follows it; here none does, so the line has no trailing space.
    QTest::newRow("note at the end") << R"(the earth.<note placement="foot">a note</note>)"
                                     << "the earth.";
    QTest::newRow("only a note") << R"(  <note placement="foot">only a note</note> )"
                                 << "";

    // Strong's numbers, in any form, are attributes and never text.
    QTest::newRow("Strong's number with prefix") << R"(<w lemma="strong:H2416">life</w>)"
                                                 << "life";
    // The comma stays against "vida": the end of a w element does not part words by itself.
    QTest::newRow("Strong's number without prefix") << R"(en que <w lemma="strong:H5315 H2416">hay vida</w>, toda)"
                                                    << "en que hay vida, toda";
    QTest::newRow("bare Strong's number") << R"(<w lemma="H2416" morph="strongMorph:TH8799">hay</w> vida)"
                                          << "hay vida";
    QTest::newRow("attributes quoted either way")
        << R"(<w lemma='strong:G3056' src="2" morph="robinson:N-NSM">λόγος</w>)"
        << "λόγος";
    // Ending the tag at the first > would leave b"> in the line before "word".
    QTest::newRow("a > inside an attribute") << R"(<w gloss="a>b">word</w> next)"
                                             << "word next";

    // Titles: canonical ones are text, headings added by editors are not.
    QTest::newRow("canonical psalm title")
        << R"(<div type="x-milestone" subType="x-preverse" sID="pv1"/><title canonical="true" type="psalm">A <w lemma="strong:H4210">Psalm</w> of David.</title> <lg sID="a"/><l level="1" sID="b"/><div type="x-milestone" subType="x-preverse" eID="pv1"/><divineName>Lord</divineName>, how)"
        << "A Psalm of David. LORD, how";
    // With no canonical attribute, the type "psalm" is enough to keep the title. Its end parts
    // words, as the markup has no space before "Hear".
    QTest::newRow("psalm title without the canonical mark")
        << R"(<title type="psalm">To the chief Musician.</title>Hear)"
        << "To the chief Musician. Hear";
    // An explicit canonical="false" outweighs the type.
    QTest::newRow("psalm title marked not canonical") << R"(<title type="psalm" canonical="false">Added.</title>Hear)"
                                                      << "Hear";
    QTest::newRow("section heading") << R"(<title type="section">The Creation</title>In the beginning)"
                                     << "In the beginning";
    // A heading that is left out still parts the words around it, as a note does.
    QTest::newRow("heading between words") << R"(end of it.<title>Colophon</title>Amen)"
                                           << "end of it. Amen";
    // The title is dropped with its nested transChange text, and the spaces between the closing
    // tags leave nothing at the end.
    QTest::newRow("colophon after the verse")
        << R"(for ever. Amen. <chapter eID="Rom.16"/> <title>Written to the Romans from <transChange type="added">Corinthus</transChange>.</title> <div eID="x" type="book"/>)"
        << "for ever. Amen.";
    QTest::newRow("speaker's name") << R"(<speaker>Beloved</speaker> <l sID="a"/>Let him kiss me)"
                                    << "Let him kiss me";
    QTest::newRow("note inside a canonical title")
        << R"(<title canonical="true">A meditation<note>or, poem</note>by David.</title> Yahweh)"
        << "A meditation by David. Yahweh";

    // Nested elements keep all their text.
    QTest::newRow("nested elements")
        << R"(<q marker="" who="Jesus"><w lemma="strong:G2532">and</w> <transChange type="added">the <seg type="x-nested"><divineName><w lemma="strong:H3068">Lord</w></divineName></seg></transChange> <hi type="italic">said</hi></q>)"
        << "and the LORD said";
    // Skipping has to last until the note's own end tag, past the inner end tags and the lb. The
    // lb inside adds no space, so the full stop still joins "word".
    QTest::newRow("note holding nested elements")
        << R"(word<note><reference>1:1</reference><q>a <rdg><w>b</w></rdg></q><lb/>c</note>.)"
        << "word.";
    // The hi is still open when </w> comes; it is closed too, and its text is kept.
    QTest::newRow("end tag closes what it holds") << R"(<w>a <hi>b</w> c)"
                                                  << "a b c";
    QTest::newRow("stray end tag") << R"(a</w> b)"
                                   << "a b";
    // A quotation's marker stands at both of its ends.
    QTest::newRow("quotation mark as marker") << R"(said, <q marker="'">Come <q marker="">in</q></q> now)"
                                              << "said, 'Come in' now";
    // Each milestone prints its own marker, so the opening and closing marks can differ.
    QTest::newRow("quotation milestones") << R"(said, <q sID="q1" marker="“"/>Come.<q eID="q1" marker="”"/>)"
                                          << "said, “Come.”";

    // Entities.
    QTest::newRow("entities") << R"(Tom &amp; Jerry &lt;1&gt; &quot;q&quot; &apos;s)"
                              << R"(Tom & Jerry <1> "q" 's)";
    // Decimal and hexadecimal forms are mixed, with x in either case: 955 and 0x3BB would both be
    // λ.
    QTest::newRow("numeric entities") << "&#955;&#x3BF;&#X3B3;&#959;&#962; &#8212; x"
                                      << "λογος — x";
    // What does not decode stays as written: a name outside XML's five, a surrogate half (U+D800),
    // which is no character, and a bare &.
    QTest::newRow("unknown entity stays") << "a &nbsp; b &#xD800; c & d"
                                          << "a &nbsp; b &#xD800; c & d";
    // A < followed by a space opens no tag; reading it as one would swallow the 2.
    QTest::newRow("a < of the text") << "1 < 2"
                                     << "1 < 2";

    // The divine name as printed.
    QTest::newRow("divine name") << R"(the <divineName>Lord’s</divineName> hand, <divineName>Jah</divineName>)"
                                 << "the LORD’S hand, JAH";
    QTest::newRow("divine name in Greek") << R"(<divineName>κύριος</divineName>)"
                                          << "ΚΎΡΙΟΣ";

    // Line groups, lines and breaks part words; white space is one space.
    QTest::newRow("line group")
        << R"(<lg sID="a"/><l level="1" sID="b"/>increased!<l eID="b" level="1"/><l level="2" sID="c"/>Many are<l eID="c"/><lg eID="a"/>)"
        << "increased! Many are";
    QTest::newRow("lines as elements") << R"(<lg><l>one</l><l>two</l></lg>three)"
                                       << "one two three";
    QTest::newRow("line break and paragraph") << R"(one<lb type="x-p"/>two<div type="x-p" eID="p"/>three)"
                                              << "one two three";
    // The no-break space U+00A0 counts as white space too, so it and the space after it become
    // one.
    QTest::newRow("white space") << "  a\t\tb \n c\u00A0 d  "
                                 << "a b c d";
    // The sign is removed and the spaces around it merge: "said,¶ Let" becomes "said, Let".
    QTest::newRow("paragraph sign") << R"(<div sID="gen5" type="x-p"/> ¶ And God said,¶ Let)"
                                    << "And God said, Let";
    // Unlike a note, a comment does not part the text on its two sides.
    QTest::newRow("comment") << "a<!-- b -->c"
                             << "ac";
    QTest::newRow("Hebrew with marks")
        << R"(<w lemma="strong:H7225">בְּרֵאשִׁ֖ית</w><seg type="x-maqqef">־</seg><w>בָּרָ֣א</w><seg type="x-sof-pasuq">׃</seg>)"
        << "בְּרֵאשִׁ֖ית־בָּרָ֣א׃";
}

void TestMarkup::verse_text()
{
    QFETCH(QString, entry);
    QFETCH(QString, line);
    // The expected line is composed here because the literals, above all the Hebrew with several
    // marks on a letter, may be typed in another order or form. The renderer's result is compared
    // untouched, so it has to be in form C itself.
    QCOMPARE(importer::render_osis(entry), line.normalized(QString::NormalizationForm_C));
}

void TestMarkup::heading_entry_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("titles");

    QTest::newRow("canonical title")
        << R"(<chapter n="3" osisID="Ps.3" sID="Ps.3"/> <title canonical="true" type="psalm">A Psalm of <w lemma="H1732">David</w>.</title> <lg sID="a"/>)"
        << "A Psalm of David.";
    QTest::newRow("two titles") << R"(<title canonical="true">One.</title><title canonical="true">Two.</title>)"
                                << "One. Two.";
    // The title has neither a canonical mark nor the psalm type, and text outside titles does not
    // count for this part, so the result is empty.
    QTest::newRow("only headings")
        << R"(<chapter n="1" sID="Ps.1"/> <milestone n="Psalm 1" type="x-chapterLabel"/> <title>BOOK 1</title> stray text)"
        << "";
}

void TestMarkup::heading_entry()
{
    QFETCH(QString, entry);
    QFETCH(QString, titles);
    QCOMPARE(importer::render_osis(entry, importer::Part::canonical_titles), titles);
}

void TestMarkup::composed_form()
{
    // "ά" written as alpha and a combining acute becomes the one character.
    const QString decomposed = QStringLiteral("\u03BB\u03BF\u0301\u03B3\u03BF\u03C2");
    // U+03BF followed by U+0301 becomes U+03CC, so six code units come back as five. The escapes
    // keep an editor from composing the input unnoticed.
    QCOMPARE(importer::render_osis(decomposed), QStringLiteral("\u03BB\u03CC\u03B3\u03BF\u03C2"));
    QCOMPARE(importer::plain_verse(decomposed), QStringLiteral("\u03BB\u03CC\u03B3\u03BF\u03C2"));
}

// Runs the tests under QCoreApplication, so no display is needed. The .moc include below it is
// required because a class with Q_OBJECT is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestMarkup)
#include "test_markup.moc"
