// Prints the text folder the benchmarks read, for the end-to-end benchmark
// scripts, so that they look where the launcher imports.
#include "real_text.h"

#include <cstdio>

int main()
{
    std::printf("%s\n", qPrintable(bench::text_folder()));
    return 0;
}
