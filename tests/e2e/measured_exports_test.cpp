// End-to-end runs of the measured-data export (wdata): whole CSV files at
// several intervals over 5-minute records, SQL files loaded into MariaDB, the
// ALL kind in HTML opened by a browser, and the two real month files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "support/chromium.h"
#include "support/e2e_support.h"
#include "support/mariadb_server.h"
#include "support/month_writer.h"
#include "support/unit_support.h"

namespace brumex::e2e {
namespace {

constexpr int kStatutErreur = 255;  // exit(-1) as the shell sees it
using test::hm;

// A quiet 5-minute record: 10.0 deg.C (max 10.6, min 9.4), 20.0 inside,
// 1015.9 hPa, 80 % / 55 %, no rain (0.2 mm collector), wind 8.0 km/h gusting
// 16.1 from the east, 115 wind samples, no solar or UV sensor, forecast 23.
weatherDataRecord enregistrementCalme(int minute) {
  weatherDataRecord r = enregistrementPlausible(minute);
  r.outsideTemp = tempC(10);
  r.hiOutsideTemp = 511;  // 51.1 F
  r.lowOutsideTemp = 489;  // 48.9 F
  r.insideTemp = tempC(20);
  r.barometer = 30000;
  r.outsideHum = 800;
  r.insideHum = 550;
  r.rain = 0x2000;
  r.hiRainRate = 0;
  r.windSpeed = 50;     // 5 mph
  r.hiWindSpeed = 100;  // 10 mph
  r.windDirection = r.hiWindDirection = 4;  // E
  r.numWindSamples = 115;
  r.ET = 0;
  r.forecast = 23;
  return r;
}

JourFixture jourCalme() {
  JourFixture j = jourComplet(5);
  for (auto& r : j.enregistrements) r = enregistrementCalme(r.packedTime);
  return j;
}

// December 2017 (so that the 24:00 record of the 31st is 1 January 2018):
// days 1, 2, 30 and 31, with the events of the first hours of the 1st and
// the last records of the 30th and 31st.
MoisFixture moisDecembre() {
  MoisFixture m;
  for (int d : {1, 2, 30, 31}) m.jours[static_cast<std::size_t>(d)] = jourCalme();
  enregistrement(m, 1, hm(0, 5)).hiOutsideTemp = tempC(15);  // first of the first hour
  weatherDataRecord& sourd = enregistrement(m, 1, hm(0, 15));  // outside sensor not heard
  sourd.outsideTemp = sourd.hiOutsideTemp = sourd.lowOutsideTemp = -32768;
  sourd.outsideHum = -32768;
  sourd.rain = sourd.hiRainRate = 0x8000;
  sourd.hiWindSpeed = -32768;
  sourd.windDirection = sourd.hiWindDirection = 255;
  sourd.numWindSamples = -32768;
  weatherDataRecord& rafale = enregistrement(m, 1, hm(0, 20));
  rafale.hiWindSpeed = 300;  // 30 mph, 48.3 km/h
  rafale.hiWindDirection = 8;  // S
  weatherDataRecord& rafale_egale = enregistrement(m, 1, hm(0, 40));  // as strong, later: not kept
  rafale_egale.hiWindSpeed = 300;
  rafale_egale.hiWindDirection = 12;  // W
  enregistrement(m, 1, hm(0, 30)).rain = 0x2003;  // 0.6 mm
  enregistrement(m, 1, hm(0, 30)).hiRainRate = 24;  // tips per hour: 4.8 mm/h
  enregistrement(m, 1, hm(0, 35)).rain = 0x2001;
  enregistrement(m, 1, hm(0, 35)).hiRainRate = 6;
  enregistrement(m, 1, hm(0, 45)).ET = 10;  // 0.254 mm
  weatherDataRecord& heure1 = enregistrement(m, 1, hm(1, 0));  // closes the first hour
  heure1.outsideTemp = tempC(8);
  heure1.lowOutsideTemp = tempC(7);
  heure1.windDirection = 2;  // NE
  weatherDataRecord& heure2 = enregistrement(m, 1, hm(1, 5));  // first of the second hour
  heure2.hiOutsideTemp = tempC(16);
  heure2.rain = 0x2002;
  heure2.hiRainRate = 12;
  enregistrement(m, 30, hm(12, 0)).hiOutsideTemp = tempC(18);
  enregistrement(m, 30, hm(24, 0)).lowOutsideTemp = tempC(5);
  enregistrement(m, 31, hm(23, 55)).rain = 0x2001;
  enregistrement(m, 31, hm(23, 55)).hiRainRate = 6;
  enregistrement(m, 31, hm(24, 0)).rain = 0x2002;
  enregistrement(m, 31, hm(24, 0)).hiRainRate = 12;
  return m;
}

const std::string kEnteteCsv =
    "Date;Heure;Tabri;TabriMax;TabriMin;Tint;Pmer;Uabri;Uint;Pluie;IntensPluie;VentMoy;VentRaf;DirVentMoy;"
    "DirVentRaf;NbMesurVent;RaySolaire;RaySolMax;EvapoTr;UV;UVmax;Prevision;\n"
    "jj/mm/aaaa;hh:mm;deg.C;deg.C;deg.C;deg.C;hPa;%;%;mm;mm/h;km/h;km/h;secteur;secteur;.;W/m2;W/m2;mm;ind.UV;"
    "ind.UV;.;\n";

// Where a test writes what it got when BRUMEX_MONTRE is set (to read by hand).
void montre(const std::string& nom, const std::string& texte) {
  if (std::getenv("BRUMEX_MONTRE") != nullptr) std::printf("----- %s\n%s", nom.c_str(), texte.c_str());
}

class WdataCsv : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(ecritMois(dossier.chemin("2017-12.wlk").string(), moisDecembre())); }
  Resultat lance(std::vector<std::string> arguments) {
    arguments.insert(arguments.end(), {"-confirm", "non"});
    return dossier.lance(arguments);
  }
  DossierTravail dossier;
};

// The first half hour of the 1st: one row per record whatever the interval
// below the recording interval; absent fields as "-999", an interval whose
// every record marked a statistic absent too.
const std::string kDemiHeure =
    "01/12/2017;00:05;10.0;15.0;9.4;20.0;1015.9;80.0;55.0;0.000;0.000;8.0;16.1;E;E;115;-999;-999;0.0;-999;-999;23;\n"
    "01/12/2017;00:10;10.0;10.6;9.4;20.0;1015.9;80.0;55.0;0.000;0.000;8.0;16.1;E;E;115;-999;-999;0.0;-999;-999;23;\n"
    "01/12/2017;00:15;-999;-999;-999;20.0;1015.9;-999;55.0;-999;-999;8.0;-999;-999;-999;-999;-999;-999;0.0;-999;"
    "-999;23;\n"
    "01/12/2017;00:20;10.0;10.6;9.4;20.0;1015.9;80.0;55.0;0.000;0.000;8.0;48.3;E;S;115;-999;-999;0.0;-999;-999;23;\n"
    "01/12/2017;00:25;10.0;10.6;9.4;20.0;1015.9;80.0;55.0;0.000;0.000;8.0;16.1;E;E;115;-999;-999;0.0;-999;-999;23;\n"
    "01/12/2017;00:30;10.0;10.6;9.4;20.0;1015.9;80.0;55.0;0.600;4.800;8.0;16.1;E;E;115;-999;-999;0.0;-999;-999;23;\n";

TEST_F(WdataCsv, EveryRecordIsARowAtIntervalsUpToTheRecordingInterval) {
  for (const char* intervalle : {"1", "5"}) {
    SCOPED_TRACE(intervalle);
    const Resultat r = lance({"-export", "wdata", "-d1", "201712010000", "-d2", "201712010030",
                              "-intervalWdata", intervalle});
    ASSERT_EQ(r.statut, 0) << r.erreur;
    const std::string fichier = dossier.litFichier("2017-12_wdata.csv");
    montre(intervalle, fichier);
    EXPECT_EQ(fichier, kEnteteCsv + kDemiHeure);
    EXPECT_NE(r.sortie.find("  - Intervalle d'affichage entre 2 mesures : " + std::string(intervalle) +
                            " minute(s)\n\n  - Intervalle d'enregistrement entre 2 mesures : 5 minute(s)\n\n"
                            "01/12/2017: ecriture des Donnees mesurees\n"),
              std::string::npos)
        << r.sortie;
  }
}

// Rows at hh:00 only: maxima, minima and sums over the twelve records from
// hh-1:05 to hh:00; the closing record's own values; the strongest gust's
// direction (the earlier of two equal gusts); the absent record left out.
TEST_F(WdataCsv, HourlyRowsAggregateTheTwelveRecordsOfTheirHour) {
  const Resultat r = lance({"-export", "wdata", "-d1", "201712010000", "-d2", "201712010300", "-intervalWdata", "60"});
  ASSERT_EQ(r.statut, 0) << r.erreur;
  const std::string fichier = dossier.litFichier("2017-12_wdata.csv");
  montre("60", fichier);
  EXPECT_EQ(fichier,
            kEnteteCsv +
                "01/12/2017;01:00;8.0;15.0;7.0;20.0;1015.9;80.0;55.0;0.800;4.800;8.0;48.3;NE;S;1265;-999;-999;0.3;"
                "-999;-999;23;\n"
                "01/12/2017;02:00;10.0;16.0;9.4;20.0;1015.9;80.0;55.0;0.400;2.400;8.0;16.1;E;E;1380;-999;-999;0.0;"
                "-999;-999;23;\n"
                "01/12/2017;03:00;10.0;10.6;9.4;20.0;1015.9;80.0;55.0;0.000;0.000;8.0;16.1;E;E;1380;-999;-999;0.0;"
                "-999;-999;23;\n");
}

// One row per day, stamped 00:00 of the next day: the 2nd in mid-month, 31
// December after the 30th, 1 January 2018 after the 31st (period end given
// as 24:00); the days without records are reported and give no row.
TEST_F(WdataCsv, DailyRowsAreStampedMidnightOfTheNextDayAcrossMonthAndYearEnd) {
  const Resultat r = lance({"-export", "wdata", "-d1", "201712", "-d2", "201712312400", "-intervalWdata", "1440"});
  ASSERT_EQ(r.statut, 0) << r.erreur;
  const std::string fichier = dossier.litFichier("2017-12_wdata.csv");
  montre("1440", fichier);
  EXPECT_EQ(fichier,
            kEnteteCsv +
                "02/12/2017;00:00;10.0;16.0;7.0;20.0;1015.9;80.0;55.0;1.200;4.800;8.0;48.3;E;S;33005;-999;-999;0.3;"
                "-999;-999;23;\n"
                "03/12/2017;00:00;10.0;10.6;9.4;20.0;1015.9;80.0;55.0;0.000;0.000;8.0;16.1;E;E;33120;-999;-999;0.0;"
                "-999;-999;23;\n"
                "31/12/2017;00:00;10.0;18.0;5.0;20.0;1015.9;80.0;55.0;0.000;0.000;8.0;16.1;E;E;33120;-999;-999;0.0;"
                "-999;-999;23;\n"
                "01/01/2018;00:00;10.0;10.6;9.4;20.0;1015.9;80.0;55.0;0.600;2.400;8.0;16.1;E;E;33120;-999;-999;0.0;"
                "-999;-999;23;\n");
  std::string attendu =
      "\nLecture du fichier de configuration 'conf/Brumex.conf' ...\n"
      "Lecture du fichier de donnees Weatherlink './/2017-12.wlk' ...\n"
      "\n*** Type des donnees exportees : Donnees mesurees\n"
      "  - Destination wdata : .//2017-12_wdata.csv\n"
      "  - Envoi par ftp : non\n"
      "  - Date de debut : 2017.12.01 00:00\n"
      "  - Date de fin   : 2017.12.31 24:00\n"
      "  - Format : csv\n"
      "  - Unites : deg.C (tempe.), % (humid.), km/h (vent vit.), secteur (vent dir.), mm (precip.), hPa (pression)\n"
      "  - Intervalle d'affichage entre 2 mesures : 1440 minute(s)\n"
      "\n"
      "  - Intervalle d'enregistrement entre 2 mesures : 5 minute(s)\n\n"
      "01/12/2017: ecriture des Donnees mesurees\n"
      "02/12/2017: ecriture des Donnees mesurees\n";
  for (int jour = 3; jour <= 29; ++jour) attendu += "Aucun enregistrement trouve le " + std::to_string(jour) + "\n";
  attendu +=
      "30/12/2017: ecriture des Donnees mesurees\n"
      "31/12/2017: ecriture des Donnees mesurees\n"
      "\nLes Donnees mesurees sont enregistrees dans le fichier .//2017-12_wdata.csv !!\n\n";
  EXPECT_EQ(r.sortie, attendu);
  EXPECT_EQ(r.erreur, "");
}

// The 8-bit sensors (deg.F + 90, percent), each absent on its own 255.
TEST(WdataCsvSensors, ByteSensorsAreConvertedAndEachIsAbsentOnItsOwn) {
  DossierTravail dossier(
      "sonde.temperature_sol2=oui\nsonde.temperature_extra1=oui\nsonde.humidite_extra1=oui\n"
      "sonde.humidite_extra3=oui\n");
  MoisFixture m = moisDecembre();
  weatherDataRecord& r = enregistrement(m, 1, hm(0, 5));
  r.soilTemp[1] = 95;    // 5 F
  r.extraTemp[0] = 140;  // 50 F
  r.extraHum[0] = 75;
  r.extraHum[2] = 255;
  ASSERT_TRUE(ecritMois(dossier.chemin("2017-12.wlk").string(), m));
  const Resultat res = dossier.lance({"-export", "wdata", "-d1", "201712010000", "-d2", "201712010010",
                                      "-intervalWdata", "5", "-confirm", "non"});
  ASSERT_EQ(res.statut, 0) << res.erreur;
  const auto l = lignes(dossier.litFichier("2017-12_wdata.csv"));
  ASSERT_EQ(l.size(), 4u);
  montre("sondes", l[0] + "\n" + l[1] + "\n");
  EXPECT_TRUE(l[0].ends_with(";Prevision;Tsol2;Tsup1;Usup1;Usup3;")) << l[0];
  EXPECT_TRUE(l[1].ends_with(";ind.UV;ind.UV;.;deg.C;deg.C;%;%;")) << l[1];
  EXPECT_EQ(l[2],
            "01/12/2017;00:05;10.0;15.0;9.4;20.0;1015.9;80.0;55.0;0.000;0.000;8.0;16.1;E;E;115;-999;-999;0.0;-999;"
            "-999;23;-15.0;10.0;75.0;-999;");
  EXPECT_TRUE(l[3].ends_with(";-999;23;-999;-999;-999;-999;")) << l[3];
}

TEST_F(WdataCsv, IntervalOutsideTheListStopsTheRunBeforeAnyFile) {
  for (const char* intervalle : {"7", "45", "2880"}) {
    SCOPED_TRACE(intervalle);
    const Resultat r = lance({"-export", "wdata", "-d1", "201712", "-intervalWdata", intervalle});
    EXPECT_EQ(r.statut, kStatutErreur);
    EXPECT_EQ(r.erreur, "L'intervalle de temps entre 2 mesures est invalide ('-intervalWdata " +
                            std::string(intervalle) +
                            "').\nLes valeurs autorisées en minutes sont 1,2,3,5,10,15,20,30,60,120,180,240,360,"
                            "720 ou 1440.\nArret du programme!\n");
    EXPECT_EQ(r.sortie.find("Intervalle d'enregistrement"), std::string::npos);
    EXPECT_FALSE(dossier.existe("2017-12_wdata.csv"));
  }
  // From the configuration file, the message still names the option.
  dossier.ecritFichier("conf/Brumex.conf", "brumex.version=1.2\nexport.wheatherdata.intervalle=7\n");
  const Resultat configure = lance({"-export", "wdata", "-d1", "201712"});
  EXPECT_EQ(configure.statut, kStatutErreur);
  EXPECT_EQ(configure.erreur.rfind("L'intervalle de temps entre 2 mesures est invalide ('-intervalWdata 7').\n", 0),
            0u)
      << configure.erreur;
  for (const char* intervalle : {"3", "20", "720"}) {
    SCOPED_TRACE(intervalle);
    const Resultat r = lance({"-export", "wdata", "-d1", "20171201", "-intervalWdata", intervalle});
    EXPECT_EQ(r.statut, 0) << r.erreur;
  }
}


// ---------------------------------------------------------------------------
// SQL files loaded into a private MariaDB server.

const char* const kModeStrict = "STRICT_TRANS_TABLES,NO_ZERO_DATE,NO_ZERO_IN_DATE,ERROR_FOR_DIVISION_BY_ZERO";

class WdataSql : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    serveur_ = new ServeurMariaDB;
    if (!serveur_->demarre()) {
      raison_ = serveur_->erreur();
      delete serveur_;
      serveur_ = nullptr;
    }
  }
  static void TearDownTestSuite() {
    delete serveur_;
    serveur_ = nullptr;
  }
  void SetUp() override {
    if (serveur_ == nullptr) {
      if (std::getenv("CI") != nullptr) FAIL() << "MariaDB is required in CI: " << raison_;
      GTEST_SKIP() << "MariaDB not available: " << raison_;
    }
    ASSERT_TRUE(ecritMois(dossier.chemin("2017-12.wlk").string(), moisDecembre()));
  }
  Resultat lance(std::vector<std::string> arguments) {
    arguments.insert(arguments.end(), {"-to", "sql", "-confirm", "non"});
    return dossier.lance(arguments);
  }
  // Loads a result file under both modes, each into its own base; the bases
  // are named after the test and the mode.
  void charge(const std::string& fichier, const std::string& base) {
    for (const char* mode : {"", kModeStrict}) {
      SCOPED_TRACE(mode);
      const std::string nom = base + (*mode == '\0' ? "_defaut" : "_strict");
      EXPECT_TRUE(serveur_->chargeFichier(nom, dossier.chemin(fichier).string(), mode)) << serveur_->erreur();
    }
  }
  // One query in both bases, which must agree; returns the answer.
  std::string requete(const std::string& base, const std::string& sql) {
    bool ok = false;
    const std::string defaut = serveur_->execute(base + "_defaut", sql, ok);
    EXPECT_TRUE(ok) << serveur_->erreur();
    const std::string strict = serveur_->execute(base + "_strict", sql, ok);
    EXPECT_TRUE(ok) << serveur_->erreur();
    EXPECT_EQ(defaut, strict);
    return defaut;
  }
  // Value lines of an INSERT: those that open a tuple.
  static std::vector<std::string> tuples(const std::string& texte) {
    std::vector<std::string> t;
    for (const auto& l : lignes(texte))
      if (l.rfind("('", 0) == 0) t.push_back(l);
    return t;
  }

  static ServeurMariaDB* serveur_;
  static std::string raison_;
  DossierTravail dossier;
};
ServeurMariaDB* WdataSql::serveur_ = nullptr;
std::string WdataSql::raison_;

// The row stamped 00:55 plus the interval reaches the end (01:00) without
// passing it: only the 01:00 row is the last one and closes the statement.
TEST_F(WdataSql, FiveMinuteRowsLoadAndOnlyTheLastRowClosesTheStatement) {
  const Resultat r = lance({"-export", "wdata", "-d1", "201712010000", "-d2", "201712010100", "-intervalWdata", "5"});
  ASSERT_EQ(r.statut, 0) << r.erreur;
  const std::string texte = dossier.litFichier("2017-12_wdata.sql");
  montre("wdata.sql", texte);
  const auto t = tuples(texte);
  ASSERT_EQ(t.size(), 12u);
  EXPECT_EQ(t[0],
            "('2017-12-01 00:05:00', '1512083100', '10.0', '15.0', '9.4', '20.0', '1015.9', '80.0', '55.0', '0.000', "
            "'0.000', '8.0', '16.1', 'E', 'E', '115', NULL, NULL, '0.0', NULL, NULL, '23'),");
  EXPECT_EQ(t[2],
            "('2017-12-01 00:15:00', '1512083700', NULL, NULL, NULL, '20.0', '1015.9', NULL, '55.0', NULL, NULL, "
            "'8.0', NULL, NULL, NULL, NULL, NULL, NULL, '0.0', NULL, NULL, '23'),");
  EXPECT_EQ(t[10].substr(0, 36), "('2017-12-01 00:55:00', '1512086100'");
  EXPECT_EQ(t[10].back(), ',');
  EXPECT_EQ(t[11].substr(0, 36), "('2017-12-01 01:00:00', '1512086400'");
  EXPECT_EQ(t[11].substr(t[11].size() - 2), ");");
  EXPECT_EQ(texte.substr(texte.size() - 2), ";\n");

  charge("2017-12_wdata.sql", "cinq");
  EXPECT_EQ(requete("cinq", "SELECT COUNT(*), SUM(Pluie IS NULL), ROUND(SUM(Pluie), 3) FROM WEATHERDATA;"),
            "12\t1\t0.800\n");
  EXPECT_EQ(requete("cinq", "SELECT tstamp, TabriMax, DirVentRaf FROM WEATHERDATA WHERE jourHeure = "
                            "'2017-12-01 00:20:00';"),
            "1512084000\t10.6\tS\n");
  EXPECT_EQ(requete("cinq", "SELECT Tabri IS NULL, Uabri IS NULL, Tint FROM WEATHERDATA WHERE jourHeure = "
                            "'2017-12-01 00:15:00';"),
            "1\t1\t20\n");
  EXPECT_EQ(requete("cinq", "SELECT MAX(VentRaf), MIN(TabriMin), MAX(NbMesurVent) FROM WEATHERDATA;"),
            "48.3\t7\t115\n");
}

// Daily rows up to an end given as 24:00: the row of 31/12 00:00 reaches the
// end and is not the last; the 1 January row is, with that day's instant.
TEST_F(WdataSql, DailyRowsLoadWithTheNewYearRowLast) {
  const Resultat r = lance({"-export", "wdata", "-d1", "201712", "-d2", "201712312400", "-intervalWdata", "1440"});
  ASSERT_EQ(r.statut, 0) << r.erreur;
  const std::string texte = dossier.litFichier("2017-12_wdata.sql");
  const auto t = tuples(texte);
  ASSERT_EQ(t.size(), 4u);
  EXPECT_EQ(t[2].substr(0, 36), "('2017-12-31 00:00:00', '1514674800'");
  EXPECT_EQ(t[2].back(), ',');
  EXPECT_EQ(t[3].substr(0, 36), "('2018-01-01 00:00:00', '1514761200'");
  EXPECT_EQ(t[3].substr(t[3].size() - 2), ");");
  charge("2017-12_wdata.sql", "jour");
  // Data that stop before the period ends: no row is the last one, and the
  // file still closes its statement.
  const Resultat court = lance({"-export", "wdata", "-d1", "20171201", "-d2", "20171210", "-intervalWdata", "60"});
  ASSERT_EQ(court.statut, 0) << court.erreur;
  const auto t_court = tuples(dossier.litFichier("2017-12_wdata.sql"));
  ASSERT_EQ(t_court.size(), 48u);  // 01:00 on the 1st to 00:00 on the 3rd
  EXPECT_EQ(t_court.back().substr(0, 23), "('2017-12-03 00:00:00',");
  EXPECT_EQ(t_court.back().substr(t_court.back().size() - 2), ");");
  charge("2017-12_wdata.sql", "court");
  EXPECT_EQ(requete("court", "SELECT COUNT(*) FROM WEATHERDATA;"), "48\n");
  EXPECT_EQ(requete("jour", "SELECT DATE(jourHeure), TabriMax, TabriMin, Pluie, NbMesurVent FROM WEATHERDATA "
                            "ORDER BY jourHeure;"),
            "2017-12-02\t16\t7\t1.2\t33005\n"
            "2017-12-03\t10.6\t9.4\t0\t33120\n"
            "2017-12-31\t18\t5\t0\t33120\n"
            "2018-01-01\t10.6\t9.4\t0.6\t33120\n");
}

// -d1 alone ends the period at the 31st's 24:00: that record's tip (0.4 mm)
// and the 23:55 one are in the row stamped 2018-01-01 00:00, the last one,
// and the month's rows hold every tip of the file (1.2 mm on the 1st).
TEST_F(WdataSql, DefaultPeriodEndsWithTheRowOfTheLastDaysMidnightRecord) {
  for (const char* intervalle : {"60", "1440"}) {
    SCOPED_TRACE(intervalle);
    const Resultat r = lance({"-export", "wdata", "-d1", "201712", "-intervalWdata", intervalle});
    ASSERT_EQ(r.statut, 0) << r.erreur;
    EXPECT_NE(r.sortie.find("  - Date de fin   : 2017.12.31 24:00\n"), std::string::npos);
    const auto t = tuples(dossier.litFichier("2017-12_wdata.sql"));
    ASSERT_FALSE(t.empty());
    EXPECT_EQ(t.back().substr(0, 23), "('2018-01-01 00:00:00',");
    EXPECT_EQ(t.back().substr(t.back().size() - 2), ");");
    const std::string base = std::string("defaut_") + intervalle;
    charge("2017-12_wdata.sql", base);
    EXPECT_EQ(requete(base, "SELECT ROUND(SUM(Pluie), 1), MAX(jourHeure) FROM WEATHERDATA;"),
              "1.8\t2018-01-01 00:00:00\n");
    EXPECT_EQ(requete(base, "SELECT Pluie FROM WEATHERDATA WHERE jourHeure = '2018-01-01 00:00:00';"), "0.6\n");
  }
}

// The days 3 to 29 hold no record: the first record after the gap (00:05 on
// the 30th) closes the open windows in the order they ended: the 2nd's
// local day, then the 06-06 window once, in a row dated the day before the
// last 06:00 UTC it passed (the 28th); the 18-18 windows and local days
// that the gap holds close empty, so the row of the 29th (written after
// 07:00 on the 30th) has no 18-18 or 00-24 value of another day. The period ends with the 24:00 record of the
// 31st: the last row has the 31st's own windows (the 30th's 24:00 record, at
// 5.0, ends the 30th's local day; the 23:55 and 24:00 tips are both in the
// 31st's 06-06 window and local day).
TEST_F(WdataSql, Resume3RowsOfAMonthWithAGapLoad) {
  const Resultat r = lance({"-export", "resume3", "-d1", "201712"});
  ASSERT_EQ(r.statut, 0) << r.erreur;
  const std::string texte = dossier.litFichier("2017-12_resume3.sql");
  montre("resume3.sql", texte);
  const std::vector<std::string> attendu = {
      "('2017-12-01', '1512082800', '10.6', '06:05', '7.0', '00:00', '0.0', '16.0', '00:05', '7.0', '00:00', "
      "'1.2'),",
      "('2017-12-28', '1514415600', '10.6', '06:05', '9.4', '18:05', '0.0', '10.6', '23:05', '9.4', '23:05', "
      "'0.0'),",
      "('2017-12-29', '1514502000', '10.6', '23:05', NULL, NULL, '0.0', NULL, NULL, NULL, NULL, NULL),",
      "('2017-12-30', '1514588400', '18.0', '11:00', '9.4', '23:05', '0.0', '18.0', '11:00', '5.0', '23:00', "
      "'0.0'),",
      "('2017-12-31', '1514674800', '10.6', '06:05', '5.0', '23:00', '0.6', '10.6', '23:05', '9.4', '23:05', "
      "'0.6');"};
  EXPECT_EQ(tuples(texte), attendu);
  charge("2017-12_resume3.sql", "resume3");
  EXPECT_EQ(requete("resume3", "SELECT COUNT(*), MAX(TabriMax_0606), MIN(TabriMin_1818), ROUND(SUM(Pluie_0606), 1), "
                               "MAX(T_TabriMax_0024) FROM RESUME3;"),
            "5\t18\t5\t0.6\t23:05:00\n");
}

// ALL: the four files of one run, each loaded into the same base.
TEST_F(WdataSql, AllRunGivesFourFilesThatLoad) {
  const Resultat r = lance({"-export", "all", "-d1", "20171201", "-d2", "20171202", "-intervalWdata", "60"});
  ASSERT_EQ(r.statut, 0) << r.erreur;
  for (const char* fichier : {"2017-12_resume1.sql", "2017-12_resume2.sql", "2017-12_resume3.sql",
                              "2017-12_wdata.sql"}) {
    SCOPED_TRACE(fichier);
    montre(fichier, dossier.litFichier(fichier));
    charge(fichier, "tout");
  }
  EXPECT_EQ(requete("tout", "SELECT (SELECT COUNT(*) FROM RESUME1), (SELECT COUNT(*) FROM RESUME2), "
                            "(SELECT COUNT(*) FROM RESUME3), (SELECT COUNT(*) FROM WEATHERDATA);"),
            "2\t2\t2\t48\n");  // wdata: 01:00 on the 1st to 00:00 on the 3rd
}

// ---------------------------------------------------------------------------
// ALL in HTML: four documents from one pass, opened by a browser.

TEST(AllHtml, FourCompleteDocumentsWhoseRowsMatchTheirHeader) {
  DossierTravail dossier;
  ASSERT_TRUE(ecritMois(dossier.chemin("2017-12.wlk").string(), moisDecembre()));
  const Resultat r =
      dossier.lance({"-export", "all", "-to", "html", "-d1", "20171201", "-d2", "20171202", "-intervalWdata", "60",
                     "-confirm", "non"});
  ASSERT_EQ(r.statut, 0) << r.erreur;
  std::string attendu =
      "\nLecture du fichier de configuration 'conf/Brumex.conf' ...\n"
      "Lecture du fichier de donnees Weatherlink './/2017-12.wlk' ...\n"
      "\n*** Type des donnees exportees : Donnees mesurees & quotidiennes\n"
      "  - Destination resume1 : .//2017-12_resume1.html\n"
      "  - Destination resume2 : .//2017-12_resume2.html\n"
      "  - Destination resume3 : .//2017-12_resume3.html\n"
      "  - Destination wdata : .//2017-12_wdata.html\n"
      "  - Envoi par ftp : non\n"
      "  - Date de debut : 2017.12.01 00:00\n"
      "  - Date de fin   : 2017.12.02 24:00\n"
      "  - Format : html\n"
      "  - Unites : deg.C (tempe.), % (humid.), km/h (vent vit.), secteur (vent dir.), mm (precip.), hPa (pression)\n"
      "  - Intervalle d'affichage entre 2 mesures : 60 minute(s)\n"
      "\n"
      "  - Intervalle d'enregistrement entre 2 mesures : 5 minute(s)\n\n";
  const std::string progres = ": ecriture des donnees mesurees et des donnees quotidiennes des Resumes 1, 2, 3\n";
  attendu += "01/12/2017" + progres + "02/12/2017" + progres;
  for (int jour = 3; jour <= 29; ++jour) attendu += "Aucun enregistrement trouve le " + std::to_string(jour) + "\n";
  attendu += "30/12/2017" + progres + "31/12/2017" + progres;
  attendu +=
      "\nLes Donnees quotidiennes Resume 1 sont enregistrees dans le fichier .//2017-12_resume1.html !!\n"
      "\nLes Donnees quotidiennes Resume 2 sont enregistrees dans le fichier .//2017-12_resume2.html !!\n"
      "\nLes Donnees quotidiennes Resume 3 sont enregistrees dans le fichier .//2017-12_resume3.html !!\n"
      "\nLes Donnees mesurees sont enregistrees dans le fichier .//2017-12_wdata.html !!\n\n";
  EXPECT_EQ(r.sortie, attendu);
  EXPECT_EQ(dossier.fichiers("."), (std::vector<std::string>{"2017-12.wlk", "2017-12_resume1.html",
                                                              "2017-12_resume2.html", "2017-12_resume3.html",
                                                              "2017-12_wdata.html"}));

  struct Attendu {
    const char* fichier;
    std::size_t lignes_de_donnees;
  };
  const Attendu fichiers[] = {{"2017-12_resume1.html", 2},
                              {"2017-12_resume2.html", 2},
                              {"2017-12_resume3.html", 2},
                              {"2017-12_wdata.html", 48}};  // 01:00 on the 1st to 00:00 on the 3rd
  const bool avec_navigateur = !trouveChromium().empty();
  if (!avec_navigateur && std::getenv("CI") != nullptr) ADD_FAILURE() << "chromium is required in CI";
  for (const Attendu& a : fichiers) {
    SCOPED_TRACE(a.fichier);
    const std::string texte = dossier.litFichier(a.fichier);
    EXPECT_EQ(texte.rfind("<html>\n<head>\n", 0), 0u);
    const std::string fin = "</table>\n</div>\n</body>\n</html>\n";
    ASSERT_GE(texte.size(), fin.size());
    EXPECT_EQ(texte.substr(texte.size() - fin.size()), fin);
    if (!avec_navigateur) continue;
    const auto rangees = cellulesDesLignes(dumpDom(dossier.chemin(a.fichier).string()));
    ASSERT_EQ(rangees.size(), 2 + a.lignes_de_donnees);
    for (std::size_t i = 1; i < rangees.size(); ++i)
      EXPECT_EQ(rangees[i].size(), rangees[0].size()) << "row " << i;
    EXPECT_EQ(rangees[2][0], "01/12/2017");
  }
}

// ---------------------------------------------------------------------------
// The two real month files, read where they are kept.

std::size_t colonne(const std::vector<std::string>& entete, const std::string& nom) {
  for (std::size_t i = 0; i < entete.size(); ++i)
    if (entete[i] == nom) return i;
  ADD_FAILURE() << "no column " << nom;
  return 0;
}

struct ArchiveReelle {
  const char* periode;        // -d1
  const char* recording;      // the station's archive interval, minutes
  double basculement;         // mm of one tip of its collector
  std::size_t jours;          // days with records
  const char* derniere_heure; // date and time of the last hourly wdata row
  int decalage_utc;           // hours: local = UTC + it, the whole month long
};

// What the test reads in a month file itself, by the published layout and
// without the program's reader: every archive record's day, stamp, outside
// extremes and tips.
struct EnregistrementBrut {
  int jour, minute;
  int hi, low;  // tenths of deg.F
  int basculements;
};

std::vector<EnregistrementBrut> litEnregistrements(const std::string& chemin) {
  const std::string octets = test::litFichier(chemin);
  const auto entier16 = [&](std::size_t position) {
    return static_cast<int>(static_cast<std::int16_t>(static_cast<unsigned char>(octets.at(position)) |
                                                      (static_cast<unsigned char>(octets.at(position + 1)) << 8)));
  };
  std::vector<EnregistrementBrut> liste;
  std::size_t position = 212;
  for (int jour = 1; jour <= 31; ++jour) {
    const int n = entier16(20 + 6 * static_cast<std::size_t>(jour));
    if (n <= 0) continue;
    for (int i = 2; i < n; ++i) {
      const std::size_t r = position + 88 * static_cast<std::size_t>(i);
      liste.push_back({jour, entier16(r + 4), entier16(r + 8), entier16(r + 10), entier16(r + 20) & 0x0FFF});
    }
    position += 88 * static_cast<std::size_t>(n);
  }
  return liste;
}

bool isTemperatureLue(int brut) { return brut != -32768 && brut != 32767; }
double celsius(int dixiemes_f) { return (dixiemes_f / 10.0 - 32.0) * 5.0 / 9.0; }

class RealArchives : public ::testing::TestWithParam<ArchiveReelle> {
 protected:
  RealArchives() : dossier("repertoire.wlk=" + test::dossierArchivesReelles() + "\n") {}
  void SetUp() override { BRUMEX_EXIGE_ARCHIVES_REELLES(); }
  // The data rows of a CSV result (after the name and unit rows) and its
  // column names.
  std::vector<std::vector<std::string>> exporte(const std::vector<std::string>& options,
                                                std::vector<std::string>& entete, Resultat& r) {
    std::vector<std::string> arguments = {"-d1", GetParam().periode, "-confirm", "non"};
    arguments.insert(arguments.end(), options.begin(), options.end());
    r = dossier.lance(arguments);
    EXPECT_EQ(r.statut, 0) << r.erreur;
    const std::string annee_mois = std::string(GetParam().periode).substr(0, 4) + "-" +
                                   std::string(GetParam().periode).substr(4, 2);
    std::string genre;
    for (std::size_t i = 0; i + 1 < options.size(); ++i)
      if (options[i] == "-export") genre = options[i + 1];
    const auto texte = lignes(dossier.litFichier(annee_mois + "_" + genre + ".csv"));
    std::vector<std::vector<std::string>> rangees;
    if (texte.size() < 2) {
      ADD_FAILURE() << "no header";
      return rangees;
    }
    entete = test::champs(texte[0], ';');
    for (std::size_t i = 2; i < texte.size(); ++i) {
      rangees.push_back(test::champs(texte[i], ';'));
      EXPECT_EQ(rangees.back().size(), entete.size()) << texte[i];
    }
    return rangees;
  }
  static void verifieTemperature(const std::string& valeur, const std::string& contexte) {
    if (valeur == "-999") return;
    const double t = std::stod(valeur);
    EXPECT_TRUE(t >= -60.0 && t <= 60.0) << contexte;
  }
  DossierTravail dossier;
};

// The rain of the rows summed per day: RealArchives.DailyRainIsTheSumOfTheTips.
TEST_P(RealArchives, WdataTemperaturesArePlausibleAndRatesAreInTipsOfTheCollector) {
  const ArchiveReelle& a = GetParam();
  const std::string mois = std::string(a.periode).substr(4, 2);
  Resultat r;
  std::vector<std::string> entete1;
  const auto resume1 = exporte({"-export", "resume1"}, entete1, r);
  ASSERT_EQ(resume1.size(), a.jours);
  const std::size_t precip_max = colonne(entete1, "PrecipHorMax");

  for (const char* intervalle : {"1", "10", "60"}) {
    SCOPED_TRACE(intervalle);
    std::vector<std::string> entete;
    const auto wdata = exporte({"-export", "wdata", "-intervalWdata", intervalle}, entete, r);
    EXPECT_NE(r.sortie.find("  - Intervalle d'enregistrement entre 2 mesures : " + std::string(a.recording) +
                            " minute(s)\n"),
              std::string::npos);
    ASSERT_FALSE(wdata.empty());
    const std::size_t intensite = colonne(entete, "IntensPluie");
    std::map<int, double> intensite_du_jour;
    int basculements_intensite = 0;
    for (const auto& f : wdata) {
      const std::string contexte = f[0] + " " + f[1];
      for (const char* nom : {"Tabri", "TabriMax", "TabriMin", "Tint"}) verifieTemperature(f[colonne(entete, nom)], contexte);
      // The row stamped 00:00 closes the station day before it.
      int jour = std::stoi(f[0].substr(0, 2));
      if (f[1] == "00:00") jour = f[0].substr(3, 2) == mois ? jour - 1 : 99;
      if (f[intensite] != "-999") {
        const double taux = std::stod(f[intensite]);
        const double basculements = taux / a.basculement;
        EXPECT_NEAR(basculements, std::round(basculements), 0.01) << contexte << " " << taux;
        basculements_intensite += static_cast<int>(std::round(basculements));
        intensite_du_jour[jour] = std::max(intensite_du_jour[jour], taux);
      }
    }
    EXPECT_GT(basculements_intensite, 0);  // the month saw rain
    for (const auto& f : resume1) {
      const int jour = std::stoi(f[0].substr(0, 2));
      SCOPED_TRACE(f[0]);
      // The day's highest rate, kept by the station in hundredths of an
      // inch per hour: within half of that step of the archive's.
      if (std::string(intervalle) == "1") {
        EXPECT_NEAR(intensite_du_jour[jour], std::stod(f[precip_max]), 0.127 + 0.051);
      }
    }
  }
}

TEST_P(RealArchives, DailyAndHourlyRowsHoldEveryTipOfTheMonth) {
  const ArchiveReelle& a = GetParam();
  const std::string periode = a.periode;
  const auto brut = litEnregistrements(test::dossierArchivesReelles() + "/" + periode.substr(0, 4) + "-" +
                                       periode.substr(4, 2) + ".wlk");
  ASSERT_FALSE(brut.empty());
  int basculements = 0;
  for (const auto& e : brut) basculements += e.basculements;
  ASSERT_GT(basculements, 0);
  // The last hourly row is the hour of the last record, complete or not
  // (2012-02: the 29th's 24:00 record; 2016-04, whose data stop at 18:45 on
  // the 25th: 18:05 to 18:45, stamped 19:00) and holds the tips of that hour.
  const EnregistrementBrut& dernier = brut.back();
  const int fin_derniere_heure = (dernier.minute + 59) / 60 * 60;
  int basculements_derniere_heure = 0;
  for (const auto& e : brut)
    if (e.jour == dernier.jour && e.minute > fin_derniere_heure - 60 && e.minute <= fin_derniere_heure)
      basculements_derniere_heure += e.basculements;

  for (const char* intervalle : {"60", "1440"}) {
    SCOPED_TRACE(intervalle);
    Resultat r;
    std::vector<std::string> entete;
    const auto wdata = exporte({"-export", "wdata", "-intervalWdata", intervalle}, entete, r);
    ASSERT_FALSE(wdata.empty());
    const std::size_t pluie = colonne(entete, "Pluie");
    double somme = 0.0;
    for (const auto& f : wdata) somme += std::stod(f[pluie]);
    EXPECT_NEAR(somme, basculements * a.basculement, 0.0005 * static_cast<double>(wdata.size()));
    if (std::string(intervalle) == "60") {
      EXPECT_EQ(wdata.back()[0] + " " + wdata.back()[1], a.derniere_heure);
      EXPECT_NEAR(std::stod(wdata.back()[pluie]), basculements_derniere_heure * a.basculement, 0.0005);
    }
  }
}

TEST_P(RealArchives, Resume3HasOneRowPerDayWithPlausibleTemperaturesAndTimes) {
  const ArchiveReelle& a = GetParam();
  Resultat r;
  std::vector<std::string> entete;
  const auto resume3 = exporte({"-export", "resume3"}, entete, r);
  // Every day with records, the last one included (on 2016-04 the data stop
  // on the 25th at 18:45: its row is written there).
  ASSERT_EQ(resume3.size(), a.jours);
  ASSERT_EQ(entete.size(), 11u);  // date, 6 values, 4 times
  const std::size_t tx = colonne(entete, "TabriMax_0024"), tn = colonne(entete, "TabriMin_0024");
  for (std::size_t i = 0; i < resume3.size(); ++i) {
    const auto& f = resume3[i];
    char date[32];
    std::snprintf(date, sizeof date, "%02zu/%s/%s", i + 1, std::string(a.periode).substr(4, 2).c_str(),
                  std::string(a.periode).substr(0, 4).c_str());
    EXPECT_EQ(f[0], date);
    for (std::size_t c = 1; c < f.size(); ++c) {
      if (entete[c] == "UTC") {
        if (f[c] == "-999") continue;
        ASSERT_EQ(f[c].size(), 5u) << f[0];
        EXPECT_TRUE(f[c][2] == ':' && std::stoi(f[c].substr(0, 2)) < 24 && std::stoi(f[c].substr(3)) < 60) << f[0];
      } else if (entete[c].rfind("Tabri", 0) == 0) {
        verifieTemperature(f[c], f[0] + " " + entete[c]);
      }
    }
    if (f[tx] != "-999" && f[tn] != "-999") {
      EXPECT_GE(std::stod(f[tx]), std::stod(f[tn])) << f[0];
    }
  }
}

// The values of resume3 recomputed from the records of the file, each window
// (start, end] on record stamps: a record holds the minutes before its stamp.
// The 00-24 values of every day that holds its 24:00 record: its records
// stamped 00:01 to 24:00. Tx_0606 and RR_0606 of day D: after 06:00 UTC on D
// up to 06:00 UTC on D + 1; Tn_1818: after 18:00 UTC on D - 1 up to 18:00
// UTC on D; each for the days whose window the file holds from end to end
// (its records stamped at both bounds).
TEST_P(RealArchives, Resume3ValuesAreThoseOfTheRecordsOfTheirWindows) {
  const ArchiveReelle& a = GetParam();
  const std::string periode = a.periode;
  const auto brut = litEnregistrements(test::dossierArchivesReelles() + "/" + periode.substr(0, 4) + "-" +
                                       periode.substr(4, 2) + ".wlk");
  ASSERT_FALSE(brut.empty());
  struct Fenetre {
    int hi = -32768, low = 32767, basculements = 0;
    void ajoute(const EnregistrementBrut& e) {
      if (isTemperatureLue(e.hi)) hi = std::max(hi, e.hi);
      if (isTemperatureLue(e.low)) low = std::min(low, e.low);
      basculements += e.basculements;
    }
  };
  // Minutes since 00:00 UTC of the month's day 1, and which stamps the file
  // holds.
  const auto utc = [&a](const EnregistrementBrut& e) { return (e.jour - 1) * 1440 + e.minute - 60 * a.decalage_utc; };
  std::set<int> stamps;
  for (const auto& e : brut) stamps.insert(utc(e));
  std::map<int, bool> avec_2400;
  std::map<int, Fenetre> jours, fenetres_0606, fenetres_1818;
  for (const auto& e : brut) {
    if (e.minute == 1440) avec_2400[e.jour] = true;
    jours[e.jour].ajoute(e);
    const int m = utc(e);
    // The day whose window holds minute m: after 06:00 UTC of D up to 06:00
    // UTC of D + 1; after 18:00 UTC of D - 1 up to 18:00 UTC of D.
    const auto jourDe = [m](int debut) { return (m - debut - 1 + 1440 * 10) / 1440 - 10 + 1; };
    fenetres_0606[jourDe(360)].ajoute(e);
    fenetres_1818[jourDe(1080) + 1].ajoute(e);
  }
  const auto entiere = [&stamps](int debut) { return stamps.count(debut) > 0 && stamps.count(debut + 1440) > 0; };

  Resultat r;
  std::vector<std::string> entete;
  const auto resume3 = exporte({"-export", "resume3"}, entete, r);
  const std::size_t tx = colonne(entete, "TabriMax_0024"), tn = colonne(entete, "TabriMin_0024"),
                    rr = colonne(entete, "Pluie_0024"), tx_0606 = colonne(entete, "TabriMax_0606"),
                    tn_1818 = colonne(entete, "TabriMin_1818"), rr_0606 = colonne(entete, "Pluie_0606");
  int jours_verifies = 0, fenetres_0606_verifiees = 0, fenetres_1818_verifiees = 0;
  for (const auto& f : resume3) {
    const int jour = std::stoi(f[0].substr(0, 2));
    SCOPED_TRACE(f[0]);
    if (avec_2400[jour]) {
      const Fenetre& j = jours[jour];
      EXPECT_NEAR(std::stod(f[tx]), celsius(j.hi), 0.051);
      EXPECT_NEAR(std::stod(f[tn]), celsius(j.low), 0.051);
      EXPECT_NEAR(std::stod(f[rr]), j.basculements * a.basculement, 0.051);
      ++jours_verifies;
    }
    if (entiere((jour - 1) * 1440 + 360)) {
      const Fenetre& w = fenetres_0606[jour];
      EXPECT_NEAR(std::stod(f[tx_0606]), celsius(w.hi), 0.051);
      EXPECT_NEAR(std::stod(f[rr_0606]), w.basculements * a.basculement, 0.051);
      ++fenetres_0606_verifiees;
    }
    if (entiere((jour - 2) * 1440 + 1080)) {
      EXPECT_NEAR(std::stod(f[tn_1818]), celsius(fenetres_1818[jour].low), 0.051);
      ++fenetres_1818_verifiees;
    }
  }
  // 2016-04 (data to 18:45 on the 25th): local days 1 to 24, 06-06 windows
  // of the 1st to the 24th, 18-18 windows of the 2nd to the 24th; 2012-02:
  // every local day, the 29th included, and every window but the 29th's
  // 06-06 and the 1st's 18-18, which reach into the next and previous months.
  EXPECT_EQ(jours_verifies, periode == "201604" ? 24 : 29);
  EXPECT_EQ(fenetres_0606_verifiees, periode == "201604" ? 24 : 28);
  EXPECT_EQ(fenetres_1818_verifiees, periode == "201604" ? 23 : 28);
}

INSTANTIATE_TEST_SUITE_P(Fichiers, RealArchives,
                         ::testing::Values(ArchiveReelle{"201604", "5", 0.254, 25, "25/04/2016 19:00", 2},
                                           ArchiveReelle{"201202", "1", 0.2, 29, "01/03/2012 00:00", 1}),
                         [](const auto& cas) { return std::string(cas.param.periode); });

}  // namespace
}  // namespace brumex::e2e
