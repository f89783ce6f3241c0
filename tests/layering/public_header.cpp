// The control case of the layering check: a public header compiles with the kit's include roots.
#include "platform/content/content.h"
