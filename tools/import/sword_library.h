#pragma once

#include "book_text.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace sword {
class SWMgr;
class SWModule;
} // namespace sword

// The installed SWORD modules, as far as the importer needs them.
namespace importer {

// What of the Bible a module holds.
struct Holdings {
    QList<int> books;    // the catalogue's books with text, by their index in it, in its order
    QStringList further; // the names of the books beyond the catalogue that have text (not read)
};

struct ModuleInfo {
    QString name;         // the module's own name, "engKJV2006eb"
    QString abbreviation; // "KJV"; may be empty
    QString description;  // "King James Version"
    QString language;     // "en"; may be empty
    QString version;      // as text_home::module_version gives it
    QString conf;         // its .conf file; empty when it has none of its own
    QString data;         // the folder of its data files
    Holdings holdings;    // only where bibles() was asked for them
    QString versification = QStringLiteral("KJV"); // how it numbers its verses, as the library names it
};

// One line a module, in aligned columns: name, abbreviation, description.
QStringList module_table(const QList<ModuleInfo> &modules);

// One line a module for programs to read: name, abbreviation, language,
// version, description, then how many of the Old Testament's and of the New
// Testament's books of the catalogue it holds and how many further books
// (which are not read), separated by tabs (none of them holds a tab).
QStringList module_fields(const QList<ModuleInfo> &modules);

// The abbreviation of the module taken when none is named.
inline const QString default_abbreviation = QStringLiteral("KJV");

class SwordLibrary {
public:
    // Loads the module list from the usual places (SWORD_PATH, the system's
    // sword.conf, ~/.sword). OSIS text is rendered by our own rules (see
    // markup.h); the library's plain rendering, with its filters set to leave
    // out all added matter, serves only other kinds of markup. A .conf file
    // of a mods.d folder that is no regular file of a .conf file's size (a
    // FIFO, a device, a link to one) is passed over with a warning on stderr.
    SwordLibrary();
    ~SwordLibrary();
    SwordLibrary(const SwordLibrary &) = delete;
    SwordLibrary &operator=(const SwordLibrary &) = delete;

    // The installed Bible text modules, ordered by name; with `holdings`,
    // what each holds too: the catalogue's books of which it stores a verse
    // (told by its index, so quickly; a book whose stored verses hold no text
    // at all would be counted, though the import leaves it out), and the
    // further books it holds.
    QList<ModuleInfo> bibles(bool holdings = false) const;

    // The module named `name` (its name, or else its abbreviation, as
    // written; another letter case finds one only where it fits no other),
    // or with an empty `name` the one abbreviated "KJV". Fails, with a
    // message that lists the installed Bible texts, when there is no such
    // module, when the name fits several alike but for letter case, and when
    // the module is no Bible text.
    bool find(const QString &name, ModuleInfo *found, QString *error) const;

    // Reads the books of the catalogue that the module `find` gave holds,
    // each in the catalogue's order whatever the module's own order is, and
    // gives in `further` the names of the books beyond the catalogue it holds
    // too, which are not read. A chapter's canonical titles lead the line of
    // its first verse. Verses the module leaves empty are left out, and so
    // is a book without any verse; a module that holds none of the
    // catalogue's books fails the import. `progress` is told how many books
    // are done; when `interrupted` turns true the reading stops and fails.
    bool read_books(const ModuleInfo &module, const std::function<void(int)> &progress,
                    const std::function<bool()> &interrupted, QList<Book> *books, QStringList *further,
                    QString *error) const;

    // The installed Strong's dictionaries: lexicons whose .conf names the
    // feature GreekDef or HebrewDef, one of each (a module named
    // "Strongs..." first, else the first by name), with the letter their
    // numbers take, 'G' or 'H' (see dictionaries.h).
    QList<std::pair<QChar, sword::SWModule *>> strongs_dictionaries() const;

private:
    sword::SWModule *module(const QString &name) const;
    std::unique_ptr<sword::SWMgr> mgr_;
};

} // namespace importer
