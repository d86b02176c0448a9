// Opening of the files a run reads: the type is checked on the open file
// itself, so that nothing swapped in between a check and the open is read.
#include "base/input_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace brumex {

namespace {

int erreurDuType(mode_t mode) { return S_ISDIR(mode) ? EISDIR : EINVAL; }

}  // namespace

std::FILE* ouvreFichierEntree(const std::string& chemin, int& numero_erreur) {
  // A first look at the name keeps devices unopened in the usual case; the
  // check on the open descriptor below is the one that holds.
  struct stat etat {};
  if (stat(chemin.c_str(), &etat) == 0 && !S_ISREG(etat.st_mode)) {
    numero_erreur = erreurDuType(etat.st_mode);
    return nullptr;
  }
  const int fd = open(chemin.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    numero_erreur = errno;
    return nullptr;
  }
  if (fstat(fd, &etat) != 0) {
    numero_erreur = errno;
    close(fd);
    return nullptr;
  }
  if (!S_ISREG(etat.st_mode)) {
    numero_erreur = erreurDuType(etat.st_mode);
    close(fd);
    return nullptr;
  }
  // Reads of a regular file never block; the flag is cleared all the same
  // so that the stream behaves as one opened by fopen.
  const int drapeaux = fcntl(fd, F_GETFL);
  if (drapeaux >= 0) (void)fcntl(fd, F_SETFL, drapeaux & ~O_NONBLOCK);
  std::FILE* flux = fdopen(fd, "rb");
  if (flux == nullptr) {
    numero_erreur = errno;
    close(fd);
  }
  return flux;
}

bool litLigneEntree(std::FILE* flux, std::string& ligne, bool& trop_longue) {
  ligne.clear();
  trop_longue = false;
  std::size_t longueur = 0;  // characters of the line, kept or not
  bool lue = false;
  for (int c; (c = getc_unlocked(flux)) != EOF;) {
    lue = true;
    if (c == '\n') break;
    ++longueur;
    if (ligne.size() <= kLongueurMaxLigne) ligne.push_back(static_cast<char>(c));
  }
  if (!lue) return false;
  if (!ligne.empty() && ligne.size() == longueur && ligne.back() == '\r') {
    ligne.pop_back();
    --longueur;
  }
  if (longueur > kLongueurMaxLigne) {
    trop_longue = true;
    ligne.resize(kLongueurMaxLigne);
  }
  return true;
}

}  // namespace brumex
