/* The web build's C library declares inotify but has none: its calls fail as on a kernel built
   without it, so file watching reports that it cannot watch. */
#include <errno.h>
#include <stdint.h>
#include <sys/inotify.h>

int inotify_init1(int flags) {
    (void)flags;
    errno = ENOSYS;
    return -1;
}

int inotify_add_watch(int descriptor, const char* path, uint32_t mask) {
    (void)descriptor, (void)path, (void)mask;
    errno = ENOSYS;
    return -1;
}

int inotify_rm_watch(int descriptor, int watch) {
    (void)descriptor, (void)watch;
    errno = ENOSYS;
    return -1;
}
