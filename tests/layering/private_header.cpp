// Compiled with the kit's include roots, this must fail: the loader's internals are private to
// the content subsystem.
#include "platform/content/detail/loader.h"
