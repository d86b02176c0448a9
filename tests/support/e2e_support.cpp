// Scratch working directories and process runner of the end-to-end tests.
#include "support/e2e_support.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <ctime>
#include <optional>
#include <regex>

#include "base/time_base.h"
#include "base/time_zone.h"

namespace brumex::e2e {
namespace fs = std::filesystem;

// getUTCsysteme's code for a station clock (the codes it keeps for UTC are
// below it).
constexpr int kCodeHeureLocale = 99;

std::string executable(const std::string& nom) { return std::string(BRUMEX_BINARY_DIR) + "/" + nom; }

// Every later member function builds its paths from racine_, so it is set before ecritFichier is
// called. A directory that cannot be created aborts the whole test program, as no run could
// follow.
DossierTravail::DossierTravail(const std::string& configuration) {
  std::string modele = (fs::temp_directory_path() / "brumex-e2e-XXXXXX").string();
  // mkdtemp replaces the six X in the string's own buffer, so modele names the real directory only
  // after this call.
  if (mkdtemp(modele.data()) == nullptr) std::abort();
  racine_ = modele;
  for (const char* d : {"conf", "log", "tmp"}) fs::create_directory(racine_ / d);
  std::string texte = configuration;
  // The key is searched anywhere in the text, so a mere mention of it, even in a remark, keeps the
  // version line from being added.
  if (texte.find("brumex.version") == std::string::npos) texte = "brumex.version=1.2\n" + texte;
  ecritFichier("conf/Brumex.conf", texte);
}

DossierTravail::~DossierTravail() {
  std::error_code ec;
  // Only the presence of the variable counts: set to an empty value, it still keeps the directory.
  if (std::getenv("BRUMEX_GARDE_DOSSIERS") == nullptr) {
    // A test may have taken rights away from a directory, which would stop the listing and the
    // removal. The root is opened up first, then each subdirectory when it is visited, before the
    // iterator steps down into it.
    fs::permissions(racine_, fs::perms::owner_all, fs::perm_options::add, ec);
    for (const auto& e : fs::recursive_directory_iterator(racine_, ec))
      if (e.is_directory(ec)) fs::permissions(e.path(), fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(racine_, ec);
  }
}

void DossierTravail::ecritFichier(const std::string& relatif, const std::string& contenu) const {
  const fs::path p = racine_ / relatif;
  fs::create_directories(p.parent_path());
  {
    // The inner block closes the stream, so the content is on file before the rights change and
    // before a program reads it.
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << contenu;
  }
  // Configurations as a user keeps one that holds a password: readable by
  // its owner alone (a test of the warning opens them up itself).
  if (relatif.rfind("conf/", 0) == 0) fs::permissions(p, fs::perms::owner_read | fs::perms::owner_write);
}

std::string DossierTravail::litFichier(const std::string& relatif) const { return test::litFichier(racine_ / relatif); }

bool DossierTravail::existe(const std::string& relatif) const { return fs::exists(racine_ / relatif); }

std::vector<std::string> DossierTravail::fichiers(const std::string& relatif) const {
  return test::fichiersReguliers(racine_ / relatif);
}

Resultat DossierTravail::lance(const std::vector<std::string>& arguments, const std::string& entree) const {
  return lanceProgramme(executable("brumex"), arguments, entree);
}

Resultat DossierTravail::lanceProgramme(const std::string& programme, const std::vector<std::string>& arguments,
                                        const std::string& entree) const {
  return lanceAvecLimite(programme, arguments, entree, -1, kZoneDesRuns);
}

Resultat DossierTravail::lanceAvecTZ(const std::string& tz, const std::vector<std::string>& arguments) const {
  return lanceAvecLimite(executable("brumex"), arguments, "", -1, tz);
}

Resultat DossierTravail::lanceAvecLimiteFichiers(const std::vector<std::string>& arguments, long octets,
                                                 const std::string& entree) const {
  return lanceAvecLimite(executable("brumex"), arguments, entree, octets, kZoneDesRuns);
}

// limite_octets < 0: no limit.
Resultat DossierTravail::lanceAvecLimite(const std::string& programme, const std::vector<std::string>& arguments,
                                         const std::string& entree, long limite_octets,
                                         const std::string& tz) const {
  // The three streams go through files rather than pipes, so neither process can block on a full
  // pipe, whatever the size of the input or output. They are removed after the run and do not show
  // up in fichiers(".").
  const fs::path fichier_entree = racine_ / ".entree";
  const fs::path fichier_sortie = racine_ / ".sortie";
  const fs::path fichier_erreur = racine_ / ".erreur";
  {
    std::ofstream out(fichier_entree, std::ios::binary | std::ios::trunc);
    out << entree;
  }
  const pid_t pid = fork();
  if (pid == 0) {
    // Relative paths in the arguments and the configuration resolve against the scratch directory.
    // Only the child moves; the test process keeps its own directory, and likewise its own TZ.
    if (chdir(racine_.c_str()) != 0) _exit(127);
    const int in = open(fichier_entree.c_str(), O_RDONLY);
    const int out = open(fichier_sortie.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = open(fichier_erreur.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    setenv("TZ", tz.c_str(), 1);
    if (limite_octets >= 0) {
      // An ignored signal stays ignored across exec.
      std::signal(SIGXFSZ, SIG_IGN);
      // Soft and hard limits are equal, so an unprivileged program cannot raise its limit again.
      // Status 126 sets this failure apart from the 127 of a failed chdir or execv.
      const rlimit limite{static_cast<rlim_t>(limite_octets), static_cast<rlim_t>(limite_octets)};
      if (setrlimit(RLIMIT_FSIZE, &limite) != 0) _exit(126);
    }
    // argv points into these strings, so args must be complete before the first address is taken:
    // a later push_back could move them.
    std::vector<std::string> args;
    args.push_back(programme);
    args.insert(args.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(programme.c_str(), argv.data());
    // Reached only when execv fails. _exit skips the exit handlers and buffered output that the
    // child copied from the test process.
    _exit(127);
  }
  int etat = 0;
  waitpid(pid, &etat, 0);
  Resultat r;
  // Follows the shell's convention: a program that returns 3 gives 3, one killed by SIGABRT (6)
  // gives 134.
  r.statut = WIFEXITED(etat) ? WEXITSTATUS(etat) : 128 + WTERMSIG(etat);
  r.sortie = test::litFichier(fichier_sortie);
  r.erreur = test::litFichier(fichier_erreur);
  std::error_code ec;
  fs::remove(fichier_entree, ec);
  fs::remove(fichier_sortie, ec);
  fs::remove(fichier_erreur, ec);
  return r;
}

MoisFixture moisJanvierSansResumesLe2() {
  MoisFixture m = moisComplet(3, 60);
  // jours is indexed by the day's number, so index 2 is the second day. Its hourly records stay.
  m.jours[2].ds1 = resume1Vide();
  m.jours[2].ds2 = resume2Vide();
  return m;
}

// The reference leads into m itself, so changes made through it alter the month. The day must hold
// at least one record, because the fallback returns the first.
weatherDataRecord& enregistrementHorodate(MoisFixture& m, int jour, int minute) {
  auto& liste = m.jours[static_cast<std::size_t>(jour)].enregistrements;
  for (auto& r : liste)
    if (r.packedTime == minute) return r;
  ADD_FAILURE() << "no record at " << minute << " on day " << jour;
  return liste.front();
}

std::string masqueHorodatages(const std::string& texte) {
  // Compiled once, on the first call. A stamp of any other shape is left as it is and shows up in
  // the comparison.
  static const std::regex horodatage(R"(\[\d\d/\d\d/\d{4} \d\d:\d\d:\d\d UTC\])");
  return std::regex_replace(texte, horodatage, "[STAMP]");
}

// The month is that of the station clock, not of UTC: at 23:30 UTC on 31 October 2017 it is
// already November in Paris, giving "2017-11". If the zone is unknown the test fails but goes on
// with UTC.
std::string moisCourantDesRuns() {
  const std::optional<FuseauHoraire> paris = FuseauHoraire::nomme(kZoneDesRuns);
  EXPECT_TRUE(paris.has_value()) << kZoneDesRuns << " is not in the time zone database";
  const std::string date = getUTCsysteme(paris.value_or(FuseauHoraire::utc()), kCodeHeureLocale,
                                         static_cast<std::int64_t>(std::time(nullptr)));
  return date.substr(0, 4) + "-" + date.substr(4, 2);
}

}  // namespace brumex::e2e
