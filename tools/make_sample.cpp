// brumex-sample: writes the bundled sample month (October 2017, 5-minute
// records) to the path given on the command line.
#include <cstdio>

#include "support/month_writer.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "Usage: brumex-sample <fichier de sortie .wlk>\n");
    return 2;
  }
  if (!brumex::ecritMois(argv[1], brumex::genereMoisExemple())) {
    std::perror(argv[1]);
    return 1;
  }
  return 0;
}
