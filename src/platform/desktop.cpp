// What the program asks of the desktop beyond its windows: the toolkit
// itself, the colour theme, popups, the busy cursor, the clipboard and the
// application icon.

#include "gui_internal.h"

#include "platform/core/workers.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QMimeData>
#include <QPointer>
#include <QProxyStyle>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QStandardPaths>
#include <QStyleFactory>
#include <QVBoxLayout>

#include <algorithm>

#ifdef VERSALOOM_HAS_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

namespace platform {

namespace {

QString g_icon_path = QStringLiteral(VERSALOOM_ICON_FILE);

// The room a popup's text may take on the screen the popup opens on: the
// rest goes to its frame, its margins and its buttons.
QSize text_room(const QWidget *over)
{
    const QScreen *screen = over ? over->screen() : QGuiApplication::primaryScreen();
    const QSize available = screen ? screen->availableGeometry().size() : QSize(800, 600);
    return (available - QSize(80, 160)).expandedTo(QSize(160, 80));
}

// A text that would make the popup larger than the screen scrolls inside
// it, so that the popup and its buttons stay in reach.
QWidget *within_screen(QLabel *label, const QWidget *over)
{
    const QSize room = text_room(over);
    QSize wanted = label->sizeHint();
    // A wrapped text is as wide as the room, or as its longest word.
    if (label->wordWrap() && wanted.width() > room.width()) {
        const int width = std::max(room.width(), label->minimumSizeHint().width());
        wanted = QSize(width, label->heightForWidth(width));
    }
    if (wanted.width() <= room.width() && wanted.height() <= room.height())
        return label;
    auto *scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setWidget(label);
    const int bar = scroll->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    scroll->setMinimumSize((wanted + QSize(bar + 4, bar + 4)).boundedTo(room));
    return scroll;
}

// A popup's face: the program's title and icon, the text, and OK (with
// Cancel when asked for).
QDialogButtonBox *furnish(QDialog &dialog, const QString &text, bool with_cancel)
{
    dialog.setWindowTitle(QStringLiteral("Versaloom"));
    dialog.setWindowIcon(internal::app_icon());
    auto *layout = new QVBoxLayout(&dialog);
    auto *label = new QLabel(text);
    // Popups name files and folders, whose names may hold anything, "<b>"
    // and "<img src=...>" included: they are shown as the characters they
    // are, never read as markup.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(text.size() > 80);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(within_screen(label, dialog.parentWidget()));
    auto *buttons = new QDialogButtonBox;
    QPushButton *ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("OK"));
    ok->setDefault(true);
    if (with_cancel) {
        QPushButton *cancel = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
        cancel->setObjectName(QStringLiteral("Cancel"));
    }
    layout->addWidget(buttons);
    dialog.setMaximumSize(text_room(dialog.parentWidget()) + QSize(60, 120));
    return buttons;
}

// Popups are plain dialogs rather than message boxes so that closing one
// without an answer can be told from pressing Cancel.
Answer popup(const QString &text, bool with_cancel)
{
    QDialog dialog(QApplication::activeWindow());
    dialog.setWindowModality(Qt::ApplicationModal);
    QDialogButtonBox *buttons = furnish(dialog, text, with_cancel);

    Answer answer = Answer::closed;
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, [&] {
        answer = Answer::ok;
        dialog.accept();
    });
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, [&] {
        answer = Answer::cancel;
        dialog.reject();
    });
    dialog.exec();
    return answer;
}

QPointer<QDialog> g_notice;

// Where the last save went: the next one is offered there again.
QString g_save_folder;

QString first_save_folder()
{
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    if (!pictures.isEmpty() && QFileInfo(pictures).isDir())
        return pictures;
    return QDir::homePath();
}

// Fusion opens a non-editable drop-down as a menu-like list that ignores the
// number of rows the selector asks for and covers most of the screen; as a
// plain list dropped below the box it shows exactly those rows and scrolls
// the rest.
class GreenStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returned) const override
    {
        if (hint == SH_ComboBox_Popup)
            return 0;
        return QProxyStyle::styleHint(hint, option, widget, returned);
    }
};

} // namespace

QList<QImage> internal::read_icon(const QString &path)
{
    QList<QImage> sizes;
    if (!QFile::exists(path))
        return sizes;
    QImageReader reader(path);
    if (!reader.canRead())
        return sizes;
    // As the toolkit reads an icon file: every image in it, and of two of one
    // size the one that had the more colours in the file.
    const auto depth = [](const QImage &image) { return image.text(QStringLiteral("_q_icoOrigDepth")).toInt(); };
    for (;;) {
        const QImage image = reader.read();
        if (image.isNull())
            break;
        const auto same =
            std::find_if(sizes.begin(), sizes.end(), [&](const QImage &i) { return i.size() == image.size(); });
        if (same == sizes.end())
            sizes.append(image);
        else if (depth(image) > depth(*same))
            *same = image;
        if (!reader.jumpToNextImage())
            break;
    }
    return sizes;
}

QIcon internal::icon_of(const QList<QImage> &sizes)
{
    QIcon icon;
    for (const QImage &image : sizes)
        icon.addPixmap(QPixmap::fromImage(image));
    return icon;
}

QIcon internal::app_icon()
{
    return icon_of(read_icon(g_icon_path));
}

// Loading the font configuration (some dozens of files of rules) is the
// longest single step of a start, and the toolkit's connection to the
// display needs none of it: so it is loaded on a thread of its own while the
// toolkit starts, and is there when the first element asks for a font.
// The library is safe to start from two threads at once, should the toolkit
// come to it first.
struct FontConfiguration {
#ifdef VERSALOOM_HAS_FONTCONFIG
    Task<> loading{"fonts", [] { FcInit(); }};
    void wait() { loading.wait(); }
#else
    void wait() {}
#endif
};

struct Toolkit::Impl {
    FontConfiguration fonts; // before the application: started first
    QApplication application;
    Impl(int &argc, char **argv) : application(argc, argv)
    {
        fonts.wait();
        // The toolkit sets up its bridge to screen readers when first asked,
        // and where no session bus is named that starts a helper process. A
        // process started while another thread holds a lock of the memory
        // allocator can hang before it runs, and the program with it, waiting
        // on its answer. So it is set up here, while no thread of the
        // program's own is running (the text and the pictures are read on
        // threads later).
        Q_ASSERT(running_threads().isEmpty());
        QAccessible::isActive();
    }
};

Toolkit::Toolkit(int &argc, char **argv) : impl(std::make_unique<Impl>(argc, argv))
{
    QApplication::setApplicationName(QStringLiteral("Versaloom"));
}

Toolkit::~Toolkit() = default;

void apply_theme(const QString &name)
{
    if (name != u"green")
        return;
    QApplication::setStyle(new GreenStyle(QStyleFactory::create(QStringLiteral("Fusion"))));
    QPalette p;
    const QColor window(0xd9, 0xe8, 0xcf), text(0x1d, 0x3b, 0x1d), base(Qt::white);
    const QColor button(0x8c, 0xb8, 0x7a), highlight(0x2e, 0x6b, 0x2e);
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, base);
    p.setColor(QPalette::AlternateBase, window);
    p.setColor(QPalette::Text, Qt::black);
    p.setColor(QPalette::Button, button);
    p.setColor(QPalette::ButtonText, Qt::black);
    p.setColor(QPalette::Highlight, highlight);
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::ToolTipBase, QColor(0xf4, 0xfb, 0xe9));
    p.setColor(QPalette::ToolTipText, Qt::black);
    p.setColor(QPalette::Disabled, QPalette::Text, QColor(0x70, 0x70, 0x70));
    p.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x70, 0x70, 0x70));
    QApplication::setPalette(p);
}

void message(const QString &text)
{
    popup(text, false);
}

void notice(const QString &text)
{
    if (g_notice)
        g_notice->close();
    QWidget *was_active = QApplication::activeWindow();
    auto *dialog = new QDialog(was_active);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setAttribute(Qt::WA_ShowWithoutActivating);
    QDialogButtonBox *buttons = furnish(*dialog, text, false);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::close);
    g_notice = dialog;
    dialog->show();
    // Where the platform activates every window it shows regardless, the
    // keyboard goes back to the window the user was typing in.
    if (was_active)
        was_active->activateWindow();
}

Answer confirm(const QString &text)
{
    return popup(text, true);
}

void bring_to_front()
{
    QWidget *main = nullptr;
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (!top->isVisible() && !top->isMinimized())
            continue;
        if (top->isMinimized())
            top->setWindowState(top->windowState() & ~Qt::WindowMinimized);
        top->show();
        top->raise();
        if (!main && dynamic_cast<Window *>(top))
            main = top;
    }
    // What takes input goes on top of the rest.
    QWidget *taking = QApplication::activeModalWidget();
    if (!taking)
        taking = main;
    if (taking) {
        taking->raise();
        taking->activateWindow();
    }
}

std::optional<QString> ask_save_path(const QString &title, const QString &proposed_name, const QString &filter,
                                     const QString &suffix)
{
    QFileDialog dialog(QApplication::activeWindow(), title);
    dialog.setWindowIcon(internal::app_icon());
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(filter);
    dialog.setDefaultSuffix(suffix);
    dialog.setDirectory(g_save_folder.isEmpty() ? first_save_folder() : g_save_folder);
    dialog.selectFile(proposed_name);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    const QString path = dialog.selectedFiles().constFirst();
    g_save_folder = QFileInfo(path).absolutePath();
    return path;
}

BusyCursor::BusyCursor()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

BusyCursor::~BusyCursor()
{
    QApplication::restoreOverrideCursor();
}

void set_clipboard_text(const QString &text)
{
    QGuiApplication::clipboard()->setText(text, QClipboard::Clipboard);
}

QString clipboard_text()
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
    if (!data || !data->hasText())
        return {};
    return data->text();
}

QString icon_path()
{
    return g_icon_path;
}

void set_icon_path(const QString &path)
{
    g_icon_path = path;
}

} // namespace platform
