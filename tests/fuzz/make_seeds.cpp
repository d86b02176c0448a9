// Writes small month files into a directory, as extra seeds of the archive
// fuzz target: the real months are large and slow to run, so these few-record
// months let the fuzzer reach the header, the day index and the odd day
// counts many times a second.
#include <cstdio>
#include <string>

#include "support/month_writer.h"

using namespace brumex;

namespace {

MoisFixture moisCourt() {
  MoisFixture mois;
  mois.jours[1] = jourAvecEnregistrements(4, 5);
  mois.jours[3] = jourAvecEnregistrements(3, 60);
  mois.jours[31] = jourAvecEnregistrements(2, 720);
  return mois;
}

MoisFixture moisJoursIncomplets() {
  MoisFixture mois;
  mois.jours[2] = jourAvecEnregistrements(0, 5);    // summaries only
  mois.jours[3] = jourAvecEnregistrements(2, 5);
  mois.jours[3].nb_force = 1;                       // one record announced
  mois.jours[4] = jourAvecEnregistrements(3, 30);
  mois.jours[4].enregistrements[1] = enregistrementVide(60);
  mois.jours[5] = jourAvecEnregistrements(2, 720);  // last record at 24:00
  return mois;
}

MoisFixture moisFinDeMois() {
  MoisFixture mois;
  mois.jours[28] = jourAvecEnregistrements(6, 240);
  mois.jours[29] = jourAvecEnregistrements(6, 240);  // summer-time change of 2017
  return mois;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <repertoire>\n", argv[0]);
    return 2;
  }
  const std::string repertoire = argv[1];
  const bool ok = ecritMois(repertoire + "/court.wlk", moisCourt()) &&
                  ecritMois(repertoire + "/incomplet.wlk", moisJoursIncomplets()) &&
                  ecritMois(repertoire + "/fin_de_mois.wlk", moisFinDeMois());
  return ok ? 0 : 1;
}
