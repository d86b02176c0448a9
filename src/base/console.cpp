// The system's error text for a failed file operation, and the printing of
// what a lower layer handed back.
#include "base/console.h"

#include <unistd.h>

namespace brumex {

Console consoleStandard() { return Console{std::cout, std::cerr, nullptr, isatty(STDOUT_FILENO) == 1}; }

void ecritErreurSysteme(Console& console, const std::string& fichier, int numero_erreur) {
  console.erreur << texteErreurSysteme(fichier, numero_erreur);
}

void afficheMessages(const Messages& messages, Console& console) {
  for (const Message& m : messages.liste()) {
    if (m.flux == Flux::sortie) {
      console.sortie << m.texte;
    } else {
      console.sortie.flush();
      console.erreur << m.texte;
    }
  }
}

}  // namespace brumex
