// versaloom-start: what the desktop menu runs. The program reads its text
// from its current folder and takes no options, so this starts it in the
// user's King James folder, ${XDG_DATA_HOME:-~/.local/share}/versaloom/kjv,
// importing the text into that folder the first time, with a window that
// says so. When the import cannot be done, a window says why: started from a
// menu, nobody reads stderr.
//
// No shell and no PATH search is involved: the two programs run are the ones
// installed beside this one, found through the kernel's link to our own
// executable, so neither file names nor the environment choose them.
#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QProgressDialog>
#include <QString>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <pwd.h>
#include <unistd.h>

namespace {

const char program_name[] = "versaloom";
const char importer_name[] = "versaloom-import";
const char package_name[] = "sword-text-kjv";

int g_argc = 1;
char g_arg0[] = "versaloom-start";
char *g_argv[] = {g_arg0, nullptr};

void say(const QString &message)
{
    std::fprintf(stderr, "versaloom-start: %s\n", message.toLocal8Bit().constData());
}

// The folder this launcher is installed in.
QString own_folder()
{
    const QString self = QFile::symLinkTarget(QStringLiteral("/proc/self/exe"));
    return self.isEmpty() ? QString() : QFileInfo(self).absolutePath();
}

// ${XDG_DATA_HOME:-$HOME/.local/share}; a relative XDG_DATA_HOME is ignored,
// as the XDG base directory rules ask.
QString data_home()
{
    const QByteArray xdg = qgetenv("XDG_DATA_HOME");
    if (xdg.startsWith('/'))
        return QFile::decodeName(xdg);
    QByteArray home = qgetenv("HOME");
    if (home.isEmpty()) {
        if (const passwd *pw = ::getpwuid(::getuid()); pw && pw->pw_dir)
            home = pw->pw_dir;
    }
    return QFile::decodeName(home) + QStringLiteral("/.local/share");
}

// Shows `message` in a window of its own (and on stderr) and gives the exit
// status 1. Plain text: the message may hold file names.
int fail(const QString &message)
{
    say(message);
    std::unique_ptr<QApplication> own;
    if (!qApp)
        own = std::make_unique<QApplication>(g_argc, g_argv);
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Versaloom cannot start"), message, QMessageBox::Close);
    box.setTextFormat(Qt::PlainText);
    box.exec();
    return 1;
}

// Starts the program in `folder`; returns only when that fails.
int start_program(const QString &folder, const QString &program)
{
    if (::chdir(QFile::encodeName(folder).constData()) != 0)
        return fail(QStringLiteral("The folder %1 cannot be entered: %2.")
                        .arg(folder, QString::fromLocal8Bit(std::strerror(errno))));
    const QByteArray path = QFile::encodeName(program);
    std::fflush(nullptr); // what the importer reported, before exec drops it
    char *const args[] = {const_cast<char *>(path.constData()), nullptr};
    ::execv(path.constData(), args);
    return fail(QStringLiteral("The program %1 cannot be started: %2.")
                    .arg(program, QString::fromLocal8Bit(std::strerror(errno))));
}

// Whether the importer lists no Bible text at all.
bool no_bible_installed(const QString &importer)
{
    QProcess list;
    list.start(importer, {QStringLiteral("--list")});
    return list.waitForFinished(60 * 1000) && list.exitStatus() == QProcess::NormalExit && list.exitCode() == 0
           && list.readAllStandardOutput().trimmed().isEmpty();
}

// Imports the King James text into `folder`, with a window that says so;
// gives an empty text on success, else what to tell the user.
QString import_text(const QString &folder, const QString &importer)
{
    QProgressDialog dialog;
    dialog.setWindowTitle(QStringLiteral("Versaloom: first start"));
    auto *label = new QLabel;
    label->setTextFormat(Qt::PlainText);
    label->setText(QStringLiteral("Importing the King James text into\n%1\n\n"
                                  "This is done once, on the first start.")
                       .arg(folder));
    dialog.setLabel(label);
    dialog.setRange(0, 0); // the importer gives no measure of its progress
    dialog.setMinimumDuration(0);
    dialog.setAutoClose(false);
    dialog.setAutoReset(false);

    QProcess process;
    bool cancelled = false;
    QObject::connect(&dialog, &QProgressDialog::canceled, &process, [&] {
        cancelled = true;
        process.terminate(); // the importer then leaves nothing behind
    });
    QEventLoop loop;
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    dialog.show();
    process.start(importer, {QStringLiteral("--out"), folder});
    if (process.waitForStarted(-1))
        loop.exec();
    dialog.hide();

    if (process.error() == QProcess::FailedToStart)
        return QStringLiteral("The importer %1 cannot be started: %2.").arg(importer, process.errorString());
    std::fputs(process.readAllStandardOutput().constData(), stdout);
    if (process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0)
        return QString();
    if (cancelled)
        return QStringLiteral("The import was cancelled; nothing was written.");

    QString reason = QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
    reason.remove(QStringLiteral("versaloom-import: "));
    if (no_bible_installed(importer))
        return QStringLiteral("No Bible text is installed.\n\n"
                              "Versaloom reads the King James Version from the package %1. "
                              "Install it (for example: sudo apt install %1), then start "
                              "Versaloom again.")
            .arg(QLatin1String(package_name));
    return QStringLiteral("The King James text could not be imported into %1.\n\n%2\n\n"
                          "Versaloom reads it from the package %3.")
        .arg(folder, reason, QLatin1String(package_name));
}

} // namespace

int main()
{
    const QString bin = own_folder();
    if (bin.isEmpty())
        return fail(QStringLiteral("The folder versaloom-start is installed in cannot be found."));
    const QString program = bin + QLatin1Char('/') + QLatin1String(program_name);
    const QString importer = bin + QLatin1Char('/') + QLatin1String(importer_name);
    const QString folder = QDir::cleanPath(data_home() + QStringLiteral("/versaloom/kjv"));

    if (!QFileInfo(folder + QStringLiteral("/Bible.txt")).isFile()) {
        {
            // The window system is needed only for the import; the program
            // must not inherit our connection to it.
            QApplication app(g_argc, g_argv);
            if (const QString problem = import_text(folder, importer); !problem.isEmpty())
                return fail(problem);
        }
        if (!QFileInfo(folder + QStringLiteral("/Bible.txt")).isFile())
            return fail(QStringLiteral("The import gave no Bible.txt in %1.").arg(folder));
    }
    return start_program(folder, program);
}
