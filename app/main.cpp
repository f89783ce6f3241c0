#include "app/cli.h"

#include <cstdlib>  // defines __GLIBC__ on glibc
#if defined(__GLIBC__)
#include <malloc.h>
#endif

int main(int argc, char** argv) {
#if defined(__GLIBC__)
    // Blocks of 128 KiB and more come from the system and go back to it when freed, and free room
    // of as much at the top of the heap goes back too. glibc would otherwise raise both bounds
    // each time such a block is freed (static initialisers free some), and a large scene's load
    // would leave its big tables' room in the heap, where the scene's many small objects cannot
    // use it.
    constexpr int kSystemBlock = 128 * 1024;
    mallopt(M_MMAP_THRESHOLD, kSystemBlock);
    mallopt(M_TRIM_THRESHOLD, kSystemBlock);
#endif
    return seaside::runCommandLine(argc, argv);
}
