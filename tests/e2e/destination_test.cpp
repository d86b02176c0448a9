// End-to-end runs into a destination others can write in (a folder shared
// with a web server): links and other files planted under result names,
// temporary files a killed run left there, and a second run writing into
// the same folder at the same time.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "support/e2e_support.h"
#include "support/month_writer.h"
#include "support/unit_support.h"

namespace brumex::e2e {
namespace {

namespace fs = std::filesystem;

constexpr int kStatutErreur = 255;
constexpr const char* kConfiguration = "export.confirmer=non\nrepertoire.destination=resultats\n";
const std::vector<std::string> kResume1 = {"-to", "csv", "-export", "resume1", "-d1", "201710"};

class Destination : public ::testing::Test {
 protected:
  Destination() : dossier(kConfiguration) {}
  void SetUp() override {
    fs::create_directory(dossier.chemin("resultats"));
    ASSERT_TRUE(ecritMois(dossier.chemin("2017-10.wlk").string(), genereMoisExemple()));
  }
  // Every entry of the destination, whatever its kind, sorted.
  std::vector<std::string> entrees() const {
    std::vector<std::string> noms = test::contenuDossier(dossier.chemin("resultats").string());
    std::sort(noms.begin(), noms.end());
    return noms;
  }
  DossierTravail dossier;
};

struct NomPiege {
  const char* nom;
  void (*plante)(const fs::path& resultat, const fs::path& ailleurs);
  const char* nature;
};

void PrintTo(const NomPiege& c, std::ostream* os) { *os << c.nom; }

const std::vector<NomPiege> kPieges = {
    {"LinkToAFileOutside", [](const fs::path& r, const fs::path& a) { fs::create_symlink(a, r); },
     "un lien symbolique"},
    {"DanglingLink", [](const fs::path& r, const fs::path& a) { fs::create_symlink(a.string() + ".nouveau", r); },
     "un lien symbolique"},
    {"Directory", [](const fs::path& r, const fs::path&) { fs::create_directory(r); }, "un repertoire"},
    {"Fifo", [](const fs::path& r, const fs::path&) { ASSERT_EQ(mkfifo(r.c_str(), 0644), 0); },
     "un tube nomme (FIFO)"},
};

class PlantedResultName : public Destination, public ::testing::WithParamInterface<NomPiege> {};

// The run stops before writing anything: the file outside keeps its bytes,
// the planted entry stays what it was, nothing else appears.
TEST_P(PlantedResultName, IsRefusedNamedAndNothingIsWritten) {
  const NomPiege& c = GetParam();
  const fs::path ailleurs = dossier.chemin("precieux.txt");
  dossier.ecritFichier("precieux.txt", "a garder\n");
  const fs::path resultat = dossier.chemin("resultats/2017-10_resume1.csv");
  c.plante(resultat, ailleurs);
  const fs::file_type avant = fs::symlink_status(resultat).type();
  const Resultat r = dossier.lance(kResume1);
  EXPECT_EQ(r.statut, kStatutErreur);
  EXPECT_EQ(r.erreur, std::string("Erreur d'ecriture sur fichier resultats/2017-10_resume1.csv.\nArret du programme!\n"
                                  "resultats/2017-10_resume1.csv: c'est ") +
                          c.nature + ", pas un fichier ordinaire : il n'est ni suivi ni remplace\n");
  EXPECT_EQ(r.sortie.find("sont enregistrees"), std::string::npos) << r.sortie;
  EXPECT_EQ(dossier.litFichier("precieux.txt"), "a garder\n");
  EXPECT_FALSE(fs::exists(ailleurs.string() + ".nouveau"));
  EXPECT_EQ(fs::symlink_status(resultat).type(), avant);
  EXPECT_EQ(entrees(), std::vector<std::string>{"2017-10_resume1.csv"});
}

INSTANTIATE_TEST_SUITE_P(Destination, PlantedResultName, ::testing::ValuesIn(kPieges),
                         [](const auto& cas) { return std::string(cas.param.nom); });

// Links on the temporary names a run of a guessable pid would have taken
// (the naming of earlier versions) lead nowhere: the result is written as
// a new file, the file outside keeps its bytes.
TEST_F(Destination, LinksOnGuessableTemporaryNamesAreNeverFollowed) {
  dossier.ecritFichier("precieux.txt", "a garder\n");
  const pid_t depart = getpid();
  for (pid_t pid = depart; pid < depart + 400; ++pid)
    fs::create_symlink("../precieux.txt", dossier.chemin("resultats/2017-10_resume1.csv." + std::to_string(pid) + ".part"));
  const Resultat r = dossier.lance(kResume1);
  EXPECT_EQ(r.statut, 0) << r.erreur;
  EXPECT_EQ(dossier.litFichier("precieux.txt"), "a garder\n");
  EXPECT_FALSE(fs::is_symlink(dossier.chemin("resultats/2017-10_resume1.csv")));
  EXPECT_NE(dossier.litFichier("resultats/2017-10_resume1.csv").find("01/10/2017;"), std::string::npos);
}

// A process that has ended: a child that exits at once, waited for.
pid_t pidTermine() {
  const pid_t enfant = fork();
  if (enfant == 0) _exit(0);
  int etat = 0;
  waitpid(enfant, &etat, 0);
  return enfant;
}

// A killed run's temporary results go at the start of the next run; the
// files of other names, and a running process's, stay.
TEST_F(Destination, TemporaryFilesOfAKilledRunGoAtTheNextRunAndNothingElse) {
  const std::string mort = std::to_string(pidTermine());
  const std::vector<std::string> abandonnes = {"2017-09_wdata.csv." + mort + ".0badf00d.part",
                                               "2017-10_resume1.csv." + mort + ".part"};
  const std::vector<std::string> gardes = {"2017-09_wdata.csv", "index.html", "notes.txt." + mort + ".part",
                                           "2017-09_wdata.csv." + std::to_string(getpid()) + ".12345678.part"};
  for (const std::string& nom : abandonnes) dossier.ecritFichier("resultats/" + nom, "abandonne\n");
  for (const std::string& nom : gardes) dossier.ecritFichier("resultats/" + nom, "garde\n");
  const Resultat r = dossier.lance(kResume1);
  EXPECT_EQ(r.statut, 0) << r.erreur;
  EXPECT_NE(r.sortie.find("Fichiers temporaires d'un traitement interrompu supprimes dans resultats : 2\n"),
            std::string::npos)
      << r.sortie;
  std::vector<std::string> attendus = gardes;
  attendus.push_back("2017-10_resume1.csv");
  std::sort(attendus.begin(), attendus.end());
  EXPECT_EQ(entrees(), attendus);
  for (const std::string& nom : gardes) EXPECT_EQ(dossier.litFichier("resultats/" + nom), "garde\n") << nom;
}

// Holds the destination's lock as a running brumex would, its pid in the
// file, until released.
class AutreTraitement {
 public:
  AutreTraitement(const fs::path& verrou, const std::string& pid) : verrou_(verrou) {
    descripteur_ = open(verrou.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    EXPECT_GE(descripteur_, 0);
    EXPECT_EQ(flock(descripteur_, LOCK_EX | LOCK_NB), 0);
    EXPECT_EQ(write(descripteur_, pid.data(), pid.size()), static_cast<ssize_t>(pid.size()));
  }
  ~AutreTraitement() { termine(); }
  void termine() {
    if (descripteur_ < 0) return;
    unlink(verrou_.c_str());
    close(descripteur_);
    descripteur_ = -1;
  }

 private:
  int descripteur_ = -1;
  fs::path verrou_;
};

// A second run into a busy destination waits traitement.attente seconds,
// then stops naming the first, having written nothing.
TEST_F(Destination, SecondRunWaitsItsTimeThenStopsNamingTheFirst) {
  dossier.ecritFichier("conf/Brumex.conf", std::string("brumex.version=1.2\n") + kConfiguration + "traitement.attente=1\n");
  dossier.ecritFichier("resultats/2017-10_resume1.csv", "ancien\n");
  AutreTraitement premier(dossier.chemin("resultats/.brumex.lock"), "4242\n");
  const auto debut = std::chrono::steady_clock::now();
  const Resultat r = dossier.lance(kResume1);
  const auto attente = std::chrono::steady_clock::now() - debut;
  EXPECT_EQ(r.statut, kStatutErreur);
  EXPECT_EQ(r.erreur, "Un autre traitement (pid 4242) ecrit dans resultats : abandon apres 1 s d'attente "
                      "(traitement.attente)\n");
  EXPECT_GE(attente, std::chrono::seconds(1));
  EXPECT_EQ(dossier.litFichier("resultats/2017-10_resume1.csv"), "ancien\n");
  EXPECT_EQ(entrees(), (std::vector<std::string>{".brumex.lock", "2017-10_resume1.csv"}));
  EXPECT_EQ(dossier.fichiers("log"), std::vector<std::string>{}) << "the log belongs to the running run";
}

// Over several months the same: no month of the second run is written.
TEST_F(Destination, SecondRunOverSeveralMonthsWritesNoMonth) {
  ASSERT_TRUE(ecritMois(dossier.chemin("2017-11.wlk").string(), genereMoisExemple()));
  dossier.ecritFichier("conf/Brumex.conf", std::string("brumex.version=1.2\n") + kConfiguration + "traitement.attente=0\n");
  AutreTraitement premier(dossier.chemin("resultats/.brumex.lock"), "4242\n");
  const Resultat r = dossier.lance({"-to", "csv", "-export", "all", "-d1", "201710", "-d2", "201711"});
  EXPECT_EQ(r.statut, kStatutErreur);
  EXPECT_EQ(r.erreur, "Un autre traitement (pid 4242) ecrit dans resultats : abandon apres 0 s d'attente "
                      "(traitement.attente)\n");
  EXPECT_EQ(entrees(), std::vector<std::string>{".brumex.lock"});
}

// The first run ending within the wait lets the second through, which
// then leaves no lock file behind.
TEST_F(Destination, SecondRunGoesOnOnceTheFirstEnds) {
  dossier.ecritFichier("conf/Brumex.conf", std::string("brumex.version=1.2\n") + kConfiguration + "traitement.attente=30\n");
  AutreTraitement premier(dossier.chemin("resultats/.brumex.lock"), "4242\n");
  std::thread fin([&premier] {
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    premier.termine();
  });
  const Resultat r = dossier.lance(kResume1);
  fin.join();
  EXPECT_EQ(r.statut, 0) << r.erreur;
  EXPECT_EQ(entrees(), std::vector<std::string>{"2017-10_resume1.csv"});
}

// Two real runs at once, in degrees C and F, over the same months: each
// month's files come whole from one run or the other, never from both.
TEST_F(Destination, TwoRunsAtOnceNeverMixTheirFiles) {
  for (const char* mois : {"2017-11", "2017-12"})
    ASSERT_TRUE(ecritMois(dossier.chemin(std::string(mois) + ".wlk").string(), genereMoisExemple()));
  std::thread autre([this] {
    const Resultat f = dossier.lance({"-to", "csv", "-export", "all", "-d1", "201710", "-d2", "201712", "-Tunit", "F"});
    EXPECT_EQ(f.statut, 0) << f.erreur;
  });
  const Resultat c = dossier.lance({"-to", "csv", "-export", "all", "-d1", "201710", "-d2", "201712", "-Tunit", "C"});
  autre.join();
  EXPECT_EQ(c.statut, 0) << c.erreur;
  std::string unites;
  for (const char* mois : {"2017-10", "2017-11", "2017-12"}) {
    for (const char* sorte : {"resume1", "resume2", "resume3", "wdata"}) {
      const std::string texte = dossier.litFichier(std::string("resultats/") + mois + "_" + sorte + ".csv");
      const bool en_f = texte.find("deg.F") != std::string::npos;
      const bool en_c = texte.find("deg.C") != std::string::npos;
      if (en_f || en_c) unites += en_f && !en_c ? 'F' : (en_c && !en_f ? 'C' : '?');
    }
  }
  ASSERT_FALSE(unites.empty());
  EXPECT_TRUE(unites.find_first_not_of(unites[0]) == std::string::npos) << unites;
}

}  // namespace
}  // namespace brumex::e2e
