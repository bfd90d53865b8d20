// The least a Qt 6 program does to show text in a maximised window: a
// read-only plain-text view with three lines, nothing else. The end-to-end
// start-up benchmark (bench/e2e_startup.sh) starts it and Versaloom in turn,
// timed the same way, from exec to the text's pixels on the screen.

#include <QApplication>
#include <QPlainTextEdit>

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    QPlainTextEdit view;
    view.setReadOnly(true);
    view.setPlainText(QStringLiteral("Genesis\n"
                                     "1:1 In the beginning God created the heaven and the earth.\n"
                                     "1:2 And the earth was without form, and void."));
    view.setWindowTitle(QStringLiteral("startup floor"));
    view.showMaximized();
    return application.exec();
}
