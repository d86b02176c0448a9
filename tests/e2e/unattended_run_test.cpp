// Runs from a scheduler: the quiet mode (-q, export.silencieux) says nothing
// on standard output when the run succeeds, and still everything on
// standard error; a run of several months on a terminal shows one progress
// line updated in place; old run logs are removed after journal.conserver
// days, and no other file of log/ is.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "support/e2e_support.h"
#include "support/month_writer.h"

namespace brumex::e2e {
namespace {

namespace fs = std::filesystem;

constexpr int kStatutErreur = 255;

void ecritMoisDeLExemple(const DossierTravail& dossier, const std::string& nom) {
  ASSERT_TRUE(ecritMois(dossier.chemin(nom).string(), genereMoisExemple()));
}

// Every result file of the working directory with its bytes, the SQL
// banner's time stamp aside.
std::vector<std::pair<std::string, std::string>> resultats(const DossierTravail& dossier) {
  std::vector<std::pair<std::string, std::string>> r;
  for (const std::string& nom : dossier.fichiers(".")) {
    if (nom.ends_with(".wlk")) continue;
    std::string texte = dossier.litFichier(nom);
    if (const std::size_t p = texte.find("-- Brumex - export SQL du "); p != std::string::npos)
      texte.erase(p, texte.find('\n', p) - p);
    r.emplace_back(nom, texte);
  }
  return r;
}

// The run's only log, its stamps masked and its command line left out.
std::string journalSansCommande(const DossierTravail& dossier) {
  const std::vector<std::string> journaux = dossier.fichiers("log");
  EXPECT_EQ(journaux.size(), 1u);
  if (journaux.empty()) return {};
  const std::string texte = masqueHorodatages(dossier.litFichier("log/" + journaux.front()));
  return texte.substr(texte.find('\n') + 1);
}

TEST(QuietRun, SaysNothingYetWritesTheSameResultsAndLog) {
  const std::vector<std::string> run = {"-to", "sql", "-export", "all", "-d1", "201710", "-confirm", "non"};
  DossierTravail bavard;
  ecritMoisDeLExemple(bavard, "2017-10.wlk");
  const Resultat attendu = bavard.lance(run);
  ASSERT_EQ(attendu.statut, 0) << attendu.erreur;
  ASSERT_FALSE(attendu.sortie.empty());

  struct Cas {
    const char* nom;
    std::string configuration;
    std::vector<std::string> options;
  };
  const Cas cas[] = {
      {"option", "", {"-q"}},
      {"key", "export.silencieux=oui\n", {}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    DossierTravail muet(c.configuration);
    ecritMoisDeLExemple(muet, "2017-10.wlk");
    std::vector<std::string> arguments = c.options;
    arguments.insert(arguments.end(), run.begin(), run.end());
    const Resultat r = muet.lance(arguments);
    EXPECT_EQ(r.statut, 0) << r.erreur;
    EXPECT_EQ(r.sortie, "");
    EXPECT_EQ(r.erreur, "");
    EXPECT_EQ(resultats(muet), resultats(bavard));
    EXPECT_EQ(journalSansCommande(muet), journalSansCommande(bavard));
  }
}

TEST(QuietRun, WarningsAndErrorsStillReachStandardError) {
  DossierTravail dossier;
  ecritMoisDeLExemple(dossier, "2017-10.wlk");
  const Resultat manque = dossier.lance({"-q", "-export", "resume1", "-d1", "201709", "-d2", "201710", "-confirm", "non"});
  EXPECT_EQ(manque.statut, 0);
  EXPECT_EQ(manque.sortie, "");
  EXPECT_EQ(manque.erreur, "Attention : fichier de donnees './/2017-09.wlk' absent, le mois 2017-09 n'est pas converti\n");

  const Resultat absent = dossier.lance({"-q", "-export", "resume1", "-d1", "201711", "-confirm", "non"});
  EXPECT_EQ(absent.statut, kStatutErreur);
  EXPECT_EQ(absent.sortie, "");
  EXPECT_NE(absent.erreur.find("2017-11.wlk"), std::string::npos) << absent.erreur;

  // -q as the value of another option is that value, not the quiet mode.
  const Resultat valeur = dossier.lance({"-export", "resume1", "-d1", "201710", "-id", "-q", "-confirm", "non"});
  EXPECT_EQ(valeur.statut, 0) << valeur.erreur;
  EXPECT_NE(valeur.sortie.find("-q_2017-10_resume1.csv"), std::string::npos) << valeur.sortie;
}

// Quiet is for the results: a question that a person must answer still shows.
TEST(QuietRun, TheQuestionStillShows) {
  DossierTravail dossier;
  ecritMoisDeLExemple(dossier, "2017-10.wlk");
  const Resultat r = dossier.lance({"-q", "-export", "resume1", "-d1", "201710"}, "n\n");
  EXPECT_EQ(r.statut, 0);
  EXPECT_EQ(r.sortie, "Voulez-vous continuer (o/n) ?  ");
  EXPECT_TRUE(dossier.fichiers("log").empty());
}

// `script` gives the run a terminal as its standard output.
TEST(Progress, OnATerminalOneLineStandsForTheMonthsLines) {
  const char* kScript = "/usr/bin/script";
  if (!fs::exists(kScript)) GTEST_SKIP() << "script (bsdutils) absent : pas de terminal pour le test";
  DossierTravail dossier;
  for (const char* nom : {"2017-10.wlk", "2017-11.wlk", "2017-12.wlk"}) ecritMoisDeLExemple(dossier, nom);
  const std::string commande =
      executable("brumex") + " -export resume1 -d1 201709 -d2 201712 -confirm non -parallele 2";
  const Resultat terminal = dossier.lanceProgramme(kScript, {"-qfec", commande, "/dev/null"});
  ASSERT_EQ(terminal.statut, 0) << terminal.sortie;
  const std::string& ecran = terminal.sortie;
  for (const char* attendu :
       {"\r\x1b[KConversion : 1/4 mois, 0 enregistrement, ", "\r\x1b[KConversion : 2/4 mois, 8640 enregistrements, ",
        "\r\x1b[KConversion : 4/4 mois, 25632 enregistrements, ",
        "3 mois convertis, 1 fichier absent (2017-09), 0 refuse"})
    EXPECT_NE(ecran.find(attendu), std::string::npos) << attendu << "\n" << ecran;
  // The warning of the missing month clears the line and shows above it.
  EXPECT_NE(ecran.find("\r\x1b[KAttention : fichier de donnees './/2017-09.wlk' absent"), std::string::npos) << ecran;
  // No month line, no file line.
  EXPECT_EQ(ecran.find("2017-10 : "), std::string::npos) << ecran;
  EXPECT_EQ(ecran.find("sont enregistrees dans"), std::string::npos) << ecran;

  // Into a pipe, the months' own lines as before and no progress line.
  const Resultat tube = dossier.lance({"-export", "resume1", "-d1", "201709", "-d2", "201712", "-confirm", "non"});
  ASSERT_EQ(tube.statut, 0);
  EXPECT_NE(tube.sortie.find("2017-10 : 8640 enregistrements, 1 fichier\n"), std::string::npos) << tube.sortie;
  EXPECT_EQ(tube.sortie.find("Conversion :"), std::string::npos);
  EXPECT_EQ(tube.sortie.find('\x1b'), std::string::npos);
}

void vieillit(const DossierTravail& dossier, const std::string& nom, std::chrono::hours age) {
  fs::last_write_time(dossier.chemin(nom), fs::file_time_type::clock::now() - age);
}

TEST(LogRetention, RemovesTheOldRunLogsAndNothingElse) {
  using std::chrono::hours;
  const hours kDixJours(24 * 10);
  for (const char* conserver : {"", "journal.conserver=3\n"}) {
    SCOPED_TRACE(conserver);
    DossierTravail dossier(conserver);
    ecritMoisDeLExemple(dossier, "2017-10.wlk");
    const std::vector<std::string> anciens = {"log/brumex_20171001-0000.00.log", "log/brumex.log", "log/ftp.log",
                                              "log/brumex_notes.txt", "log/mes_brumex_20171001.log", "garde.txt"};
    for (const std::string& nom : anciens) {
      dossier.ecritFichier(nom, "ancien\n");
      vieillit(dossier, nom, kDixJours);
    }
    dossier.ecritFichier("log/brumex_recent.log", "recent\n");
    vieillit(dossier, "log/brumex_recent.log", hours(24 * 2));
    fs::create_symlink("../garde.txt", dossier.chemin("log/brumex_lien.log"));
    fs::create_directory(dossier.chemin("log/brumex_dossier.log"));

    const Resultat r = dossier.lance({"-export", "resume1", "-d1", "201710", "-confirm", "non"});
    ASSERT_EQ(r.statut, 0) << r.erreur;
    EXPECT_EQ(r.erreur, "");
    const bool retention = *conserver != '\0';
    EXPECT_EQ(dossier.existe("log/brumex_20171001-0000.00.log"), !retention);
    for (const std::string& nom : anciens) {
      if (nom == "log/brumex_20171001-0000.00.log") continue;
      EXPECT_TRUE(dossier.existe(nom)) << nom;
    }
    EXPECT_TRUE(dossier.existe("log/brumex_recent.log"));
    EXPECT_TRUE(fs::is_symlink(dossier.chemin("log/brumex_lien.log")));
    EXPECT_TRUE(fs::is_directory(dossier.chemin("log/brumex_dossier.log")));
    // The run's own log is there, beside what was kept.
    std::size_t journaux_du_run = 0;
    for (const std::string& nom : dossier.fichiers("log"))
      if (nom.starts_with("brumex_20")) ++journaux_du_run;
    EXPECT_EQ(journaux_du_run, retention ? 1u : 2u);
  }
}

}  // namespace
}  // namespace brumex::e2e
