// End-to-end runs of brumex: the order of a run, its messages on both
// streams, its exit status, and what it leaves in the working directory.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/e2e_support.h"
#include "support/month_writer.h"

namespace brumex::e2e {
namespace {

// Starts the real program in a working directory and checks the texts, exit status and files it
// leaves. For the tests built on the fixture, the month file of October 2017 is written first; a
// test then changes the configuration or month files as it needs, launches the program with
// arguments and sometimes typed input, and compares the returned status, standard output and
// standard error. Expected texts are mostly whole strings, so a changed word, blank or line order
// in the program's messages must be changed here too. The last test builds its own directory for
// each real archive and takes its expected record count from the raw bytes of the file.
constexpr int kStatutErreur = 255;  // exit(-1) as the shell sees it

// Gives only the start of a progress line, for example "01/10/2017: ecriture des " for day 1; the
// caller appends the name of the exported data and the line break. Month and year are fixed, so it
// fits the sample month of the fixture and no other.
std::string messageDeJour(int jour) {
  char texte[64];
  std::snprintf(texte, sizeof texte, "%02d/10/2017: ecriture des ", jour);
  return texte;
}

// GoogleTest builds a new fixture object for each test, so the files one test changes or removes
// in its directory do not reach the next through this member.
class Run : public ::testing::Test {
 protected:
  // A fatal failure here keeps the test body from running, so no test goes on without its month
  // file.
  void SetUp() override { ASSERT_TRUE(ecritMois(dossier.chemin("2017-10.wlk").string(), genereMoisExemple())); }
  DossierTravail dossier;
};

// Without arguments the user asks what the program does: the help, as -h
// gives it, whatever the configuration of the directory.
TEST_F(Run, NoArgumentPrintsTheHelpWhateverTheConfiguration) {
  const std::string aide = dossier.lance({"-h"}).sortie;
  // rfind with position 0 can match at the very start only, which makes it a prefix test. It also
  // anchors the reference: without it, a program printing nothing for both -h and no argument
  // would pass the comparisons below.
  ASSERT_EQ(aide.rfind("+------------+\n| Brumex 1.2 |\n", 0), 0u) << aide;
  const struct {
    const char* cas;
    const char* configuration;  // nullptr: no configuration file
  } cas[] = {
      {"readable configuration", "brumex.version=1.2\n"},
      {"configuration of another version", "brumex.version=1.3\n"},
      {"no configuration file", nullptr},
  };
  for (const auto& c : cas) {
    if (c.configuration != nullptr) {
      dossier.ecritFichier("conf/Brumex.conf", c.configuration);
    } else {
      // Each case puts the configuration file in its own state, by overwriting or removing it, so
      // the result does not depend on the order of the cases.
      std::filesystem::remove(dossier.chemin("conf/Brumex.conf"));
    }
    const Resultat r = dossier.lance({});
    EXPECT_EQ(r.statut, 0) << c.cas;
    EXPECT_EQ(r.sortie, aide) << c.cas;
    EXPECT_EQ(r.erreur, "") << c.cas;
  }
}

// A file copied under another month's name holds days the month does not
// have: they are told once, by number, and neither converted nor announced.
TEST_F(Run, DaysPastTheMonthAreToldOnceAndLeftOut) {
  const struct {
    const char* mois;
    int jours;
    const char* erreur;
  } cas[] = {
      {"2017-11", 30, "Attention : jour 31 ignore dans .//2017-11.wlk : le mois 11/2017 n'a que 30 jours\n"},
      {"2018-02", 28,
       "Attention : jours 29, 30, 31 ignores dans .//2018-02.wlk : le mois 02/2018 n'a que 28 jours\n"},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.mois);
    const std::string mois(c.mois);
    // Always 31 days of hourly records, whatever month the file name claims; the days past the end
    // of that month are the ones the run has to leave out.
    ASSERT_TRUE(ecritMois(dossier.chemin(mois + ".wlk").string(), moisComplet(31, 60)));
    // Turns the month of the file name into the form -d1 takes: "2017-11" gives "201711".
    const std::string d1 = mois.substr(0, 4) + mois.substr(5);
    const Resultat r = dossier.lance({"-to", "csv", "-export", "resume1", "-d1", d1, "-confirm", "non"});
    EXPECT_EQ(r.statut, 0) << r.erreur;
    EXPECT_EQ(r.erreur, c.erreur);
    const std::string progression = "/" + mois.substr(5) + "/" + mois.substr(0, 4) + ": ecriture des";
    // For November this looks for "30/11/2017: ecriture des" and expects no such line for day 31;
    // for February 2018 day 28 must be there, and days 29 and 31 must not.
    EXPECT_NE(r.sortie.find(std::to_string(c.jours) + progression), std::string::npos) << r.sortie;
    EXPECT_EQ(r.sortie.find(std::to_string(c.jours + 1) + progression), std::string::npos) << r.sortie;
    EXPECT_EQ(r.sortie.find("31" + progression), std::string::npos) << r.sortie;
    // The two header rows and one row per day of the month.
    EXPECT_EQ(lignes(dossier.litFichier(mois + "_resume1.csv")).size(), 2u + static_cast<unsigned>(c.jours));
  }
}

TEST_F(Run, MissingConfigurationNamedByConfIsReported) {
  // The name is given without a directory, and the expected messages show it is looked for under
  // conf/. The fixture's own configuration does not serve as a fallback.
  const Resultat r = dossier.lance({"-conf", "autre.conf", "-export", "resume1"});
  EXPECT_EQ(r.statut, kStatutErreur);
  EXPECT_EQ(r.erreur,
            "Echec de lecture du fichier de configuration defini en argument -conf conf/autre.conf\n"
            "Arret du programme!\nconf/autre.conf: No such file or directory\n");
}

TEST_F(Run, VersionAloneDoesNotAnnounceTheConfiguration) {
  const Resultat r = dossier.lance({"-v"});
  EXPECT_EQ(r.statut, 0);
  EXPECT_EQ(r.sortie.find("Lecture du fichier de configuration"), std::string::npos);
  // The version number also stands in the help title, in the configurations written by these tests
  // and in the refusal message, so a new version means changing them together.
  EXPECT_NE(r.sortie.find("1.2 du 25/10/2017"), std::string::npos) << r.sortie;
}

TEST_F(Run, ConfigurationOfAnotherVersionStopsTheRun) {
  dossier.ecritFichier("conf/Brumex.conf", "brumex.version=1.3\n");
  const Resultat r = dossier.lance({"-export", "resume1", "-d1", "201710"});
  EXPECT_EQ(r.statut, kStatutErreur);
  // These messages go to standard output, not standard error. The whole output is compared, so
  // nothing may follow the stop: no reading of the month file, no summary, no question.
  EXPECT_EQ(r.sortie,
            "\nLecture du fichier de configuration 'conf/Brumex.conf' ...\n"
            "Veuillez mettre a jour votre fichier de configuration 'conf/Brumex.conf'.\n"
            "La version detectee est incorrecte (version '1.3' au lieu de '1.2' attendue).\n"
            "Arret du programme.\n");
}

// The typical run: the summary, the question, the day walk, the result.
TEST_F(Run, Resume1CsvRunReachesItsResultWithTheRightPeriodAndNames) {
  // The last argument is what the user types. With no -d2, the period runs to the end of the month
  // of -d1, as the end date in the summary shows.
  const Resultat r = dossier.lance({"-to", "csv", "-export", "resume1", "-d1", "201710"}, "o\n");
  ASSERT_EQ(r.statut, 0) << r.erreur;
  std::string attendu =
      "\nLecture du fichier de configuration 'conf/Brumex.conf' ...\n"
      "Lecture du fichier de donnees Weatherlink './/2017-10.wlk' ...\n"
      "\n*** Type des donnees exportees : Donnees quotidiennes Resume 1\n"
      "  - Destination resume1 : .//2017-10_resume1.csv\n"
      "  - Envoi par ftp : non\n"
      "  - Date de debut : 2017.10.01 00:00\n"
      "  - Date de fin   : 2017.10.31 24:00\n"
      "  - Format : csv\n"
      "  - Unites : deg.C (tempe.), % (humid.), km/h (vent vit.), secteur (vent dir.), mm (precip.), hPa (pression)\n"
      "\n"
      "Voulez-vous continuer (o/n) ?  \n";
  // Day 17 has no records in the sample month. It gets a notice instead of a progress line, so the
  // walk prints 31 lines but the result file has only 30 data rows.
  for (int jour = 1; jour <= 31; ++jour) {
    if (jour == 17)
      attendu += "Aucun enregistrement trouve le 17\n";
    else
      attendu += messageDeJour(jour) + "Donnees quotidiennes Resume 1\n";
  }
  attendu += "\nLes Donnees quotidiennes Resume 1 sont enregistrees dans le fichier .//2017-10_resume1.csv !!\n\n";
  EXPECT_EQ(r.sortie, attendu);
  EXPECT_EQ(r.erreur, "");
  const auto lignes_resultat = lignes(dossier.litFichier("2017-10_resume1.csv"));
  EXPECT_EQ(lignes_resultat.size(), 2u + 30u);  // names, units, one line per day with data
  // Index 2 is the first data row, after the two header rows. The size check above does not stop
  // the test, so at() is used: it throws on a short file instead of reading past the end.
  EXPECT_EQ(lignes_resultat.at(2).rfind("01/10/2017;", 0), 0u);
  EXPECT_TRUE(dossier.fichiers("tmp").empty());
  EXPECT_EQ(dossier.fichiers("log").size(), 1u);
}

TEST_F(Run, RefusedConfirmationEndsWithoutLogOrResult) {
  // "x" is neither yes nor no, so the program goes on reading and it is the "n" after it that ends
  // the run, with status 0.
  const Resultat r = dossier.lance({"-export", "resume1", "-d1", "201710"}, "x\nn\n");
  EXPECT_EQ(r.statut, 0);
  EXPECT_NE(r.sortie.find("Voulez-vous continuer (o/n) ?  \nFin du programme.\n"), std::string::npos) << r.sortie;
  EXPECT_TRUE(dossier.fichiers("log").empty());
  EXPECT_FALSE(dossier.existe("2017-10_resume1.csv"));
}

// Nobody to answer (a scheduler, closed input): nothing is done, and the
// status says so; only a typed 'n' is a refusal that ends well.
TEST_F(Run, EndOfInputBeforeAnAnswerIsAFailure) {
  // No input, a blank line and an unknown word end alike, since the input runs out before an "o"
  // or an "n" is read.
  for (const std::string entree : {"", "\n", "peut-etre\n"}) {
    const Resultat r = dossier.lance({"-export", "resume1", "-d1", "201710"}, entree);
    EXPECT_EQ(r.statut, kStatutErreur) << entree;
    EXPECT_EQ(r.erreur,
              "Pas de reponse a la question : rien n'est fait (ajoutez -confirm non pour un traitement "
              "automatique)\n");
    EXPECT_EQ(r.sortie.find("Fin du programme."), std::string::npos);
    EXPECT_FALSE(dossier.existe("2017-10_resume1.csv"));
    EXPECT_TRUE(dossier.fichiers("log").empty());
  }
}

TEST_F(Run, IntervalIsCheckedOnlyWhenTheRunProducesWdata) {
  // 4 divides an hour evenly but is not in the list of accepted values, so the check goes by the
  // list.
  const Resultat refuse = dossier.lance({"-export", "wdata", "-d1", "201710", "-intervalWdata", "4", "-confirm", "non"});
  EXPECT_EQ(refuse.statut, kStatutErreur);
  EXPECT_EQ(refuse.erreur,
            "L'intervalle de temps entre 2 mesures est invalide ('-intervalWdata 4').\n"
            "Les valeurs autorisées en minutes sont 1,2,3,5,10,15,20,30,60,120,180,240,360,720 ou 1440.\n"
            "Arret du programme!\n");
  EXPECT_FALSE(dossier.existe("2017-10_wdata.csv"));

  // The same bad interval with a kind of export that does not use it: the option is ignored and
  // the run succeeds.
  const Resultat accepte =
      dossier.lance({"-export", "resume1", "-d1", "201710", "-intervalWdata", "4", "-confirm", "non"});
  EXPECT_EQ(accepte.statut, 0) << accepte.erreur;
}

// A period over two months with no month file at all stops as a missing
// month does, on the first month's file.
TEST_F(Run, PeriodOverTwoMonthsWithoutAnyFileIsAReadError) {
  // The directory holds October only. A missing month is a mere warning when another month of the
  // period has its file; here none has, so the run fails and names November alone.
  const Resultat r = dossier.lance({"-export", "resume1", "-d1", "201711", "-d2", "201712", "-confirm", "non"});
  EXPECT_EQ(r.statut, kStatutErreur);
  EXPECT_EQ(r.erreur,
            "Erreur de lecture du fichier .//2017-11.wlk.\nArret du programme!\n"
            ".//2017-11.wlk: No such file or directory\n");
  EXPECT_TRUE(dossier.fichiers("log").empty());
}

TEST_F(Run, MissingMonthFileIsReportedWithTheSystemError) {
  const Resultat r = dossier.lance({"-export", "resume1", "-d1", "201711", "-confirm", "non"});
  EXPECT_EQ(r.statut, kStatutErreur);
  EXPECT_EQ(r.erreur,
            "Erreur de lecture du fichier .//2017-11.wlk.\nArret du programme!\n"
            ".//2017-11.wlk: No such file or directory\n");
}

TEST_F(Run, TruncatedMonthFileStopsBeforeAnyFileIsWritten) {
  auto octets = encodeMois(genereMoisExemple());
  // Cutting the tail leaves the start of the file as it was, so the damage shows only when the
  // length or the last records are looked at. The result replaces the good file written by the
  // fixture.
  octets.resize(octets.size() - 100);
  ASSERT_TRUE(ecritOctets(dossier.chemin("2017-10.wlk").string(), octets));
  for (const char* type : {"resume1", "all", "climatic"}) {
    const Resultat r = dossier.lance({"-export", type, "-d1", "201710", "-confirm", "non"});
    EXPECT_EQ(r.statut, kStatutErreur) << type;
    EXPECT_NE(r.erreur.find(".//2017-10.wlk"), std::string::npos) << r.erreur;
    EXPECT_NE(r.erreur.find("Arret du programme!"), std::string::npos) << r.erreur;
  }
  // Checked once after the three runs: they share the directory, so a file left by any of them
  // would show here.
  EXPECT_EQ(dossier.fichiers("."), std::vector<std::string>{"2017-10.wlk"});
  EXPECT_TRUE(dossier.fichiers("tmp").empty());
  EXPECT_TRUE(dossier.fichiers("log").empty());
}

TEST_F(Run, RunLogRecordsTheCommandTheHeaderTheDaysAndTheEnd) {
  dossier.ecritFichier("conf/Brumex.conf", "brumex.version=1.2\nexport.traceAll=non\n");
  const Resultat r = dossier.lance({"-to", "sql", "-export", "resume1", "-d1", "201710", "-confirm", "non"});
  ASSERT_EQ(r.statut, 0) << r.erreur;
  // Masking the time stamps lets whole log lines be compared, whenever the test runs.
  const auto journal = lignes(masqueHorodatages(dossier.litFichier("log/brumex.log")));
  ASSERT_GE(journal.size(), 4u);
  EXPECT_EQ(journal[0], "[STAMP] Commande:  " + executable("brumex") +
                            " -to sql -export resume1 -d1 201710 -confirm non");
  // Each of the 16 identification bytes follows a blank; a zero byte leaves the blank alone.
  EXPECT_EQ(journal[1], "[STAMP] Entete du fichier lu:  W D A T 5 . 3" + std::string(7, ' ') + " \x05 \x03");
  // The expected count is summed from the fixture's own day index rather than written as a number,
  // so it follows the sample month if that changes. Days are numbered from 1, hence the loop
  // bounds.
  const int total = [] {
    int n = 0;
    const MoisFixture m = genereMoisExemple();
    for (int j = 1; j <= 31; ++j) n += m.jours[j].nbIndex();
    return n;
  }();
  EXPECT_EQ(journal[2], "[STAMP] Nombre d'enregistrements=" + std::to_string(total));
  EXPECT_EQ(journal[3], "[STAMP] 01/10/2017: ecriture des Donnees quotidiennes Resume 1");
  EXPECT_EQ(journal.back(), "[STAMP] Fin du traitement.");
}

TEST_F(Run, StatisticsFileIsRemovedAtTheEndOfARun) {
  // The file is planted first so that its removal can be seen; otherwise a run that does not
  // create one would pass as well.
  dossier.ecritFichier("log/statistiques.txt", "x");
  const Resultat r = dossier.lance({"-export", "resume1", "-d1", "201710", "-confirm", "non"});
  ASSERT_EQ(r.statut, 0) << r.erreur;
  EXPECT_FALSE(dossier.existe("log/statistiques.txt"));
}

// Both real files: every day is found at its place and the log counts
// every record of the file.
TEST(RealArchives, WalkFindsEveryDayAndCountsEveryRecord) {
  BRUMEX_EXIGE_ARCHIVES_REELLES();
  struct Cas {
    const char* mois;
    int jours;
  };
  // The second number is the count of days with records: 25 of the 30 days of April 2016, and all
  // 29 of February 2012, a leap year.
  for (const Cas& cas : {Cas{"201604", 25}, Cas{"201202", 29}}) {
    // The month files are read from the archive folder through the configuration, while results
    // and log go to this directory, new for each archive.
    DossierTravail dossier("repertoire.wlk=" + test::dossierArchivesReelles() + "\nexport.traceAll=non\n");
    const Resultat r = dossier.lance({"-export", "resume1", "-d1", cas.mois, "-confirm", "non"});
    ASSERT_EQ(r.statut, 0) << r.erreur;
    int jours_ecrits = 0;
    for (const auto& l : lignes(r.sortie))
      if (l.find(": ecriture des Donnees quotidiennes Resume 1") != std::string::npos) ++jours_ecrits;
    EXPECT_EQ(jours_ecrits, cas.jours) << cas.mois;
    const std::string chemin = test::dossierArchivesReelles() + "/" + std::string(cas.mois).substr(0, 4) +
                               "-" + std::string(cas.mois).substr(4) + ".wlk";
    std::ifstream in(chemin, std::ios::binary);
    // 212 bytes hold the header up to the end of the day index: entry j starts at 20 + 6 * j, so
    // entry 31 takes bytes 206 to 211.
    unsigned char entete[212];
    in.read(reinterpret_cast<char*>(entete), sizeof entete);
    long total = 0;
    // The record count is the first two bytes of a day's entry, low byte first: 0x20 then 0x01
    // gives 0x0120, or 288. Decoding it here keeps the expected total independent of the program's
    // own reader.
    for (int j = 1; j <= 31; ++j) total += static_cast<std::int16_t>(entete[20 + 6 * j] | (entete[21 + 6 * j] << 8));
    EXPECT_NE(dossier.litFichier("log/brumex.log").find("Nombre d'enregistrements=" + std::to_string(total)),
              std::string::npos);
    EXPECT_EQ(lignes(dossier.litFichier(std::string(cas.mois).substr(0, 4) + "-" + std::string(cas.mois).substr(4) +
                                        "_resume1.csv"))
                  .size(),
              2u + static_cast<unsigned>(cas.jours));
  }
}

}  // namespace
}  // namespace brumex::e2e
