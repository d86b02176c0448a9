// Reading of the parameter-name file: line rules, key search order and the
// messages of each renaming.
#include "station/parameter_names.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <utility>
#include <vector>

#include "base/input_file.h"
#include "base/text.h"

namespace brumex {

namespace {

struct CleNom {
  std::string key;         // "name." + nom
  Parametre* entree;
  std::string_view genre;  // word of the message
};

// The keys in the order they are searched: wdata first, so that a line naming
// a measured-data parameter wins over a daily one it also contains.
std::vector<CleNom> clesDeRecherche(Catalogue& catalogue) {
  std::vector<CleNom> cles;
  cles.reserve(108);
  auto ajoute = [&cles](Parametre& p, std::string_view genre) {
    cles.push_back(CleNom{"name." + std::string(p.nom), &p, genre});
  };
  for (std::size_t i = 1; i < kNombreParamWdata; ++i) {
    if (i == kPositionExtraRad) continue;
    ajoute(catalogue.wdata[i], i < kPositionExtraRad ? "Wdata" : "supplementaire Wdata");
  }
  for (std::size_t i = 1; i < kNombreParamRes1; ++i) ajoute(catalogue.res1[i], "Resume1");
  constexpr std::size_t kPositionCoolDD65 = 14;
  for (std::size_t i = 0; i < kNombreParamRes2; ++i) {
    if (i != kPositionCoolDD65) ajoute(catalogue.res2[i], "Resume2");
  }
  ajoute(catalogue.res2[kPositionCoolDD65], "Resume2");
  for (std::size_t i : {1u, 0u, 2u, 4u, 3u, 5u}) ajoute(catalogue.res3[i], "Resume3");
  return cles;
}

bool isCaractereDeCle(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '.';
}

// The key of a line is the part before its first '=': it must end with
// the key's whole name (blanks just before the '=' aside), alone or after a
// character that no name holds. Nothing of the value (a column name) can
// choose the key.
bool isCleDeLaLigne(std::string_view ligne, const CleNom& cle) {
  std::string_view partie = ligne.substr(0, ligne.find('='));
  partie = partie.substr(0, partie.find_last_not_of(" \t") + 1);
  if (!partie.ends_with(cle.key)) return false;
  const std::size_t debut = partie.size() - cle.key.size();
  return debut == 0 || !isCaractereDeCle(partie[debut - 1]);
}

// Line rules: more than 9 characters, no "#" first, an "=" followed by a
// value of 1 to 40 characters. Gives the value, or false.
bool valeurDeLaLigne(std::string_view ligne, std::string_view& valeur) {
  if (ligne.size() <= 9 || ligne.front() == '#') return false;
  const std::size_t egal = ligne.find('=');
  if (egal == std::string_view::npos) return false;
  valeur = ligne.substr(egal + 1);
  return !valeur.empty() && valeur.size() <= kLimiteNomUtilisateur;
}

void coupeFinDeLigne(std::string& ligne) {
  const std::size_t lf = ligne.find('\n');
  if (lf != std::string::npos) ligne.resize(lf);
  const std::size_t cr = ligne.find('\r');
  if (cr != std::string::npos) ligne.resize(cr);
}

// Taken lines are counted whether or not they name an entry.
enum class [[nodiscard]] BilanLigne { ignoree, sans_cle, renommee };

BilanLigne traiteLigne(const std::vector<CleNom>& cles, std::string ligne, std::string& message) {
  coupeFinDeLigne(ligne);
  std::string_view valeur;
  if (!valeurDeLaLigne(ligne, valeur)) return BilanLigne::ignoree;
  for (const CleNom& cle : cles) {
    if (!isCleDeLaLigne(ligne, cle)) continue;
    cle.entree->nom_utilisateur = copieLimitee(valeur, kLimiteNomUtilisateur);
    message = "  - le nom du parametre " + std::string(cle.genre) + " '" +
              std::string(cle.entree->nom) + "' est remplace par '" +
              cle.entree->nom_utilisateur + "'.\n";
    return BilanLigne::renommee;
  }
  return BilanLigne::sans_cle;
}

}  // namespace

Statut verifieFichierNomsParametres(const std::string& fichier) {
  struct stat etat {};
  if (stat(fichier.c_str(), &etat) != 0 || S_ISREG(etat.st_mode) || S_ISDIR(etat.st_mode)) return Statut::succes();
  return Statut::echec("Echec de lecture du fichier des noms de parametres '" + fichier +
                       "'\nArret du programme!\n" + fichier + ": " + std::strerror(EINVAL) + "\n");
}

std::optional<std::string> appliqueLigneNomsParametres(Catalogue& catalogue, std::string ligne) {
  const std::vector<CleNom> cles = clesDeRecherche(catalogue);
  std::string message;
  if (traiteLigne(cles, std::move(ligne), message) != BilanLigne::renommee) return std::nullopt;
  return message;
}

std::vector<std::string> litNomsDesParametres(Catalogue& catalogue, const std::string& fichier,
                                              std::string& avertissements) {
  std::vector<std::string> lignes;
  int numero_erreur = 0;
  std::FILE* flux = ouvreFichierEntree(fichier, numero_erreur);
  if (flux == nullptr) return lignes;
  lignes.push_back("\nLecture du fichier de redefinition des noms de parametres '" + fichier + "' ...\n");
  const std::vector<CleNom> cles = clesDeRecherche(catalogue);
  int renommees = 0;
  int lues = 0;
  std::string ligne;
  bool trop_longue = false;
  for (int numero = 1; lues < kMaxLignesNomsParametres && litLigneEntree(flux, ligne, trop_longue); ++numero) {
    if (!ligne.empty() && ligne[0] == '#') continue;
    if (trop_longue) {
      avertissements += "Attention : ligne " + std::to_string(numero) + " du fichier des noms de parametres '" +
                        fichier + "' ignoree (plus de " + std::to_string(kLongueurMaxLigne) + " caracteres)\n";
      continue;
    }
    // A zero byte ends the text, as it would a C string.
    ligne.resize(std::min(ligne.size(), ligne.find('\0')));
    std::string message;
    switch (traiteLigne(cles, ligne, message)) {
      case BilanLigne::ignoree: break;
      case BilanLigne::renommee:
        ++renommees;
        lignes.push_back(std::move(message));
        ++lues;
        break;
      case BilanLigne::sans_cle: ++lues; break;
    }
  }
  std::fclose(flux);
  if (renommees > 1) {
    lignes.push_back("==> " + std::to_string(renommees) + " noms de parametres ont ete redefinis.\n");
  }
  lignes.emplace_back("\n");
  return lignes;
}

}  // namespace brumex
