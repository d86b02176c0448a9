// One run at a time per destination: two runs writing the same results (a
// run in degrees C and one in degrees F started together) would leave
// months made of both. Each run holds an exclusive lock on
// "<destination>/.brumex.lock" from its first result to its last, upload
// included; a second run waits for it, then gives up naming the first. The
// file exists only while a run holds it.
#pragma once

#include <string>

#include "base/status.h"

namespace brumex {

// The lock file of a destination folder.
std::string nomVerrouDestination(const std::string& dossier);

class VerrouDestination {
 public:
  VerrouDestination() = default;
  ~VerrouDestination();
  VerrouDestination(const VerrouDestination&) = delete;
  VerrouDestination& operator=(const VerrouDestination&) = delete;

  // Takes the lock of `dossier`, waiting up to `attente_secondes` for the
  // run that holds it; the lock file is opened without following a link
  // and must be a regular file. Refused: "Un autre traitement (pid <n>)
  // ecrit dans <dossier> ..." once the wait is over, or the write error of
  // the lock file.
  [[nodiscard]] Statut prends(const std::string& dossier, int attente_secondes);
  bool isPris() const { return descripteur_ >= 0; }
  // Removes the lock file and lets the next run in (also done when the
  // lock goes).
  void rends();

 private:
  int descripteur_ = -1;
  std::string nom_;
};

}  // namespace brumex
