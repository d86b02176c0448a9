// End-to-end runs over periods of several months: each month's results as a
// one-month run writes them, the summary, progress and closing lines, missing
// and refused month files, the order of the messages whatever the number of
// months converted at once, and the one database of -to sqlite.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/time_base.h"
#include "support/e2e_support.h"
#include "support/month_writer.h"
#include "support/sqlite_reader.h"

namespace brumex::e2e {
namespace {

constexpr int kStatutErreur = 255;  // exit(-1) as the shell sees it

// A whole month of hourly records whose temperatures depend on the month and
// the day, so that no two months give the same rows.
MoisFixture moisHoraire(int annee, int mois) {
  MoisFixture m = moisComplet(dernierJourDuMois(annee, mois), 60);
  for (int jour = 1; jour < kNombreJoursIndex; ++jour) {
    JourFixture& j = m.jours[static_cast<std::size_t>(jour)];
    if (!j.present) continue;
    j.ds1.hiOutTemp = tempC(mois + jour);
    j.ds1.lowOutTemp = tempC(mois - jour);
    for (std::size_t i = 0; i < j.enregistrements.size(); ++i) {
      weatherDataRecord& r = j.enregistrements[i];
      r.outsideTemp = r.hiOutsideTemp = r.lowOutsideTemp = tempC(mois + jour + static_cast<int>(i % 7));
    }
  }
  return m;
}

std::string nomDuFichierMois(int annee, int mois) {
  char nom[16];
  std::snprintf(nom, sizeof nom, "%04d-%02d.wlk", annee, mois);
  return nom;
}

void ecritMoisHoraire(const DossierTravail& dossier, int annee, int mois) {
  ASSERT_TRUE(ecritMois(dossier.chemin(nomDuFichierMois(annee, mois)).string(), moisHoraire(annee, mois)));
}

// The result files a run left in the working directory (the month files
// aside), with their bytes.
std::vector<std::pair<std::string, std::string>> resultats(const DossierTravail& dossier) {
  std::vector<std::pair<std::string, std::string>> r;
  for (const std::string& nom : dossier.fichiers(".")) {
    if (nom.size() > 4 && nom.substr(nom.size() - 4) == ".wlk") continue;
    r.emplace_back(nom, dossier.litFichier(nom));
  }
  return r;
}

// The lines of a run's standard output that are about months: the progress
// line of each and the closing line.
std::vector<std::string> lignesDesMois(const std::string& sortie) {
  std::vector<std::string> l;
  for (const std::string& ligne : lignes(sortie)) {
    const bool progression = ligne.size() > 10 && ligne[4] == '-' && ligne.compare(7, 3, " : ") == 0;
    if (progression || ligne.find(" mois convert") != std::string::npos) l.push_back(ligne);
  }
  return l;
}

// The summary block, from its title to the blank line that closes it.
std::string resume(const std::string& sortie) {
  const std::size_t debut = sortie.find("*** Type");
  if (debut == std::string::npos) return {};
  return sortie.substr(debut, sortie.find("\n\n", debut) + 1 - debut);
}

class SeveralMonths : public ::testing::Test {
 protected:
  DossierTravail dossier;
};

// January and March there, February missing: a warning, the two others as
// one-month runs write them, and the run succeeds.
TEST_F(SeveralMonths, MissingMonthIsSkippedWithAWarning) {
  ecritMoisHoraire(dossier, 2017, 1);
  ecritMoisHoraire(dossier, 2017, 3);
  const Resultat r = dossier.lance({"-export", "all", "-d1", "201701", "-d2", "201703", "-confirm", "non"});
  ASSERT_EQ(r.statut, 0) << r.erreur;
  EXPECT_EQ(r.erreur, "Attention : fichier de donnees './/2017-02.wlk' absent, le mois 2017-02 n'est pas converti\n");
  EXPECT_EQ(resume(r.sortie),
            "*** Type des donnees exportees : Donnees mesurees & quotidiennes\n"
            "  - Destination resume1 : .//2017-01_resume1.csv ... .//2017-03_resume1.csv\n"
            "  - Destination resume2 : .//2017-01_resume2.csv ... .//2017-03_resume2.csv\n"
            "  - Destination resume3 : .//2017-01_resume3.csv ... .//2017-03_resume3.csv\n"
            "  - Destination wdata : .//2017-01_wdata.csv ... .//2017-03_wdata.csv\n"
            "  - Envoi par ftp : non\n"
            "  - Date de debut : 2017.01.01 00:00\n"
            "  - Date de fin   : 2017.03.31 24:00\n"
            "  - Mois de la periode : 3 (2017-01 a 2017-03)\n"
            "  - Fichiers de donnees trouves : 2 sur 3 (absents : 2017-02)\n"
            "  - Format : csv\n"
            "  - Unites : deg.C (tempe.), % (humid.), km/h (vent vit.), secteur (vent dir.), mm (precip.), hPa "
            "(pression)\n"
            "  - Intervalle d'affichage entre 2 mesures : 1 minute(s)\n");
  EXPECT_EQ(lignesDesMois(r.sortie), (std::vector<std::string>{
                                         "2017-01 : 744 enregistrements, 4 fichiers",
                                         "2017-03 : 744 enregistrements, 4 fichiers",
                                         "2 mois convertis, 1 fichier absent (2017-02), 0 refuse",
                                     }));
  // January's messages all come before March's.
  EXPECT_LT(r.sortie.find("31/01/2017: ecriture"), r.sortie.find("Lecture du fichier de donnees Weatherlink './/2017-03.wlk'"));
  // One run log, the months in order, the warning at February's place.
  const std::vector<std::string> journaux = dossier.fichiers("log");
  ASSERT_EQ(journaux.size(), 1u);
  const std::string journal = dossier.litFichier("log/" + journaux[0]);
  const std::size_t janvier = journal.find("] 2017-01 : 744 enregistrements, 4 fichiers\n");
  const std::size_t fevrier = journal.find("] Attention : fichier de donnees './/2017-02.wlk' absent");
  const std::size_t mars = journal.find("] 2017-03 : 744 enregistrements, 4 fichiers\n");
  const std::size_t cloture = journal.find("] 2 mois convertis, 1 fichier absent (2017-02), 0 refuse\n");
  ASSERT_NE(cloture, std::string::npos) << journal;
  EXPECT_TRUE(janvier < fevrier && fevrier < mars && mars < cloture) << journal;

  // The same months converted one run each.
  DossierTravail seul;
  ecritMoisHoraire(seul, 2017, 1);
  ecritMoisHoraire(seul, 2017, 3);
  ASSERT_EQ(seul.lance({"-export", "all", "-d1", "201701", "-confirm", "non"}).statut, 0);
  ASSERT_EQ(seul.lance({"-export", "all", "-d1", "201703", "-d2", "201703", "-confirm", "non"}).statut, 0);
  const auto attendus = resultats(seul);
  ASSERT_EQ(attendus.size(), 8u);
  EXPECT_EQ(resultats(dossier), attendus);
}

// The first month from the period's start, the last up to its end, each as
// a one-month run over that part writes it.
TEST_F(SeveralMonths, FirstAndLastMonthsFollowThePeriodBounds) {
  for (int mois : {11, 12}) ecritMoisHoraire(dossier, 2016, mois);
  ecritMoisHoraire(dossier, 2017, 1);
  const Resultat r = dossier.lance({"-export", "resume1", "-to", "html", "-d1", "20161120", "-d2", "201701101200",
                                    "-confirm", "non"});
  ASSERT_EQ(r.statut, 0) << r.erreur;
  EXPECT_EQ(lignesDesMois(r.sortie), (std::vector<std::string>{
                                         "2016-11 : 264 enregistrements, 1 fichier",
                                         "2016-12 : 744 enregistrements, 1 fichier",
                                         "2017-01 : 240 enregistrements, 1 fichier",
                                         "3 mois convertis, 0 fichier absent, 0 refuse",
                                     }));
  DossierTravail seul;
  for (int mois : {11, 12}) ecritMoisHoraire(seul, 2016, mois);
  ecritMoisHoraire(seul, 2017, 1);
  for (const auto& [d1, d2] : {std::pair<const char*, const char*>{"20161120", "201611"}, {"201612", "201612"},
                               {"201701", "201701101200"}}) {
    ASSERT_EQ(seul.lance({"-export", "resume1", "-to", "html", "-d1", d1, "-d2", d2, "-confirm", "non"}).statut, 0);
  }
  EXPECT_EQ(resultats(dossier), resultats(seul));
}

// A truncated February stops February only, before any of its results:
// January and March are written, the run ends with an error.
TEST_F(SeveralMonths, RefusedMonthStopsThatMonthOnly) {
  ecritMoisHoraire(dossier, 2017, 1);
  ecritMoisHoraire(dossier, 2017, 3);
  std::vector<unsigned char> octets = encodeMois(moisHoraire(2017, 2));
  octets.resize(octets.size() - 100);
  ASSERT_TRUE(ecritOctets(dossier.chemin("2017-02.wlk").string(), octets));
  const Resultat r = dossier.lance({"-export", "all", "-d1", "201701", "-d2", "201703", "-confirm", "non"});
  EXPECT_EQ(r.statut, kStatutErreur);
  EXPECT_EQ(r.erreur,
            "Erreur de lecture du fichier .//2017-02.wlk (fichier tronque ou corrompu).\n"
            "Le mois 2017-02 n'est pas converti.\n");
  EXPECT_EQ(lignesDesMois(r.sortie), (std::vector<std::string>{
                                         "2017-01 : 744 enregistrements, 4 fichiers",
                                         "2017-03 : 744 enregistrements, 4 fichiers",
                                         "2 mois convertis, 0 fichier absent, 1 refuse (2017-02)",
                                     }));
  std::vector<std::string> noms;
  for (const auto& [nom, contenu] : resultats(dossier)) noms.push_back(nom);
  EXPECT_EQ(noms, (std::vector<std::string>{"2017-01_resume1.csv", "2017-01_resume2.csv", "2017-01_resume3.csv",
                                            "2017-01_wdata.csv", "2017-03_resume1.csv", "2017-03_resume2.csv",
                                            "2017-03_resume3.csv", "2017-03_wdata.csv"}));
  EXPECT_TRUE(dossier.fichiers("tmp").empty());
}

TEST_F(SeveralMonths, PeriodsRefusedBeforeAnythingIsDone) {
  ecritMoisHoraire(dossier, 2017, 1);
  struct Cas {
    std::vector<std::string> arguments;
    std::string erreur;
  };
  const Cas cas[] = {
      {{"-d1", "201703", "-d2", "201701"}, "La date de fin 201701 precede la date de debut 201703.\nArret du programme!\n"},
      {{"-d1", "201702", "-d2", "201703"},
       "Erreur de lecture du fichier .//2017-02.wlk.\nArret du programme!\n.//2017-02.wlk: No such file or directory\n"},
  };
  for (const Cas& c : cas) {
    std::vector<std::string> arguments = {"-export", "resume1", "-confirm", "non"};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    const Resultat r = dossier.lance(arguments);
    EXPECT_EQ(r.statut, kStatutErreur);
    EXPECT_EQ(r.erreur, c.erreur);
  }
  EXPECT_TRUE(resultats(dossier).empty());
  EXPECT_TRUE(dossier.fichiers("log").empty());
}

// A year converted one month at a time, two and eight at once: the same
// results, the same messages in the same order, the same log.
TEST(SeveralMonthsInParallel, GiveTheSameBytesWhateverTheNumberOfThreads) {
  struct Passe {
    Resultat resultat;
    std::vector<std::pair<std::string, std::string>> fichiers;
    std::string journal;
  };
  std::vector<Passe> passes;
  for (const char* fils : {"1", "2", "8"}) {
    SCOPED_TRACE(fils);
    DossierTravail dossier;
    for (int mois = 1; mois <= 12; ++mois) {
      if (mois != 6) ecritMoisHoraire(dossier, 2017, mois);
    }
    Passe p;
    p.resultat = dossier.lance({"-export", "all", "-d1", "201701", "-d2", "201712", "-parallele", fils, "-confirm", "non"});
    ASSERT_EQ(p.resultat.statut, 0) << p.resultat.erreur;
    p.fichiers = resultats(dossier);
    const std::vector<std::string> journaux = dossier.fichiers("log");
    ASSERT_EQ(journaux.size(), 1u);
    p.journal = masqueHorodatages(dossier.litFichier("log/" + journaux[0]));
    // The command line names the number of threads: it is the one line that
    // differs.
    p.journal = p.journal.substr(p.journal.find('\n'));
    passes.push_back(std::move(p));
  }
  ASSERT_EQ(passes[0].fichiers.size(), 44u);
  EXPECT_EQ(lignesDesMois(passes[0].resultat.sortie).back(), "11 mois convertis, 1 fichier absent (2017-06), 0 refuse");
  for (std::size_t i = 1; i < passes.size(); ++i) {
    EXPECT_EQ(passes[i].resultat.sortie, passes[0].resultat.sortie);
    EXPECT_EQ(passes[i].resultat.erreur, passes[0].resultat.erreur);
    EXPECT_EQ(passes[i].journal, passes[0].journal);
    EXPECT_TRUE(passes[i].fichiers == passes[0].fichiers) << i;
  }
}

// Every month goes into the one database.
TEST_F(SeveralMonths, SqliteDatabaseHoldsEveryMonth) {
  ecritMoisHoraire(dossier, 2017, 1);
  ecritMoisHoraire(dossier, 2017, 2);
  const Resultat r =
      dossier.lance({"-export", "resume1", "-to", "sqlite", "-d1", "201701", "-d2", "201702", "-confirm", "non"});
  ASSERT_EQ(r.statut, 0) << r.erreur;
  EXPECT_EQ(test::valeurSqlite(dossier.chemin("brumex.sqlite").string(), "SELECT count(*) FROM RESUME1"), "59");
  EXPECT_EQ(lignesDesMois(r.sortie), (std::vector<std::string>{
                                         "2017-01 : 744 enregistrements, 1 fichier",
                                         "2017-02 : 672 enregistrements, 1 fichier",
                                         "2 mois convertis, 0 fichier absent, 0 refuse",
                                     }));
}

// The months of a run share one session of the database: a month refused
// (its rows already there under the default `insert`) takes back only
// itself; the months before and after it stay whole.
TEST_F(SeveralMonths, ASqliteMonthRefusedTakesBackOnlyItself) {
  for (const int mois : {1, 2, 3}) ecritMoisHoraire(dossier, 2017, mois);
  ASSERT_EQ(dossier.lance({"-export", "resume1", "-to", "sqlite", "-d1", "201702", "-confirm", "non"}).statut, 0);
  const Resultat r =
      dossier.lance({"-export", "resume1", "-to", "sqlite", "-d1", "201701", "-d2", "201703", "-confirm", "non"});
  EXPECT_EQ(r.statut, kStatutErreur);
  EXPECT_EQ(r.erreur, "Erreur : base SQLite './/brumex.sqlite' : la table 'RESUME1' contient deja la ligne de cle "
                      "jour '2017-02-01' (sql.insertion=insert) ; rien de ce traitement n'est ecrit.\n"
                      "Le mois 2017-02 n'est pas converti.\n");
  EXPECT_EQ(lignesDesMois(r.sortie), (std::vector<std::string>{
                                         "2017-01 : 744 enregistrements, 1 fichier",
                                         "2017-03 : 744 enregistrements, 1 fichier",
                                         "2 mois convertis, 0 fichier absent, 1 refuse (2017-02)",
                                     }));
  const std::string base = dossier.chemin("brumex.sqlite").string();
  EXPECT_EQ(test::valeurSqlite(base, "SELECT group_concat(m || ':' || n) FROM (SELECT substr(jour, 1, 7) AS m, "
                                     "count(*) AS n FROM RESUME1 GROUP BY m ORDER BY m)"),
            "2017-01:31,2017-02:28,2017-03:31");
  EXPECT_EQ(test::valeurSqlite(base, "PRAGMA integrity_check"), "ok");
}

// One ClimatIC sheet per month, each as a one-month run writes it.
TEST_F(SeveralMonths, ClimaticSheetPerMonth) {
  ecritMoisHoraire(dossier, 2017, 1);
  ecritMoisHoraire(dossier, 2017, 2);
  const Resultat r = dossier.lance({"-export", "climatic", "-d1", "201701", "-d2", "201702"});
  ASSERT_EQ(r.statut, 0) << r.erreur;
  EXPECT_EQ(lignesDesMois(r.sortie), (std::vector<std::string>{
                                         "2017-01 : 744 enregistrements, 1 fichier",
                                         "2017-02 : 672 enregistrements, 1 fichier",
                                         "2 mois convertis, 0 fichier absent, 0 refuse",
                                     }));
  DossierTravail seul;
  ecritMoisHoraire(seul, 2017, 1);
  ecritMoisHoraire(seul, 2017, 2);
  for (const char* mois : {"201701", "201702"}) ASSERT_EQ(seul.lance({"-export", "climatic", "-d1", mois}).statut, 0);
  const auto attendus = resultats(seul);
  ASSERT_EQ(attendus.size(), 2u);
  EXPECT_EQ(resultats(dossier), attendus);
}

// January with a cold record at 20:00 UTC on the 31st, February with a hot
// and wet one at 02:00 UTC on the 1st (the station on Paris time, UTC+1).
void ecritMoisAutourDeLaFin(const DossierTravail& dossier) {
  MoisFixture janvier = moisHoraire(2017, 1);
  weatherDataRecord& froid = janvier.jours[31].enregistrements[20];  // 21:00 local
  froid.outsideTemp = froid.hiOutsideTemp = froid.lowOutsideTemp = tempC(-15);
  MoisFixture fevrier = moisHoraire(2017, 2);
  weatherDataRecord& chaud = fevrier.jours[1].enregistrements[2];  // 03:00 local
  chaud.outsideTemp = chaud.hiOutsideTemp = chaud.lowOutsideTemp = tempC(45);
  chaud.rain = 0x2003;  // 0.6 mm
  ASSERT_TRUE(ecritMois(dossier.chemin(nomDuFichierMois(2017, 1)).string(), janvier));
  ASSERT_TRUE(ecritMois(dossier.chemin(nomDuFichierMois(2017, 2)).string(), fevrier));
}

// The lines of a result file.
std::vector<std::string> lignesDuFichier(const std::vector<std::pair<std::string, std::string>>& fichiers,
                                         const std::string& nom) {
  for (const auto& [n, contenu] : fichiers)
    if (n == nom) return lignes(contenu);
  return {};
}

// The WMO windows of 31/01 and 01/02 run across the two files of a period;
// every other row, and every other kind, is the one-month runs' own.
TEST(SeveralMonthsWmoWindows, MonthEndRowsAreComputedAcrossTheTwoFiles) {
  for (const char* type : {"resume3", "all"}) {
    SCOPED_TRACE(type);
    DossierTravail seul;
    ecritMoisAutourDeLaFin(seul);
    for (const char* mois : {"201701", "201702"})
      ASSERT_EQ(seul.lance({"-export", type, "-d1", mois, "-confirm", "non"}).statut, 0);
    const auto separes = resultats(seul);

    std::vector<std::vector<std::pair<std::string, std::string>>> periodes;
    for (const char* fils : {"1", "8"}) {
      DossierTravail dossier;
      ecritMoisAutourDeLaFin(dossier);
      const Resultat r =
          dossier.lance({"-export", type, "-d1", "201701", "-d2", "201702", "-parallele", fils, "-confirm", "non"});
      ASSERT_EQ(r.statut, 0) << r.erreur;
      periodes.push_back(resultats(dossier));
    }
    EXPECT_TRUE(periodes[0] == periodes[1]);
    const auto& periode = periodes[0];
    ASSERT_EQ(periode.size(), separes.size());
    for (std::size_t i = 0; i < periode.size(); ++i) {
      EXPECT_EQ(periode[i].first, separes[i].first);
      if (periode[i].first.find("resume3") == std::string::npos) {
        EXPECT_EQ(periode[i].second, separes[i].second) << periode[i].first;
      }
    }
    // Only the two rows at the month end differ from the one-month runs'.
    // 31/01: its 06-06 window runs to 06:00 UTC on 01/02, over the 45.0 and
    // the 0.6 mm of 02:00 UTC (one-month: 38.0 at 13:00, no rain).
    // 01/02: its 18-18 window opens after 18:00 UTC on 31/01, over the -15.0
    // of 20:00 UTC (one-month: 3.0 at 00:00, the February file's first record).
    struct Ligne {
      const char* fichier;
      std::size_t rang;  // after the two header lines
      std::string seule, periode;
    };
    const Ligne changees[] = {
        {"2017-01_resume3.csv", 32, "31/01/2017;38.0;13:00;31.0;21:00;0.0;38.0;06:00;-15.0;20:00;0.0;",
         "31/01/2017;45.0;02:00;31.0;21:00;0.6;38.0;06:00;-15.0;20:00;0.0;"},
        {"2017-02_resume3.csv", 2, "01/02/2017;10.0;06:00;3.0;00:00;0.0;45.0;02:00;3.0;00:00;0.6;",
         "01/02/2017;10.0;06:00;-15.0;20:00;0.0;45.0;02:00;3.0;00:00;0.6;"},
    };
    for (const Ligne& c : changees) {
      auto l = lignesDuFichier(periode, c.fichier);
      auto s = lignesDuFichier(separes, c.fichier);
      ASSERT_GT(l.size(), c.rang);
      ASSERT_EQ(l.size(), s.size());
      EXPECT_EQ(s[c.rang], c.seule);
      EXPECT_EQ(l[c.rang], c.periode);
      l.erase(l.begin() + static_cast<std::ptrdiff_t>(c.rang));
      s.erase(s.begin() + static_cast<std::ptrdiff_t>(c.rang));
      EXPECT_EQ(l, s) << c.fichier;
    }
  }
}

// A period that starts within 31/01 reads none of January's records before
// its start: February's first row keeps its one-month windows.
TEST(SeveralMonthsWmoWindows, PartlyCoveredLastDayFeedsNoLeadIn) {
  DossierTravail seul;
  ecritMoisAutourDeLaFin(seul);
  ASSERT_EQ(seul.lance({"-export", "resume3", "-d1", "201702", "-confirm", "non"}).statut, 0);
  DossierTravail dossier;
  ecritMoisAutourDeLaFin(dossier);
  const Resultat r =
      dossier.lance({"-export", "resume3", "-d1", "201701311200", "-d2", "201702", "-confirm", "non"});
  ASSERT_EQ(r.statut, 0) << r.erreur;
  EXPECT_EQ(dossier.litFichier("2017-02_resume3.csv"), seul.litFichier("2017-02_resume3.csv"));
  // January's last row, from 12:00 local (11:00 UTC) on, still reaches into
  // February for its 06-06 window.
  EXPECT_EQ(lignes(dossier.litFichier("2017-01_resume3.csv")).back(),
            "31/01/2017;45.0;02:00;32.0;14:00;0.6;38.0;13:00;-15.0;20:00;0.0;");
}

// The number of months at once, from the options and the configuration.
TEST(SeveralMonthsSettings, BadNumbersOfThreadsAreRefused) {
  DossierTravail dossier;
  const Resultat option = dossier.lance({"-export", "resume1", "-d1", "201701", "-parallele", "x", "-confirm", "non"});
  EXPECT_EQ(option.statut, kStatutErreur);
  EXPECT_NE(option.erreur.find("Erreur : valeur 'x' inconnue pour l'option -parallele\n"), std::string::npos)
      << option.erreur;
  DossierTravail configure("traitement.parallele=300\n");
  const Resultat cle = configure.lance({"-export", "resume1", "-d1", "201701", "-confirm", "non"});
  EXPECT_EQ(cle.statut, kStatutErreur);
  EXPECT_NE(cle.erreur.find("Valeur incorrecte pour la cle 'traitement.parallele'"), std::string::npos) << cle.erreur;
}

}  // namespace
}  // namespace brumex::e2e
