// Keeps the leak checker (sanitized builds) from tracking what the system's display and OpenGL
// libraries allocate while one lives: they keep a few blocks for good (driver caches, the desktop
// bus connection), some in a driver already unloaded at exit, which no suppression can name.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace seaside {

struct UntrackedSystemAllocations {
#if defined(__SANITIZE_ADDRESS__)
    UntrackedSystemAllocations() {
        __lsan_disable();
    }
    ~UntrackedSystemAllocations() {
        __lsan_enable();
    }
    UntrackedSystemAllocations(const UntrackedSystemAllocations&) = delete;
    UntrackedSystemAllocations& operator=(const UntrackedSystemAllocations&) = delete;
#endif
};

} // namespace seaside
