// What a lower layer has to say on the console, kept in the order it was
// said, each text meant for standard output or standard error. The layer
// hands them back with its outcome; the application prints them
// (afficheMessages, base/console.h).
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace brumex {

enum class Flux { sortie, erreur };

struct Message {
  Flux flux;
  std::string texte;  // as printed: whole lines end with "\n"
};

class Messages {
 public:
  // An empty text is nothing to say: no message is kept for it.
  void sortie(std::string texte) { ajoute(Flux::sortie, std::move(texte)); }
  void erreur(std::string texte) { ajoute(Flux::erreur, std::move(texte)); }
  const std::vector<Message>& liste() const { return liste_; }
  // The texts of one stream joined in order: what that stream shows.
  std::string texte(Flux flux) const;

 private:
  void ajoute(Flux flux, std::string texte) {
    if (!texte.empty()) liste_.push_back({flux, std::move(texte)});
  }
  std::vector<Message> liste_;
};

// "<file>: <description of errno>\n", the system's error text for a file.
std::string texteErreurSysteme(const std::string& fichier, int numero_erreur);

}  // namespace brumex
