// Fuzz target: arbitrary argument vectors (arguments separated by zero bytes).
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "run/options.h"
#include "run/run_settings.h"

using namespace brumex;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille) {
  fuzz::ConsoleNulle nulle;
  std::vector<std::string> arguments = {"brumex"};
  std::string courant;
  for (std::size_t i = 0; i < taille; ++i) {
    if (donnees[i] == 0) {
      arguments.push_back(courant);
      courant.clear();
    } else {
      courant.push_back(static_cast<char>(donnees[i]));
    }
  }
  arguments.push_back(courant);
  bool donne = false;
  choisitFichierConfiguration(arguments, donne);
  ConfigTraitement cfg;
  // A refusal is as good an outcome as a parse: only a crash is a finding.
  static_cast<void>(litOptions(arguments, cfg, nulle.console));
  return 0;
}
