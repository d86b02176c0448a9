// End-to-end -to weewx: the database read back with SQLite itself. The
// archive table against weewx's published wview_extended schema, both real
// months at their UTC instants on the station's zone, their daily rain
// against the tips of the files, the daily summaries recomputed in SQL from
// the archive in each unit system, months added later and replaced, the
// refusals that leave a file byte for byte, and a run killed while it
// writes.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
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

// weewx's wview_extended archive table as its schemas module publishes it:
// dateTime INTEGER NOT NULL PRIMARY KEY, usUnits and interval INTEGER NOT
// NULL, and these columns, all REAL, in this order.
const char* const kColonnesReelles[] = {
    "altimeter", "appTemp", "appTemp1", "barometer", "batteryStatus1", "batteryStatus2", "batteryStatus3",
    "batteryStatus4", "batteryStatus5", "batteryStatus6", "batteryStatus7", "batteryStatus8", "cloudbase", "co",
    "co2", "consBatteryVoltage", "dewpoint", "dewpoint1", "ET", "extraHumid1", "extraHumid2", "extraHumid3",
    "extraHumid4", "extraHumid5", "extraHumid6", "extraHumid7", "extraHumid8", "extraTemp1", "extraTemp2",
    "extraTemp3", "extraTemp4", "extraTemp5", "extraTemp6", "extraTemp7", "extraTemp8", "forecast", "hail",
    "hailBatteryStatus", "hailRate", "heatindex", "heatindex1", "heatingTemp", "heatingVoltage", "humidex",
    "humidex1", "illuminance", "inDewpoint", "inHumidity", "inTemp", "inTempBatteryStatus", "leafTemp1",
    "leafTemp2", "leafWet1", "leafWet2", "lightning_distance", "lightning_disturber_count", "lightning_energy",
    "lightning_noise_count", "lightning_strike_count", "luminosity", "maxSolarRad", "nh3", "no2", "noise", "o3",
    "outHumidity", "outTemp", "outTempBatteryStatus", "pb", "pm10_0", "pm1_0", "pm2_5", "pressure", "radiation",
    "rain", "rainBatteryStatus", "rainRate", "referenceVoltage", "rxCheckPercent", "signal1", "signal2",
    "signal3", "signal4", "signal5", "signal6", "signal7", "signal8", "snow", "snowBatteryStatus", "snowDepth",
    "snowMoisture", "snowRate", "so2", "soilMoist1", "soilMoist2", "soilMoist3", "soilMoist4", "soilTemp1",
    "soilTemp2", "soilTemp3", "soilTemp4", "supplyVoltage", "txBatteryStatus", "UV", "uvBatteryStatus",
    "windBatteryStatus", "windchill", "windDir", "windGust", "windGustDir", "windrun", "windSpeed",
};

// The records of a month file, read from its bytes apart from the code under
// test: each weather record's day, stamp (minutes) and raw outside
// temperature.
struct EnregistrementBrut {
  int jour;
  int minutes;
  std::int16_t temperature;
};

std::vector<EnregistrementBrut> litEnregistrements(const fs::path& fichier) {
  std::ifstream f(fichier, std::ios::binary);
  const std::string octets((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  const auto u = [&octets](std::size_t i) { return static_cast<unsigned char>(octets.at(i)); };
  const auto s16 = [&u](std::size_t i) { return static_cast<std::int16_t>(u(i) | (u(i + 1) << 8)); };
  std::vector<EnregistrementBrut> liste;
  std::size_t position = 212;
  for (int jour = 1; jour <= 31; ++jour) {
    const int n = s16(20 + 6 * static_cast<std::size_t>(jour));
    for (int i = 0; i < n; ++i) {
      const std::size_t r = position + 88 * static_cast<std::size_t>(i);
      if (u(r) == 1) liste.push_back({jour, s16(r + 4), s16(r + 6)});
    }
    position += 88 * static_cast<std::size_t>(n);
  }
  return liste;
}

// Local calendar time in the zone of the runs (the test's TZ) as mktime
// gives it, independent of the code under test.
std::int64_t local(int annee, int mois, int jour, int minutes) {
  std::tm tm{};
  tm.tm_year = annee - 1900;
  tm.tm_mon = mois - 1;
  tm.tm_mday = jour;
  tm.tm_min = minutes;
  tm.tm_isdst = -1;
  return static_cast<std::int64_t>(std::mktime(&tm));
}

// The next local midnight after the local midnight `debut`.
std::int64_t lendemain(std::int64_t debut) {
  const std::time_t t = static_cast<std::time_t>(debut);
  std::tm tm{};
  localtime_r(&t, &tm);
  tm.tm_mday += 1;
  tm.tm_hour = tm.tm_min = tm.tm_sec = 0;
  tm.tm_isdst = -1;
  return static_cast<std::int64_t>(std::mktime(&tm));
}

double nombre(const std::string& v) {
  if (v == "NULL") return std::nan("");
  return std::strtod(v.substr(v.find(':') + 1).c_str(), nullptr);
}

// Two sums of the same values added in another order.
void compareSomme(const std::string& attendu, const std::string& lu, const std::string& ou) {
  const double a = nombre(attendu), b = nombre(lu);
  EXPECT_NEAR(b, a, 1e-9 * std::max(1.0, std::abs(a))) << ou << ": " << lu << " attendu " << attendu;
}

class WeewxExport : public ::testing::Test {
 protected:
  void SetUp() override { BRUMEX_EXIGE_ARCHIVES_REELLES(); }

  static std::string configuration(const std::string& unites, const std::string& insertion = "insert") {
    return "brumex.version=1.2\nexport.traceAll=non\nrepertoire.wlk=" + test::dossierArchivesReelles() +
           "\nrepertoire.destination=.\nstation.fuseau_horaire=Europe/Paris\nweewx.unites=" + unites +
           "\nsql.insertion=" + insertion + "\n";
  }

  static std::vector<std::string> arguments(const char* d1, const char* d2, const char* export_ = "wdata") {
    return {"-to", "weewx", "-export", export_, "-d1", d1, "-d2", d2, "-confirm", "non"};
  }

  std::string base() const { return dossier.chemin("weewx.sdb").string(); }

  // Every row of every table, for comparing two databases.
  Lignes contenu() const {
    Lignes tout;
    for (const auto& t : litSqlite(base(), "SELECT name FROM sqlite_schema WHERE type = 'table' ORDER BY name")) {
      tout.push_back({t[0]});
      for (auto& l : litSqlite(base(), "SELECT * FROM " + t[0].substr(5) + " ORDER BY 1")) tout.push_back(l);
    }
    return tout;
  }

  std::string octets() const { return dossier.litFichier("weewx.sdb"); }

  // The daily summaries of one scalar column against the same figures
  // recomputed in SQL from the archive over the days (start, end].
  void verifieResumeScalaire(const std::string& colonne, const std::string& jours) const {
    const std::string c = "a." + colonne;
    const Lignes attendu = litSqlite(
        base(), "WITH jours(debut, fin) AS (VALUES " + jours +
                    "), agg AS (SELECT j.debut d, j.fin f, min(" + c + ") mn, max(" + c + ") mx, total(" + c +
                    ") s, count(" + c + ") n, total(" + c + " * 60 * a.interval) ws, total(CASE WHEN " + c +
                    " IS NULL THEN 0 ELSE 60 * a.interval END) st FROM jours j JOIN archive a ON a.dateTime > "
                    "j.debut AND a.dateTime <= j.fin GROUP BY j.debut) SELECT d, mn, (SELECT min(dateTime) FROM "
                    "archive WHERE dateTime > d AND dateTime <= f AND " + colonne + " = mn), mx, (SELECT "
                    "min(dateTime) FROM archive WHERE dateTime > d AND dateTime <= f AND " + colonne +
                    " = mx), s, n, ws, st FROM agg ORDER BY d");
    const Lignes lu = litSqlite(base(), "SELECT * FROM archive_day_" + colonne + " ORDER BY dateTime");
    ASSERT_EQ(lu.size(), attendu.size()) << colonne;
    for (std::size_t i = 0; i < lu.size(); ++i) {
      const std::string ou = colonne + " " + lu[i][0];
      ASSERT_EQ(lu[i].size(), 9u) << ou;
      for (const std::size_t k : {0, 1, 2, 3, 4, 6}) EXPECT_EQ(lu[i][k], attendu[i][k]) << ou << " colonne " << k;
      compareSomme(attendu[i][5], lu[i][5], ou + " sum");
      compareSomme(attendu[i][7], lu[i][7], ou + " wsum");
      EXPECT_EQ(nombre(lu[i][8]), nombre(attendu[i][8])) << ou << " sumtime";
      EXPECT_EQ(lu[i][8].rfind("integer:", 0), 0u) << ou << " sumtime " << lu[i][8];
    }
  }

  // The wind's vector summary: its extremes over the gusts and the mean
  // speeds, its sums over the mean speeds, the direction parts weighted.
  void verifieResumeVent(const std::string& jours) const {
    const Lignes attendu = litSqlite(
        base(),
        "WITH jours(debut, fin) AS (VALUES " + jours +
            ") SELECT j.debut, min(coalesce(min(a.windGust, a.windSpeed), a.windGust, a.windSpeed)), "
            "max(coalesce(max(a.windGust, a.windSpeed), a.windGust, a.windSpeed)), total(a.windSpeed), "
            "count(a.windSpeed), total(a.windSpeed * 60 * a.interval), total(CASE WHEN a.windSpeed IS NULL THEN 0 "
            "ELSE 60 * a.interval END), total(60 * a.interval * a.windSpeed * cos(radians(90 - a.windDir))), "
            "total(60 * a.interval * a.windSpeed * sin(radians(90 - a.windDir))), total(CASE WHEN a.windSpeed IS "
            "NOT NULL AND (a.windDir IS NOT NULL OR a.windSpeed = 0) THEN 60 * a.interval ELSE 0 END), "
            "total(a.windSpeed * a.windSpeed), total(60 * a.interval * a.windSpeed * a.windSpeed) FROM jours j "
            "JOIN archive a ON a.dateTime > j.debut AND a.dateTime <= j.fin GROUP BY j.debut ORDER BY j.debut");
    const Lignes lu = litSqlite(base(),
                                "SELECT dateTime, min, max, sum, count, wsum, sumtime, xsum, ysum, dirsumtime, "
                                "squaresum, wsquaresum FROM archive_day_wind ORDER BY dateTime");
    ASSERT_EQ(lu.size(), attendu.size());
    for (std::size_t i = 0; i < lu.size(); ++i) {
      const std::string ou = "wind " + lu[i][0];
      for (const std::size_t k : {0, 1, 2, 4}) EXPECT_EQ(lu[i][k], attendu[i][k]) << ou << " colonne " << k;
      for (const std::size_t k : {3, 5, 7, 8, 10, 11}) compareSomme(attendu[i][k], lu[i][k], ou + " " + std::to_string(k));
      for (const std::size_t k : {6, 9}) EXPECT_EQ(nombre(lu[i][k]), nombre(attendu[i][k])) << ou << " " << k;
    }
    // max_dir is the direction that came with the maximum, gust first.
    const Lignes directions = litSqlite(
        base(), "SELECT d.max_dir IS (SELECT CASE WHEN a.windGust = d.max THEN a.windGustDir ELSE a.windDir END "
                "FROM archive a WHERE a.dateTime = d.maxtime) FROM archive_day_wind d WHERE d.max IS NOT NULL");
    for (const auto& l : directions) EXPECT_EQ(l[0], "integer:1");
  }

  // The day bounds of the database as SQL VALUES, computed in the test's
  // zone from the day starts the summaries give.
  std::string joursDeLaBase() const {
    std::string texte;
    for (const auto& l : litSqlite(base(), "SELECT dateTime FROM archive_day_outTemp ORDER BY dateTime")) {
      const std::int64_t debut = static_cast<std::int64_t>(nombre(l[0]));
      texte += std::string(texte.empty() ? "" : ", ") + "(" + std::to_string(debut) + ", " +
               std::to_string(lendemain(debut)) + ")";
    }
    return texte;
  }

  DossierTravail dossier{configuration("METRICWX")};
};

TEST_F(WeewxExport, TheArchiveTableIsWviewExtendedColumnForColumn) {
  // Any kind is taken as wdata, the last forecast too.
  const Resultat r = dossier.lance(arguments("201604", "201604", "lastForecast"));
  ASSERT_EQ(r.statut, 0) << r.erreur;
  EXPECT_NE(r.sortie.find("Export demande 'lastForecast' : pris comme 'wdata'"), std::string::npos) << r.sortie;
  EXPECT_EQ(valeurSqlite(base(), "SELECT count(*) FROM archive"), "7130");
  const Lignes colonnes = litSqlite(base(), "SELECT name, type, \"notnull\", pk FROM pragma_table_info('archive')");
  ASSERT_EQ(colonnes.size(), 3 + std::size(kColonnesReelles));
  EXPECT_EQ(colonnes[0], (std::vector<std::string>{"text:dateTime", "text:INTEGER", "integer:1", "integer:1"}));
  EXPECT_EQ(colonnes[1], (std::vector<std::string>{"text:usUnits", "text:INTEGER", "integer:1", "integer:0"}));
  EXPECT_EQ(colonnes[2], (std::vector<std::string>{"text:interval", "text:INTEGER", "integer:1", "integer:0"}));
  for (std::size_t i = 0; i < std::size(kColonnesReelles); ++i) {
    EXPECT_EQ(colonnes[i + 3], (std::vector<std::string>{std::string("text:") + kColonnesReelles[i], "text:REAL",
                                                         "integer:0", "integer:0"}));
  }
  // One daily table per column but the three keys, the wind's, the metadata.
  std::set<std::string> attendues = {"text:archive", "text:archive_day_wind", "text:archive_day__metadata"};
  for (const char* c : kColonnesReelles) attendues.insert(std::string("text:archive_day_") + c);
  std::set<std::string> tables;
  for (const auto& l : litSqlite(base(), "SELECT name FROM sqlite_schema WHERE type = 'table'")) tables.insert(l[0]);
  EXPECT_EQ(tables, attendues);
  EXPECT_EQ(litSqlite(base(), "SELECT name, type, \"notnull\", pk FROM pragma_table_info('archive_day_wind')").size(), 15u);
  EXPECT_EQ(valeurSqlite(base(), "SELECT value FROM archive_day__metadata WHERE name = 'Version'"), "4.0");
  EXPECT_EQ(valeurSqlite(base(), "SELECT value FROM archive_day__metadata WHERE name = 'lastUpdate'"),
            valeurSqlite(base(), "SELECT CAST(max(dateTime) AS TEXT) FROM archive"));
  // The file is left in weewx's own journal mode, without a journal beside it.
  EXPECT_EQ(valeurSqlite(base(), "PRAGMA journal_mode"), "delete");
  EXPECT_FALSE(dossier.existe("weewx.sdb-wal"));
}

// Summer and winter months: each record once, at the instant of its stamp on
// the station's clock; the interval from the record; the rain of each day
// the file's tips; no value where the record has none.
TEST_F(WeewxExport, BothRealMonthsGoInAtTheirUtcInstants) {
  const Resultat r = dossier.lance(arguments("201202", "201604", "all"));
  ASSERT_EQ(r.statut, 0) << r.erreur;
  EXPECT_NE(r.sortie.find("Export demande 'all' : pris comme 'wdata'"), std::string::npos) << r.sortie;
  EXPECT_NE(r.sortie.find("Destination : base weewx './weewx.sdb'"), std::string::npos) << r.sortie;
  EXPECT_NE(r.sortie.find("2012-02 : 41760 enregistrements ecrits dans la base weewx\n"), std::string::npos);
  EXPECT_NE(r.sortie.find("2 mois convertis, 49 fichiers absents"), std::string::npos);
  EXPECT_NE(r.sortie.find("48890 enregistrements ecrits dans la base weewx './weewx.sdb', qui en compte 48890\n"),
            std::string::npos) << r.sortie;
  struct Cas {
    const char* nom;
    int annee, mois, intervalle;
    double mm_par_basculement;
  };
  for (const Cas c : {Cas{"2012-02", 2012, 2, 1, 0.2}, Cas{"2016-04", 2016, 4, 5, 0.254}}) {
    SCOPED_TRACE(c.nom);
    const fs::path fichier = fs::path(test::dossierArchivesReelles()) / (std::string(c.nom) + ".wlk");
    const std::vector<EnregistrementBrut> bruts = litEnregistrements(fichier);
    std::vector<std::string> instants;
    std::size_t sans_temperature = 0;
    for (const EnregistrementBrut& b : bruts) {
      instants.push_back("integer:" + std::to_string(local(c.annee, c.mois, b.jour, b.minutes)));
      sans_temperature += b.temperature == -32768 || b.temperature == 32767;
    }
    const std::string debut = std::to_string(local(c.annee, c.mois, 1, 0));
    const std::string fin = std::to_string(local(c.annee, c.mois + 1, 1, 0));
    const std::string du_mois = " FROM archive WHERE dateTime > " + debut + " AND dateTime <= " + fin;
    std::vector<std::string> lus;
    for (const auto& l : litSqlite(base(), "SELECT dateTime" + du_mois + " ORDER BY dateTime")) lus.push_back(l[0]);
    EXPECT_EQ(lus, instants);
    EXPECT_EQ(valeurSqlite(base(), "SELECT count(*)" + du_mois + " AND (interval <> " + std::to_string(c.intervalle) +
                                       " OR usUnits <> 17)"),
              "0");
    EXPECT_EQ(valeurSqlite(base(), "SELECT count(*)" + du_mois + " AND outTemp IS NULL"), std::to_string(sans_temperature));
    EXPECT_EQ(valeurSqlite(base(), "SELECT count(*)" + du_mois + " AND (rxCheckPercent IS NOT NULL OR soilTemp1 IS "
                                       "NOT NULL OR extraTemp1 IS NOT NULL OR forecast IS NOT NULL)"),
              "0");
    for (const auto& [jour, mm] : test::pluieDesBasculements(fichier, c.mm_par_basculement)) {
      const std::int64_t minuit = local(c.annee, c.mois, jour, 0);
      const std::string somme = valeurSqlite(base(), "SELECT total(rain) FROM archive WHERE dateTime > " +
                                                         std::to_string(minuit) + " AND dateTime <= " +
                                                         std::to_string(lendemain(minuit)));
      EXPECT_NEAR(std::strtod(somme.c_str(), nullptr), mm, 1e-9) << "jour " << jour;
      EXPECT_NEAR(std::strtod(valeurSqlite(base(), "SELECT sum FROM archive_day_rain WHERE dateTime = " +
                                                       std::to_string(minuit)).c_str(), nullptr),
                  mm, 1e-9)
          << "jour " << jour;
    }
  }
}

// In each unit system, every daily table equals what SQL recomputes from the
// archive table, a row for every day that has records.
TEST_F(WeewxExport, DailySummariesAreTheArchiveFoldedPerLocalDay) {
  for (const char* unites : {"METRICWX", "METRIC", "US"}) {
    SCOPED_TRACE(unites);
    fs::remove(base());
    dossier.ecritFichier("conf/Brumex.conf", configuration(unites));
    ASSERT_EQ(dossier.lance(arguments("201202", "201604")).statut, 0);
    const std::string code = std::string(unites) == "US" ? "1" : std::string(unites) == "METRIC" ? "16" : "17";
    EXPECT_EQ(valeurSqlite(base(), "SELECT group_concat(DISTINCT usUnits) FROM archive"), code);
    const std::string jours = joursDeLaBase();
    EXPECT_EQ(valeurSqlite(base(), "SELECT count(*) FROM archive_day_outTemp"), "54");  // 29 + 25 days
    for (const char* colonne : kColonnesReelles) verifieResumeScalaire(colonne, jours);
    verifieResumeVent(jours);
  }
}

// A month added by a later run, and a month replaced, leave the database a
// run of both months at once gives.
TEST_F(WeewxExport, LaterAndReplacedMonthsLeaveTheOneRunDatabase) {
  ASSERT_EQ(dossier.lance(arguments("201202", "201604")).statut, 0);
  const Lignes une_fois = contenu();
  fs::remove(base());
  ASSERT_EQ(dossier.lance(arguments("201604", "201604")).statut, 0);
  ASSERT_EQ(dossier.lance(arguments("201202", "201202")).statut, 0);
  EXPECT_EQ(contenu(), une_fois);
  dossier.ecritFichier("conf/Brumex.conf", configuration("METRICWX", "replace"));
  const Resultat r = dossier.lance(arguments("201604", "201604"));
  ASSERT_EQ(r.statut, 0) << r.erreur;
  EXPECT_NE(r.sortie.find("7130 enregistrements ecrits dans la base weewx '", 0), std::string::npos) << r.sortie;
  EXPECT_EQ(contenu(), une_fois);
  dossier.ecritFichier("conf/Brumex.conf", configuration("METRICWX", "ignore"));
  const Resultat gardes = dossier.lance(arguments("201604", "201604"));
  ASSERT_EQ(gardes.statut, 0) << gardes.erreur;
  EXPECT_NE(gardes.sortie.find("2016-04 : 0 enregistrement ecrit dans la base weewx, 7130 deja presents gardes"),
            std::string::npos) << gardes.sortie;
  EXPECT_EQ(contenu(), une_fois);
}

TEST_F(WeewxExport, RefusedDatabasesAreLeftByteForByte) {
  ASSERT_EQ(dossier.lance(arguments("201604", "201604")).statut, 0);
  const std::string avant = octets();
  // The same month again under insert: its first record is named, and the
  // month's refusal is a sentence of its own line.
  Resultat r = dossier.lance(arguments("201604", "201604"));
  EXPECT_EQ(r.statut, kStatutErreur);
  EXPECT_EQ(r.erreur, "Erreur : base weewx './weewx.sdb' : l'enregistrement du 2016-03-31 22:05 UTC (dateTime "
                      "1459461900) y est deja (sql.insertion=insert) ; rien de ce mois n'y est ecrit.\n"
                      "Le mois 2016-04 n'est pas converti.\n");
  EXPECT_TRUE(octets() == avant);
  // Another unit system.
  dossier.ecritFichier("conf/Brumex.conf", configuration("US"));
  r = dossier.lance(arguments("201202", "201202"));
  EXPECT_EQ(r.statut, kStatutErreur);
  EXPECT_EQ(r.erreur, "Erreur : la base weewx './weewx.sdb' est en unites METRICWX (usUnits=17), la configuration "
                      "demande US (usUnits=1, weewx.unites) ; elle n'est pas modifiee.\n");
  EXPECT_TRUE(octets() == avant);
  // Another layout: a database of -to sqlite, and an archive table of
  // another schema.
  ASSERT_EQ(dossier.lance({"-to", "sqlite", "-export", "wdata", "-d1", "201604", "-confirm", "non"}).statut, 0);
  fs::rename(dossier.chemin("brumex.sqlite"), base());
  const std::string autre = octets();
  dossier.ecritFichier("conf/Brumex.conf", configuration("METRICWX"));
  r = dossier.lance(arguments("201202", "201202"));
  EXPECT_EQ(r.statut, kStatutErreur);
  EXPECT_EQ(r.erreur, "Erreur : la base './weewx.sdb' n'a pas le schema wview_extended de weewx (pas de table "
                      "archive) ; elle n'est pas modifiee.\n");
  EXPECT_TRUE(octets() == autre);
  fs::remove(base());
  sqlite3* autre_schema = nullptr;
  ASSERT_EQ(sqlite3_open(base().c_str(), &autre_schema), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(autre_schema, "CREATE TABLE archive (dateTime INTEGER NOT NULL PRIMARY KEY, usUnits INTEGER "
                                       "NOT NULL, interval INTEGER NOT NULL, outTemp REAL)",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(autre_schema);
  const std::string wview = octets();
  r = dossier.lance(arguments("201202", "201202"));
  EXPECT_EQ(r.statut, kStatutErreur);
  EXPECT_EQ(r.erreur, "Erreur : la base './weewx.sdb' n'a pas le schema wview_extended de weewx (colonne 4 de la "
                      "table archive : 'outTemp REAL', attendu 'altimeter REAL') ; elle n'est pas modifiee.\n");
  EXPECT_TRUE(octets() == wview);
  dossier.ecritFichier("conf/Brumex.conf", configuration("SI"));
  r = dossier.lance(arguments("201202", "201202"));
  EXPECT_EQ(r.statut, kStatutErreur);
  EXPECT_EQ(r.erreur, "Erreur : valeur 'SI' inconnue pour weewx.unites du fichier de configuration "
                      "'conf/Brumex.conf' (valeurs possibles : US, METRIC, METRICWX)\n");
  EXPECT_TRUE(octets() == wview);
}

// Under insert, a period whose later month is already there keeps the
// months before it and refuses that one alone.
TEST_F(WeewxExport, ADuplicateMonthTakesBackItselfOnly) {
  ASSERT_EQ(dossier.lance(arguments("201604", "201604")).statut, 0);
  const Resultat r = dossier.lance(arguments("201202", "201604"));
  EXPECT_EQ(r.statut, kStatutErreur);
  EXPECT_NE(r.sortie.find("1 mois converti, 49 fichiers absents"), std::string::npos) << r.sortie;
  EXPECT_NE(r.sortie.find("1 refuse (2016-04) ; 41760 enregistrements ecrits dans la base weewx './weewx.sdb', qui en "
                          "compte 48890"),
            std::string::npos) << r.sortie;
  EXPECT_EQ(valeurSqlite(base(), "SELECT count(*) FROM archive"), "48890");
}

// What the other formats warn about a month file, the weewx run warns about
// too, once per file: days past the month's end and records whose stamp is
// no time of their day, all left out of the database.
TEST(WeewxExportWarnings, DaysPastTheMonthAndUnreadableStampsAreNamed) {
  DossierTravail dossier("export.traceAll=non\nrepertoire.wlk=wlk\nrepertoire.destination=.\n"
                         "station.fuseau_horaire=Europe/Paris\n");
  MoisFixture mois = moisComplet(31, 60);  // a 31st in a November file
  mois.jours[5].enregistrements[10].packedTime = -61;
  mois.jours[5].enregistrements[11].packedTime = 1499;  // "24:59"
  fs::create_directories(dossier.chemin("wlk"));
  ASSERT_TRUE(ecritMois(dossier.chemin("wlk/2017-11.wlk").string(), mois));
  const Resultat r = dossier.lance({"-q", "-to", "weewx", "-d1", "201711", "-confirm", "non"});
  EXPECT_EQ(r.statut, 0) << r.erreur;
  EXPECT_EQ(r.sortie, "");
  EXPECT_EQ(r.erreur, "Attention : jour 31 ignore dans wlk/2017-11.wlk : le mois 11/2017 n'a que 30 jours\n"
                      "Attention : 2 enregistrements illisibles ignores dans wlk/2017-11.wlk\n");
  const std::string base = dossier.chemin("weewx.sdb").string();
  EXPECT_EQ(valeurSqlite(base, "SELECT count(*) FROM archive"), std::to_string(30 * 24 - 2));
  // The last record is the 30th's 24:00, 23:00 UTC.
  EXPECT_EQ(valeurSqlite(base, "SELECT datetime(max(dateTime), 'unixepoch') FROM archive"), "2017-11-30 23:00:00");
}

// Three 1-minute months killed at several moments: the file is sound and
// holds whole months, each with its summaries.
TEST_F(WeewxExport, ARunKilledWhileWritingLeavesWholeMonthsOnly) {
  fs::create_directories(dossier.chemin("wlk"));
  for (const char* m : {"2017-04", "2017-05", "2017-06"}) {
    const int jours = std::string(m) == "2017-05" ? 31 : 30;
    ASSERT_TRUE(ecritMois(dossier.chemin("wlk/" + std::string(m) + ".wlk").string(), moisComplet(jours, 1)));
  }
  dossier.ecritFichier("conf/Brumex.conf", "brumex.version=1.2\nexport.traceAll=non\nrepertoire.wlk=wlk\n"
                                           "repertoire.destination=.\n");
  const std::string programme = executable("brumex");
  bool tue_pendant = false;
  for (const int delai_ms : {60, 150, 300, 500, 900}) {
    fs::remove(base());
    const pid_t fils = fork();
    if (fils == 0) {
      if (chdir(dossier.racine().c_str()) != 0) _exit(127);
      setenv("TZ", "Europe/Paris", 1);
      if (freopen("/dev/null", "w", stdout) == nullptr) _exit(127);
      execl(programme.c_str(), programme.c_str(), "-to", "weewx", "-d1", "201704", "-d2", "201706", "-confirm", "non",
            static_cast<char*>(nullptr));
      _exit(127);
    }
    ASSERT_NE(fils, -1);
    std::this_thread::sleep_for(std::chrono::milliseconds(delai_ms));
    kill(fils, SIGKILL);
    int etat = 0;
    ASSERT_EQ(waitpid(fils, &etat, 0), fils);
    tue_pendant = tue_pendant || WIFSIGNALED(etat);
    SCOPED_TRACE(delai_ms);
    if (!fs::exists(base()) ||
        valeurSqlite(base(), "SELECT count(*) FROM sqlite_schema WHERE name = 'archive'") != "1")
      continue;
    EXPECT_EQ(valeurSqlite(base(), "PRAGMA integrity_check"), "ok");
    const std::string n = valeurSqlite(base(), "SELECT count(*) FROM archive");
    EXPECT_TRUE(n == "0" || n == "43200" || n == "87840" || n == "131040") << n;
    EXPECT_EQ(valeurSqlite(base(), "SELECT total(count) FROM archive_day_outTemp"),
              valeurSqlite(base(), "SELECT CAST(count(outTemp) AS REAL) FROM archive"));
  }
  EXPECT_TRUE(tue_pendant);
}

// With -ftp oui the database is the one file sent, whole; the run log says
// where it is and how many records went in.
TEST_F(WeewxExport, WithFtpTheDatabaseIsTheUploadedFileAndTheLogNamesIt) {
  test::ServeurFtp serveur;
  ASSERT_TRUE(serveur.enMarche()) << serveur.diagnostic();
  serveur.creeRepertoire("meteo");
  dossier.ecritFichier("conf/Brumex.conf", configuration("METRICWX") + "ftp.commande=" + executable("brumex-ftp") +
                                               "\nftp.serveur.nom=127.0.0.1 " + std::to_string(serveur.port()) +
                                               "\nftp.utilisateur.nom=" + serveur.utilisateur() +
                                               "\nftp.utilisateur.motdepasse=" + serveur.motdepasse() +
                                               "\nftp.serveur.repertoire=meteo\n");
  std::vector<std::string> a = arguments("201604", "201604");
  a.insert(a.end(), {"-ftp", "oui", "-id", "st1"});
  const Resultat r = dossier.lance(a);
  ASSERT_EQ(r.statut, 0) << r.erreur;
  EXPECT_EQ(serveur.fichiers("meteo"), std::vector<std::string>{"st1_weewx.sdb"});
  const std::string envoye = serveur.litFichier("meteo/st1_weewx.sdb");
  EXPECT_TRUE(envoye == dossier.litFichier("st1_weewx.sdb"));
  dossier.ecritFichier("copie.sdb", envoye);
  const std::string copie = dossier.chemin("copie.sdb").string();
  EXPECT_EQ(valeurSqlite(copie, "SELECT count(*) FROM archive"), "7130");
  EXPECT_EQ(valeurSqlite(copie, "PRAGMA integrity_check"), "ok");
  const std::string journal = dossier.litFichier("log/brumex.log");
  EXPECT_NE(journal.find("] 2016-04 : 7130 enregistrements ecrits dans la base weewx\n"), std::string::npos) << journal;
  EXPECT_NE(journal.find("; 7130 enregistrements ecrits dans la base weewx './st1_weewx.sdb', qui en compte 7130\n"),
            std::string::npos)
      << journal;
}

}  // namespace
}  // namespace brumex::e2e
