/*
 * Builds the toolkit before the loop runs and destroys it afterwards.
 */
#include "app/loop.h"
#include "platform/gui.h"

int main(int argc, char *argv[])
{
    platform::Toolkit toolkit(argc, argv);
    return app::run();
}
