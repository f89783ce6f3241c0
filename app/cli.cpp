#include "app/cli.h"

namespace seaside {
int runCommandLine(int, char**) { return 0; }
}
