#include "app/cli.h"

int main(int argc, char** argv) { return seaside::runCommandLine(argc, argv); }
