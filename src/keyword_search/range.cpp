#include "range.h"

namespace keyword_search {

platform::Window *on_open_range(const QStringList &)
{
    return nullptr;
}

void on_set_range(const platform::Event &, QStringList &, platform::Window *&)
{
}

void on_reset_range(QStringList &, platform::Window *&)
{
}

} // namespace keyword_search
