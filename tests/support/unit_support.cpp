// Shared unit-test helpers: scratch directory, read-backs, Paris zone, UTC
// instants, line fields, real-archive folder and rain.
#include "support/unit_support.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <mutex>
#include <system_error>
#include <thread>

#include <gtest/gtest.h>

#include "run/run_settings.h"

namespace brumex::test {

namespace fs = std::filesystem;

// Gives the tests scratch directories, read-back of files and lines, time helpers, and a rain sum
// taken straight from month file bytes. Most functions stand alone; pluieDesBasculements reads
// through litFichier, and archivesReellesPresentes checks the folder that dossierArchivesReelles
// names. The two classes tie a directory or a FIFO to their owner's life, the latter with a thread
// that shares a locked state with its owner.
DossierTemporaire::DossierTemporaire(const std::string& prefixe, const fs::path& parent) {
  std::string modele = (parent / (prefixe + "XXXXXX")).string();
  if (mkdtemp(modele.data()) != nullptr) chemin_ = modele;
}

DossierTemporaire::~DossierTemporaire() {
  if (chemin_.empty()) return;
  std::error_code ec;
  // The error_code overload reports a failed removal through ec rather than by an exception, which
  // must not leave a destructor.
  fs::remove_all(chemin_, ec);
}

std::string litFichier(const fs::path& chemin) {
  std::ifstream flux(chemin, std::ios::binary);
  if (!flux) return {};
  std::ostringstream texte;
  texte << flux.rdbuf();
  return texte.str();
}

std::vector<std::string> lignes(const std::string& texte) {
  std::vector<std::string> resultat;
  std::istringstream flux(texte);
  for (std::string ligne; std::getline(flux, ligne);) resultat.push_back(ligne);
  return resultat;
}

std::vector<std::string> champs(const std::string& ligne, char separateur) {
  std::vector<std::string> resultat;
  std::size_t debut = 0;
  // Stopping at the end of the line is what drops the field after a final separator: "a;;b;" gives
  // "a", "" and "b", and an empty line gives no field.
  while (debut < ligne.size()) {
    const std::size_t fin = ligne.find(separateur, debut);
    if (fin == std::string::npos) {
      resultat.push_back(ligne.substr(debut));
      return resultat;
    }
    resultat.push_back(ligne.substr(debut, fin - debut));
    debut = fin + 1;
  }
  return resultat;
}

std::vector<std::string> champsCsv(const std::string& ligne, char separateur) {
  std::vector<std::string> resultat;
  std::size_t i = 0;
  while (i < ligne.size()) {
    std::string champ;
    if (ligne[i] == '"') {
      for (++i; i < ligne.size(); ++i) {
        if (ligne[i] != '"') {
          champ += ligne[i];
        } else if (i + 1 < ligne.size() && ligne[i + 1] == '"') {
          champ += '"';
          ++i;
        } else {
          ++i;
          break;
        }
      }
    }
    // The search starts after the closing quote, so separators inside the quotes are not seen;
    // characters between that quote and the separator join the field.
    const std::size_t fin = ligne.find(separateur, i);
    champ += ligne.substr(i, fin == std::string::npos ? std::string::npos : fin - i);
    resultat.push_back(std::move(champ));
    if (fin == std::string::npos) break;
    i = fin + 1;
  }
  return resultat;
}

std::vector<std::string> lignesDe(std::FILE* f) {
  std::vector<std::string> resultat;
  if (f == nullptr) return resultat;
  // Flushing and repositioning are required between writing a stream and reading it. Reading to
  // the end leaves the position there, so later writes follow the earlier ones.
  std::fflush(f);
  std::rewind(f);
  std::string ligne;
  int c = 0;
  while ((c = std::fgetc(f)) != EOF) {
    if (c == '\n') {
      resultat.push_back(ligne);
      ligne.clear();
    } else {
      ligne += static_cast<char>(c);
    }
  }
  if (!ligne.empty()) resultat.push_back(ligne);
  return resultat;
}

std::vector<std::string> contenuDossier(const std::string& dossier) {
  std::vector<std::string> noms;
  for (const auto& entree : fs::directory_iterator(dossier)) noms.push_back(entree.path().filename().string());
  return noms;
}

std::vector<std::string> fichiersReguliers(const fs::path& dossier) {
  std::vector<std::string> noms;
  std::error_code ec;
  // With ec, a directory that cannot be opened yields the end iterator, hence an empty list.
  for (const auto& e : fs::directory_iterator(dossier, ec))
    if (e.is_regular_file()) noms.push_back(e.path().filename().string());
  std::sort(noms.begin(), noms.end());
  return noms;
}

void fixeFuseauParis() {
  setenv("TZ", "Europe/Paris", 1);
  tzset();
}

std::int64_t utc(int annee, int mois, int jour, int heure, int minute, int seconde) {
  std::tm tm{};
  tm.tm_year = annee - 1900;
  tm.tm_mon = mois - 1;
  tm.tm_mday = jour;
  tm.tm_hour = heure;
  tm.tm_min = minute;
  tm.tm_sec = seconde;
  // timegm reads the fields as UTC whatever TZ holds, so fixeFuseauParis does not alter the
  // result.
  return static_cast<std::int64_t>(timegm(&tm));
}

std::string dossierArchivesReelles() {
  const char* variable = std::getenv("BRUMEX_REAL_ARCHIVES");
  // A variable set to an empty text counts as unset.
  const fs::path chemin = variable != nullptr && *variable != '\0' ? fs::path(variable) : fs::path("../shared/archives");
  if (chemin.is_absolute()) return chemin.string();
  return (fs::path(BRUMEX_SOURCE_DIR) / chemin).string();
}

bool archivesReellesPresentes() {
  std::error_code ec;
  return fs::is_directory(dossierArchivesReelles(), ec);
}

// The layout: a 212-byte header whose day index holds at 20 + 6 * day the
// number of 88-byte records of the day, stored day after day, the day's two
// summaries first; an archive record keeps its tips in the low 12 bits of the
// 16-bit field at offset 20.
std::map<int, double> pluieDesBasculements(const fs::path& fichier, double mm_par_basculement) {
  const std::string o = litFichier(fichier);
  // Bytes go through unsigned char so that values from 0x80 up are not sign-extended when
  // combined.
  const auto octet = [&](std::size_t p) { return static_cast<unsigned char>(o[p]); };
  std::map<int, double> pluie;
  if (o.size() < 212) return pluie;
  std::size_t position = 212;
  for (std::size_t jour = 1; jour <= 31; ++jour) {
    // The count is a little-endian signed 16-bit value, at bytes 26 and 27 for day 1; 0xFFFF reads
    // as -1 and is skipped below.
    const int n = static_cast<std::int16_t>(octet(20 + 6 * jour) | (octet(21 + 6 * jour) << 8));
    if (n <= 0) continue;
    // Checked before any record is read; a day running past the end discards the days already
    // summed too.
    if (position + 88 * static_cast<std::size_t>(n) > o.size()) return {};
    if (n > 2) {
      long basculements = 0;
      for (std::size_t i = 2; i < static_cast<std::size_t>(n); ++i)
        basculements += octet(position + 88 * i + 20) | ((octet(position + 88 * i + 21) & 0x0F) << 8);
      pluie[static_cast<int>(jour)] = static_cast<double>(basculements) * mm_par_basculement;
    }
    // Also done for a day holding only its summaries, since the next day's records start after
    // them.
    position += 88 * static_cast<std::size_t>(n);
  }
  return pluie;
}

PeriodeMois moisDe(const ConfigTraitement& cfg) {
  PeriodeTraitement periode;
  const Statut s = normalisePeriode(reglagesPeriode(cfg), periode);
  if (!s || periode.mois.empty()) {
    // This failure does not stop the function, so a value must still be returned; front() would be
    // invalid on an empty list.
    ADD_FAILURE() << "periode refusee : " << s.message();
    return PeriodeMois{};
  }
  return periode.mois.front();
}

struct FifoGardee::Etat {
  std::mutex verrou;
  std::condition_variable fin;
  bool termine = false;
  // Atomic because lecteurLibere reads it without taking the mutex, which guards termine.
  std::atomic<bool> libere{false};
  std::thread garde;
};

FifoGardee::FifoGardee(const std::filesystem::path& chemin, int secondes)
    : chemin_(chemin), etat_(std::make_unique<Etat>()) {
  if (mkfifo(chemin.c_str(), 0600) != 0) ADD_FAILURE() << "mkfifo " << chemin;
  Etat* etat = etat_.get();
  etat->garde = std::thread([etat, chemin, secondes] {
    std::unique_lock<std::mutex> verrou(etat->verrou);
    // The predicate covers spurious wake-ups and an end signalled before the wait began; true
    // means the owner finished first, so the FIFO is not opened.
    if (etat->fin.wait_for(verrou, std::chrono::seconds(secondes), [etat] { return etat->termine; })) return;
    // Opening without blocking fails when no reader waits: nothing to free.
    const int fd = open(chemin.c_str(), O_WRONLY | O_NONBLOCK);
    if (fd >= 0) {
      // Set before close, so a reader that meets end of file because of that close already finds
      // the flag true.
      etat->libere = true;
      close(fd);
    }
  });
}

FifoGardee::~FifoGardee() {
  {
    std::lock_guard<std::mutex> verrou(etat_->verrou);
    etat_->termine = true;
  }
  etat_->fin.notify_all();
  // The thread uses a raw pointer to the state, so it has to end before etat_ is destroyed.
  etat_->garde.join();
  std::error_code ec;
  std::filesystem::remove(chemin_, ec);
}

bool FifoGardee::lecteurLibere() const { return etat_->libere; }

}  // namespace brumex::test
