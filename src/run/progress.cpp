// The progress line of a run of several months.
#include "run/progress.h"

namespace brumex {

std::string ligneProgression(std::size_t faits, std::size_t total, std::size_t enregistrements,
                             std::chrono::milliseconds ecoule) {
  // Cut, not rounded: 1490 ms gives 14 tenths, shown as "1.4".
  const long long dixiemes = ecoule.count() / 100;
  // Zero takes the singular, as French does: "0 enregistrement". The s starts at 2.
  return std::string(kEffaceLigne) + "Conversion : " + std::to_string(faits) + "/" + std::to_string(total) +
         " mois, " + std::to_string(enregistrements) + (enregistrements > 1 ? " enregistrements, " : " enregistrement, ") +
         std::to_string(dixiemes / 10) + "." + std::to_string(dixiemes % 10) + " s";
}

}  // namespace brumex
