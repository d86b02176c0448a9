// Result files written under a temporary name and renamed when complete.
#include "output/result_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace brumex {

std::string texteErreurEcriture(const std::string& nom, int numero_erreur) {
  return "Erreur d'ecriture sur fichier " + nom + ".\nArret du programme!\n" + nom + ": " +
         std::strerror(numero_erreur) + "\n";
}

Statut ouvreResultat(FichierResultat& f, const std::string& nom) {
  f.nom = nom;
  f.nom_temporaire = nom + "." + std::to_string(static_cast<long>(getpid())) + ".part";
  struct stat etat {};
  if (stat(nom.c_str(), &etat) == 0) {
    std::FILE* existant = std::fopen(nom.c_str(), "r+");
    if (existant == nullptr) {
      return Statut::echec(texteErreurEcriture(nom, errno));
    }
    std::fclose(existant);
  }
  f.fichier = std::fopen(f.nom_temporaire.c_str(), "w");
  if (f.fichier == nullptr) {
    return Statut::echec(texteErreurEcriture(nom, errno));
  }
  return Statut::succes();
}

void ecritResultat(FichierResultat& f, std::string_view texte) {
  if (texte.empty()) return;
  // A write that goes straight to the system (a large block) leaves nothing
  // for the last flush to fail on: its error is kept for the report.
  errno = 0;
  if (std::fwrite(texte.data(), 1, texte.size(), f.fichier) != texte.size() && f.erreur == 0) {
    f.erreur = errno != 0 ? errno : EIO;
  }
}

void abandonneResultat(FichierResultat& f) {
  if (f.fichier != nullptr) std::fclose(f.fichier);
  f.fichier = nullptr;
  std::remove(f.nom_temporaire.c_str());
}

Statut termineResultat(FichierResultat& f) {
  errno = 0;
  const bool defaut = std::fflush(f.fichier) != 0 || std::ferror(f.fichier) != 0;
  int numero = f.erreur != 0 ? f.erreur : errno;
  // Renaming over a result, ext4 starts writing the new file out and frees
  // the old file's blocks inside rename, under the directory's lock: the
  // months of a run that finish together then wait on each other there.
  // The writing started here and the old file held until after the rename
  // do both outside the lock, and cost no more.
  const int remplace = defaut ? -1 : open(f.nom.c_str(), O_PATH | O_CLOEXEC);
  if (remplace >= 0) sync_file_range(fileno(f.fichier), 0, 0, SYNC_FILE_RANGE_WRITE);
  errno = 0;
  const int ferme = std::fclose(f.fichier);
  if (numero == 0) numero = errno;
  f.fichier = nullptr;
  if (defaut || ferme != 0) {
    if (remplace >= 0) close(remplace);
    std::remove(f.nom_temporaire.c_str());
    return Statut::echec(texteErreurEcriture(f.nom, numero != 0 ? numero : EIO));
  }
  const bool renomme = std::rename(f.nom_temporaire.c_str(), f.nom.c_str()) == 0;
  numero = errno;
  if (remplace >= 0) close(remplace);
  if (!renomme) {
    std::remove(f.nom_temporaire.c_str());
    return Statut::echec(texteErreurEcriture(f.nom, numero));
  }
  return Statut::succes();
}

}  // namespace brumex
