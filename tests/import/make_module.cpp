// Builds a small SWORD library for the importer's tests:
//   make_module DIR
// makes DIR/mods.d and three modules in it:
//   Whole    a Bible text with verse 1:1 of every book, in OSIS markup that
//            carries everything the importer must strip (Strong's numbers, a
//            footnote, a heading, a paragraph mark, ragged white space), plus
//            two more verses of Genesis and one left empty;
//   Partial  a Bible text that holds Genesis alone;
//   Notes    a commentary, which is no Bible text.
// or, given modules to make,
//   make_module DIR --bible NAME:ABBREVIATION:LANGUAGE:VERSION:DESCRIPTION...
// makes (or makes anew) only those: Bible texts with verse 1:1 of every book,
// "Text of NAME, version VERSION.". A VERSION of "-" leaves the Version entry
// out (and the verse says "version -"); an empty field is left out too.
#include <rawcom.h>
#include <rawtext.h>
#include <swbuf.h>
#include <versekey.h>
#include <versificationmgr.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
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

} // namespace

int main(int argc, char **argv)
{
    const bool bibles = argc > 3 && std::string(argv[2]) == "--bible";
    if (argc != 2 && !bibles) {
        std::fprintf(stderr, "usage: make_module DIR [--bible NAME:ABBREVIATION:LANGUAGE:VERSION:DESCRIPTION...]\n");
        return 2;
    }
    const fs::path root = argv[1];
    fs::create_directories(root / "mods.d");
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
    for (const fs::path &dir : {whole, partial, notes})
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

    if (RawText::createModule(whole.c_str()) || RawText::createModule(partial.c_str())
        || RawCom::createModule(notes.c_str())) {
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
