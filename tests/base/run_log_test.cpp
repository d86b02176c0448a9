// The run log: file names, the command line, the line format with its UTC
// stamp, replacement of a shared log, and the FTP password kept out.
#include "base/run_log.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "support/unit_support.h"
#include "base/time_base.h"

namespace brumex {
namespace {

namespace fs = std::filesystem;

// Runs each test in a scratch working directory, as the program runs in its
// station's directory.
class RunLog : public ::testing::Test {
 protected:
  void SetUp() override {
    ancien_ = fs::current_path();
    dossier_ = scratch_.chemin();
    fs::create_directories(dossier_ / "log");
    fs::current_path(dossier_);
  }
  void TearDown() override {
    fermeJournal(journal);
    fs::current_path(ancien_);
    fs::remove_all(dossier_);
  }
  std::string contenu(const std::string& nom) { return test::litFichier(dossier_ / nom); }

  // A parameterized test's name holds a '/': a folder named after it would
  // leave its parent behind.
  test::DossierTemporaire scratch_{"brumex-log-"};
  fs::path ancien_, dossier_;
  ReglagesJournal cfg;
  JournalTraitement journal;
  std::ostringstream sortie, erreur;
  // Declared after the two streams it is built from, since members are initialised in declaration
  // order.
  Console console{sortie, erreur};
};

// Checks the shape only: "[28/02/2018 23:30:05 UTC] " matches, and so would day and month swapped.
const std::string kHorodatage = R"(\[\d{2}/\d{2}/\d{4} \d{2}:\d{2}:\d{2} UTC\] )";

// Relies on trace_all being true in a default ConfigTraitement. A matching name is
// log/brumex_20180228-2330.05.log.
TEST_F(RunLog, OwnFileNamedWithUtcTimeWhenTraceAll) {
  ASSERT_TRUE(ouvreJournal(journal, cfg, {"brumex"}, console));
  EXPECT_TRUE(std::regex_match(journal.nom, std::regex(R"(log/brumex_\d{8}-\d{4}\.\d{2}\.log)"))) << journal.nom;
  EXPECT_TRUE(fs::exists(journal.nom));
}

// Two runs in the same second: the later one takes the next free name and
// leaves the earlier logs as they were.
TEST_F(RunLog, RunOfTheSameSecondGetsItsOwnFile) {
  const std::time_t maintenant = std::time(nullptr);
  std::vector<std::string> anciens;
  // The clock may tick between this reading and ouvreJournal's own, so the names of the next
  // second are taken too. In either second the plain name and _2 exist, which leaves _3.
  for (std::time_t t = maintenant; t <= maintenant + 1; ++t) {
    const std::string base = "log/brumex_" + getUTCsysteme(0, t);
    for (const std::string& nom : {base + ".log", base + "_2.log"}) {
      std::ofstream(nom, std::ios::binary) << "ancien " << nom;
      anciens.push_back(nom);
    }
  }
  ASSERT_TRUE(ouvreJournal(journal, cfg, {"brumex"}, console));
  EXPECT_TRUE(std::regex_match(journal.nom, std::regex(R"(log/brumex_\d{8}-\d{4}\.\d{2}_3\.log)"))) << journal.nom;
  fermeJournal(journal);
  EXPECT_NE(contenu(journal.nom).find("Commande:  brumex\n"), std::string::npos);
  for (const std::string& nom : anciens) EXPECT_EQ(contenu(nom), "ancien " + nom);
}

TEST_F(RunLog, FirstLineIsTheCommandWithEveryArgument) {
  ASSERT_TRUE(ouvreJournal(journal, cfg, {"./brumex", "-to", "sql", "-export", "resume1"}, console));
  fermeJournal(journal);
  const std::string texte = contenu(journal.nom);
  // regex_match must cover the whole text, so this also shows that opening and closing write no
  // other line.
  EXPECT_TRUE(std::regex_match(texte, std::regex(kHorodatage + R"(Commande:  \./brumex -to sql -export resume1\n)")))
      << texte;
}

TEST_F(RunLog, LinesCarryStampMessageAndOneLineFeed) {
  cfg.trace_all = false;
  ASSERT_TRUE(ouvreJournal(journal, cfg, {"brumex"}, console));
  ecritLigneDansFichierLog(journal, "Fin du traitement.");
  // This message brings its own line feed and still gets the one added to each line, hence the two
  // at the end of the expected text.
  ecritLigneDansFichierLog(journal, "Envoi par ftp vers le serveur 'x' ...\n");
  fermeJournal(journal);
  const std::string texte = contenu("log/brumex.log");
  EXPECT_TRUE(std::regex_match(texte, std::regex(kHorodatage + "Commande:  brumex\n" + kHorodatage +
                                                 "Fin du traitement\\.\n" + kHorodatage +
                                                 "Envoi par ftp vers le serveur 'x' \\.\\.\\.\n\n")))
      << texte;
  EXPECT_EQ(texte.find('\r'), std::string::npos);
}

TEST_F(RunLog, SharedLogIsReplacedByTheNextRun) {
  cfg.trace_all = false;
  ASSERT_TRUE(ouvreJournal(journal, cfg, {"brumex", "premier"}, console));
  ecritLigneDansFichierLog(journal, "ligne du premier");
  fermeJournal(journal);
  ASSERT_TRUE(ouvreJournal(journal, cfg, {"brumex", "second"}, console));
  fermeJournal(journal);
  const std::string texte = contenu("log/brumex.log");
  EXPECT_EQ(texte.find("premier"), std::string::npos);
  EXPECT_NE(texte.find("Commande:  brumex second\n"), std::string::npos);
}

TEST_F(RunLog, MissingLogDirectoryIsReported) {
  fs::remove_all(dossier_ / "log");
  cfg.trace_all = false;
  EXPECT_FALSE(ouvreJournal(journal, cfg, {"brumex"}, console));
  EXPECT_EQ(erreur.str(), "Erreur durant l'ouverture du fichier log/brumex.log\n");
  // The null pointer marks the journal as closed for the two calls below.
  EXPECT_EQ(journal.fichier, nullptr);
  ecritLigneDansFichierLog(journal, "perdue");  // closed log: nothing happens
  fermeJournal(journal);
}

TEST_F(RunLog, FtpPasswordNeverReachesTheLog) {
  cfg.trace_all = false;
  cfg.secret = "Tr0mb1ne";
  ASSERT_TRUE(ouvreJournal(journal, cfg, {"brumex", "Tr0mb1ne"}, console));
  ecritLigneDansFichierLog(journal, "connexion avec Tr0mb1ne puis Tr0mb1neTr0mb1ne");
  fermeJournal(journal);
  const std::string texte = contenu("log/brumex.log");
  EXPECT_EQ(texte.find("Tr0mb1ne"), std::string::npos) << texte;
  EXPECT_NE(texte.find("connexion avec ******** puis ****************\n"), std::string::npos) << texte;
}

// A log on a full disk (the shared name made a link to /dev/full): the run
// learns it when it closes the log, whichever write failed, the command
// line, a line or the month lines written together.
TEST_F(RunLog, WriteThatFailsIsReportedAtTheClose) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full on this system";
  cfg.trace_all = false;
  for (int ecriture = 0; ecriture < 3; ++ecriture) {
    SCOPED_TRACE(ecriture);
    fs::remove("log/brumex.log");
    fs::create_symlink("/dev/full", "log/brumex.log");
    ASSERT_TRUE(ouvreJournal(journal, cfg, {"brumex"}, console));
    if (ecriture == 1) ecritLigneDansFichierLog(journal, "une ligne");
    if (ecriture == 2) ecritLignesDansFichierLog(journal, "[STAMP] les lignes d'un mois\n");
    const Statut s = termineJournal(journal);
    EXPECT_FALSE(s);
    EXPECT_EQ(s.message(),
              "Erreur d'ecriture sur fichier log/brumex.log.\nArret du programme!\nlog/brumex.log: No space left on device\n");
    EXPECT_EQ(journal.fichier, nullptr);
  }
}

TEST_F(RunLog, LogWrittenWholeClosesWithoutAWord) {
  cfg.trace_all = false;
  ASSERT_TRUE(ouvreJournal(journal, cfg, {"brumex"}, console));
  ecritLigneDansFichierLog(journal, "une ligne");
  EXPECT_TRUE(termineJournal(journal));
  EXPECT_NE(contenu("log/brumex.log").find("] une ligne\n"), std::string::npos);
}

// The age is counted from the given instant: a log exactly N days old is
// kept, a minute older is removed; a log of a younger age is kept.
TEST_F(RunLog, OldRunLogsGoAfterTheirDaysAndTheBoundaryStays) {
  const auto maintenant = fs::file_time_type::clock::now();
  const std::vector<std::pair<std::string, std::chrono::minutes>> journaux = {
      {"log/brumex_a.log", std::chrono::minutes(5 * 24 * 60)},
      {"log/brumex_b.log", std::chrono::minutes(5 * 24 * 60 + 1)},
      {"log/brumex_c.log", std::chrono::minutes(60)},
  };
  for (const auto& [nom, age] : journaux) {
    std::ofstream(dossier_ / nom) << "x\n";
    fs::last_write_time(dossier_ / nom, maintenant - age);
  }
  EXPECT_TRUE(supprimeJournauxAnciens("log", 0, maintenant).empty());
  EXPECT_TRUE(fs::exists(dossier_ / "log/brumex_b.log"));
  EXPECT_TRUE(supprimeJournauxAnciens("log", 5, maintenant).empty());
  EXPECT_TRUE(fs::exists(dossier_ / "log/brumex_a.log"));
  EXPECT_FALSE(fs::exists(dossier_ / "log/brumex_b.log"));
  EXPECT_TRUE(fs::exists(dossier_ / "log/brumex_c.log"));
  // No folder: nothing to remove, no message (opening the log reports it).
  EXPECT_TRUE(supprimeJournauxAnciens("absent", 5, maintenant).empty());
}

}  // namespace
}  // namespace brumex
