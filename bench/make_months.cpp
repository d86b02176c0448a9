// Writes 1-minute month files for bench/run_months.sh:
//   brumex_bench_months <directory> <year> <first month> <last month>
// gives <directory>/<year>-<MM>.wlk for each month, every day full.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench_months.h"
#include "base/time_base.h"

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: %s <directory> <year> <first month> <last month>\n", argv[0]);
    return 2;
  }
  const std::string repertoire = argv[1];
  const int annee = std::atoi(argv[2]);
  const int premier = std::atoi(argv[3]);
  const int dernier = std::atoi(argv[4]);
  for (int mois = premier; mois <= dernier; ++mois) {
    char nom[32];
    std::snprintf(nom, sizeof nom, "/%04d-%02d.wlk", annee, mois);
    const int jours = brumex::dernierJourDuMois(annee, mois);
    if (!brumex::ecritMois(repertoire + nom, brumex::moisMinuteVarie(jours))) {
      std::fprintf(stderr, "%s%s: not written\n", repertoire.c_str(), nom);
      return 1;
    }
  }
  return 0;
}
