// End-to-end -to sqlite in scratch working directories: every kind and the
// ClimatIC sheet read back with SQLite itself and compared value by value
// with the CSV results of the same run, the insertion modes on a re-run, a
// run killed while it writes, two runs waiting for the write lock, refused
// files left byte for byte, the sqlite.fichier key and the upload.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "support/e2e_support.h"
#include "support/ftp_server.h"
#include "support/month_writer.h"
#include "support/sqlite_reader.h"

namespace brumex::e2e {
namespace {

namespace fs = std::filesystem;
using test::litSqlite;
using test::valeurSqlite;
using Lignes = std::vector<std::vector<std::string>>;

constexpr int kStatutErreur = 255;
// Quote, markup and a non-ASCII letter, within the 10 bytes of an identifier.
const std::string kStation = "O'B\"<&\xC3\xA9";
const std::string kTableWdata = "m\xC3\xA9t\xC3\xA9o \"1\" <&>";
const std::string kTableClimatic = "feuille 'd\xC3\xA9' \"<&>\"";

std::vector<std::string> arguments(const char* format, const char* type, std::vector<std::string> plus = {}) {
  std::vector<std::string> a = {"-to", format, "-export", type, "-d1", "201710", "-id", kStation, "-confirm", "non"};
  a.insert(a.end(), plus.begin(), plus.end());
  return a;
}

// A table name as SQL reads it: double quotes doubled.
std::string identifiant(const std::string& nom) {
  std::string id = "\"";
  for (const char c : nom) id += c == '"' ? std::string("\"\"") : std::string(1, c);
  return id + "\"";
}

// "jj/mm/aaaa" (and "hh:mm") as the database key writes them.
std::string cleDepuisCsv(const std::string& date, const std::string& heure) {
  std::string cle = date.substr(6, 4) + "-" + date.substr(3, 2) + "-" + date.substr(0, 2);
  if (!heure.empty()) cle += " " + heure + ":00";
  return cle;
}

// One CSV value against the stored one: the missing text is NULL, numbers
// are equal and print back to the CSV's digits, texts are the same bytes.
void compareValeur(const std::string& csv, const std::string& base, const std::string& ou) {
  if (csv == "-999") {
    EXPECT_EQ(base, "NULL") << ou;
    return;
  }
  const auto deux_points = base.find(':');
  ASSERT_NE(deux_points, std::string::npos) << ou << " " << base;
  const std::string classe = base.substr(0, deux_points), valeur = base.substr(deux_points + 1);
  if (classe == "text") {
    EXPECT_EQ(valeur, csv) << ou;
    return;
  }
  char* fin = nullptr;
  const double attendu = std::strtod(csv.c_str(), &fin);
  ASSERT_EQ(*fin, '\0') << ou << ": CSV '" << csv << "' base '" << base << "'";
  EXPECT_EQ(std::strtod(valeur.c_str(), nullptr), attendu) << ou << ": CSV '" << csv << "' base '" << base << "'";
  const auto point = csv.find('.');
  const int decimales = point == std::string::npos ? 0 : static_cast<int>(csv.size() - point - 1);
  if (classe == "integer") {
    EXPECT_EQ(decimales, 0) << ou << " " << csv;
  }
  char texte[64];
  std::snprintf(texte, sizeof texte, "%.*f", decimales, std::strtod(valeur.c_str(), nullptr));
  EXPECT_EQ(texte, csv) << ou;
}

class SqliteExport : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(ecritMois(dossier.chemin("2017-10.wlk").string(), genereMoisExemple())); }

  std::string base() const { return dossier.chemin("brumex.sqlite").string(); }

  // Every row of the CSV result `fichier` against the rows of `table`, in
  // key order; with_heure: the CSV has a time column after the date.
  void compareAvecCsv(const std::string& fichier, const std::string& table, bool avec_heure) const {
    SCOPED_TRACE(fichier);
    const std::vector<std::string> csv = lignes(dossier.litFichier(fichier));
    ASSERT_GT(csv.size(), 2u);
    const Lignes lues = litSqlite(base(), "SELECT * FROM " + identifiant(table) + " ORDER BY 2");
    ASSERT_EQ(lues.size(), csv.size() - 2);
    const std::vector<std::string> noms = test::champsCsv(csv[0], ';');
    for (std::size_t i = 2; i < csv.size(); ++i) {
      const std::vector<std::string> c = test::champsCsv(csv[i], ';');
      const std::vector<std::string>& b = lues[i - 2];
      const std::size_t debut = avec_heure ? 3 : 2;  // Station, Date[, Heure]
      ASSERT_EQ(b.size(), c.size() - debut + 3) << csv[i];
      EXPECT_EQ(b[0], "text:" + c[0]);
      EXPECT_EQ(b[1], "text:" + cleDepuisCsv(c[1], avec_heure ? c[2] : ""));
      EXPECT_EQ(b[2].rfind("integer:", 0), 0u) << b[2];
      for (std::size_t k = debut; k < c.size(); ++k)
        compareValeur(c[k], b[k - debut + 3], "ligne " + std::to_string(i) + " colonne " + noms[k]);
    }
  }

  // A wdata run of the month `aaaamm` started in the background, its output
  // dropped; the child's pid (-1 when it could not start).
  pid_t lanceEnFond(const char* mois) const {
    const std::string programme = executable("brumex");
    const pid_t fils = fork();
    if (fils == 0) {
      if (chdir(dossier.racine().c_str()) != 0) _exit(127);
      setenv("TZ", "Europe/Paris", 1);
      if (freopen("/dev/null", "w", stdout) == nullptr) _exit(127);
      execl(programme.c_str(), programme.c_str(), "-to", "sqlite", "-export", "wdata", "-d1", mois, "-confirm", "non",
            "-ftp", "non", static_cast<char*>(nullptr));
      _exit(127);
    }
    return fils;
  }

  // The rows of every table of the database, for comparing two states.
  Lignes contenu() const {
    Lignes tout;
    for (const auto& t : litSqlite(base(), "SELECT name FROM sqlite_schema WHERE type = 'table' ORDER BY name")) {
      for (auto& l : litSqlite(base(), "SELECT * FROM " + identifiant(t[0].substr(5)) + " ORDER BY 1, 2"))
        tout.push_back(l);
    }
    return tout;
  }

  // The settings of the fixture with another sql.insertion.
  std::string configuration(const std::string& insertion) const {
    return "brumex.version=1.2\nexport.traceAll=non\nsql.insertion=" + insertion + "\nsql.table.weatherData=" +
           kTableWdata + "\nsql.table.climatic=" + kTableClimatic + "\n";
  }

  DossierTravail dossier{"export.traceAll=non\nsql.table.weatherData=" + kTableWdata + "\nsql.table.climatic=" +
                         kTableClimatic + "\n"};
};

TEST_F(SqliteExport, EveryKindHoldsTheValuesOfTheCsvResults) {
  for (const char* type : {"all", "resume123"}) {
    SCOPED_TRACE(type);
    const Resultat csv = dossier.lance(arguments("csv", type));
    ASSERT_EQ(csv.statut, 0) << csv.erreur;
    const Resultat r = dossier.lance(arguments("sqlite", type));
    ASSERT_EQ(r.statut, 0) << r.erreur;
    EXPECT_NE(r.sortie.find("sont enregistrees dans la base .//brumex.sqlite !!"), std::string::npos) << r.sortie;
    // Only the database: no result file, no journal left beside it.
    for (const std::string& f : dossier.fichiers(".")) EXPECT_EQ(f.find(".sqlite-"), std::string::npos) << f;
  }
  const std::string prefixe = kStation + "_2017-10_";
  compareAvecCsv(prefixe + "wdata.csv", kTableWdata, true);
  compareAvecCsv(prefixe + "resume1.csv", "RESUME1", false);
  compareAvecCsv(prefixe + "resume2.csv", "RESUME2", false);
  compareAvecCsv(prefixe + "resume3.csv", "RESUME3", false);
  compareAvecCsv(prefixe + "resume123.csv", "RESUME123", false);
  EXPECT_EQ(valeurSqlite(base(), "PRAGMA integrity_check"), "ok");
  EXPECT_EQ(valeurSqlite(base(), "SELECT count(DISTINCT nom_table) FROM colonnes"), "5");
  EXPECT_EQ(valeurSqlite(base(), "SELECT unite FROM colonnes WHERE nom_table = 'RESUME1' AND colonne = 'TabriMax'"),
            "deg.C");
}

// The sheet's CSV file has no station column and a comma between fields;
// its missing forms (the run's text, an empty field, the empty comment) are
// all NULL in the database.
TEST_F(SqliteExport, TheClimaticSheetHoldsTheValuesOfItsCsvFile) {
  ASSERT_EQ(dossier.lance(arguments("csv", "climatic")).statut, 0);
  const Resultat r = dossier.lance(arguments("sqlite", "climatic"));
  ASSERT_EQ(r.statut, 0) << r.erreur;
  EXPECT_NE(r.sortie.find("ClimatIC (c)Infoclimat sont enregistrees dans la base .//brumex.sqlite !!"),
            std::string::npos)
      << r.sortie;
  const std::vector<std::string> csv = lignes(dossier.litFichier(kStation + "_2017-10_climatIC.csv"));
  const Lignes lues = litSqlite(base(), "SELECT * FROM " + identifiant(kTableClimatic) + " ORDER BY jour");
  ASSERT_EQ(lues.size(), csv.size() - 1);
  ASSERT_GT(lues.size(), 27u);
  const std::vector<std::string> noms = test::champs(csv[0].substr(2), ',');
  for (std::size_t i = 1; i < csv.size(); ++i) {
    const std::vector<std::string> c = test::champs(csv[i], ',');
    const std::vector<std::string>& b = lues[i - 1];
    ASSERT_EQ(b.size(), c.size() + 2) << csv[i];
    EXPECT_EQ(b[0], "text:" + kStation);
    EXPECT_EQ(b[1], "text:" + c[0]);
    EXPECT_EQ(b[2].rfind("integer:", 0), 0u) << b[2];
    for (std::size_t k = 1; k < c.size(); ++k) {
      const std::string ou = "ligne " + std::to_string(i) + " colonne " + noms[k];
      if (c[k].empty() || c[k] == "\"\"") {
        EXPECT_EQ(b[k + 2], "NULL") << ou;
      } else {
        compareValeur(c[k], b[k + 2], ou);
      }
    }
  }
  EXPECT_EQ(valeurSqlite(base(), "SELECT count(*) FROM colonnes WHERE nom_table = '" +
                                     std::string("feuille ''d\xC3\xA9'' \"<&>\"") + "' AND langue = 'fr'"),
            "16");
}

// User column names with a quote, markup and an accent become the columns
// of the table as they are, and the values stay those of the CSV.
TEST_F(SqliteExport, UserColumnNamesStayIntact) {
  dossier.ecritFichier("conf/Brumex.conf", "brumex.version=1.2\nexport.traceAll=non\nexport.mes_noms_de_parametres=oui\n");
  dossier.ecritFichier("conf/nom_des_parametres.conf", "name.hiHeat=Chal\"Max<&\xC3\xA9\nname.lowHeat=Chal'Min\n");
  ASSERT_EQ(dossier.lance(arguments("csv", "resume2")).statut, 0);
  const Resultat r = dossier.lance(arguments("sqlite", "resume2"));
  ASSERT_EQ(r.statut, 0) << r.erreur;
  compareAvecCsv(kStation + "_2017-10_resume2.csv", "RESUME2", false);
  const std::string colonnes = valeurSqlite(base(), "SELECT group_concat(name, '|') FROM pragma_table_info('RESUME2')");
  EXPECT_NE(colonnes.find("|Chal\"Max<&\xC3\xA9|T_Chal\"Max<&\xC3\xA9|Chal'Min|T_Chal'Min|"), std::string::npos) << colonnes;
  EXPECT_EQ(valeurSqlite(base(), "SELECT unite FROM colonnes WHERE nom_table = 'RESUME2' AND colonne = 'Chal\"Max<&\xC3\xA9'"),
            "deg.C");
}

// The month again with one temperature changed, for the measured data and
// the daily kinds (all) and for the ClimatIC sheet.
TEST_F(SqliteExport, InsertionModesOnARerunOfTheMonth) {
  struct Cas {
    const char* type;
    std::string requete;  // the changed value
    std::string premier_doublon;
  };
  const Cas cas[] = {
      {"all", "SELECT Tabri FROM " + identifiant(kTableWdata) + " WHERE jourHeure = '2017-10-01 01:00:00'",
       "RESUME1"},
      {"climatic", "SELECT tmax FROM " + identifiant(kTableClimatic) + " WHERE jour = '2017-10-01'", kTableClimatic},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.type);
    fs::remove(base());
    dossier.ecritFichier("conf/Brumex.conf", configuration("insert"));
    ASSERT_TRUE(ecritMois(dossier.chemin("2017-10.wlk").string(), genereMoisExemple()));
    ASSERT_EQ(dossier.lance(arguments("sqlite", c.type)).statut, 0);
    const Lignes premier = contenu();
    MoisFixture mois = genereMoisExemple();
    enregistrementHorodate(mois, 1, 60).outsideTemp = static_cast<std::int16_t>(tempC(30) + 5);
    mois.jours[1].ds1.hiOutTemp = static_cast<std::int16_t>(tempC(30) + 5);
    ASSERT_TRUE(ecritMois(dossier.chemin("2017-10.wlk").string(), mois));
    const std::string avant = valeurSqlite(base(), c.requete);

    const Resultat insert = dossier.lance(arguments("sqlite", c.type));
    EXPECT_EQ(insert.statut, kStatutErreur);
    EXPECT_EQ(insert.erreur, "Erreur : base SQLite './/brumex.sqlite' : la table '" + c.premier_doublon +
                                 "' contient deja la ligne de cle station '" + kStation +
                                 "', jour '2017-10-01' (sql.insertion=insert) ; rien de ce traitement n'est ecrit.\n");
    EXPECT_EQ(contenu(), premier);

    dossier.ecritFichier("conf/Brumex.conf", configuration("ignore"));
    ASSERT_EQ(dossier.lance(arguments("sqlite", c.type)).statut, 0);
    EXPECT_EQ(contenu(), premier);

    dossier.ecritFichier("conf/Brumex.conf", configuration("replace"));
    ASSERT_EQ(dossier.lance(arguments("sqlite", c.type)).statut, 0);
    EXPECT_EQ(valeurSqlite(base(), c.requete), "30.3") << avant;
    EXPECT_EQ(contenu().size(), premier.size());
  }
}

// A 1-minute month killed at several moments of its run: the database it
// leaves is sound and holds the earlier month whole, and October's rows
// (44640, the last one stamped 24:00 of the 31st) either all or none.
TEST_F(SqliteExport, ARunKilledWhileWritingLeavesWholeMonthsOnly) {
  ASSERT_TRUE(ecritMois(dossier.chemin("2017-09.wlk").string(), moisComplet(30, 5)));
  ASSERT_EQ(dossier.lance({"-to", "sqlite", "-export", "wdata", "-d1", "201709", "-confirm", "non"}).statut, 0);
  ASSERT_TRUE(ecritMois(dossier.chemin("2017-10.wlk").string(), moisComplet(31, 1)));
  const std::string compte = "SELECT count(*) FROM " + identifiant(kTableWdata);
  const std::string septembre = compte + " WHERE tstamp < 1506808800";  // 2017-10-01 00:00 Paris
  const std::string lignes_septembre = valeurSqlite(base(), septembre);
  const long avant = std::stol(valeurSqlite(base(), compte));
  bool tue_pendant = false;
  for (const int delai_ms : {40, 120, 250, 400, 700}) {
    const pid_t fils = lanceEnFond("201710");
    ASSERT_NE(fils, -1);
    std::this_thread::sleep_for(std::chrono::milliseconds(delai_ms));
    kill(fils, SIGKILL);
    int etat = 0;
    ASSERT_EQ(waitpid(fils, &etat, 0), fils);
    tue_pendant = tue_pendant || WIFSIGNALED(etat);
    SCOPED_TRACE(delai_ms);
    EXPECT_EQ(valeurSqlite(base(), "PRAGMA integrity_check"), "ok");
    EXPECT_EQ(valeurSqlite(base(), septembre), lignes_septembre);
    const long n = std::stol(valeurSqlite(base(), compte)) - avant;
    EXPECT_TRUE(n == 0 || n == 44640) << n;
    if (n != 0) break;  // the run finished before it was killed
  }
  EXPECT_TRUE(tue_pendant);
}

// Two runs started while another connection holds the write lock: both
// wait for it instead of failing, then each writes its month whole.
TEST_F(SqliteExport, TwoRunsAtOnceWaitForTheDatabaseAndWriteWholeMonths) {
  ASSERT_TRUE(ecritMois(dossier.chemin("2017-09.wlk").string(), moisComplet(30, 1)));
  ASSERT_TRUE(ecritMois(dossier.chemin("2017-10.wlk").string(), moisComplet(31, 1)));
  ASSERT_EQ(dossier.lance({"-to", "sqlite", "-export", "resume1", "-d1", "201709", "-confirm", "non"}).statut, 0);
  sqlite3* verrou = nullptr;
  ASSERT_EQ(sqlite3_open(base().c_str(), &verrou), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(verrou, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  const pid_t septembre = lanceEnFond("201709"), octobre = lanceEnFond("201710");
  ASSERT_NE(septembre, -1);
  ASSERT_NE(octobre, -1);
  std::this_thread::sleep_for(std::chrono::milliseconds(800));
  int etat = 0;
  EXPECT_EQ(waitpid(septembre, &etat, WNOHANG), 0) << "the September run did not wait";
  EXPECT_EQ(waitpid(octobre, &etat, WNOHANG), 0) << "the October run did not wait";
  EXPECT_EQ(sqlite3_exec(verrou, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(verrou);
  for (const pid_t fils : {septembre, octobre}) {
    ASSERT_EQ(waitpid(fils, &etat, 0), fils);
    EXPECT_TRUE(WIFEXITED(etat) && WEXITSTATUS(etat) == 0) << etat;
  }
  EXPECT_EQ(valeurSqlite(base(), "PRAGMA integrity_check"), "ok");
  // September ends with the row stamped 24:00 of the 30th (October 1st 00:00 Paris).
  const std::string compte = "SELECT count(*) FROM " + identifiant(kTableWdata) + " WHERE tstamp ";
  EXPECT_EQ(valeurSqlite(base(), compte + "<= 1506808800"), "43200");
  EXPECT_EQ(valeurSqlite(base(), compte + "> 1506808800"), "44640");
}

TEST_F(SqliteExport, RefusedFilesAreLeftByteForByte) {
  ASSERT_EQ(dossier.lance(arguments("sqlite", "resume1")).statut, 0);
  const std::string octets = dossier.litFichier("brumex.sqlite");
  // Another language: other column names in the same table.
  const Resultat autre = dossier.lance(arguments("sqlite", "resume1", {"-locale", "en"}));
  EXPECT_EQ(autre.statut, kStatutErreur);
  EXPECT_EQ(autre.erreur.find("Erreur : base SQLite './/brumex.sqlite' : la table 'RESUME1' a d'autres colonnes que "
                              "celles de ce traitement (absentes de la base : "),
            0u)
      << autre.erreur;
  EXPECT_NE(autre.erreur.find("en trop dans la base : "), std::string::npos) << autre.erreur;
  EXPECT_EQ(std::count(autre.erreur.begin(), autre.erreur.end(), '\n'), 1);
  EXPECT_TRUE(dossier.litFichier("brumex.sqlite") == octets);
  // The sheet's rain in another unit.
  ASSERT_EQ(dossier.lance(arguments("sqlite", "climatic")).statut, 0);
  const std::string avec_feuille = dossier.litFichier("brumex.sqlite");
  const Resultat pluie = dossier.lance(arguments("sqlite", "climatic", {"-Runit", "inch"}));
  EXPECT_EQ(pluie.statut, kStatutErreur);
  EXPECT_EQ(pluie.erreur.find("Erreur : base SQLite './/brumex.sqlite' : la table '" + kTableClimatic +
                              "' a d'autres colonnes que celles de ce traitement (d'une autre unite : precips en "),
            0u)
      << pluie.erreur;
  EXPECT_TRUE(dossier.litFichier("brumex.sqlite") == avec_feuille);
  // Another program's file where the database should be.
  dossier.ecritFichier("brumex.sqlite", "Date;Tabri\n01/10/2017;12.5\n");
  const Resultat texte = dossier.lance(arguments("sqlite", "resume1"));
  EXPECT_EQ(texte.statut, kStatutErreur);
  EXPECT_EQ(texte.erreur, "Erreur : le fichier './/brumex.sqlite' n'est pas une base SQLite ; il n'est pas modifie.\n");
  EXPECT_EQ(dossier.litFichier("brumex.sqlite"), "Date;Tabri\n01/10/2017;12.5\n");
}

TEST_F(SqliteExport, TheDatabaseFileKeyAndTheKindWithoutTable) {
  fs::create_directory(dossier.chemin("bases"));
  dossier.ecritFichier("conf/Brumex.conf", "brumex.version=1.2\nexport.traceAll=non\nsqlite.fichier=bases/meteo.db\n");
  const Resultat r = dossier.lance(arguments("sqlite", "resume2"));
  ASSERT_EQ(r.statut, 0) << r.erreur;
  EXPECT_EQ(valeurSqlite(dossier.chemin("bases/meteo.db").string(), "SELECT count(*) FROM RESUME2"), "30");
  EXPECT_FALSE(dossier.existe("brumex.sqlite"));
  const Resultat refus = dossier.lance(arguments("sqlite", "lastForecast"));
  EXPECT_EQ(refus.statut, kStatutErreur);
  EXPECT_EQ(refus.erreur, "Erreur : l'export 'lastForecast' ne s'ecrit pas dans une base SQLite (-to sqlite) : "
                          "choisissez -to csv\n");
}

TEST_F(SqliteExport, WithFtpTheDatabaseIsTheUploadedFile) {
  test::ServeurFtp serveur;
  ASSERT_TRUE(serveur.enMarche()) << serveur.diagnostic();
  serveur.creeRepertoire("meteo");
  dossier.ecritFichier("conf/Brumex.conf",
                       "brumex.version=1.2\nexport.traceAll=non\nftp.commande=" + executable("brumex-ftp") +
                           "\nftp.serveur.nom=127.0.0.1 " + std::to_string(serveur.port()) +
                           "\nftp.utilisateur.nom=" + serveur.utilisateur() +
                           "\nftp.utilisateur.motdepasse=" + serveur.motdepasse() + "\nftp.serveur.repertoire=meteo\n");
  const Resultat r = dossier.lance(arguments("sqlite", "all", {"-ftp", "oui"}));
  ASSERT_EQ(r.statut, 0) << r.erreur;
  EXPECT_EQ(serveur.fichiers("meteo"), std::vector<std::string>{"brumex.sqlite"});
  const std::string envoye = serveur.litFichier("meteo/brumex.sqlite");
  EXPECT_TRUE(envoye == dossier.litFichier("brumex.sqlite"));
  // The uploaded file alone holds the month: no journal travels with it.
  const std::string copie = dossier.chemin("copie.sqlite").string();
  dossier.ecritFichier("copie.sqlite", envoye);
  EXPECT_EQ(valeurSqlite(copie, "SELECT count(*) FROM RESUME1"), "30");
  EXPECT_EQ(valeurSqlite(copie, "PRAGMA integrity_check"), "ok");
}

}  // namespace
}  // namespace brumex::e2e
