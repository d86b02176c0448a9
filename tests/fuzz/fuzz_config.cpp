// Fuzz target: arbitrary bytes as the configuration file.
#include "fuzz_support.h"
#include "run/config_file.h"
#include "run/run_settings.h"

using namespace brumex;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille) {
  fuzz::ConsoleNulle nulle;
  fuzz::FichierMemoire memoire(donnees, taille);
  ConfigTraitement cfg;
  cfg.fichier_conf = memoire.chemin();
  // A refusal is as good an outcome as a parse: only a crash is a finding.
  static_cast<void>(litFichierConfiguration(cfg, true, nulle.console));
  return 0;
}
