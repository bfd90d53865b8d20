/*
 * The runtime folder is dealt with before the toolkit is constructed; app::run gives the exit
 * status.
 */
#include "app/loop.h"
#include "platform/core/folder_claim.h"
#include "platform/gui.h"

int main(int argc, char *argv[])
{
    platform::folder_claim::pass_over_unusable_runtime_folder();
    platform::Toolkit toolkit(argc, argv);
    return app::run();
}
