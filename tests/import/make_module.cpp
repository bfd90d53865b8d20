// Builds a small SWORD library for the importer's tests:
//   make_module DIR
// makes DIR/mods.d and three modules in it:
//   Whole    a Bible text with verse 1:1 of every book, in OSIS markup that
//            carries everything the importer must strip (Strong's numbers, a
//            footnote, a heading, a paragraph mark, ragged white space), plus
//            two more verses of Genesis and one left empty, and a psalm title
//            in the heading entry of Psalm 1;
//   Partial  a Bible text that holds Genesis alone;
//   Notes    a commentary, which is no Bible text.
//   Empty    a Bible text without a verse;
// or, given modules to make,
//   make_module DIR --bible NAME:ABBREVIATION:LANGUAGE:VERSION:DESCRIPTION...
// makes (or makes anew) only those: Bible texts with verse 1:1 of every book,
// "Text of NAME, version VERSION.". A VERSION of "-" leaves the Version entry
// out (and the verse says "version -"); an empty field is left out too.
//   make_module DIR --words
// makes Numbered, a Bible text whose words carry Strong's numbers (see
// numbered_verses), Plain, one whose words carry none, and TinyGreek and
// TinyHebrew, two small Strong's dictionaries (see make_dictionaries);
//   make_module DIR --osis
// makes, with osis2mod from OSIS documents as a module's makers make them,
//   GreekNT    the 27 books of the New Testament in Greek, 1:1 of each and a
//              few more verses with words that end in final sigma;
//   HebrewOT   the 39 books of the Old Testament in Hebrew, 1:1 of each and
//              psalms with their titles;
//   Apocrypha  John 1:1, Tobit 1:1 and Sirach 1:1 (KJVA versification);
//   TobitOnly  Tobit 1:1 alone.
//   make_module DIR --versified
// makes, with osis2mod, texts that number their verses otherwise than the
// King James:
//   Hebrew     (Leningrad) Genesis 1:1, Psalm 3:1-9 (its title its verse 1),
//              Malachi 3:18-24;
//   Russian    (Synodal) Numbers 12:15, 13:1 and 13:2;
//   Revised    (NRSVA) Romans 16:23-24 and 3 John 1:14-15.
// Their verses are in markup the importer must render (notes between words,
// Strong's numbers in both forms, titles, the divine name); the tests state
// the lines they must give.
#include <rawcom.h>
#include <rawtext.h>
#include <swbuf.h>
#include <versekey.h>
#include <versificationmgr.h>

#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

using namespace sword;
namespace fs = std::filesystem;

namespace {

const char *const marked_up_verse =
    "<title type=\"section\">A heading</title>"
    "\xC2\xB6 <w lemma=\"strong:H7225\">In</w> the \t<w lemma=\"strong:H0430\">beginning</w>"
    "<note placement=\"foot\">a footnote</note>\n God  created. ";

void write_conf(const fs::path &root, const std::string &name, const std::string &body)
{
    std::ofstream(root / "mods.d" / (name + ".conf")) << "[" << name << "]\n" << body;
}

void set_verse(SWModule &module, VerseKey &key, const char *ref, const char *text)
{
    key.setText(ref);
    module.setKey(key);
    module.setEntry(text);
}

void every_book(RawText &module, const char *text)
{
    VerseKey key;
    const VersificationMgr::System *kjv = VersificationMgr::getSystemVersificationMgr()->getVersificationSystem("KJV");
    for (int b = 0; b < kjv->getBookCount(); ++b) {
        const SWBuf ref = SWBuf(kjv->getBook(b)->getOSISName()) + ".1.1";
        set_verse(module, key, ref.c_str(), text);
    }
}

// One Bible text from "NAME:ABBREVIATION:LANGUAGE:VERSION:DESCRIPTION".
bool make_bible(const fs::path &root, const std::string &recipe)
{
    std::vector<std::string> f;
    std::stringstream in(recipe);
    for (std::string part; std::getline(in, part, ':');)
        f.push_back(part);
    if (f.size() != 5 || f[0].empty())
        return false;
    const std::string folder = "./modules/texts/rawtext/" + f[0] + "/";
    std::string conf = "DataPath=" + folder + "\nModDrv=RawText\nSourceType=Plain\nEncoding=UTF-8\n";
    if (!f[1].empty())
        conf += "Abbreviation=" + f[1] + "\n";
    if (!f[2].empty())
        conf += "Lang=" + f[2] + "\n";
    if (!f[3].empty() && f[3] != "-")
        conf += "Version=" + f[3] + "\n";
    if (!f[4].empty())
        conf += "Description=" + f[4] + "\n";
    write_conf(root, f[0], conf);
    const fs::path data = root / folder;
    fs::remove_all(data);
    fs::create_directories(data);
    if (RawText::createModule(data.c_str()))
        return false;
    RawText module(data.c_str());
    every_book(module, ("Text of " + f[0] + ", version " + f[3] + ".").c_str());
    return true;
}

const char *const new_testament[] = {
    "Matt", "Mark", "Luke", "John",   "Acts",   "Rom",   "1Cor",  "2Cor",  "Gal",
    "Eph",  "Phil", "Col",  "1Thess", "2Thess", "1Tim",  "2Tim",  "Titus", "Phlm",
    "Heb",  "Jas",  "1Pet", "2Pet",   "1John",  "2John", "3John", "Jude",  "Rev",
};
const char *const old_testament[] = {
    "Gen",  "Exod", "Lev",  "Num",  "Deut", "Josh",  "Judg", "Ruth", "1Sam", "2Sam", "1Kgs", "2Kgs", "1Chr",
    "2Chr", "Ezra", "Neh",  "Esth", "Job",  "Ps",    "Prov", "Eccl", "Song", "Isa",  "Jer",  "Lam",  "Ezek",
    "Dan",  "Hos",  "Joel", "Amos", "Obad", "Jonah", "Mic",  "Nah",  "Hab",  "Zeph", "Hag",  "Zech", "Mal",
};

struct Verse {
    const char *ref;
    const char *markup;
};

// The special verses; every other book gets the module's plain first verse.
// "ἀρχῇ" in John 1:1 is written decomposed (alpha, psili, rho, chi, eta,
// perispomeni, ypogegrammeni), which the line must give composed.
const Verse greek_verses[] = {
    {"Matt.2.23",
     "<w lemma=\"strong:G2532\">καὶ</w> ἐλθὼν κατῴκησεν εἰς πόλιν λεγομένην Ναζαρέτ<note type=\"crossReference\">"
     "<reference osisRef=\"Mark.1.24\">Mark 1:24</reference></note>· ὅπως πληρωθῇ τὸ ῥηθὲν διὰ τῶν προφητῶν ὅτι "
     "<w lemma=\"G3480\" morph=\"robinson:N-NSM\">Ναζωραῖος</w><note placement=\"foot\">or, Nazarene</note>"
     "<w lemma=\"strong:G2564\">κληθήσεται</w>."},
    {"John.1.1",
     "<w lemma=\"strong:G1722\">Ἐν</w> <w lemma=\"G746\">\xE1\xBC\x80\xCF\x81\xCF\x87\xCE\xB7\xCD\x82\xCD\x85</w> ἦν ὁ "
     "<w lemma=\"strong:G3056\">λόγος</w><note placement=\"foot\">the Word</note>, καὶ ὁ λόγος ἦν πρὸς τὸν θεόν,"
     "<note placement=\"foot\">with God</note><w lemma=\"strong:G2532\">καὶ</w> θεὸς ἦν ὁ λόγος."},
    {"John.1.14", "Καὶ ὁ <w lemma=\"strong:G3056\">Λόγος</w> σὰρξ ἐγένετο καὶ ἐσκήνωσεν ἐν ἡμῖν"},
    {"John.19.19", "ἔγραψεν δὲ καὶ τίτλον ὁ Πιλᾶτος· ἦν δὲ γεγραμμένον· <inscription>ΙΗΣΟΥΣ Ο ΝΑΖΩΡΑΙΟΣ Ο ΒΑΣΙΛΕΥΣ "
                   "ΤΩΝ ΙΟΥΔΑΙΩΝ</inscription>."},
    {"Rev.19.13", "καὶ κέκληται τὸ ὄνομα αὐτοῦ ὁ <hi type=\"bold\">ΛΌΓΟΣ</hi> τοῦ θεοῦ."},
};
const char greek_first_verse[] = "<w lemma=\"strong:G746\">Ἀρχὴ</w> τοῦ βιβλίου.";

const Verse hebrew_verses[] = {
    {"Gen.1.1", "<title type=\"section\">The creation</title><w lemma=\"strong:H7225\">בְּרֵאשִׁית</w> "
                "<w lemma=\"H1254\">בָּרָא</w> <w lemma=\"strong:H430\">אֱלֹהִים</w><note type=\"crossReference\">"
                "<reference osisRef=\"John.1.1\">John 1:1</reference></note><w>אֵת</w> הַשָּׁמַיִם וְאֵת "
                "הָאָרֶץ<seg type=\"x-sof-pasuq\">׃</seg>"},
    {"Ps.3.1", "<title type=\"psalm\" canonical=\"true\">מִזְמוֹר לְדָוִד</title> <lg><l><divineName>יְהוָה</divineName> "
               "מָה<seg type=\"x-maqqef\">־</seg>רַבּוּ צָרָי</l></lg>"},
    {"Ps.3.2", "<lg><l>רַבִּים אֹמְרִים לְנַפְשִׁי</l><l>אֵין יְשׁוּעָתָה לּוֹ</l></lg>"},
};
// Psalm 4's title stands before its first verse, where osis2mod keeps it in
// the chapter's heading.
const char hebrew_psalm_four[] =
    "<chapter osisID=\"Ps.4\"><title type=\"psalm\" canonical=\"true\">לַמְנַצֵּחַ בִּנְגִינוֹת מִזְמוֹר "
    "לְדָוִד</title><verse osisID=\"Ps.4.1\">בְּקָרְאִי עֲנֵנִי</verse></chapter>";
const char hebrew_first_verse[] = "<w lemma=\"strong:H1961\">וַיְהִי</w> דָבָר.";

std::string osis_document(const std::string &work, const std::string &language, const std::string &body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<osis xmlns=\"http://www.bibletechnologies.net/2003/OSIS/namespace\">\n"
           "<osisText osisIDWork=\""
           + work + "\" osisRefWork=\"Bible\" xml:lang=\"" + language
           + "\">\n"
             "<header><work osisWork=\""
           + work + "\"><title>" + work + "</title></work></header>\n" + body + "</osisText>\n</osis>\n";
}

// A book of chapters; `verses` are the special ones, the rest of the book is
// its first verse.
std::string osis_book(const std::string &book, const Verse *verses, size_t count, const std::string &first,
                      const std::string &extra_chapter = std::string())
{
    std::vector<std::pair<std::string, std::string>> own;
    for (size_t i = 0; i < count; ++i)
        if (std::string(verses[i].ref).rfind(book + ".", 0) == 0)
            own.emplace_back(verses[i].ref, verses[i].markup);
    if (own.empty() || own.front().first.rfind(book + ".1.", 0) != 0)
        own.insert(own.begin(), {book + ".1.1", first});
    std::string out = "<div type=\"book\" osisID=\"" + book + "\">\n";
    std::string chapter;
    for (const auto &[ref, markup] : own) {
        const std::string c = ref.substr(0, ref.rfind('.'));
        if (c != chapter) {
            if (!chapter.empty())
                out += "</chapter>\n";
            chapter = c;
            out += "<chapter osisID=\"" + c + "\">\n";
        }
        out += "<verse osisID=\"" + ref + "\">" + markup + "</verse>\n";
    }
    out += "</chapter>\n" + extra_chapter + "</div>\n";
    return out;
}

bool run_osis2mod(const fs::path &data, const fs::path &document, const char *versification)
{
    const std::string out = data.string(), doc = document.string();
    const char *args[] = {"osis2mod", out.c_str(), doc.c_str(), "-N", "-v", versification, nullptr};
    // Its report is no part of the tests' output unless it fails.
    const std::string log = doc + ".log";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = -1;
    const int spawned = posix_spawnp(&pid, "osis2mod", &actions, nullptr, const_cast<char *const *>(args), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    if (spawned != 0) {
        std::fprintf(stderr, "make_module: osis2mod cannot be run (Debian's libsword-utils has it)\n");
        return false;
    }
    const bool made = ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (!made)
        std::fprintf(stderr, "make_module: osis2mod failed on %s:\n%s", doc.c_str(),
                     (std::stringstream() << std::ifstream(log).rdbuf()).str().c_str());
    fs::remove(log);
    return made;
}

bool make_osis(const fs::path &root, const std::string &name, const std::string &conf, const std::string &language,
               const char *versification, const std::string &body)
{
    const std::string folder = "./modules/texts/rawtext/" + name + "/";
    write_conf(root, name,
               "DataPath=" + folder + "\nModDrv=RawText\nSourceType=OSIS\nEncoding=UTF-8\nVersification="
                   + versification + "\nLang=" + language + "\n" + conf);
    const fs::path data = root / folder;
    fs::remove_all(data);
    fs::create_directories(data);
    const fs::path document = root / (name + ".osis.xml");
    std::ofstream(document) << osis_document(name, language, body);
    const bool made = run_osis2mod(data, document, versification);
    fs::remove(document);
    return made;
}

bool make_osis_modules(const fs::path &root)
{
    std::string greek, hebrew;
    for (const char *book : new_testament)
        greek += osis_book(book, greek_verses, std::size(greek_verses), greek_first_verse);
    for (const char *book : old_testament)
        hebrew += osis_book(book, hebrew_verses, std::size(hebrew_verses), hebrew_first_verse,
                            std::string(book) == "Ps" ? hebrew_psalm_four : "");
    const Verse tobit[] = {{"Tob.1.1", "Βίβλος λόγων Τωβιθ."}};
    const Verse sirach[] = {{"Sir.1.1", "Πᾶσα σοφία παρὰ κυρίου."}};
    return make_osis(root, "GreekNT", "Abbreviation=GNT\nDescription=Greek New Testament\n", "grc", "KJV", greek)
           && make_osis(root, "HebrewOT", "Abbreviation=HOT\nDescription=Hebrew Old Testament\n", "he", "KJV", hebrew)
           && make_osis(root, "Apocrypha", "Description=John with two books more\n", "grc", "KJVA",
                        osis_book("John", greek_verses, std::size(greek_verses), greek_first_verse)
                            + osis_book("Tob", tobit, 1, "") + osis_book("Sir", sirach, 1, ""))
           && make_osis(root, "TobitOnly", "Description=Tobit alone\n", "grc", "KJVA", osis_book("Tob", tobit, 1, ""));
}

// A Bible text whose words carry Strong's numbers in every form modules
// write them, for the words' record. Its verses hold, in this order:
// Gen 1:1   numbers with the prefix and without, several in one lemma, one
//           number on two words, a word without numbers, and a number in a
//           note (no word of the line);
// Ps 3:1    a canonical title in the heading entry with a numbered word, and
//           the divine name inside a numbered word;
// John 1:1  a decomposed word before numbered ones, whose places composing
//           moves;
// John 3:16 one number on two words apart, "strong:G1 G2" (the prefix once),
//           a token of another kind, and leading zeros.
// Beside it Plain, a text without any number.
const Verse numbered_verses[] = {
    {"Gen.1.1", "<w lemma=\"strong:H7225\">In the beginning</w> <w lemma=\"H430\">God</w> "
                "<w lemma=\"strong:H1254 strong:H853\">created</w> the <w lemma=\"strong:H8064\">heaven</w>"
                "<note placement=\"foot\">or, <w lemma=\"strong:H8064\">skies</w></note> <w>and</w> "
                "<w lemma=\"strong:H853 strong:H776\">the earth</w>."},
    {"Ps.3.1", "<w lemma=\"strong:H3068\"><divineName>Lord</divineName></w>, how are they "
               "<w lemma=\"strong:H7231\">increased</w>!"},
    {"John.1.1", "Ἐν \xE1\xBC\x80\xCF\x81\xCF\x87\xCE\xB7\xCD\x82\xCD\x85 ἦν ὁ <w lemma=\"strong:G3056\">λόγος</w>, "
                 "<w lemma=\"G2532\">καὶ</w> ὁ λόγος."},
    {"John.3.16", "<w lemma=\"strong:G1063\">For</w> God so <w lemma=\"strong:G0025\">loved</w> the world, that "
                  "<w lemma=\"lemma.TR:ἀπόλλυμι strong:G622\">should</w> not <w lemma=\"strong:G622\">perish</w>, "
                  "<w lemma=\"strong:G1 G2\">but</w> have life."},
};
const char numbered_psalm_three[] =
    "<chapter osisID=\"Ps.3\"><title type=\"psalm\" canonical=\"true\">A <w lemma=\"strong:H4210\">Psalm</w> "
    "of David.</title><verse osisID=\"Ps.3.1\">";

// Runs a program of libsword-utils with its report in a log that is shown
// only when it fails.
bool run_tool(const std::vector<std::string> &command, const std::string &log)
{
    std::vector<char *> args;
    for (const std::string &a : command)
        args.push_back(const_cast<char *>(a.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = -1;
    const int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    const bool ran = spawned == 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (!ran)
        std::fprintf(stderr, "make_module: %s failed:\n%s", args[0],
                     (std::stringstream() << std::ifstream(log).rdbuf()).str().c_str());
    fs::remove(log);
    return ran;
}

// A Strong's dictionary as Debian's are made: a compressed lexicon (imp2ld)
// of TEI entries keyed by the number padded to five digits.
bool make_dictionary(const fs::path &root, const std::string &name, const std::string &conf,
                     const std::vector<std::pair<std::string, std::string>> &entries)
{
    const std::string folder = "./modules/lexdict/zld/" + name + "/";
    write_conf(root, name, "DataPath=" + folder + "dict\nModDrv=zLD\nSourceType=TEI\nCompressType=ZIP\n" + conf);
    fs::remove_all(root / folder);
    fs::create_directories(root / folder);
    const fs::path imp = root / (name + ".imp");
    {
        std::ofstream out(imp);
        for (const auto &[key, entry] : entries)
            out << "$$$" << key << "\n" << entry << "\n";
    }
    const bool made = run_tool({"imp2ld", imp.string(), "-o", (root / folder / "dict").string(), "-z", "z"},
                               imp.string() + ".log");
    fs::remove(imp);
    return made;
}

// The dictionaries of the numbered module's words, a few entries each, in
// the markup of Debian's; the Hebrew one's .conf names no encoding, as
// Debian's does.
bool make_dictionaries(const fs::path &root)
{
    return make_dictionary(
               root, "TinyGreek", "Feature=GreekDef\nEncoding=UTF-8\nDescription=A few Greek words\n",
               {{"00025", "<entryFree n=\"00025\"> <orth>ἀγαπάω</orth> <orth type=\"writing\">A)GAPA/W</orth> <orth "
                          "rend=\"bold\" type=\"trans\">agapáō</orth> <pron rend=\"italic\">ag-ap-ah'-o</pron><lb/> <lb/> "
                          "<def><orig>perhaps from <orth>ἄγαν</orth> <orth type=\"writing\">A)/GAN</orth> <orth "
                          "rend=\"bold\" type=\"trans\">ágan</orth> (much);</orig><lb/> to love:--(be-)love(-ed). "
                          "Compare <ref target=\"StrongsGreek:5368\">G5368</ref>.</def> </entryFree>"},
                {"00026", "<entryFree n=\"00026\"> <orth>ἀγάπη</orth> <orth type=\"writing\">A)GA/PH</orth> <orth "
                          "rend=\"bold\" type=\"trans\">agápē</orth> <pron rend=\"italic\">ag-ah'-pay</pron><lb/> "
                          "<lb/> <def><orig>from <ref target=\"StrongsGreek:25\">G25</ref>;</orig><lb/> love, i.e. "
                          "affection &amp; benevolence:--charity, love. </def> </entryFree>"},
                {"00622", "<entryFree n=\"00622\"> <orth>ἀπόλλυμι</orth> <orth rend=\"bold\" "
                          "type=\"trans\">apóllymi</orth> <pron rend=\"italic\">ap-ol'-loo-mee</pron><lb/> "
                          "<def>to destroy:--perish.</def> </entryFree>"}})
           && make_dictionary(root, "TinyHebrew", "Feature=HebrewDef\nDescription=A few Hebrew words\n",
                              {{"00430", "<entryFree n=\"430\"> <orth>אלהים</orth><lb/> <orth rend=\"bold\" "
                                         "type=\"trans\">'ĕlôhîym</orth> <pron rend=\"italic\">el-o-heem'</pron><lb/> "
                                         "<def>Plural of <ref target=\"StrongsHebrew:433\">H433</ref>; <hi "
                                         "rend=\"italic\">gods</hi>: - {angels} God.</def> </entryFree>"}});
}

bool make_numbered_module(const fs::path &root)
{
    std::string body = osis_book("Gen", numbered_verses, std::size(numbered_verses), "");
    // Psalm 3 with its title, the way osis2mod takes it into the heading.
    body += "<div type=\"book\" osisID=\"Ps\">\n" + std::string(numbered_psalm_three) + numbered_verses[1].markup
            + "</verse></chapter>\n</div>\n";
    body += osis_book("John", numbered_verses, std::size(numbered_verses), "");
    return make_osis(root, "Numbered", "Abbreviation=NUM\nDescription=Words with numbers\n", "en", "KJV", body)
           && make_osis(root, "Plain", "Description=No numbers\n", "en", "KJV",
                        osis_book("Gen", nullptr, 0, "<w>In</w> the beginning."));
}

bool make_versified_modules(const fs::path &root)
{
    const Verse hebrew[] = {
        {"Gen.1.1", "Gen 1:1 in Hebrew numbers."},
        {"Ps.3.1", "Title of Psalm 3."},
        {"Ps.3.2", "Psalm 3 verse 2."},
        {"Ps.3.9", "Psalm 3 verse 9."},
        {"Mal.3.18", "Malachi 3:18."},
        {"Mal.3.19", "Malachi 3:19."},
        {"Mal.3.24", "Malachi 3:24."},
    };
    const Verse russian[] = {
        {"Num.12.15", "Numbers 12:15."}, {"Num.13.1", "Numbers 13:1."}, {"Num.13.2", "Numbers 13:2."}};
    const Verse revised[] = {{"Rom.16.23", "Romans 16:23."},
                             {"Rom.16.24", "Romans 16:24."},
                             {"3John.1.14", "Third John 1:14."},
                             {"3John.1.15", "Third John 1:15."}};
    const auto books = [](const Verse *verses, size_t count, std::initializer_list<const char *> names) {
        std::string body;
        for (const char *name : names)
            body += osis_book(name, verses, count, "");
        return body;
    };
    return make_osis(root, "Hebrew", "Abbreviation=HEB\nDescription=Hebrew numbers\n", "he", "Leningrad",
                     books(hebrew, std::size(hebrew), {"Gen", "Ps", "Mal"}))
           && make_osis(root, "Russian", "Abbreviation=RUS\nDescription=Russian numbers\n", "ru", "Synodal",
                        books(russian, std::size(russian), {"Num"}))
           && make_osis(root, "Revised", "Abbreviation=REV\nDescription=Revised numbers\n", "en", "NRSVA",
                        books(revised, std::size(revised), {"Rom", "3John"}));
}

} // namespace

int main(int argc, char **argv)
{
    const bool bibles = argc > 3 && std::string(argv[2]) == "--bible";
    const bool osis = argc == 3 && std::string(argv[2]) == "--osis";
    const bool words = argc == 3 && std::string(argv[2]) == "--words";
    const bool versified = argc == 3 && std::string(argv[2]) == "--versified";
    if (argc != 2 && !bibles && !osis && !words && !versified) {
        std::fprintf(stderr, "usage: make_module DIR [--bible NAME:ABBREVIATION:LANGUAGE:VERSION:DESCRIPTION...]\n"
                             "       make_module DIR --osis\n"
                             "       make_module DIR --words\n"
                             "       make_module DIR --versified\n");
        return 2;
    }
    const fs::path root = argv[1];
    fs::create_directories(root / "mods.d");
    if (words) {
        if (!make_numbered_module(root) || !make_dictionaries(root)) {
            std::fprintf(stderr, "make_module: cannot make the numbered module in %s\n", root.c_str());
            return 1;
        }
        return 0;
    }
    if (osis) {
        if (!make_osis_modules(root)) {
            std::fprintf(stderr, "make_module: cannot make the OSIS modules in %s\n", root.c_str());
            return 1;
        }
        return 0;
    }
    if (versified) {
        if (!make_versified_modules(root)) {
            std::fprintf(stderr, "make_module: cannot make the versified modules in %s\n", root.c_str());
            return 1;
        }
        return 0;
    }
    if (bibles) {
        for (int i = 3; i < argc; ++i) {
            if (!make_bible(root, argv[i])) {
                std::fprintf(stderr, "make_module: cannot make the module %s in %s\n", argv[i], root.c_str());
                return 1;
            }
        }
        return 0;
    }

    const fs::path whole = root / "modules/texts/rawtext/whole";
    const fs::path partial = root / "modules/texts/rawtext/partial";
    const fs::path notes = root / "modules/comments/rawcom/notes";
    const fs::path empty = root / "modules/texts/rawtext/empty";
    for (const fs::path &dir : {whole, partial, notes, empty})
        fs::create_directories(dir);

    write_conf(root, "Whole",
               "DataPath=./modules/texts/rawtext/whole/\nModDrv=RawText\nSourceType=OSIS\n"
               "Encoding=UTF-8\nAbbreviation=WHL\nDescription=Every book in one verse\n"
               "GlobalOptionFilter=OSISStrongs\nGlobalOptionFilter=OSISFootnotes\n"
               "GlobalOptionFilter=OSISHeadings\n");
    write_conf(root, "Partial",
               "DataPath=./modules/texts/rawtext/partial/\nModDrv=RawText\nSourceType=OSIS\n"
               "Encoding=UTF-8\nDescription=Genesis alone\n");
    write_conf(root, "Notes",
               "DataPath=./modules/comments/rawcom/notes/\nModDrv=RawCom\nSourceType=Plain\n"
               "Encoding=UTF-8\nDescription=A commentary\n");

    write_conf(root, "Empty",
               "DataPath=./modules/texts/rawtext/empty/\nModDrv=RawText\nSourceType=OSIS\n"
               "Encoding=UTF-8\nDescription=No verse at all\n");

    if (RawText::createModule(whole.c_str()) || RawText::createModule(partial.c_str())
        || RawCom::createModule(notes.c_str()) || RawText::createModule(empty.c_str())) {
        std::fprintf(stderr, "make_module: cannot create the modules in %s\n", root.c_str());
        return 1;
    }

    {
        RawText module(whole.c_str());
        VerseKey key;
        every_book(module, marked_up_verse);
        set_verse(module, key, "Gen.1.2", "  <note placement=\"foot\">only a note</note> ");
        set_verse(module, key, "Gen.1.3", "And there was light.");
        set_verse(module, key, "Gen.2.1", "Thus <w lemma=\"strong:H3615\">the heavens</w> were finished.");
        // The heading entry of Psalm 1 (its verse 0) holds a title of the
        // text, and a heading that is none.
        VerseKey heading;
        heading.setIntros(true);
        set_verse(module, heading, "Ps.1.0",
                  "<chapter osisID=\"Ps.1\" sID=\"Ps.1\"/> <title>BOOK 1</title> <title canonical=\"true\" "
                  "type=\"psalm\">A <divineName>Lord</divineName>'s song.</title> <lg sID=\"a\"/>");
    }
    {
        RawText module(partial.c_str());
        VerseKey key;
        set_verse(module, key, "Gen.1.1", "In the beginning.");
    }
    {
        RawCom module(notes.c_str());
        VerseKey key;
        set_verse(module, key, "Gen.1.1", "A remark on the first verse.");
    }
    return 0;
}
