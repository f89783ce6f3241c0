// The `seaside` command line: play, lint and schema.
#pragma once

namespace seaside {
int runCommandLine(int argc, char** argv);
}
