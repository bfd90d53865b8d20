#include "navigation.h"

namespace scripture {

void on_book_chosen(const platform::Event &, std::optional<QString> &)
{
}

void on_chapter_chosen(const platform::Event &, const std::optional<QString> &, std::optional<QString> &,
                       std::optional<int> &)
{
}

void on_verse_chosen(const platform::Event &, const std::optional<QString> &, const std::optional<int> &)
{
}

} // namespace scripture
