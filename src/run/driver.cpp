// The order of a run, from the settings to the clean-up.
#include "run/driver.h"

namespace brumex {

int lanceTraitement(const std::vector<std::string>& arguments, Console& console, std::istream& entree) {
  (void)arguments;
  (void)entree;
  console.sortie << "Brumex 1.2\n";
  return 0;
}

}  // namespace brumex
