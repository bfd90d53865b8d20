// The words' Strong's numbers as versaloom-import keeps them, on the small
// modules make_module builds with osis2mod from OSIS written for the test.
// The expected words are written by hand from these rules:
// - a word's span is the text of its `<w>` element as the line shows it,
//   counted in the line as the book file holds it ("C:V " included);
// - its numbers are the lemma's Strong's numbers, with or without "strong:",
//   without leading zeros, each once, in the lemma's order;
// - a `<w>` without numbers, or in a note, gives no word;
// - the book files are what they are without numbers.
#include "scripture/core/dictionary.h"
#include "scripture/core/text_folder_files.h"
#include "scripture/core/text_words.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

struct Word {
    QString text;
    QStringList numbers;
};
using Words = QList<Word>;

} // namespace

Q_DECLARE_METATYPE(Words)

namespace {

QString read(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// The importer, with the dictionaries' cache in `cache`.
int import(const QString &library, const QString &module, const QString &out, const QString &cache)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("SWORD_PATH"), library);
    env.insert(QStringLiteral("XDG_CACHE_HOME"), cache);
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    p.start(QStringLiteral(VL_IMPORTER), {QStringLiteral("--out"), out, QStringLiteral("--module"), module});
    if (!p.waitForFinished(10 * 60 * 1000) || p.exitStatus() != QProcess::NormalExit)
        return -1;
    return p.exitCode();
}

} // namespace

class TestWords : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void numbers_of_each_word_data();
    void numbers_of_each_word();
    void every_use_of_a_number();
    void text_without_numbers_has_no_record();
    void dictionary_entries_data();
    void dictionary_entries();
    void dictionaries_read_once();

private:
    QTemporaryDir tmp_;
    QString library_;
    QString numbered_;
    std::optional<scripture::TextWords> words_;
};

void TestWords::initTestCase()
{
    QVERIFY(tmp_.isValid());
    library_ = tmp_.filePath(QStringLiteral("library"));
    QCOMPARE(QProcess::execute(QStringLiteral(VL_MAKE_MODULE), {library_, QStringLiteral("--words")}), 0);
    numbered_ = tmp_.filePath(QStringLiteral("numbered"));
    QCOMPARE(import(library_, QStringLiteral("Numbered"), numbered_, tmp_.filePath(QStringLiteral("cache"))), 0);
    const QString record = read(numbered_ + '/' + scripture::text_folder::words_record);
    QVERIFY(record.startsWith(QStringLiteral("versaloom-words 1\n")));
    int bad_line = 0;
    words_ = scripture::TextWords::parse(record, &bad_line);
    QVERIFY2(words_, qPrintable(QString::number(bad_line)));
}

void TestWords::numbers_of_each_word_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("text");
    QTest::addColumn<Words>("words");

    QTest::newRow("both forms, several numbers on a word, one on two words, a note")
        << "genesis.txt" << 0 << "1:1 In the beginning God created the heaven and the earth."
        << Words{{"In the beginning", {"H7225"}},
                       {"God", {"H430"}},
                       {"created", {"H1254", "H853"}},
                       {"heaven", {"H8064"}},
                       {"the earth", {"H853", "H776"}}};
    QTest::newRow("a psalm's title, the divine name") << "psalms.txt" << 0
                                                      << "3:1 A Psalm of David. LORD, how are they increased!"
                                                      << Words{{"Psalm", {"H4210"}},
                                                                     {"LORD", {"H3068"}},
                                                                     {"increased", {"H7231"}}};
    QTest::newRow("places after a word that composing shortens")
        << "john.txt" << 0 << "1:1 Ἐν ἀρχῇ ἦν ὁ λόγος, καὶ ὁ λόγος."
        << Words{{"λόγος", {"G3056"}}, {"καὶ", {"G2532"}}};
    QTest::newRow("leading zeros, one number on two words apart, the prefix once")
        << "john.txt" << 1 << "3:16 For God so loved the world, that should not perish, but have life."
        << Words{{"For", {"G1063"}},
                       {"loved", {"G25"}},
                       {"should", {"G622"}},
                       {"perish", {"G622"}},
                       {"but", {"G1", "G2"}}};
}

void TestWords::numbers_of_each_word()
{
    QFETCH(QString, file);
    QFETCH(int, line);
    QFETCH(QString, text);
    QFETCH(Words, words);

    const QStringList lines = read(numbered_ + '/' + file).split(u'\n');
    QVERIFY(line < lines.size());
    QCOMPARE(lines[line], text);
    const QList<scripture::NumberedSpan> spans = words_->words_in(file, line);
    QCOMPARE(spans.size(), words.size());
    for (qsizetype i = 0; i < words.size(); ++i) {
        QCOMPARE(text.mid(spans[i].start, spans[i].length), words[i].text);
        QCOMPARE(spans[i].numbers, words[i].numbers);
        // The look-up by place finds the word from its first unit to its
        // last, and not the spaces around it.
        QCOMPARE(words_->numbers_at(file, line, spans[i].start), words[i].numbers);
        QCOMPARE(words_->numbers_at(file, line, spans[i].start + spans[i].length - 1), words[i].numbers);
        QCOMPARE(words_->numbers_at(file, line, spans[i].start - 1), QStringList());
        QCOMPARE(words_->numbers_at(file, line, spans[i].start + spans[i].length), QStringList());
    }
}

void TestWords::every_use_of_a_number()
{
    const QList<scripture::TextWords::Use> uses = words_->uses(QStringLiteral("G622"));
    QCOMPARE(uses.size(), 1);
    QCOMPARE(uses[0].file, QStringLiteral("john.txt"));
    QCOMPARE(uses[0].line, 1);
    const QString line = read(numbered_ + "/john.txt").split(u'\n')[1];
    QCOMPARE(uses[0].words.size(), 2);
    QCOMPARE(line.mid(uses[0].words[0].start, uses[0].words[0].length), QStringLiteral("should"));
    QCOMPARE(line.mid(uses[0].words[1].start, uses[0].words[1].length), QStringLiteral("perish"));

    // H853 stands on two words of one line: the line is used once.
    QCOMPARE(words_->uses(QStringLiteral("H853")).size(), 1);
    QCOMPARE(words_->uses(QStringLiteral("H853")).first().words.size(), 2);
    // A number no word carries, and one only a note held.
    QVERIFY(words_->uses(QStringLiteral("G26")).isEmpty());
    QCOMPARE(words_->uses(QStringLiteral("H8064")).size(), 1);
    // The range narrows the uses.
    QVERIFY(words_->uses(QStringLiteral("G622"), {QStringLiteral("genesis.txt")}).isEmpty());
}

void TestWords::text_without_numbers_has_no_record()
{
    const QString out = tmp_.filePath(QStringLiteral("plain"));
    QCOMPARE(import(library_, QStringLiteral("Plain"), out, tmp_.filePath(QStringLiteral("cache"))), 0);
    QCOMPARE(read(out + "/genesis.txt"), QStringLiteral("1:1 In the beginning.\n"));
    QVERIFY(!QFileInfo::exists(out + '/' + scripture::text_folder::words_record));
    QVERIFY(!QFileInfo::exists(out + '/' + scripture::text_folder::dictionary));
}

// The entries of the numbers the text's words carry, rendered by the rules
// of importer::render_dictionary_entry: the first plain <orth>, the first
// transliteration, the first <pron>; the rest of the text the definition,
// the ASCII spellings (<orth type="writing">) left out.
void TestWords::dictionary_entries_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<QStringList>("fields"); // word, transliteration, pronunciation, definition; none: no entry

    QTest::newRow("Greek, a second word in the definition")
        << "G25"
        << QStringList{"ἀγαπάω", "agapáō", "ag-ap-ah'-o",
                       "perhaps from ἄγαν ágan (much); to love:--(be-)love(-ed). Compare G5368."};
    QTest::newRow("Greek, no ASCII spelling") << "G622"
                                              << QStringList{"ἀπόλλυμι", "apóllymi", "ap-ol'-loo-mee",
                                                             "to destroy:--perish."};
    QTest::newRow("Hebrew, of a dictionary that names no encoding")
        << "H430" << QStringList{"אלהים", "'ĕlôhîym", "el-o-heem'", "Plural of H433; gods: - {angels} God."};
    QTest::newRow("in the dictionary, on no word of the text") << "G26" << QStringList();
    QTest::newRow("on a word, in no dictionary") << "H7225" << QStringList();
}

void TestWords::dictionary_entries()
{
    QFETCH(QString, number);
    QFETCH(QStringList, fields);
    const QString record = read(numbered_ + '/' + scripture::text_folder::dictionary);
    QVERIFY(record.startsWith(QStringLiteral("versaloom-dictionary 1\n")));
    const std::optional<scripture::DictionaryEntry> entry = scripture::find_entry(record, number);
    if (fields.isEmpty()) {
        QVERIFY(!entry);
        return;
    }
    QVERIFY(entry);
    QCOMPARE(entry->number, number);
    QCOMPARE((QStringList{entry->word, entry->transliteration, entry->pronunciation, entry->definition}), fields);
}

// The dictionaries as rendered are kept in the cache, and read from there by
// the next import while the dictionary's files are the same: a changed
// cache shows in what the next import writes, a changed dictionary does not
// use it.
void TestWords::dictionaries_read_once()
{
    QTemporaryDir cache;
    const QString first = tmp_.filePath(QStringLiteral("first")), second = tmp_.filePath(QStringLiteral("second")),
                  third = tmp_.filePath(QStringLiteral("third"));
    QCOMPARE(import(library_, QStringLiteral("Numbered"), first, cache.path()), 0);
    const QString kept = cache.filePath(QStringLiteral("versaloom/strongs-TinyGreek.txt"));
    QFile file(kept);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QByteArray bytes = file.readAll();
    file.close();
    QVERIFY(bytes.startsWith("versaloom-dictionary-cache 1\t"));
    QVERIFY(bytes.contains("\nG622\tἀπόλλυμι\t"));

    bytes.replace("to destroy:--perish.", "from the cache.");
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
    file.close();
    QCOMPARE(import(library_, QStringLiteral("Numbered"), second, cache.path()), 0);
    QCOMPARE(scripture::find_entry(read(second + '/' + scripture::text_folder::dictionary), "G622")->definition,
             QStringLiteral("from the cache."));

    // The dictionary made anew (its files' times change): read again.
    QTest::qSleep(20);
    QCOMPARE(QProcess::execute(QStringLiteral(VL_MAKE_MODULE), {library_, QStringLiteral("--words")}), 0);
    QCOMPARE(import(library_, QStringLiteral("Numbered"), third, cache.path()), 0);
    QCOMPARE(scripture::find_entry(read(third + '/' + scripture::text_folder::dictionary), "G622")->definition,
             QStringLiteral("to destroy:--perish."));
    QCOMPARE(read(third + '/' + scripture::text_folder::dictionary), read(first + '/' + scripture::text_folder::dictionary));
}

QTEST_GUILESS_MAIN(TestWords)
#include "test_words.moc"
