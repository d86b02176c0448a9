// The results of a conversion in memory buffers (open_memstream).
#include "results/memory_results.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace brumex {

ResultatsEnMemoire::~ResultatsEnMemoire() {
  for (auto& [nom, tampon] : ouverts_) std::free(tampon.donnees);
}

Statut ResultatsEnMemoire::ouvre(FichierResultat& f, const std::string& nom) {
  // Only a name still being written is refused, since two streams would share one Tampon; a name
  // already finished can be opened again.
  if (ouverts_.contains(nom)) return Statut::echec(texteErreurEcriture(nom, EEXIST));
  f.nom = nom;
  f.nom_temporaire.clear();
  f.erreur = 0;
  Tampon& tampon = ouverts_[nom];
  // The stream keeps the addresses of both fields and updates them on flush or close, so the
  // Tampon must stay in its map node until then.
  f.fichier = open_memstream(&tampon.donnees, &tampon.taille);
  if (f.fichier == nullptr) {
    const int numero = errno;
    ouverts_.erase(nom);
    return Statut::echec(texteErreurEcriture(nom, numero));
  }
  return Statut::succes();
}

// Closes the stream before copying the entry, because fclose settles the final pointer and size;
// the caller then owns the buffer and must free it.
ResultatsEnMemoire::Tampon ResultatsEnMemoire::prends(FichierResultat& f) {
  const auto ouvert = ouverts_.find(f.nom);
  if (f.fichier != nullptr) std::fclose(f.fichier);
  f.fichier = nullptr;
  if (ouvert == ouverts_.end()) return {};
  const Tampon tampon = ouvert->second;
  ouverts_.erase(ouvert);
  return tampon;
}

Statut ResultatsEnMemoire::termine(FichierResultat& f) {
  // Read before prends, which closes the stream and nulls f.fichier.
  const bool defaut = f.erreur != 0 || f.fichier == nullptr || std::ferror(f.fichier) != 0;
  const int numero = f.erreur != 0 ? f.erreur : EIO;
  const Tampon tampon = prends(f);
  // On failure, an earlier result under this name stays as it was.
  if (!defaut) resultats_[f.nom].assign(tampon.donnees != nullptr ? tampon.donnees : "", tampon.taille);
  std::free(tampon.donnees);
  if (defaut) return Statut::echec(texteErreurEcriture(f.nom, numero));
  return Statut::succes();
}

void ResultatsEnMemoire::abandonne(FichierResultat& f) { std::free(prends(f).donnees); }

}  // namespace brumex
