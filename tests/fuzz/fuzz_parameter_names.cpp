// Fuzz target: arbitrary bytes as the parameter-name file.
#include "fuzz_support.h"
#include "station/catalogue.h"
#include "station/parameter_names.h"

using namespace brumex;

// Names read from the input go into a freshly built catalogue, and then the short name of each
// res1 parameter is looked up with those names in place.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille) {
  fuzz::FichierMemoire memoire(donnees, taille);
  Catalogue catalogue = creeCatalogue();
  std::string avertissements;
  (void)litNomsDesParametres(catalogue, memoire.chemin(), avertissements);
  for (const Parametre& p : catalogue.res1) getNomCourtDuParametre(p, 'f', true);
  return 0;
}
