/*
 * One State, built on first use, serves every caller; a reset assigns over it.
 */
#include "state.h"

#include "scripture/core/bible_file_names.h"

namespace app {

State &state()
{
    static State shared;
    return shared;
}

void reset_state()
{
    state() = State{};
    state().books = BibleFileNames::files();
    state().files = state().books;
}

} // namespace app
