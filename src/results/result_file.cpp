// Result files written under a temporary name and renamed when complete.
#include "results/result_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <cstring>

#include "base/export_kind.h"

namespace brumex {

namespace {

constexpr std::string_view kSuffixeTemporaire = ".part";
constexpr std::size_t kChiffresAlea = 8;
// Names taken by others between our draw and our create: a handful at most
// unless someone plants them on purpose, and then the run stops.
constexpr int kEssaisNomTemporaire = 64;

std::string_view natureDuFichier(mode_t mode) {
  if (S_ISLNK(mode)) return "un lien symbolique";
  if (S_ISDIR(mode)) return "un repertoire";
  if (S_ISFIFO(mode)) return "un tube nomme (FIFO)";
  if (S_ISSOCK(mode)) return "une socket";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "un peripherique";
  return "un fichier special";
}

std::string texteNonOrdinaire(const std::string& nom, mode_t mode) {
  return texteErreurEcriture(nom, std::string("c'est ") + std::string(natureDuFichier(mode)) +
                                      ", pas un fichier ordinaire : il n'est ni suivi ni remplace");
}

// What stands under a result's name: nothing, a regular file, or the
// refusal of anything else. A name that cannot be looked at (a folder
// missing or closed) is left for the create to report.
Statut verifieNomFinal(const std::string& nom) {
  struct stat etat {};
  if (lstat(nom.c_str(), &etat) != 0 || S_ISREG(etat.st_mode)) return Statut::succes();
  return Statut::echec(texteNonOrdinaire(nom, etat.st_mode));
}

std::uint32_t alea() {
  std::uint32_t valeur = 0;
  if (getrandom(&valeur, sizeof valeur, GRND_NONBLOCK) == static_cast<ssize_t>(sizeof valeur)) return valeur;
  // Without the system's source (a very early boot), the clock still makes
  // each try another name; the exclusive create is what keeps them apart.
  const auto t = std::chrono::steady_clock::now().time_since_epoch().count();
  return static_cast<std::uint32_t>(t) ^ static_cast<std::uint32_t>(static_cast<std::uint64_t>(t) >> 32);
}

std::string nomTemporaire(const std::string& nom) {
  std::array<char, kChiffresAlea + 1> chiffres{};
  std::snprintf(chiffres.data(), chiffres.size(), "%08x", static_cast<unsigned>(alea()));
  return nom + "." + std::to_string(static_cast<long>(getpid())) + "." + chiffres.data() +
         std::string(kSuffixeTemporaire);
}

std::string dossierDe(const std::string& nom) {
  const std::size_t barre = nom.rfind('/');
  if (barre == std::string::npos) return ".";
  if (barre == 0) return "/";
  return nom.substr(0, barre);
}

// The rename itself is durable only once the folder that holds the new
// entry is on disk. A file system that cannot sync a folder says EINVAL:
// nothing more can be done there, and the file itself is already synced.
int synchroniseDossier(const std::string& dossier) {
  const int d = open(dossier.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (d < 0) return errno;
  const int numero = fsync(d) == 0 || errno == EINVAL ? 0 : errno;
  close(d);
  return numero;
}

bool isChiffres(std::string_view texte) {
  if (texte.empty() || texte.size() > 10) return false;
  for (char c : texte)
    if (c < '0' || c > '9') return false;
  return true;
}

bool isHexadecimal(std::string_view texte) {
  if (texte.size() != kChiffresAlea) return false;
  for (char c : texte)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

// The result files this program names end with the extension of a file
// format; the databases are written in place by their engine.
bool isNomDeResultat(std::string_view nom) {
  const std::size_t point = nom.rfind('.');
  if (point == std::string_view::npos || point == 0) return false;
  const std::string_view extension = nom.substr(point + 1);
  for (const std::string_view format : kNomsFormats)
    if (format != "sqlite" && format != "weewx" && extension == format) return true;
  return false;
}

bool isProcessusVivant(long pid) {
  if (pid <= 0) return true;  // no process of ours: not ours to judge
  if (pid == static_cast<long>(getpid())) return true;
  // EPERM: it runs, under another user.
  return kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH;
}

}  // namespace

std::string texteErreurEcriture(const std::string& nom, int numero_erreur) {
  return texteErreurEcriture(nom, std::string_view(std::strerror(numero_erreur)));
}

std::string texteErreurEcriture(const std::string& nom, std::string_view raison) {
  return "Erreur d'ecriture sur fichier " + nom + ".\nArret du programme!\n" + nom + ": " + std::string(raison) +
         "\n";
}

Statut ouvreResultat(FichierResultat& f, const std::string& nom) {
  f.nom = nom;
  f.erreur = 0;
  struct stat etat {};
  if (lstat(nom.c_str(), &etat) == 0) {
    if (!S_ISREG(etat.st_mode)) return Statut::echec(texteNonOrdinaire(nom, etat.st_mode));
    // A result its owner made read-only is not replaced behind their back.
    // O_NONBLOCK: should a FIFO replace the file meanwhile, the open fails
    // or returns at once instead of waiting for a reader.
    const int existant = open(nom.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (existant < 0) {
      if (errno == ELOOP) return Statut::echec(texteNonOrdinaire(nom, S_IFLNK));
      if (errno == ENXIO) return Statut::echec(texteNonOrdinaire(nom, S_IFIFO));
      return Statut::echec(texteErreurEcriture(nom, errno));
    }
    const bool ordinaire = fstat(existant, &etat) == 0 && S_ISREG(etat.st_mode);
    close(existant);
    if (!ordinaire) return Statut::echec(texteNonOrdinaire(nom, etat.st_mode));
  }
  int descripteur = -1;
  for (int essai = 0; essai < kEssaisNomTemporaire && descripteur < 0; ++essai) {
    f.nom_temporaire = nomTemporaire(nom);
    descripteur = open(f.nom_temporaire.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (descripteur < 0 && errno != EEXIST) break;
  }
  if (descripteur < 0) {
    const int numero = errno;
    f.nom_temporaire.clear();
    return Statut::echec(texteErreurEcriture(nom, numero));
  }
  f.fichier = fdopen(descripteur, "w");
  if (f.fichier == nullptr) {
    const int numero = errno;
    close(descripteur);
    unlink(f.nom_temporaire.c_str());
    f.nom_temporaire.clear();
    return Statut::echec(texteErreurEcriture(nom, numero));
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
  if (!f.nom_temporaire.empty()) unlink(f.nom_temporaire.c_str());
}

Statut termineResultat(FichierResultat& f) {
  errno = 0;
  bool defaut = std::fflush(f.fichier) != 0 || std::ferror(f.fichier) != 0;
  int numero = f.erreur != 0 ? f.erreur : errno;
  if (!defaut && fsync(fileno(f.fichier)) != 0) {
    defaut = true;
    if (numero == 0) numero = errno;
  }
  // Renaming over a result, ext4 frees the old file's blocks inside rename,
  // under the folder's lock: the months of a run that finish together then
  // wait on each other there. The old file held until after the rename is
  // freed outside the lock.
  const int remplace = defaut ? -1 : open(f.nom.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
  errno = 0;
  const int ferme = std::fclose(f.fichier);
  if (numero == 0) numero = errno;
  f.fichier = nullptr;
  if (defaut || ferme != 0) {
    if (remplace >= 0) close(remplace);
    unlink(f.nom_temporaire.c_str());
    return Statut::echec(texteErreurEcriture(f.nom, numero != 0 ? numero : EIO));
  }
  // Someone may have put a link or a folder there since the result was
  // opened: a rename would replace the link, or fail on the folder.
  if (Statut libre = verifieNomFinal(f.nom); !libre) {
    if (remplace >= 0) close(remplace);
    unlink(f.nom_temporaire.c_str());
    return libre;
  }
  const bool renomme = std::rename(f.nom_temporaire.c_str(), f.nom.c_str()) == 0;
  numero = errno;
  if (remplace >= 0) close(remplace);
  if (!renomme) {
    unlink(f.nom_temporaire.c_str());
    return Statut::echec(texteErreurEcriture(f.nom, numero));
  }
  const std::string dossier = dossierDe(f.nom);
  if (const int dossier_errno = synchroniseDossier(dossier); dossier_errno != 0)
    return Statut::echec(texteErreurEcriture(dossier, dossier_errno));
  return Statut::succes();
}

std::optional<long> pidDuNomTemporaire(std::string_view nom) {
  if (nom.size() <= kSuffixeTemporaire.size() || !nom.ends_with(kSuffixeTemporaire)) return std::nullopt;
  std::string_view reste = nom.substr(0, nom.size() - kSuffixeTemporaire.size());
  std::size_t point = reste.rfind('.');
  if (point == std::string_view::npos) return std::nullopt;
  std::string_view partie = reste.substr(point + 1);
  if (isHexadecimal(partie)) {
    reste = reste.substr(0, point);
    point = reste.rfind('.');
    if (point == std::string_view::npos) return std::nullopt;
    partie = reste.substr(point + 1);
  }
  if (!isChiffres(partie) || !isNomDeResultat(reste.substr(0, point))) return std::nullopt;
  return std::stol(std::string(partie));
}

std::vector<std::string> nettoieTemporairesAbandonnes(const std::string& dossier) {
  std::vector<std::string> supprimes;
  DIR* d = opendir(dossier.c_str());
  if (d == nullptr) return supprimes;
  const int dfd = dirfd(d);
  while (const dirent* entree = readdir(d)) {
    const std::optional<long> pid = pidDuNomTemporaire(entree->d_name);
    if (!pid || isProcessusVivant(*pid)) continue;
    struct stat etat {};
    if (fstatat(dfd, entree->d_name, &etat, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(etat.st_mode)) continue;
    if (unlinkat(dfd, entree->d_name, 0) == 0) supprimes.emplace_back(entree->d_name);
  }
  closedir(d);
  return supprimes;
}

}  // namespace brumex
