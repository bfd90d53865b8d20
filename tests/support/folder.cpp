/*
 * Gives a test a temporary folder as its working directory and fills it with Bible text. The
 * folder is entered on construction and left on destruction, while files are reached by their path
 * inside it. The small Bible gets one file for each catalogue name, and the whole text is joined
 * from the same bytes, so the two agree.
 */
#include "folder.h"

#include "scripture/core/bible_file_names.h"
#include "scripture/core/book_names.h"
#include "scripture/core/text_folder_files.h"

#include <QDir>
#include <QFile>

namespace fixture {

// The working directory belongs to the whole process, so nested folders must go in reverse order
// of their making.
Folder::Folder() : previous(QDir::currentPath())
{
    if (!dir.isValid() || !QDir::setCurrent(dir.path()))
        qFatal("cannot make and enter a temporary folder: %s", qPrintable(dir.errorString()));
}

Folder::~Folder()
{
    // This runs before the members are destroyed, so the process has left the folder by the time
    // it is removed.
    QDir::setCurrent(previous);
}

QString Folder::path() const
{
    return dir.path();
}

QString Folder::file_path(const QString &name) const
{
    return dir.filePath(name);
}

void Folder::write(const QString &name, const QByteArray &bytes) const
{
    QFile f(dir.filePath(name));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        qFatal("cannot write fixture %s", qPrintable(name));
}

QByteArray Folder::read(const QString &name) const
{
    QFile f(dir.filePath(name));
    // A missing file and an empty one both read as empty bytes.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool Folder::make_folder(const QString &name) const
{
    return QDir(dir.path()).mkdir(name);
}

QString book_file(const QString &display_name)
{
    for (const QString &file : BibleFileNames::files()) {
        if (scripture::clean(file) == display_name)
            return file;
    }
    qFatal("the catalogue has no book shown as %s", qPrintable(display_name));
}

void write_small_bible(const Folder &folder, const QList<QPair<QString, QByteArray>> &books)
{
    const QStringList catalogue = BibleFileNames::files();
    // Checked before anything is written, because the loop below walks the catalogue and would
    // silently pass over an unknown name.
    for (const auto &b : books) {
        if (!catalogue.contains(b.first))
            qFatal("the catalogue holds no book file %s", qPrintable(b.first));
    }
    QByteArray whole;
    for (int i = 0; i < catalogue.size(); ++i) {
        const QString &name = catalogue[i];
        QByteArray text;
        // Kept apart from the text, so a book given with empty bytes stays empty instead of
        // getting the filler verses.
        bool given = false;
        for (const auto &b : books) {
            if (b.first == name) {
                text = b.second;
                given = true;
            }
        }
        if (!given) {
            const QByteArray n = QByteArray::number(i + 1);
            text = "1:1 Book " + n
                   + " chapter one, first verse.\n"
                     "1:2 Book "
                   + n
                   + " chapter one, second verse.\n"
                     "2:1 Book "
                   + n + " chapter two, only verse.\n";
        }
        folder.write(name, text);
        if (i)
            whole += "\n";
        whole += scripture::clean(name).toUtf8() + "\n" + text;
        // Text without a final line end gets one here, but its own file keeps the bytes as given.
        if (!whole.endsWith('\n'))
            whole += "\n";
    }
    folder.write(scripture::text_folder::whole_text, whole);
}

} // namespace fixture
