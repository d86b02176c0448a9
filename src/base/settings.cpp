// Reading helpers of the run settings.
#include "base/settings.h"

namespace brumex {

// `parallele` is written only on success, so a refused text keeps the earlier value. At most three
// digits keeps `n` under 1000: "007" gives 7, "257" is refused.
bool litParallele(std::string_view valeur, int& parallele) {
  if (valeur.empty() || valeur.size() > 3) return false;
  int n = 0;
  for (char c : valeur) {
    if (c < '0' || c > '9') return false;
    n = n * 10 + (c - '0');
  }
  if (n > kParalleleMax) return false;
  parallele = n;
  return true;
}

}  // namespace brumex
