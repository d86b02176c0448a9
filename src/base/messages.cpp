// The joined texts of a stream and the system's error text for a file.
#include "base/messages.h"

#include <cstring>

namespace brumex {

std::string Messages::texte(Flux flux) const {
  std::string joint;
  for (const Message& m : liste_)
    if (m.flux == flux) joint += m.texte;
  return joint;
}

std::string texteErreurSysteme(const std::string& fichier, int numero_erreur) {
  return fichier + ": " + std::strerror(numero_erreur) + "\n";
}

}  // namespace brumex
