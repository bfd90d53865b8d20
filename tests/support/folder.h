#pragma once

// The temporary text folder that every test works in, with Qt Core alone, so
// that the tests of the core/ libraries use it without linking a GUI. The
// widget harness (app_harness.h) builds on it.

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QTemporaryDir>

namespace fixture {

// A folder of its own for one test: made empty, made the working directory,
// and left again (the working directory before restored) when it goes. A
// folder that cannot be made or entered, or a file that cannot be written,
// ends the run, since no check made after it would mean anything.
class Folder {
public:
    Folder();
    ~Folder();
    Folder(const Folder &) = delete;
    Folder &operator=(const Folder &) = delete;

    QString path() const;
    QString file_path(const QString &name) const;
    // Raw bytes, so that the test decides every line end.
    void write(const QString &name, const QByteArray &bytes) const;
    // The file's bytes; empty when it cannot be read.
    QByteArray read(const QString &name) const;
    // A folder of that name inside this one; whether it could be made.
    bool make_folder(const QString &name) const;

private:
    QTemporaryDir dir;
    QString previous;
};

// The catalogue's book file of the book shown as `display_name` ("Song Of
// Solomon" gives the file of the Song of Solomon), so that a test names a
// book as the user sees it and the file's name comes from the catalogue
// alone. A name the catalogue has no book for ends the run.
QString book_file(const QString &display_name);

// Writes a small Bible into the folder: every catalogue book file (each a
// short, well-formed book of two chapters unless `books` gives its text) and
// the whole text made of them. A book file in `books` that the catalogue does
// not hold ends the run, so that a misspelt name cannot pass unnoticed.
void write_small_bible(const Folder &folder, const QList<QPair<QString, QByteArray>> &books = {});

} // namespace fixture
