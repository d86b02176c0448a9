// Result files written under a temporary name and renamed when complete.
#include "output/result_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace brumex {

void ecritErreurEcriture(Console& console, const std::string& nom, int numero_erreur) {
  console.erreur << "Erreur d'ecriture sur fichier " << nom << ".\nArret du programme!\n";
  ecritErreurSysteme(console, nom, numero_erreur);
}

bool ouvreResultat(FichierResultat& f, const std::string& nom, Console& console) {
  f.nom = nom;
  f.nom_temporaire = nom + "." + std::to_string(static_cast<long>(getpid())) + ".part";
  struct stat etat {};
  if (stat(nom.c_str(), &etat) == 0) {
    std::FILE* existant = std::fopen(nom.c_str(), "r+");
    if (existant == nullptr) {
      ecritErreurEcriture(console, nom, errno);
      return false;
    }
    std::fclose(existant);
  }
  f.fichier = std::fopen(f.nom_temporaire.c_str(), "w");
  if (f.fichier == nullptr) {
    ecritErreurEcriture(console, nom, errno);
    return false;
  }
  return true;
}

void ecritResultat(FichierResultat& f, std::string_view texte) {
  if (!texte.empty()) std::fwrite(texte.data(), 1, texte.size(), f.fichier);
}

void abandonneResultat(FichierResultat& f) {
  if (f.fichier != nullptr) std::fclose(f.fichier);
  f.fichier = nullptr;
  std::remove(f.nom_temporaire.c_str());
}

bool termineResultat(FichierResultat& f, Console& console) {
  errno = 0;
  const bool defaut = std::fflush(f.fichier) != 0 || std::ferror(f.fichier) != 0;
  int numero = errno;
  const int ferme = std::fclose(f.fichier);
  if (numero == 0) numero = errno;
  f.fichier = nullptr;
  if (defaut || ferme != 0) {
    std::remove(f.nom_temporaire.c_str());
    ecritErreurEcriture(console, f.nom, numero != 0 ? numero : EIO);
    return false;
  }
  if (std::rename(f.nom_temporaire.c_str(), f.nom.c_str()) != 0) {
    numero = errno;
    std::remove(f.nom_temporaire.c_str());
    ecritErreurEcriture(console, f.nom, numero);
    return false;
  }
  return true;
}

}  // namespace brumex
