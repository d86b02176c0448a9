// Scratch working directories (conf/, log/, tmp/) in which the end-to-end
// tests run the real executables, helpers to read what they left, and a
// month fixture several of them load.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "support/month_writer.h"
#include "support/unit_support.h"

namespace brumex::e2e {

struct Resultat {
  int statut = 0;        // exit status as the shell reports it (255 for -1)
  std::string sortie;    // standard output
  std::string erreur;    // standard error
};

// Path of an executable of the build (brumex, brumex-ftp, brumex-sample).
std::string executable(const std::string& nom);

class DossierTravail {
 public:
  // Creates a fresh directory with conf/, log/ and tmp/, and a configuration
  // file conf/Brumex.conf holding `configuration` (a version line is added
  // first unless the text already names the version key).
  explicit DossierTravail(const std::string& configuration = "");
  ~DossierTravail();
  DossierTravail(const DossierTravail&) = delete;
  DossierTravail& operator=(const DossierTravail&) = delete;

  const std::filesystem::path& racine() const { return racine_; }
  std::filesystem::path chemin(const std::string& relatif) const { return racine_ / relatif; }

  // Writes a file of the directory; those under conf/ are made readable and
  // writable by their owner alone.
  void ecritFichier(const std::string& relatif, const std::string& contenu) const;
  std::string litFichier(const std::string& relatif) const;
  bool existe(const std::string& relatif) const;
  // Names of the regular files of a subdirectory ("." for the root), sorted.
  std::vector<std::string> fichiers(const std::string& relatif) const;

  // Runs build/brumex with the arguments in this directory, TZ=Europe/Paris,
  // standard input fed from `entree` (empty: closed input).
  Resultat lance(const std::vector<std::string>& arguments, const std::string& entree = "") const;
  // Same for any executable path.
  Resultat lanceProgramme(const std::string& programme, const std::vector<std::string>& arguments,
                          const std::string& entree = "") const;
  // Runs build/brumex as lance does, with TZ=tz (closed input).
  Resultat lanceAvecTZ(const std::string& tz, const std::vector<std::string>& arguments) const;
  // Runs build/brumex as lance does, with every file the process writes
  // (its standard output and error included) limited to `octets` bytes
  // (RLIMIT_FSIZE) and SIGXFSZ ignored: a write past the limit fails with
  // EFBIG, as on a full disk.
  Resultat lanceAvecLimiteFichiers(const std::vector<std::string>& arguments, long octets,
                                   const std::string& entree = "") const;

 private:
  Resultat lanceAvecLimite(const std::string& programme, const std::vector<std::string>& arguments,
                           const std::string& entree, long limite_octets, const std::string& tz) const;
  std::filesystem::path racine_;
};

// Three January days with hourly records, the second with every summary
// field absent: the month that the browser and database checks load.
MoisFixture moisJanvierSansResumesLe2();

// The record of day `jour` stamped `minute`, found by its stamp whatever the
// interval and the records removed before (a test failure and the day's first
// record when there is none).
weatherDataRecord& enregistrementHorodate(MoisFixture& m, int jour, int minute);

// The zone lance gives the runs (TZ), the clock of their station.
inline constexpr const char* kZoneDesRuns = "Europe/Paris";

// The current month of that clock, "YYYY-MM": the month whose file a
// last-forecast run reads.
std::string moisCourantDesRuns();

// Lines of a text, as the unit tests split them.
using test::lignes;

// A copy of a log text with the "[dd/mm/yyyy hh:mm:ss UTC]" stamps replaced by
// "[STAMP]", so that whole logs can be compared.
std::string masqueHorodatages(const std::string& texte);

}  // namespace brumex::e2e
