// orbenza-cli: batch runs and conversions of configuration files.
#include <signal.h>

#include "Cli.h"

int main(int argc, char** argv) {
  // A file size limit makes a write fail with a message instead of ending the program.
  signal(SIGXFSZ, SIG_IGN);
  return orbenza::cli::Main(argc, argv);
}
