// The size of the texts that are read: the text areas' and the charts'.
// One size for every window, kept here, so that a window opened later, the
// hits window beside the main one, reads at the size the reader chose.

#include "gui_internal.h"

#include <QApplication>
#include <QShortcut>

#include <algorithm>

namespace platform {

namespace {

int g_points = 0; // 0: the toolkit's own size
std::function<void(int)> g_changed;

bool reads(Kind kind)
{
    return kind == Kind::text_area || kind == Kind::bar_chart || kind == Kind::table;
}

void apply(Window::Entry &entry)
{
    QWidget *widget = entry.widget;
    if (!entry.base_points)
        entry.base_points = widget->font().pointSizeF();
    QFont font = widget->font();
    const double points = g_points > 0 ? double(g_points) : *entry.base_points;
    if (points > 0 && font.pointSizeF() != points) {
        font.setPointSizeF(points);
        widget->setFont(font);
    }
}

// The size now shown: the one set, else that of the first text read.
int shown_points()
{
    if (g_points > 0)
        return g_points;
    for (QWidget *top : QApplication::topLevelWidgets()) {
        auto *window = dynamic_cast<Window *>(top);
        if (!window)
            continue;
        for (const Window::Entry &entry : std::as_const(window->elements)) {
            if (reads(entry.kind))
                return int(std::lround(entry.base_points.value_or(0)));
        }
    }
    return QApplication::font().pointSize();
}

void changed_by_user(int points)
{
    set_text_size(points);
    if (g_changed)
        g_changed(g_points);
}

} // namespace

int text_size()
{
    return g_points;
}

void set_text_size(int points)
{
    g_points = points <= 0 ? 0 : std::clamp(points, smallest_text_size, largest_text_size);
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (auto *window = dynamic_cast<Window *>(top))
            internal::apply_text_size(window);
    }
}

void on_text_size_changed(std::function<void(int)> changed)
{
    g_changed = std::move(changed);
}

namespace internal {

void apply_text_size(Window *window)
{
    for (Window::Entry &entry : window->elements) {
        if (reads(entry.kind))
            apply(entry);
    }
}

void step_text_size(int steps)
{
    if (steps == 0)
        return;
    changed_by_user(std::clamp(shown_points() + steps, smallest_text_size, largest_text_size));
}

void bind_text_size_keys(Window *window)
{
    const bool has_text = std::any_of(window->elements.cbegin(), window->elements.cend(),
                                      [](const Window::Entry &entry) { return reads(entry.kind); });
    if (!has_text)
        return;
    // Ctrl and "+" is Ctrl+Shift+= on many keyboards, and Ctrl+= is taken
    // for it as well, as browsers and editors do.
    const auto bind = [window](const QKeySequence &keys, const std::function<void()> &act) {
        auto *shortcut = new QShortcut(keys, window);
        shortcut->setContext(Qt::WindowShortcut);
        QObject::connect(shortcut, &QShortcut::activated, window, act);
    };
    // Each once: a key bound twice in a window would do nothing at all.
    QList<QKeySequence> larger = {QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)};
    for (const QKeySequence &keys : QKeySequence::keyBindings(QKeySequence::ZoomIn)) {
        if (!larger.contains(keys))
            larger.append(keys);
    }
    for (const QKeySequence &keys : std::as_const(larger))
        bind(keys, [] { step_text_size(1); });
    bind(QKeySequence(Qt::CTRL | Qt::Key_Minus), [] { step_text_size(-1); });
    bind(QKeySequence(Qt::CTRL | Qt::Key_0), [] { changed_by_user(0); });
}

} // namespace internal

} // namespace platform
