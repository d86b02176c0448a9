// The SQL files of the daily exports loaded into a real MariaDB server, in
// its default mode and in the strict mode of MySQL 8: row counts and values
// read back, REPLACE loading of the same month twice, and station
// identifiers and table names that hold quotes, backticks or backslashes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "support/e2e_support.h"
#include "support/mariadb_server.h"
#include "support/month_writer.h"

namespace brumex::e2e {
namespace {

constexpr const char* kModeStrict = "STRICT_TRANS_TABLES,NO_ZERO_DATE,NO_ZERO_IN_DATE,ERROR_FOR_DIVISION_BY_ZERO";

// Three days of January 2018: day 1 plausible, day 2 with every summary
// field absent, day 3 plausible again, each with hourly records.
MoisFixture moisJanvier(std::int16_t tx_jour1) {
  MoisFixture m = moisJanvierSansResumesLe2();
  m.jours[1].ds1.hiOutTemp = tx_jour1;
  return m;
}

struct Export {
  std::string fichier;  // full path of the result
  Resultat resultat;
};

// Runs brumex in `dossier` and gives the result file it names.
Export exporte(const DossierTravail& dossier, const std::vector<std::string>& arguments,
               const std::string& nom_resultat) {
  Export e;
  e.resultat = dossier.lance(arguments);
  e.fichier = dossier.chemin(nom_resultat).string();
  return e;
}

class SqlLoad : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    serveur_ = std::make_unique<ServeurMariaDB>();
    demarre_ = serveur_->demarre();
  }
  static void TearDownTestSuite() {
    if (serveur_) serveur_->arrete();
    serveur_.reset();
  }
  void SetUp() override {
    if (demarre_) return;
    if (std::getenv("CI") != nullptr)
      FAIL() << "MariaDB indisponible alors que CI est defini: " << serveur_->erreur();
    GTEST_SKIP() << "MariaDB indisponible: " << serveur_->erreur();
  }

  static std::string requete(const std::string& base, const std::string& sql) {
    bool ok = false;
    std::string sortie = serveur_->execute(base, sql, ok);
    EXPECT_TRUE(ok) << sql << "\n" << serveur_->erreur();
    while (!sortie.empty() && sortie.back() == '\n') sortie.pop_back();
    return sortie;
  }
  static void charge(const std::string& base, const std::string& fichier, const std::string& mode) {
    EXPECT_TRUE(serveur_->chargeFichier(base, fichier, mode)) << fichier << " (sql_mode '" << mode << "')\n"
                                                               << serveur_->erreur();
  }

  static std::unique_ptr<ServeurMariaDB> serveur_;
  static bool demarre_;
};

std::unique_ptr<ServeurMariaDB> SqlLoad::serveur_;
bool SqlLoad::demarre_ = false;

struct CasChargement {
  const char* nom;          // also the database name
  const char* export_type;  // -export
  bool avec_station;
  bool mois_exemple;        // the October 2017 sample (5 days) or the January fixture (3 days, one absent)
  const char* table;
  const char* controle;     // a SELECT on the first day
  const char* attendu;
};

constexpr CasChargement mes_cas_chargement[] = {
    {"r1", "resume1", false, true, "RESUME1", "SELECT TabriMax, T_TabriMax, DirRafMax FROM RESUME1 WHERE jour='2017-10-01'",
     "22.2\t14:50:00\tSO"},
    {"r1s", "resume1", true, true, "RESUME1", "SELECT station, PmerMin, T_PmerMin FROM RESUME1 WHERE jour='2017-10-01'",
     "ST01\t1020.9\t23:59:00"},
    {"r1a", "resume1", false, false, "RESUME1",
     "SELECT TabriMax IS NULL, T_TabriMax IS NULL, DirRafMax IS NULL FROM RESUME1 WHERE jour='2018-01-02'", "1\t1\t1"},
    {"r1as", "resume1", true, false, "RESUME1", "SELECT station, TabriMax FROM RESUME1 WHERE jour='2018-01-03'",
     "ST01\t17.8"},
    {"r2", "resume2", false, true, "RESUME2", "SELECT NbrPaquetVent, ChaleurMax, T_ChaleurMax FROM RESUME2 WHERE jour='2017-10-01'",
     "33259\t22.1\t14:50:00"},
    {"r2s", "resume2", true, true, "RESUME2", "SELECT station, DegreJourChauf FROM RESUME2 WHERE jour='2017-10-01'",
     "ST01\t4.4"},
    {"r2a", "resume2", false, false, "RESUME2",
     "SELECT NbrPaquetVent IS NULL, T_SoleilMax IS NULL FROM RESUME2 WHERE jour='2018-01-02'", "1\t1"},
    {"r2as", "resume2", true, false, "RESUME2", "SELECT station, NbrPaquetVent FROM RESUME2 WHERE jour='2018-01-01'",
     "ST01\t37000"},
    {"r123", "resume123", false, true, "RESUME123",
     "SELECT TabriMax, NbrPaquetVent, TabriMax_0606, T_TabriMax_0606 FROM RESUME123 WHERE jour='2017-10-01'",
     "22.2\t33259\t22.2\t12:50:00"},
    {"r123s", "resume123", true, true, "RESUME123",
     "SELECT station, TabriMin_1818, T_TabriMin_1818 FROM RESUME123 WHERE jour='2017-10-01'", "ST01\t8.8\t05:15:00"},
    {"r123a", "resume123", false, false, "RESUME123",
     "SELECT TabriMax IS NULL, NbrPaquetVent IS NULL, TempsduJour FROM RESUME123 WHERE jour='2018-01-02'", "1\t1\t0"},
    {"r123as", "resume123", true, false, "RESUME123",
     "SELECT station, TabriMax, TabriMax_0606 FROM RESUME123 WHERE jour='2018-01-01'", "ST01\t17.8\t15.3"},
};

// Every file of the table loads in both modes, with one row per day of the
// export and the values of the archive.
TEST_F(SqlLoad, EveryDailyFileLoadsInDefaultAndStrictModes) {
  for (const CasChargement& cas : mes_cas_chargement) {
    SCOPED_TRACE(cas.nom);
    DossierTravail dossier;
    std::vector<std::string> arguments = {"-to", "sql", "-export", cas.export_type, "-confirm", "non"};
    std::string nom = cas.mois_exemple ? "2017-10" : "2018-01";
    if (cas.mois_exemple) {
      ASSERT_TRUE(ecritMois(dossier.chemin("2017-10.wlk").string(), genereMoisExemple()));
      arguments.insert(arguments.end(), {"-d1", "20171001", "-d2", "20171005"});
    } else {
      ASSERT_TRUE(ecritMois(dossier.chemin("2018-01.wlk").string(), moisJanvier(640)));
      arguments.insert(arguments.end(), {"-d1", "201801"});
    }
    if (cas.avec_station) {
      arguments.insert(arguments.end(), {"-id", "ST01"});
      nom = "ST01_" + nom;
    }
    const Export e = exporte(dossier, arguments, nom + "_" + cas.export_type + ".sql");
    ASSERT_EQ(e.resultat.statut, 0) << e.resultat.erreur;
    const std::string lignes_attendues = cas.mois_exemple ? "5" : "3";
    for (const std::string& mode : {std::string(), std::string(kModeStrict)}) {
      const std::string base = std::string(cas.nom) + (mode.empty() ? "_defaut" : "_strict");
      charge(base, e.fichier, mode);
      EXPECT_EQ(requete(base, std::string("SELECT COUNT(*) FROM ") + cas.table), lignes_attendues) << base;
      EXPECT_EQ(requete(base, cas.controle), cas.attendu) << base;
    }
  }
}

// A whole month of measured data and WMO rows, as -d1 alone gives it: the
// wdata rows run to the one stamped 00:00 on the 1st of the next month, and
// resume3 has a row for every day. A month whose data stop on the 25th at
// 18:00 ends its files there, statements closed all the same.
TEST_F(SqlLoad, WholeMonthOfMeasuredDataLoadsInDefaultAndStrictModes) {
  struct Cas {
    const char* nom;
    int jours;
    const char* wdata;    // COUNT, MAX(jourHeure)
    const char* resume3;  // COUNT, MAX(jour)
  };
  const Cas cas[] = {
      {"mois_entier", 31, "744	2018-02-01 00:00:00", "31	2018-01-31"},
      {"mois_arrete", 25, "594	2018-01-25 18:00:00", "25	2018-01-25"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    DossierTravail dossier;
    MoisFixture m = moisComplet(c.jours, 60);
    if (c.jours < 31) m.jours[static_cast<std::size_t>(c.jours)] = jourAvecEnregistrements(18, 60);
    ASSERT_TRUE(ecritMois(dossier.chemin("2018-01.wlk").string(), m));
    const Export e = exporte(dossier, {"-to", "sql", "-export", "all", "-d1", "201801", "-intervalWdata", "60",
                                       "-confirm", "non"},
                             "2018-01_wdata.sql");
    ASSERT_EQ(e.resultat.statut, 0) << e.resultat.erreur;
    for (const std::string& mode : {std::string(), std::string(kModeStrict)}) {
      const std::string base = std::string(c.nom) + (mode.empty() ? "_defaut" : "_strict");
      charge(base, e.fichier, mode);
      charge(base, dossier.chemin("2018-01_resume3.sql").string(), mode);
      EXPECT_EQ(requete(base, "SELECT COUNT(*), MAX(jourHeure) FROM WEATHERDATA"), c.wdata) << base;
      EXPECT_EQ(requete(base, "SELECT COUNT(*), MAX(jour) FROM RESUME3"), c.resume3) << base;
    }
  }
}

// sql.insertion=replace: the hourly reload of the current month leaves one
// row per day, holding what the second run exported.
TEST_F(SqlLoad, ReplaceLoadingTheSameMonthTwiceKeepsOneRowPerDayWithTheNewValues) {
  for (const bool avec_station : {false, true}) {
    SCOPED_TRACE(avec_station ? "avec station" : "sans station");
    DossierTravail dossier("sql.insertion=replace\n");
    std::vector<std::string> arguments = {"-to", "sql", "-export", "resume1", "-d1", "201801", "-confirm", "non"};
    std::string nom = "2018-01_resume1.sql";
    if (avec_station) {
      arguments.insert(arguments.end(), {"-id", "ST01"});
      nom = "ST01_" + nom;
    }
    const std::string base = avec_station ? "remplace_station" : "remplace";
    for (const std::int16_t tx : {std::int16_t{640}, std::int16_t{680}}) {  // 17.8 then 20.0 deg.C
      ASSERT_TRUE(ecritMois(dossier.chemin("2018-01.wlk").string(), moisJanvier(tx)));
      const Export e = exporte(dossier, arguments, nom);
      ASSERT_EQ(e.resultat.statut, 0) << e.resultat.erreur;
      charge(base, e.fichier, kModeStrict);
    }
    EXPECT_EQ(requete(base, "SELECT COUNT(*), COUNT(DISTINCT jour) FROM RESUME1"), "3\t3");
    EXPECT_EQ(requete(base, "SELECT TabriMax FROM RESUME1 WHERE jour='2018-01-01'"), "20");
  }
}

// Text from the command line and the configuration ends up inside SQL
// strings and identifiers: none of it may end them early.
TEST_F(SqlLoad, QuotesAndBackticksInStationAndTableNamesStayInsideTheirValues) {
  struct Cas {
    const char* station;
    const char* table;
  };
  constexpr Cas mes_cas[] = {
      {"a'b`c", "RES`1'x"},
      {"');--", "R` (x"},
      {"x\"y", "T\"2"},
  };
  int i = 0;
  for (const Cas& cas : mes_cas) {
    SCOPED_TRACE(cas.station);
    DossierTravail dossier(std::string("sql.table.resume1=") + cas.table + "\n");
    ASSERT_TRUE(ecritMois(dossier.chemin("2018-01.wlk").string(), moisJanvier(640)));
    const Export e = exporte(
        dossier, {"-to", "sql", "-export", "resume1", "-d1", "201801", "-id", cas.station, "-confirm", "non"},
        std::string(cas.station) + "_2018-01_resume1.sql");
    ASSERT_EQ(e.resultat.statut, 0) << e.resultat.erreur;
    std::string identifiant = cas.table;
    for (std::size_t p = identifiant.find('`'); p != std::string::npos; p = identifiant.find('`', p + 2))
      identifiant.insert(p, 1, '`');
    for (const std::string& mode : {std::string(), std::string(kModeStrict)}) {
      const std::string base = "guillemets_" + std::to_string(i) + (mode.empty() ? "_defaut" : "_strict");
      charge(base, e.fichier, mode);
      EXPECT_EQ(requete(base, "SELECT COUNT(*) FROM `" + identifiant + "`"), "3");
      EXPECT_EQ(requete(base, "SELECT DISTINCT station FROM `" + identifiant + "`"), cas.station);
    }
    ++i;
  }
}

// The missing-value text of the configuration is written as a quoted value.
// MariaDB's default mode reads a backslash inside a string as an escape, so a
// text ending with one swallows its closing quote and the rest of the file.
TEST_F(SqlLoad, MissingValueTextWithQuoteOrBackslashStaysInsideItsString) {
  for (const std::string valeur : {"n'a", "n\\"}) {
    SCOPED_TRACE(valeur);
    DossierTravail dossier("sql.valeur_manquante=" + valeur + "\n");
    ASSERT_TRUE(ecritMois(dossier.chemin("2018-01.wlk").string(), moisJanvier(640)));
    const Export e =
        exporte(dossier, {"-to", "sql", "-export", "resume1", "-d1", "201801", "-confirm", "non"}, "2018-01_resume1.sql");
    ASSERT_EQ(e.resultat.statut, 0) << e.resultat.erreur;
    const std::string base = valeur == "n'a" ? "manquante_apostrophe" : "manquante_barre";
    // A text in numeric columns needs a lenient mode; backslashes stay escapes there.
    charge(base, e.fichier, "NO_ENGINE_SUBSTITUTION");
    EXPECT_EQ(requete(base, "SELECT COUNT(*) FROM RESUME1"), "3");
    EXPECT_EQ(requete(base, "SELECT DirRafMax FROM RESUME1 WHERE jour='2018-01-02'"),
              valeur == "n'a" ? "n'a" : "n\\\\");  // the client's batch mode shows a backslash doubled
  }
}

}  // namespace
}  // namespace brumex::e2e
