// End-to-end checks of what a user reads: the whole run log of complete runs
// (stamps masked), which stream carries which message, the FTP password kept
// out of both, and the help, version and licence texts against the options
// and values the program really accepts.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <numeric>
#include <regex>
#include <set>
#include <sstream>

#include "support/e2e_support.h"
#include "support/month_writer.h"
#include "support/unit_support.h"

namespace brumex::e2e {
namespace {

constexpr int kStatutErreur = 255;  // exit(-1) as the shell sees it

std::string litAttendu(const std::string& nom) {
  return test::litFichier(std::string(BRUMEX_SOURCE_DIR) + "/tests/e2e/expected/" + nom);
}

// ------------------------------------------------------------------ run log

// June 2017 (30 days): days 1 and 3 with four 5-minute records, day 2 without
// records, day 4 with its two summaries only. Directions vary so that the log
// shows which records and summaries carry one.
MoisFixture moisDuJournal() {
  MoisFixture m;
  m.jours[1] = jourAvecEnregistrements(4, 5);
  m.jours[1].enregistrements[1].windDirection = 255;    // 00:10: no mean direction
  m.jours[1].enregistrements[2].hiWindDirection = 255;  // 00:15: no gust direction
  m.jours[3] = jourAvecEnregistrements(4, 5);
  m.jours[3].ds1.hi10MinDir = 255;
  m.jours[4] = jourAvecEnregistrements(0, 5);
  return m;
}

constexpr int kNombreEnregistrementsJournal = 6 + 6 + 2;

const std::string kEnteteLu =
    std::string("[STAMP] Entete du fichier lu:  W D A T 5 . 3") + "       " + " \x05 \x03";

std::string commande(const std::vector<std::string>& arguments) {
  std::string texte = "[STAMP] Commande:  " + executable("brumex");
  for (const auto& a : arguments) texte += " " + a;
  return texte;
}

// The days of June from `premier` on, each without records.
std::string finDuMoisDeJuin(int premier, const std::string& suffixe = "") {
  std::string texte;
  for (int j = premier; j <= 30; ++j) texte += "Aucun enregistrement trouve le " + std::to_string(j) + suffixe + "\n";
  return texte;
}

// The log name of a run with trace_all on is its UTC time, YYYYMMDD-HHMM.SS.
std::string nomJournalA(std::time_t t) {
  std::tm tm{};
  gmtime_r(&t, &tm);
  char texte[64];
  std::strftime(texte, sizeof texte, "brumex_%Y%m%d-%H%M.%S.log", &tm);
  return texte;
}

class RunLog : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(ecritMois(dossier.chemin("2017-06.wlk").string(), moisDuJournal())); }
  DossierTravail dossier;
};

TEST_F(RunLog, WdataRunLogsItsCommandTheHeaderAndEachDay) {
  const std::vector<std::string> args = {"-export", "wdata", "-d1", "201706", "-intervalWdata", "5",
                                         "-Dunit", "degre", "-confirm", "non"};
  const std::time_t avant = std::time(nullptr);
  const Resultat r = dossier.lance(args);
  const std::time_t apres = std::time(nullptr);
  ASSERT_EQ(r.statut, 0) << r.erreur;

  // trace_all is on by default: one file named after the run's UTC time.
  const auto journaux = dossier.fichiers("log");
  ASSERT_EQ(journaux.size(), 1u);
  std::set<std::string> noms_possibles;
  for (std::time_t t = avant; t <= apres; ++t) noms_possibles.insert(nomJournalA(t));
  EXPECT_EQ(noms_possibles.count(journaux[0]), 1u) << journaux[0];

  const std::string attendu = commande(args) + "\n" + kEnteteLu + "\n" + "[STAMP] Nombre d'enregistrements=" +
                              std::to_string(kNombreEnregistrementsJournal) + "\n" +
                              "[STAMP] 01/06/2017: ecriture des Donnees mesurees\n" +
                              "[STAMP] 03/06/2017: ecriture des Donnees mesurees\n" + "[STAMP] Fin du traitement.\n";
  EXPECT_EQ(masqueHorodatages(dossier.litFichier("log/" + journaux[0])), attendu);

  EXPECT_EQ(r.sortie,
            "\nLecture du fichier de configuration 'conf/Brumex.conf' ...\n"
            "Lecture du fichier de donnees Weatherlink './/2017-06.wlk' ...\n"
            "\n*** Type des donnees exportees : Donnees mesurees\n"
            "  - Destination wdata : .//2017-06_wdata.csv\n"
            "  - Envoi par ftp : non\n"
            "  - Date de debut : 2017.06.01 00:00\n"
            "  - Date de fin   : 2017.06.30 24:00\n"
            "  - Format : csv\n"
            "  - Unites : deg.C (tempe.), % (humid.), km/h (vent vit.), deg. (vent dir.), mm (precip.), hPa (pression)\n"
            "  - Intervalle d'affichage entre 2 mesures : 5 minute(s)\n"
            "\n"
            "  - Intervalle d'enregistrement entre 2 mesures : 5 minute(s)\n\n"
            "01/06/2017: ecriture des Donnees mesurees\n"
            "Aucun enregistrement trouve le 2\n"
            "03/06/2017: ecriture des Donnees mesurees\n"
            "!! Anomalie sur le nombre de jours avec mesure (n=0)\n" +
                finDuMoisDeJuin(5) +
                "\nLes Donnees mesurees sont enregistrees dans le fichier .//2017-06_wdata.csv !!\n"
                "\n");
  EXPECT_EQ(r.erreur, "");
}

// A log that cannot be written (a full disk: the shared log a link to
// /dev/full) is a run that did not do all it was asked, over one month or
// several.
TEST_F(RunLog, LogOnAFullDiskEndsTheRunWith255) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full on this system";
  ASSERT_TRUE(ecritMois(dossier.chemin("2017-07.wlk").string(), moisDuJournal()));
  dossier.ecritFichier("conf/Brumex.conf", "brumex.version=1.2\nexport.traceAll=non\n");
  std::filesystem::create_symlink("/dev/full", dossier.chemin("log/brumex.log"));
  for (const char* fin : {"201706", "201707"}) {
    SCOPED_TRACE(fin);
    const Resultat r = dossier.lance({"-to", "csv", "-export", "resume1", "-d1", "201706", "-d2", fin, "-confirm", "non"});
    EXPECT_EQ(r.statut, kStatutErreur);
    EXPECT_EQ(r.erreur,
              "Erreur d'ecriture sur fichier log/brumex.log.\nArret du programme!\nlog/brumex.log: No space left on device\n");
  }
}

TEST_F(RunLog, Resume1RunLogsEachDayOnce) {
  dossier.ecritFichier("conf/Brumex.conf", "brumex.version=1.2\nexport.traceAll=non\n");
  const std::vector<std::string> args = {"-to", "sql", "-export", "resume1", "-d1", "201706",
                                         "-Dunit", "degre", "-confirm", "non"};
  const Resultat r = dossier.lance(args);
  ASSERT_EQ(r.statut, 0) << r.erreur;
  EXPECT_EQ(dossier.fichiers("log"), std::vector<std::string>{"brumex.log"});

  // Day 4 has a row but no progress line.
  const std::string attendu = commande(args) + "\n" + kEnteteLu + "\n" + "[STAMP] Nombre d'enregistrements=" +
                              std::to_string(kNombreEnregistrementsJournal) + "\n" +
                              "[STAMP] 01/06/2017: ecriture des Donnees quotidiennes Resume 1\n" +
                              "[STAMP] 03/06/2017: ecriture des Donnees quotidiennes Resume 1\n" +
                              "[STAMP] Fin du traitement.\n";
  EXPECT_EQ(masqueHorodatages(dossier.litFichier("log/brumex.log")), attendu);
  EXPECT_EQ(r.erreur, "");
  EXPECT_EQ(r.sortie.find("Warning"), std::string::npos);
}

TEST_F(RunLog, SharedLogHoldsOnlyTheLastWholeRun) {
  dossier.ecritFichier("conf/Brumex.conf", "brumex.version=1.2\nexport.traceAll=non\n");
  ASSERT_EQ(dossier.lance({"-export", "resume2", "-d1", "201706", "-confirm", "non"}).statut, 0);
  const std::vector<std::string> args = {"-export", "resume1", "-d1", "201706", "-confirm", "non"};
  ASSERT_EQ(dossier.lance(args).statut, 0);
  const auto journal = lignes(masqueHorodatages(dossier.litFichier("log/brumex.log")));
  ASSERT_FALSE(journal.empty());
  EXPECT_EQ(journal.front(), commande(args));
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "[STAMP] Fin du traitement."), 1);
}

// Which stream: a stop goes to standard error, what was printed before it stays
// on standard output, and the unknown-argument warning goes to standard error
// while the help it leads to goes to standard output.
TEST_F(RunLog, StopMessagesGoToStandardErrorAndEverythingElseToStandardOutput) {
  std::filesystem::remove_all(dossier.chemin("log"));
  dossier.ecritFichier("conf/Brumex.conf", "brumex.version=1.2\nexport.traceAll=non\n");
  const Resultat sans_log = dossier.lance({"-export", "resume1", "-d1", "201706", "-confirm", "non"});
  EXPECT_EQ(sans_log.statut, kStatutErreur);
  EXPECT_EQ(sans_log.erreur, "Erreur durant l'ouverture du fichier log/brumex.log\n");
  EXPECT_NE(sans_log.sortie.find("  - Destination resume1 : .//2017-06_resume1.csv\n"), std::string::npos);
  EXPECT_EQ(sans_log.sortie.find("ecriture des"), std::string::npos);

  const Resultat inconnu = dossier.lance({"-export", "resume1", "-bogus"});
  EXPECT_EQ(inconnu.statut, kStatutErreur);
  EXPECT_EQ(inconnu.erreur, "\nWarning: argument inconnu '-bogus'.\n\n");
  EXPECT_EQ(inconnu.sortie, "\nLecture du fichier de configuration 'conf/Brumex.conf' ...\n" + litAttendu("help.txt"));
}

// A failing upload: both FTP lines in the log (each leaving its empty line),
// the failure on standard error too, status 255, and the password shows
// nowhere.
TEST_F(RunLog, FtpPasswordNeverReachesTheLogOrTheConsole) {
  const std::string motdepasse = "Zq7-secret-Wx";
  const std::string client = dossier.chemin("client_ftp.sh").string();
  dossier.ecritFichier("client_ftp.sh", "#!/bin/sh\nexit 3\n");
  ASSERT_EQ(chmod(client.c_str(), 0755), 0);
  dossier.ecritFichier("conf/Brumex.conf", "brumex.version=1.2\nexport.traceAll=non\nexport.ftp=oui\n"
                                           "ftp.serveur.nom=ftp.exemple.test\nftp.utilisateur.nom=station\n"
                                           "ftp.utilisateur.motdepasse=" + motdepasse + "\nftp.commande=" + client + "\n");
  const std::vector<std::string> args = {"-export", "resume1", "-d1", "201706", "-confirm", "non"};
  const Resultat r = dossier.lance(args);
  ASSERT_EQ(r.statut, 255) << r.erreur;  // the send failed
  const std::string echec = "Echec de la transmission ftp (erreur=3) : fichier(s) non envoye(s) : .//2017-06_resume1.csv\n";
  EXPECT_EQ(r.erreur, echec);
  EXPECT_NE(r.sortie.find("  - Envoi par ftp : oui (vers serveur distant 'ftp.exemple.test')\n"), std::string::npos);
  EXPECT_NE(r.sortie.find("!! Anomalie sur le nombre de jours avec mesure (n=0)\n" + finDuMoisDeJuin(5) +
                          "\nLes Donnees quotidiennes Resume 1 sont enregistrees dans le fichier "
                          ".//2017-06_resume1.csv !!\n"
                          "Envoi par ftp vers le serveur 'ftp.exemple.test' ...\n"),
            std::string::npos)
      << r.sortie;
  EXPECT_NE(r.sortie.find(echec), std::string::npos) << r.sortie;

  const std::string journal = masqueHorodatages(dossier.litFichier("log/brumex.log"));
  const std::string fin =
      "[STAMP] 03/06/2017: ecriture des Donnees quotidiennes Resume 1\n"
      "[STAMP] Envoi par ftp vers le serveur 'ftp.exemple.test' ...\n\n"
      "[STAMP] " + echec + "\n"
      "[STAMP] Fin du traitement.\n";
  ASSERT_GE(journal.size(), fin.size());
  EXPECT_EQ(journal.substr(journal.size() - fin.size()), fin) << journal;

  EXPECT_EQ(r.sortie.find(motdepasse), std::string::npos);
  EXPECT_EQ(r.erreur.find(motdepasse), std::string::npos);
  for (const auto& nom : dossier.fichiers("log"))
    EXPECT_EQ(dossier.litFichier("log/" + nom).find(motdepasse), std::string::npos) << nom;
  EXPECT_TRUE(dossier.fichiers("tmp").empty());  // the script holding it is gone
}

// ------------------------------------------------------------------ texts

TEST(Texts, HelpIsTheExpectedTextLineByLine) {
  DossierTravail dossier;
  const Resultat r = dossier.lance({"-h"});
  EXPECT_EQ(r.statut, 0);
  EXPECT_EQ(r.erreur, "");
  const auto attendues = lignes(litAttendu("help.txt"));
  const auto obtenues = lignes(r.sortie);
  ASSERT_EQ(attendues.size(), 85u);
  for (std::size_t i = 0; i < std::max(attendues.size(), obtenues.size()); ++i)
    EXPECT_EQ(i < obtenues.size() ? obtenues[i] : "<absent>", i < attendues.size() ? attendues[i] : "<absent>")
        << "line " << i + 1;
  EXPECT_EQ(r.sortie, litAttendu("help.txt"));

  // No argument at all gives the same text.
  EXPECT_EQ(dossier.lance({}).sortie, r.sortie);
}

TEST(Texts, BatchHelpPrefixesEveryLineEmptyOnesIncluded) {
  DossierTravail dossier;
  const Resultat r = dossier.lance({"-mf"});
  EXPECT_EQ(r.statut, 0);
  const auto attendues = lignes(litAttendu("help.txt"));
  const auto obtenues = lignes(r.sortie);
  ASSERT_EQ(obtenues.size(), attendues.size()) << r.sortie;
  for (std::size_t i = 0; i < attendues.size(); ++i) EXPECT_EQ(obtenues[i], "@rem " + attendues[i]) << i + 1;
  EXPECT_EQ(r.sortie.back(), '\n');
}

TEST(Texts, VersionTextAndItsTwoSpellings) {
  DossierTravail dossier;
  const std::string tirets(91, '-');
  const Resultat v = dossier.lance({"-v"});
  EXPECT_EQ(v.statut, 0);
  const auto l = lignes(v.sortie);
  ASSERT_EQ(l.size(), 7u) << v.sortie;
  const auto licence = lignes(litAttendu("licence.txt"));
  for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(l[i], licence[i]) << i + 1;  // same head as the licence
  EXPECT_EQ(l[1], tirets);
  EXPECT_EQ(l[2], "Brumex, Version 1.2 du 25/10/2017");
  EXPECT_TRUE(std::regex_match(l[5], std::regex(R"(Date de compilation : [A-Z][a-z]{2} [ 123]\d \d{4} a \d\d:\d\d:\d\d)")))
      << l[5];
  EXPECT_EQ(l[6], tirets);
  EXPECT_EQ(dossier.lance({"-version"}).sortie, v.sortie);
}

TEST(Texts, LicenceIsTheExpectedText) {
  DossierTravail dossier;
  const Resultat r = dossier.lance({"-licence"});
  EXPECT_EQ(r.statut, 0);
  EXPECT_EQ(r.sortie, litAttendu("licence.txt"));
}

// ------------------------------------------- the help against the program

// The options a help line introduces: "\t-x : ..." or "\t-v, -version : ...".
std::vector<std::string> optionsDeLAide() {
  std::vector<std::string> options;
  static const std::regex entree(R"(^\t(-[A-Za-z0-9]+(, -[A-Za-z0-9]+)*) :)");
  for (const auto& l : lignes(litAttendu("help.txt"))) {
    std::smatch m;
    if (!std::regex_search(l, m, entree)) continue;
    std::stringstream ss(m[1].str());
    std::string nom;
    while (std::getline(ss, nom, ',')) options.push_back(nom.substr(nom.find('-')));
  }
  return options;
}

// The values a help line lists after "parmi": "'a', 'b', c'" -> a, b, c.
std::vector<std::string> valeursDeLAide(const std::string& option) {
  for (const auto& l : lignes(litAttendu("help.txt"))) {
    if (l.rfind("\t" + option + " :", 0) != 0) continue;
    std::string liste = l.substr(l.find("parmi ") + 6);
    std::vector<std::string> valeurs;
    std::stringstream ss(liste);
    std::string v;
    while (std::getline(ss, v, ',')) {
      std::string propre;
      for (char c : v)
        if (c != '\'' && c != ' ') propre += c;
      valeurs.push_back(propre);
    }
    return valeurs;
  }
  return {};
}

// Every option that a run accepts, with a value a user would give it.
struct OptionAcceptee {
  const char* nom;
  const char* valeur;  // nullptr: no value
};
constexpr OptionAcceptee kOptionsAcceptees[] = {
    {"-to", "csv"},          {"-export", "resume1"}, {"-d1", "201710"},      {"-d2", "20171031"},
    {"-id", "ST01"},         {"-intervalWdata", "10"}, {"-heureMinMax", "non"}, {"-locale", "en"},
    {"-Tunit", "F"},         {"-Uunit", "U10"},      {"-Vunit", "mps"},      {"-Dunit", "degre"},
    {"-Runit", "inch"},      {"-Punit", "inHg"},     {"-ftp", "non"},        {"-conf", "Brumex.conf"},
    {"-confirm", "non"},     {"-decimale", "virgule"}, {"-parallele", "2"},    {"-q", nullptr},        {"-licence", nullptr},  {"-v", nullptr},        {"-version", nullptr},
    {"-h", nullptr},         {"-mf", nullptr},
};

TEST(HelpMatchesOptions, HelpNamesEveryAcceptedOption) {
  const auto dans_aide = optionsDeLAide();
  const std::set<std::string> aide(dans_aide.begin(), dans_aide.end());
  std::set<std::string> acceptees;
  for (const auto& o : kOptionsAcceptees) acceptees.insert(o.nom);
  EXPECT_EQ(aide, acceptees);
}

// Each value-taking option of the help, added to a plain run, is taken as
// such: the run ends with its result, not with the help or a warning.
TEST(HelpMatchesOptions, EveryOptionOfTheHelpIsAcceptedByARun) {
  DossierTravail dossier;
  ASSERT_TRUE(ecritMois(dossier.chemin("2017-10.wlk").string(), genereMoisExemple()));
  for (const auto& o : kOptionsAcceptees) {
    if (o.valeur == nullptr) continue;
    std::vector<std::string> args = {"-export", "resume1", "-d1", "201710", "-confirm", "non", o.nom, o.valeur};
    const Resultat r = dossier.lance(args);
    EXPECT_EQ(r.statut, 0) << o.nom << "\n" << r.erreur;
    EXPECT_EQ(r.erreur, "") << o.nom;
    EXPECT_EQ(r.sortie.find("| Brumex 1.2 |"), std::string::npos) << o.nom << ": the help instead of a run";
    EXPECT_NE(r.sortie.find("sont enregistrees dans le fichier"), std::string::npos) << o.nom << "\n" << r.sortie;
  }
  // The configuration file by its full name, as the help says.
  const Resultat complet = dossier.lance(
      {"-export", "resume1", "-d1", "201710", "-confirm", "non", "-conf", dossier.chemin("conf/Brumex.conf").string()});
  EXPECT_EQ(complet.statut, 0) << complet.erreur;
  EXPECT_NE(complet.sortie.find("Lecture du fichier de configuration '" + dossier.chemin("conf/Brumex.conf").string()),
            std::string::npos)
      << complet.sortie;

  // Options without value end the run at once with their text, before the
  // configuration file is read.
  EXPECT_EQ(dossier.lance({"-export", "resume1", "-h"}).sortie, litAttendu("help.txt"));
  EXPECT_EQ(dossier.lance({"-licence"}).sortie, litAttendu("licence.txt"));

  // What the program does not know is refused with a warning.
  for (const char* inconnue : {"-help", "--help", "-format", "-station", "-Hunit"}) {
    const Resultat r = dossier.lance({"-export", "resume1", inconnue, "x"});
    EXPECT_NE(r.erreur.find(std::string("argument inconnu '") + inconnue + "'"), std::string::npos) << inconnue;
    EXPECT_EQ(r.statut, kStatutErreur) << inconnue;
  }
}

// The values the help lists for the unit options are the program's units:
// the summary then shows a symbol, not the "." of an unknown unit.
TEST(HelpMatchesOptions, EveryUnitValueOfTheHelpIsAKnownUnit) {
  DossierTravail dossier;
  ASSERT_TRUE(ecritMois(dossier.chemin("2017-10.wlk").string(), genereMoisExemple()));
  struct Cas {
    const char* option;
    const char* texte_avant;  // the text after the symbol in the summary line
  };
  for (const Cas& cas : {Cas{"-Tunit", " (tempe.)"}, Cas{"-Uunit", " (humid.)"}, Cas{"-Vunit", " (vent vit.)"},
                         Cas{"-Dunit", " (vent dir.)"}, Cas{"-Runit", " (precip.)"}, Cas{"-Punit", " (pression)"}}) {
    const auto valeurs = valeursDeLAide(cas.option);
    EXPECT_GE(valeurs.size(), 2u) << cas.option;
    for (const auto& v : valeurs) {
      const Resultat r = dossier.lance({"-export", "resume1", "-d1", "201710", cas.option, v}, "n\n");
      EXPECT_EQ(r.statut, 0) << cas.option << " " << v;
      EXPECT_EQ(r.sortie.find(std::string(" .") + cas.texte_avant), std::string::npos)
          << cas.option << " " << v << " is not a unit:\n" << r.sortie;
      EXPECT_NE(r.sortie.find(cas.texte_avant), std::string::npos) << r.sortie;
    }
  }
  // A name that is not in the list stops the run.
  const Resultat inconnue = dossier.lance({"-export", "resume1", "-d1", "201710", "-Tunit", "celsius"}, "n\n");
  EXPECT_EQ(inconnue.statut, kStatutErreur);
  EXPECT_EQ(inconnue.erreur, "Erreur : unite 'celsius' inconnue pour -Tunit (unites possibles : C, F, K, C10, F10, K10)\n");
}

TEST(HelpMatchesOptions, EveryFormatKindAndIntervalOfTheHelpIsAccepted) {
  DossierTravail dossier;
  ASSERT_TRUE(ecritMois(dossier.chemin("2017-10.wlk").string(), genereMoisExemple()));
  for (const auto& format : valeursDeLAide("-to")) {
    const Resultat r = dossier.lance({"-to", format, "-export", "resume1", "-d1", "201710"}, "n\n");
    EXPECT_NE(r.sortie.find("  - Format : " + format + "\n"), std::string::npos) << format << "\n" << r.sortie;
  }
  struct Type {
    const char* valeur;
    const char* libelle;
  };
  const Type types[] = {{"wdata", "Donnees mesurees"},
                        {"resume1", "Donnees quotidiennes Resume 1"},
                        {"resume2", "Donnees quotidiennes Resume 2"},
                        {"resume3", "Donnees quotidiennes Resume 3"},
                        {"all", "Donnees mesurees & quotidiennes"},
                        {"resume123", "Donnees quotidiennes Resumes 1,2,3"}};
  auto kinds = valeursDeLAide("-export");
  EXPECT_EQ(kinds, (std::vector<std::string>{"wdata", "resume1", "resume2", "resume3", "all", "resume123",
                                             "lastForecast", "climatic", "climato", "climatoAnnuel", "noaa",
                                             "qualite"}));
  for (const Type& t : types) {
    const Resultat r = dossier.lance({"-export", t.valeur, "-d1", "201710"}, "n\n");
    EXPECT_NE(r.sortie.find(std::string("*** Type des donnees exportees : ") + t.libelle + "\n"), std::string::npos)
        << t.valeur << "\n" << r.sortie;
  }
  // The kinds that branch off end with their own messages, never the help.
  const Resultat climatic = dossier.lance({"-export", "climatic", "-d1", "201710"});
  EXPECT_NE(climatic.sortie.find("Le fichier ClimatIC est termine: .//2017-10_climatIC.csv"), std::string::npos);
  const Resultat qualite = dossier.lance({"-export", "qualite", "-d1", "201710"});
  EXPECT_NE(qualite.sortie.find("sont enregistrees dans le fichier .//2017-10_qualite.csv !!\n2017-10 : couverture "),
            std::string::npos)
      << qualite.sortie;
  const Resultat prevision = dossier.lance({"-export", "lastForecast", "-d1", "201710"});
  EXPECT_EQ(prevision.sortie.find("| Brumex 1.2 |"), std::string::npos) << prevision.sortie;

  // Intervals: the list after "parmi" on the -intervalWdata line.
  std::string ligne;
  for (const auto& l : lignes(litAttendu("help.txt")))
    if (l.rfind("\t-intervalWdata :", 0) == 0) ligne = l;
  std::stringstream ss(ligne.substr(ligne.rfind(' ') + 1));
  std::string intervalle;
  int vus = 0;
  while (std::getline(ss, intervalle, ',')) {
    ++vus;
    const Resultat r = dossier.lance({"-export", "wdata", "-d1", "201710", "-intervalWdata", intervalle}, "n\n");
    // The sample station records every 5 minutes: rows fall on the common
    // multiples of both spacings; 1 asks for every record.
    const int n = std::stoi(intervalle);
    if (n % 5 == 0 || n == 1)
      EXPECT_EQ(r.erreur, "") << intervalle;
    else
      EXPECT_EQ(r.erreur, "Attention : intervalle -intervalWdata de " + intervalle +
                              " minute(s) pour une station qui enregistre toutes les 5 minute(s) : les lignes "
                              "seront espacees de " + std::to_string(std::lcm(n, 5)) + " minute(s)\n");
    EXPECT_NE(r.sortie.find("  - Intervalle d'affichage entre 2 mesures : " + intervalle + " minute(s)\n"),
              std::string::npos)
        << intervalle;
  }
  EXPECT_EQ(vus, 15);  // every interval the program allows, 3 and 20 included
}

}  // namespace
}  // namespace brumex::e2e
