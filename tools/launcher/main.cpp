// versaloom-start: what the desktop menu runs. The program reads its text
// from its current folder and takes no options, so this starts it in the
// folder of the user's Bible text, ${XDG_DATA_HOME:-~/.local/share}/
// versaloom/<module>: asking which text when more than one is installed,
// importing the chosen one with a window that says so the first time, and
// again when its module has been updated. When that cannot be done, a
// window says why: started from a menu, nobody reads stderr.
//
// No shell and no PATH search is involved: the two programs run are the ones
// installed beside this one, found through the kernel's link to our own
// executable, so neither file names nor the environment choose them.
#include "launch.h"
#include "platform/core/folder_claim.h"
#include "std_descriptors.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QString>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <unistd.h>

namespace {

const char program_name[] = "versaloom";
const char importer_name[] = "versaloom-import";

const char usage[] = "Usage: versaloom-start [--choose]\n"
                     "\n"
                     "Starts Versaloom on the Bible text chosen before, or asks which one\n"
                     "when more than one is installed; imports it first when needed.\n"
                     "\n"
                     "  --choose  ask which Bible text to open, whatever was chosen before.\n"
                     "  --help    show this text.\n";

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

// Starts the program in `folder`; returns only when that fails. The lock on
// the folder of all texts ends with the exec; the one that tells later
// starts that the folder is in use goes on with the program.
int start_program(const QString &folder, const QString &program)
{
    if (::chdir(QFile::encodeName(folder).constData()) != 0)
        return fail(QStringLiteral("The folder %1 cannot be entered: %2.")
                        .arg(folder, QString::fromLocal8Bit(std::strerror(errno))));
    launcher::hold_in_use(QStringLiteral("."));
    const QByteArray path = QFile::encodeName(program);
    std::fflush(nullptr); // what the importer reported, before exec drops it
    char *const args[] = {const_cast<char *>(path.constData()), nullptr};
    ::execv(path.constData(), args);
    return fail(QStringLiteral("The program %1 cannot be started: %2.")
                    .arg(program, QString::fromLocal8Bit(std::strerror(errno))));
}

} // namespace

int main(int argc, char **argv)
{
    // Before anything is opened: the program inherits them at exec.
    std_descriptors::make_valid();
    platform::folder_claim::pass_over_unusable_runtime_folder();
    bool choose = false;
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg = argv[i];
        if (arg == "--choose") {
            choose = true;
        } else if (arg == "--help" || arg == "-h") {
            std::fputs(usage, stdout);
            return 0;
        } else {
            say(QStringLiteral("unknown argument \"%1\"; try 'versaloom-start --help'")
                    .arg(QString::fromLocal8Bit(arg)));
            return 2;
        }
    }

    const QString bin = own_folder();
    if (bin.isEmpty())
        return fail(QStringLiteral("The folder versaloom-start is installed in cannot be found."));
    const launcher::Programs programs{bin + QLatin1Char('/') + QLatin1String(program_name),
                                      bin + QLatin1Char('/') + QLatin1String(importer_name)};

    // The usual start opens the remembered text without a window system;
    // asking or importing needs one, which the program must not inherit.
    launcher::Outcome outcome = choose ? launcher::Outcome{} : launcher::quick_open();
    if (outcome.kind != launcher::Outcome::open) {
        QApplication app(g_argc, g_argv);
        outcome = launcher::launch(programs, choose);
        if (outcome.kind == launcher::Outcome::failed)
            return fail(outcome.message);
    }
    if (outcome.kind == launcher::Outcome::quit)
        return outcome.status;
    return start_program(outcome.folder, programs.program);
}
