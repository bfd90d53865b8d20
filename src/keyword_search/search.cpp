#include "search.h"

namespace keyword_search {

void on_search(const platform::Event &, const QStringList &, QStringList &)
{
}

} // namespace keyword_search
