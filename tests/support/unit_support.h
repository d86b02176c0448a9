// Small helpers shared by the unit tests: a scratch directory removed with
// its owner, files and scratch FILE* read back, a console whose two streams
// are kept, the Europe/Paris zone of the station clocks and UTC instants
// computed without the code under test, fields of a result line, and the
// folder of the real month files with the rain of their archive records.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "base/console.h"
#include "base/period.h"
#include "run/run_settings.h"

namespace brumex::test {

// A fresh directory `<parent>/<prefixe>XXXXXX` (mkdtemp), removed with all it
// holds when the owner goes; chemin() is empty when it could not be made.
class DossierTemporaire {
 public:
  explicit DossierTemporaire(const std::string& prefixe,
                             const std::filesystem::path& parent = std::filesystem::temp_directory_path());
  ~DossierTemporaire();
  DossierTemporaire(const DossierTemporaire&) = delete;
  DossierTemporaire& operator=(const DossierTemporaire&) = delete;

  const std::filesystem::path& chemin() const { return chemin_; }

 private:
  std::filesystem::path chemin_;
};

// Bytes of a file ("" when it cannot be read).
std::string litFichier(const std::filesystem::path& chemin);

// Lines of a text (without their line feeds); a last line without a line
// feed is kept.
std::vector<std::string> lignes(const std::string& texte);

// Fields of a result line split at `separateur`; a separator that ends the
// line closes the last field (CSV and wdata rows end with one), it opens no
// empty field.
std::vector<std::string> champs(const std::string& ligne, char separateur);
// The same for a line whose fields may be quoted (RFC 4180): a field that
// starts with a quote runs to its closing quote, "" inside being one quote,
// and is given without its quotes.
std::vector<std::string> champsCsv(const std::string& ligne, char separateur);

// Minutes since midnight of a station clock time, as the month files store
// them.
constexpr int hm(int heure, int minute) { return heure * 60 + minute; }

// Lines of a scratch file written so far, read back from its start (none
// for a null file).
std::vector<std::string> lignesDe(std::FILE* f);

// Names of the entries of a directory, in the order the system lists them.
std::vector<std::string> contenuDossier(const std::string& dossier);

// Names of the regular files of a directory, sorted (none when it cannot be
// read).
std::vector<std::string> fichiersReguliers(const std::filesystem::path& dossier);

// The first month of the period of `cfg`, as a run computes it (-d1/-d2
// completed, "now" the current time); a failure of the test and an empty
// month when the dates are refused.
PeriodeMois moisDe(const ConfigTraitement& cfg);

// A console whose standard output and error are kept for the checks.
struct ConsoleCapturee {
  std::ostringstream sortie, erreur;
  Console console{sortie, erreur};
};

// Puts the process in the Europe/Paris zone of the station clocks (TZ and
// tzset), whatever the caller's zone; support/paris_zone.h runs it before
// the tests.
void fixeFuseauParis();

// A UTC calendar time as a time value (timegm), independent of the code
// under test.
std::int64_t utc(int annee, int mois, int jour, int heure, int minute, int seconde = 0);

// Folder of the real month files: the BRUMEX_REAL_ARCHIVES environment
// variable, else ../shared/archives; a relative path is taken from the
// project root. The files are only read there, never copied into the project.
std::string dossierArchivesReelles();

// Whether that folder exists.
bool archivesReellesPresentes();

// Rain of each day of a month file, in mm: the tips of the day's archive
// records times `mm_par_basculement`, the collector of the station that wrote
// it. Read from the bytes without the code under test. Days without records
// are left out; empty when the file cannot be read or is cut short.
std::map<int, double> pluieDesBasculements(const std::filesystem::path& fichier, double mm_par_basculement);

// A FIFO made at `chemin` for the life of the owner. A reader that would
// wait in open() for a writer is let go after `secondes`: the guard opens
// the write end once, so that such a test fails instead of hanging.
class FifoGardee {
 public:
  explicit FifoGardee(const std::filesystem::path& chemin, int secondes = 10);
  ~FifoGardee();
  FifoGardee(const FifoGardee&) = delete;
  FifoGardee& operator=(const FifoGardee&) = delete;
  // Whether the guard had to let a reader go.
  bool lecteurLibere() const;

 private:
  struct Etat;
  std::filesystem::path chemin_;
  std::unique_ptr<Etat> etat_;
};

}  // namespace brumex::test

// Skips the calling test, with the folder named, when the real month files
// are absent (a clone of the repository alone). Use it first in a test body
// or a fixture's SetUp.
#define BRUMEX_EXIGE_ARCHIVES_REELLES()                                 \
  if (!::brumex::test::archivesReellesPresentes())                      \
  GTEST_SKIP() << "archives reelles absentes: " << ::brumex::test::dossierArchivesReelles()
