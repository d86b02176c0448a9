// The system's error text for a failed file operation.
#include "base/console.h"

#include <cstring>
#include <string>

namespace brumex {

void ecritErreurSysteme(Console& console, const std::string& fichier, int numero_erreur) {
  console.erreur << fichier << ": " << std::strerror(numero_erreur) << '\n';
}

}  // namespace brumex
