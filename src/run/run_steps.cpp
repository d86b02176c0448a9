// The question and the texts the runs share.
#include "run/run_steps.h"

#include <sys/stat.h>

#include <cerrno>

#include "run/driver.h"

namespace brumex {

// Decides whether a run goes on and builds the small texts that the summaries, warnings and
// closing lines are made of. The question is put only to a run that is not automatic, and a reply
// that is neither yes nor no ends it with -1, so a run without a terminal stops before writing.
std::optional<int> demandeLaSuite(const ConfigTraitement& cfg, Console& console, std::istream& entree) {
  if (cfg.mode_automatique) return std::nullopt;
  const Reponse reponse = OuiOuNon("Voulez-vous continuer", console, entree);
  if (reponse == Reponse::oui) return std::nullopt;
  if (reponse == Reponse::non) {
    console.sortie << "Fin du programme.\n";
    return 0;
  }
  console.erreur << "Pas de reponse a la question : rien n'est fait (ajoutez -confirm non pour un "
                    "traitement automatique)\n";
  return -1;
}

std::string dateAffichee(const std::string& d) {
  // At least ten characters are needed, else substr throws; "201402010030" gives "2014.02.01
  // 00:30".
  return d.substr(0, 4) + "." + d.substr(4, 2) + "." + d.substr(6, 2) + " " + d.substr(8, 2) + ":" + d.substr(10, 2);
}

std::string compte(std::size_t n, std::string_view singulier, std::string_view pluriel) {
  return std::to_string(n) + " " + std::string(n > 1 ? pluriel : singulier);
}

std::string listeDesMois(const std::vector<std::string>& mois) {
  std::string liste;
  for (const std::string& m : mois) liste += (liste.empty() ? "" : ", ") + m;
  return liste;
}

bool isFichierAbsent(const std::string& chemin) {
  struct stat infos {};
  return stat(chemin.c_str(), &infos) != 0 && errno == ENOENT;
}

std::string sansArret(std::string message) {
  constexpr std::string_view kArret = "Arret du programme!\n";
  // The search resumes at pos, since the erase moves the following text there.
  for (std::size_t pos = message.find(kArret); pos != std::string::npos; pos = message.find(kArret, pos))
    message.erase(pos, kArret.size());
  return message;
}

}  // namespace brumex
