// orbenza-cli: batch runs and conversions of configuration files.
#include "Cli.h"

int main(int argc, char** argv) { return orbenza::cli::Main(argc, argv); }
