// The destination's lock: flock on a file of its own in the folder, the
// holder's pid written in it for the message of those who wait.
#include "results/destination_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

#include "results/result_file.h"

namespace brumex {

namespace {

// How often a waiting run tries again: a tenth of the shortest wait one
// can ask for, and nothing the machine would notice.
constexpr std::chrono::milliseconds kPauseAttente{100};

// The pid the holder wrote, "" when it wrote none yet.
std::string pidDuDetenteur(int descripteur) {
  char texte[24] = {};
  const ssize_t lus = pread(descripteur, texte, sizeof texte - 1, 0);
  std::string pid;
  for (ssize_t i = 0; i < lus && texte[i] >= '0' && texte[i] <= '9'; ++i) pid += texte[i];
  return pid;
}

}  // namespace

std::string nomVerrouDestination(const std::string& dossier) { return dossier + "/.brumex.lock"; }

VerrouDestination::~VerrouDestination() { rends(); }

// The file goes with the lock, so that the destination keeps only results.
// Removed while still held: a run that opened it meanwhile then finds, once
// it has the lock, that the name no longer leads to its file, and opens the
// name again (prends).
void VerrouDestination::rends() {
  if (descripteur_ < 0) return;
  unlink(nom_.c_str());
  close(descripteur_);
  descripteur_ = -1;
}

Statut VerrouDestination::prends(const std::string& dossier, int attente_secondes) {
  rends();
  nom_ = nomVerrouDestination(dossier);
  const auto limite =
      std::chrono::steady_clock::now() + std::chrono::seconds(attente_secondes < 0 ? 0 : attente_secondes);
  for (;;) {
    // O_NONBLOCK: a FIFO planted under the name must not hold the run in open.
    const int d = open(nom_.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    if (d < 0) {
      if (errno == ELOOP)
        return Statut::echec(
            texteErreurEcriture(nom_, "c'est un lien symbolique, pas un fichier ordinaire : il n'est pas suivi"));
      return Statut::echec(texteErreurEcriture(nom_, errno));
    }
    struct stat etat {};
    if (fstat(d, &etat) != 0 || !S_ISREG(etat.st_mode)) {
      close(d);
      return Statut::echec(texteErreurEcriture(nom_, "ce n'est pas un fichier ordinaire"));
    }
    int verrouille = flock(d, LOCK_EX | LOCK_NB);
    while (verrouille != 0 && (errno == EINTR || (errno == EWOULDBLOCK && std::chrono::steady_clock::now() < limite))) {
      std::this_thread::sleep_for(kPauseAttente);
      verrouille = flock(d, LOCK_EX | LOCK_NB);
    }
    if (verrouille != 0) {
      const int numero = errno;
      const std::string pid = pidDuDetenteur(d);
      close(d);
      if (numero != EWOULDBLOCK) return Statut::echec(texteErreurEcriture(nom_, numero));
      return Statut::echec("Un autre traitement (pid " + (pid.empty() ? std::string("inconnu") : pid) +
                           ") ecrit dans " + dossier + " : abandon apres " + std::to_string(attente_secondes) +
                           " s d'attente (traitement.attente)\n");
    }
    // The run before removed the name on its way out: the lock taken is on
    // a file no one else will find.
    struct stat sous_le_nom {};
    if (lstat(nom_.c_str(), &sous_le_nom) != 0 || sous_le_nom.st_ino != etat.st_ino ||
        sous_le_nom.st_dev != etat.st_dev) {
      close(d);
      continue;
    }
    const std::string pid = std::to_string(static_cast<long>(getpid())) + "\n";
    if (ftruncate(d, 0) != 0 || pwrite(d, pid.data(), pid.size(), 0) != static_cast<ssize_t>(pid.size())) {
      const int numero = errno;
      unlink(nom_.c_str());
      close(d);
      return Statut::echec(texteErreurEcriture(nom_, numero));
    }
    descripteur_ = d;
    return Statut::succes();
  }
}

}  // namespace brumex
