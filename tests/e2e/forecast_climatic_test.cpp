// End-to-end checks of the two exports that branch off a run: the
// last-forecast file of the current month in its three formats (loaded
// into MariaDB for SQL) and the ClimatIC sheet, whole files and messages, on
// written months and on the real month files.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/e2e_support.h"
#include "support/mariadb_server.h"
#include "support/month_writer.h"

namespace brumex::e2e {
namespace {

// Runs of the program are expected to print this first on standard output, so the tests that
// compare the whole output put it at the head of the expected text.
const std::string kLectureConf = "\nLecture du fichier de configuration 'conf/Brumex.conf' ...\n";

// The current month of the station's clock as the program takes it: "YYYY"
// and "MM".
struct MoisCourant {
  std::string annee, mois;
  std::string nom() const { return annee + "-" + mois; }
  // Tests compare the month taken before a run with the month after it; a difference means the
  // clock passed into a new month and the expected names no longer hold.
  bool operator==(const MoisCourant&) const = default;
};

// Cuts characters 0-3 and 5-6, so "2017-06" gives "2017" and "06". The parts stay text to keep the
// leading zero that file names and dates need.
MoisCourant moisCourant() {
  const std::string nom = moisCourantDesRuns();
  return MoisCourant{nom.substr(0, 4), nom.substr(5, 2)};
}

// Reads in binary mode into unsigned bytes, so that values above 127 stay positive when int16
// joins two of them. A file that cannot be opened gives an empty vector.
std::vector<unsigned char> litOctets(const std::string& chemin) {
  std::ifstream in(chemin, std::ios::binary);
  return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
}

std::string reelle(const std::string& nom) { return test::dossierArchivesReelles() + "/" + nom; }

// ------------------------------------------------------------ last forecast

// Day 1: three hourly records; day 2: a full hourly day whose last record,
// stamped 24:00, holds `code`; day 3 without records; day 4 with its two
// summaries only, so the message names day 4 with the time of day 2.
MoisFixture moisPrevision(int code) {
  MoisFixture m;
  m.jours[1] = jourAvecEnregistrements(3, 60);
  m.jours[2] = jourComplet(60);
  // The other records of day 2 hold 6, so a program that picked the wrong one would report a code
  // different from the case's.
  for (auto& r : m.jours[2].enregistrements) r.forecast = 6;
  m.jours[2].enregistrements.back().forecast = static_cast<std::uint8_t>(code);
  m.jours[4] = jourAvecEnregistrements(0, 60);
  return m;
}

// One run and the exact file it must give. The configuration text is added after the version line,
// the options after "-export lastForecast", and the extension serves both as file suffix and as
// the format name printed on the console.
struct CasPrevision {
  const char* nom;
  std::string configuration;
  std::vector<std::string> options;
  int code;
  const char* extension;
  std::string contenu;  // with @M for the month and @Y for the year
};

// Replaces the marks one by one until none is left; the loops end because the inserted digits
// never contain "@". For June 2017, "04/@M/@Y" becomes "04/06/2017".
std::string remplaceMois(std::string texte, const MoisCourant& m) {
  for (auto p = texte.find("@M"); p != std::string::npos; p = texte.find("@M")) texte.replace(p, 2, m.mois);
  for (auto p = texte.find("@Y"); p != std::string::npos; p = texte.find("@Y")) texte.replace(p, 2, m.annee);
  return texte;
}

// The style sheet name equals the html.style value of the two HTML cases, and 1.2 equals the
// brumex.version the test writes in the configuration: change them together. Two div elements stay
// open here for kPiedHtml to close.
const std::string kTeteHtml =
    "<html>\n<head>\n<title>Export fichier par Brumex</title>\n"
    "<meta name='generator' content='Brumex (version 1.2)'/>\n</head>\n<body>\n<div>\n"
    "<meta http-equiv='Content-Type' content='text/html; charset=utf-8'>\n"
    "<link rel='stylesheet' type='text/css' href='brumex.css'>\n"
    "<div style='padding-left: 30px;' title='Propuls&eacute; par Brumex version 1.2'>\n";
const std::string kPiedHtml = "</div>\n</div>\n</body>\n</html>\n";

// The cases mix formats and languages with codes that have a message (194, 195) and one that has
// none (200), which must give the warning text instead. Note the date order: the English HTML puts
// the month first, while the English CSV keeps the day first.
std::vector<CasPrevision> casPrevisions() {
  return {
      {"csv_tab_194", "csv.separateur=tab\n", {"-to", "csv"}, 194, "csv",
       "04/@M/@Y\t24:00\t194\t\"G\xC3\xA9n\xC3\xA9ralement d\xC3\xA9gag\xC3\xA9 et frais\"\t\n"},
      {"csv_en_200", "", {"-to", "csv", "-locale", "en"}, 200, "csv", "04/@M/@Y;24:00;200;\"Warning: unknown id\";\n"},
      {"html_fr_195", "html.style=brumex.css\n", {"-to", "html"}, 195, "html",
       kTeteHtml +
           "<u>Tendance pour les prochaines heures</u> :: <small>estimation du 04/@M/@Y</td><td> &agrave; "
           "24:00</small><br>\n"
           "G\xC3\xA9n\xC3\xA9ralement d\xC3\xA9gag\xC3\xA9 et frais.\n" +
           kPiedHtml},
      {"html_en_200", "html.style=brumex.css\n", {"-to", "html", "-locale", "en"}, 200, "html",
       kTeteHtml +
           "<u>Weather trend for the next few hours</u> :: <small>estimation @M/04/@Y at 24:00</small><br>\n"
           "Warning: unknown id.\n" +
           kPiedHtml},
      {"json_fr_194", "", {"-to", "json"}, 194, "json",
       "{\"type\":\"lastForecast\",\"date\":\"@Y-@M-04\",\"heure\":\"24:00\",\"code\":194,"
       "\"message\":\"G\xC3\xA9n\xC3\xA9ralement d\xC3\xA9gag\xC3\xA9 et frais\"}\n"},
      {"xml_en_200", "", {"-to", "xml", "-locale", "en"}, 200, "xml",
       "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<export type=\"lastForecast\">\n"
       "<prevision date=\"@Y-@M-04\" heure=\"24:00\" code=\"200\">Warning: unknown id</prevision>\n</export>\n"},
      // A database has no hour 24: the SQL date is the next day at 00:00.
      {"sql_fr_200", "", {"-to", "sql"}, 200, "sql", "('@Y-@M-05 00:00:00', '200', 'Anomalie: code inconnnu');\n"},
  };
}

// Each test gets its own working folder. lance stores in mois the month it used, and the tests
// build their expected names and dates from that member, so it must run before they read it.
class LastForecast : public ::testing::Test {
 protected:
  // Writes the month under the current month's name and runs the export;
  // false when the month changed during the run (the test then skips).
  bool lance(const MoisFixture& fixture, const std::vector<std::string>& options, Resultat& r) {
    // The month is taken before the file is written and compared again after the run: the program
    // looks at the clock itself, and would search for another file name if the month turned in
    // between.
    mois = moisCourant();
    if (!ecritMois(dossier.chemin(mois.nom() + ".wlk").string(), fixture)) return false;
    std::vector<std::string> args = {"-export", "lastForecast"};
    args.insert(args.end(), options.begin(), options.end());
    r = dossier.lance(args);
    return moisCourant() == mois;
  }
  DossierTravail dossier;
  MoisCourant mois;
};

TEST_F(LastForecast, EachFormatWritesTheWholeFileAndTheMessages) {
  for (const CasPrevision& cas : casPrevisions()) {
    // Rewritten for each case, so that a separator or style set by one case does not carry over to
    // the next.
    dossier.ecritFichier("conf/Brumex.conf", "brumex.version=1.2\n" + cas.configuration);
    Resultat r;
    if (!lance(moisPrevision(cas.code), cas.options, r)) GTEST_SKIP() << "the month changed";
    ASSERT_EQ(r.statut, 0) << cas.nom << "\n" << r.erreur;
    const std::string format = cas.extension;
    // The console shows the day without a leading zero ("4/"), whereas the exported file has "04".
    EXPECT_EQ(r.sortie, kLectureConf + "Lecture du fichier de donnees Weatherlink './/" + mois.nom() +
                            ".wlk' ...\n" + "Derniere prevision le 4/" + mois.mois + "/" + mois.annee +
                            " a 24:00 : export au format " + format + "\n- Code=" + std::to_string(cas.code) + "\n")
        << cas.nom;
    EXPECT_EQ(r.erreur, "") << cas.nom;
    EXPECT_EQ(dossier.litFichier("lastForecast." + format), remplaceMois(cas.contenu, mois)) << cas.nom;
    // No summary, no question, no log, nothing left beside the result.
    EXPECT_TRUE(dossier.fichiers("log").empty()) << cas.nom;
    EXPECT_TRUE(dossier.fichiers("tmp").empty()) << cas.nom;
    // The result is removed before the listing, which must then hold the month file alone; this
    // also keeps one case's file from being taken for the next one's.
    std::filesystem::remove(dossier.chemin("lastForecast." + format));
    EXPECT_EQ(dossier.fichiers("."), std::vector<std::string>{mois.nom() + ".wlk"}) << cas.nom;
  }
}

// A French message with an apostrophe, doubled in SQL, reads back as the
// table's text once loaded; the code and the date go into typed columns.
TEST_F(LastForecast, SqlWithAnApostropheLoadsIntoMariaDb) {
  // The code 80 given here lands on the 24:00 record that is dropped just below, so it must be set
  // again on the 23:00 record, which holds 6. With 23:00 the date stays on day 4.
  MoisFixture m = moisPrevision(80);
  m.jours[2].enregistrements.pop_back();  // last record 23:00, code set below
  m.jours[2].enregistrements.back().forecast = 80;
  Resultat r;
  if (!lance(m, {"-to", "sql"}, r)) GTEST_SKIP() << "the month changed";
  ASSERT_EQ(r.statut, 0) << r.erreur;
  // The literals are split after \xA9 because a hexadecimal escape takes as many hex digits as
  // follow: the "c" of the next word would otherwise become part of it.
  const std::string message = "S'\xC3\xA9" "claircissant et plus frais. Fin des pr\xC3\xA9" "cipitations dans les 6 heures";
  const std::string contenu = dossier.litFichier("lastForecast.sql");
  EXPECT_EQ(contenu, "('" + mois.annee + "-" + mois.mois + "-04 23:00:00', '80', 'S''\xC3\xA9" "claircissant et plus "
                     "frais. Fin des pr\xC3\xA9" "cipitations dans les 6 heures');\n");

  ServeurMariaDB serveur;
  // The text of the export has been checked by now, so a machine where the server cannot start
  // skips only the loading part.
  if (!serveur.demarre()) GTEST_SKIP() << serveur.erreur();
  bool ok = false;
  // The export holds just the row of values and its closing semicolon, so the test supplies the
  // table and the start of the INSERT. SET NAMES makes the server read the message bytes as UTF-8.
  serveur.execute("prevision",
                  "CREATE TABLE prevision (date_heure DATETIME NOT NULL, code INT NOT NULL, message VARCHAR(255) NOT "
                  "NULL) CHARACTER SET utf8mb4;\nSET NAMES utf8mb4;\nINSERT INTO prevision VALUES " +
                      contenu,
                  ok);
  ASSERT_TRUE(ok) << serveur.erreur();
  // HEX returns the stored bytes as plain digits, so the comparison does not depend on how the
  // client prints accents or quotes.
  const std::string lu = serveur.execute(
      "prevision", "SET NAMES utf8mb4;\nSELECT date_heure, code, HEX(message) FROM prevision;\n", ok);
  ASSERT_TRUE(ok) << serveur.erreur();
  std::string hex;
  // The unsigned type matters: a negative char would be widened, and \xC3 would print as FFFFFFC3,
  // cut to "FF" by the three-byte buffer, instead of "C3".
  for (unsigned char c : message) {
    char h[3];
    std::snprintf(h, sizeof h, "%02X", c);
    hex += h;
  }
  EXPECT_EQ(lu, mois.annee + "-" + mois.mois + "-04 23:00:00\t80\t" + hex + "\n");
}

// Real days end with the record stamped 24:00; its SQL date must still be a
// date the database takes.
TEST_F(LastForecast, SqlOfTheRecordStampedMidnightLoadsIntoMariaDb) {
  Resultat r;
  if (!lance(moisPrevision(80), {"-to", "sql"}, r)) GTEST_SKIP() << "the month changed";
  ASSERT_EQ(r.statut, 0) << r.erreur;
  const std::string contenu = dossier.litFichier("lastForecast.sql");
  ServeurMariaDB serveur;
  if (!serveur.demarre()) GTEST_SKIP() << serveur.erreur();
  bool ok = false;
  serveur.execute("prevision",
                  "CREATE TABLE prevision (date_heure DATETIME NOT NULL, code INT NOT NULL, message VARCHAR(255) NOT "
                  "NULL) CHARACTER SET utf8mb4;\nSET NAMES utf8mb4;\nINSERT INTO prevision VALUES " +
                      contenu,
                  ok);
  ASSERT_TRUE(ok) << serveur.erreur() << "\n" << contenu;
  const std::string lu = serveur.execute("prevision", "SELECT date_heure, code FROM prevision;\n", ok);
  ASSERT_TRUE(ok) << serveur.erreur();
  // Day 4 at 24:00 must come back as day 5 at 00:00:00.
  EXPECT_EQ(lu, mois.annee + "-" + mois.mois + "-05 00:00:00\t80\n") << contenu;
}

TEST_F(LastForecast, NoForecastGivesTheMessageAndAnEmptyFile) {
  struct Cas {
    const char* nom;
    MoisFixture fixture;
  };
  MoisFixture sans_code = moisPrevision(255);
  // The code is cleared in all records, because moisPrevision leaves 6 in the rest of day 2 and
  // the case needs a month without a single forecast.
  for (auto& j : sans_code.jours)
    for (auto& e : j.enregistrements) e.forecast = 255;
  MoisFixture sans_jour;  // no day holds a record
  for (const Cas& cas : {Cas{"code 255", sans_code}, Cas{"no day", sans_jour}}) {
    Resultat r;
    if (!lance(cas.fixture, {"-to", "csv"}, r)) GTEST_SKIP() << "the month changed";
    // A month without a forecast is not an error: the run ends with status 0 and reports it on
    // standard output.
    EXPECT_EQ(r.statut, 0) << cas.nom;
    EXPECT_EQ(r.sortie, kLectureConf + "Lecture du fichier de donnees Weatherlink './/" + mois.nom() + ".wlk' ...\n" +
                            "Anomalie: le fichier .//" + mois.nom() + ".wlk ne contient pas de parametre 'forecast' !!\n")
        << cas.nom;
    // Existence is checked apart from the content, since an empty text alone need not mean that a
    // file was written.
    ASSERT_TRUE(dossier.existe("lastForecast.csv")) << cas.nom;
    EXPECT_EQ(dossier.litFichier("lastForecast.csv"), "") << cas.nom;
  }
}

TEST_F(LastForecast, MissingMonthOfTheCurrentUtcMonthStopsTheRun) {
  // Does not go through lance, which would write the month file this test needs absent. The -d1
  // month is 201710, yet the message must name the current month: this export does not follow -d1.
  const MoisCourant m = moisCourant();
  const Resultat r = dossier.lance({"-export", "lastForecast", "-d1", "201710"});
  if (!(moisCourant() == m)) GTEST_SKIP() << "the month changed";
  EXPECT_EQ(r.statut, 255);
  EXPECT_EQ(r.erreur, "Erreur de lecture du fichier .//" + m.nom() + ".wlk.\nArret du programme!\n.//" + m.nom() +
                          ".wlk: No such file or directory\n");
  EXPECT_FALSE(dossier.existe("lastForecast.csv"));
}

// Offsets of the month file read here without the program's reader.
int int16(const std::vector<unsigned char>& o, std::size_t p) {
  // Low byte first; the cast restores the sign. Bytes 1C 02 give 540, and 00 80 give -32768, a
  // no-data marker. The caller must make sure that p + 1 lies inside the vector.
  return static_cast<std::int16_t>(o[p] | (o[p + 1] << 8));
}

// The last archive record of the last day of a real file: its day, time and code.
struct DernierEnregistrement {
  // The starting values mean that nothing was found: no day, no time, and 255, the code for no
  // forecast.
  int jour = 0, temps = -1, code = 255;
};

DernierEnregistrement dernierEnregistrement(const std::vector<unsigned char>& o) {
  DernierEnregistrement d;
  // The index has one 6-byte entry per day number from 0 to 31 starting at byte 20, and 20 + 32 *
  // 6 = 212 is where the records begin.
  std::size_t position = 212;
  for (int j = 1; j <= 31; ++j) {
    // The number of 88-byte records of the day, its two summaries included. A day with none takes
    // no room in the file, so the position does not move for it.
    const int n = int16(o, 20 + 6 * static_cast<std::size_t>(j));
    if (n <= 0) continue;
    d.jour = j;
    // A day with only its two summaries changes the day but keeps the time and code of an earlier
    // one, the same mix the program reports for the written month of moisPrevision.
    if (n > 2) {
      const std::size_t dernier = position + 88 * static_cast<std::size_t>(n - 1);
      d.temps = int16(o, dernier + 4);
      d.code = o[dernier + 56];
    }
    // Must advance for days holding just summaries too, or the records of all later days would be
    // read from the wrong place.
    position += 88 * static_cast<std::size_t>(n);
  }
  return d;
}

// The SQL date of the last record, 24:00 being 00:00 of the next day.
std::string dateSql(const MoisCourant& m, const DernierEnregistrement& d) {
  int annee = std::stoi(m.annee), mois = std::stoi(m.mois), jour = d.jour, temps = d.temps;
  // 1440 minutes is 24:00. A last record on 30 April at 24:00 gives 1 May at 00:00:00, and one on
  // 31 December moves the year as well.
  if (temps == 1440) {
    temps = 0;
    // tm counts years from 1900 and months from 0, hence the shifts both ways. timegm works in
    // UTC, so the time zone of the machine cannot move the day.
    std::tm tm{};
    tm.tm_year = annee - 1900;
    tm.tm_mon = mois - 1;
    tm.tm_mday = jour + 1;
    tm.tm_hour = 12;
    timegm(&tm);  // normalises the day after the month's last
    annee = tm.tm_year + 1900;
    mois = tm.tm_mon + 1;
    jour = tm.tm_mday;
  }
  char texte[32];
  std::snprintf(texte, sizeof texte, "%04d-%02d-%02d %02d:%02d:00", annee, mois, jour, temps / 60, temps % 60);
  return texte;
}

// A real file copied under the current month's name, in all three formats.
TEST_F(LastForecast, RealFileCopiedAsTheCurrentMonth) {
  BRUMEX_EXIGE_ARCHIVES_REELLES();
  for (const char* nom : {"2016-04.wlk", "2012-02.wlk"}) {
    const auto octets = litOctets(reelle(nom));
    ASSERT_FALSE(octets.empty()) << nom;
    const DernierEnregistrement d = dernierEnregistrement(octets);
    ASSERT_GT(d.temps, 0) << nom;
    // Codes up to 195 are expected to have a message; this makes the later search for the
    // unknown-code text meaningful.
    ASSERT_LE(d.code, 195) << nom;
    char heure[24];
    std::snprintf(heure, sizeof heure, "%02d:%02d", d.temps / 60, d.temps % 60);
    for (const char* format : {"csv", "sql", "html"}) {
      // Taken again for each format, because the file is copied here without lance. The copy must
      // overwrite: the previous pass normally left a file of the same name.
      mois = moisCourant();
      std::filesystem::copy_file(reelle(nom), dossier.chemin(mois.nom() + ".wlk"),
                                 std::filesystem::copy_options::overwrite_existing);
      const Resultat r = dossier.lance({"-export", "lastForecast", "-to", format});
      if (!(moisCourant() == mois)) GTEST_SKIP() << "the month changed";
      ASSERT_EQ(r.statut, 0) << nom << " " << format << "\n" << r.erreur;
      // Two digits for the exported file; the console line below uses the plain number.
      char jour[16];
      std::snprintf(jour, sizeof jour, "%02d", d.jour);
      EXPECT_NE(r.sortie.find("Derniere prevision le " + std::to_string(d.jour) + "/" + mois.mois + "/" + mois.annee +
                              " a " + heure + " : export au format " + format + "\n- Code=" + std::to_string(d.code) + "\n"),
                std::string::npos)
          << r.sortie;
      const std::string contenu = dossier.litFichier(std::string("lastForecast.") + format);
      // The odd spelling is the program's own, as in the expected SQL of code 200; a corrected
      // spelling here would never match and the check would prove nothing.
      EXPECT_EQ(contenu.find("inconnnu"), std::string::npos) << contenu;
      // rfind with position 0 can match only at the start, so it tests a prefix; the message that
      // follows is left free. The HTML date sits inside the page and is searched with find.
      if (std::string(format) == "csv") {
        EXPECT_EQ(contenu.rfind(std::string(jour) + "/" + mois.mois + "/" + mois.annee + ";" + heure + ";" +
                                    std::to_string(d.code) + ";\"",
                                0),
                  0u)
            << contenu;
      } else if (std::string(format) == "html") {
        EXPECT_NE(contenu.find("estimation du " + std::string(jour) + "/" + mois.mois + "/" + mois.annee +
                               "</td><td> &agrave; " + heure + "</small>"),
                  std::string::npos)
            << contenu;
      } else {
        EXPECT_EQ(contenu.rfind("('" + dateSql(mois, d) + "', '" +
                                    std::to_string(d.code) + "', '",
                                0),
                  0u)
            << contenu;
      }
    }
  }
}

// ------------------------------------------------------------ ClimatIC

constexpr const char* kPremiereLigne =
    "# date_heure,tmin,tmax,vent_matin,direction_vent_matin,vent_apres_midi,direction_vent_apres_midi,"
    "pression_matin,pression_apres_midi,temps_omm_matin,temps_omm_apres_midi,precips,neige,commentaire\n";

// June 2017 (30 days), hourly records. Day 1 complete; day 2 without its
// 09:00 record; day 3 without records; day 4 with its summaries only; day 5
// with absent temperatures and rain, no 09:00 direction, no 15:00 speed or
// pressure; day 6 with the other no-data temperature markers.
MoisFixture moisClimatic() {
  // Builds the complete day that the others are altered from. Hourly records start at 01:00, so
  // index 8 is 09:00 and index 14 is 15:00; the two expectations catch a change in that layout.
  auto jour = [] {
    JourFixture j = jourComplet(60);
    j.ds1.dailyRainTotal = 252;  // thousandths of an inch: 6.4 mm
    weatherDataRecord& matin = j.enregistrements[8];
    weatherDataRecord& apres_midi = j.enregistrements[14];
    EXPECT_EQ(matin.packedTime, 540);
    EXPECT_EQ(apres_midi.packedTime, 900);
    // Speeds are in tenths of a mile per hour and pressures in thousandths of an inch of mercury:
    // 100 gives 16.1 km/h, 50 gives 8.0, 29921 gives 1013.2 hPa and 30000 gives 1015.9. Directions
    // count sixteenths of a turn: 4 is E, 10 is SO.
    matin.windSpeed = 100;  // 10 mph
    matin.windDirection = 4;
    matin.barometer = 29921;
    apres_midi.windSpeed = 50;
    apres_midi.windDirection = 10;
    apres_midi.barometer = 30000;
    return j;
  };
  MoisFixture m;
  m.jours[1] = jour();
  m.jours[2] = jour();
  // A true zero must come out as 0.0, unlike the missing rain of day 5.
  m.jours[2].ds1.dailyRainTotal = 0;
  // Removing index 8 shifts the later records down by one, so 15:00 is at index 13 from here on.
  m.jours[2].enregistrements.erase(m.jours[2].enregistrements.begin() + 8);
  m.jours[4] = jourAvecEnregistrements(0, 60);
  m.jours[5] = jour();
  m.jours[5].ds1.lowOutTemp = 32767;
  m.jours[5].ds1.hiOutTemp = -32768;
  m.jours[5].ds1.dailyRainTotal = -32768;
  m.jours[5].enregistrements[8].windDirection = 255;
  m.jours[5].enregistrements[14].windSpeed = -32768;
  m.jours[5].enregistrements[14].barometer = -32768;
  m.jours[6] = jour();
  m.jours[6].ds1.lowOutTemp = -32768;
  m.jours[6].ds1.hiOutTemp = 32767;
  return m;
}

// Gives one console line per day, in the order of the list, which must be ascending to match the
// program's output.
std::string aucunEnregistrement(const std::vector<int>& jours) {
  std::string texte;
  for (int j : jours) texte += "Aucun enregistrement trouve le " + std::to_string(j) + " pour ClimatIC\n";
  return texte;
}

// Both ends are included; a first day after the last gives an empty list.
std::vector<int> joursDe(int premier, int dernier) {
  std::vector<int> jours;
  for (int j = premier; j <= dernier; ++j) jours.push_back(j);
  return jours;
}

TEST(ClimaticSheet, SheetOfAThirtyDayMonthWithGapsIsWrittenWhole) {
  DossierTravail dossier;
  ASSERT_TRUE(ecritMois(dossier.chemin("2017-06.wlk").string(), moisClimatic()));
  const Resultat r = dossier.lance({"-export", "climatic", "-d1", "201706"});
  ASSERT_EQ(r.statut, 0) << r.erreur;
  // Day 4 is not in the list: its summaries are enough for a line in the sheet, even without 09:00
  // and 15:00 records.
  std::vector<int> sans = {3};
  for (int j : joursDe(7, 30)) sans.push_back(j);  // not 31: June has 30 days
  EXPECT_EQ(r.sortie, kLectureConf + "Lecture du fichier de donnees Weatherlink './/2017-06.wlk' ...\n" +
                          aucunEnregistrement(sans) + "\nLe fichier ClimatIC est termine: .//2017-06_climatIC.csv\n");
  EXPECT_EQ(r.erreur, "");
  // Missing temperatures and rain are written as -999, while missing wind, direction or pressure
  // leaves the field empty. Days without any record get no line at all.
  EXPECT_EQ(dossier.litFichier("2017-06_climatIC.csv"),
            std::string(kPremiereLigne) +
                "2017-06-01,8.9,17.8,16.1,E,8.0,SO,1013.2,1015.9,,,6.4,,\"\"\n"
                "2017-06-02,8.9,17.8,,,8.0,SO,,1015.9,,,0.0,,\"\"\n"
                "2017-06-04,8.9,17.8,,,,,,,,,0.0,,\"\"\n"
                "2017-06-05,-999,-999,16.1,,,SO,1013.2,,,,-999,,\"\"\n"
                "2017-06-06,-999,-999,16.1,E,8.0,SO,1013.2,1015.9,,,6.4,,\"\"\n");
  // No summary, no log, no scratch file, nothing but the sheet.
  EXPECT_EQ(r.sortie.find("Type des donnees"), std::string::npos);
  EXPECT_TRUE(dossier.fichiers("log").empty());
  EXPECT_TRUE(dossier.fichiers("tmp").empty());
  EXPECT_EQ(dossier.fichiers("."), (std::vector<std::string>{"2017-06.wlk", "2017-06_climatIC.csv"}));
}

// English sectors, the station in the name, the rain unit of the run, and the
// missing-value text of the chosen format.
TEST(ClimaticSheet, LanguageStationRainUnitAndFormatChangeOnlyTheirFields) {
  DossierTravail dossier;
  ASSERT_TRUE(ecritMois(dossier.chemin("2017-06.wlk").string(), moisClimatic()));
  // Only rain follows -Runit: 252 thousandths of an inch stays 252.0 where the other test has 6.4
  // mm. The SQL format turns -999 into NULL, but fields left empty remain so.
  const Resultat r = dossier.lance(
      {"-export", "climatic", "-d1", "201706", "-locale", "en", "-id", "ST01", "-Runit", "inch1000", "-to", "sql"});
  ASSERT_EQ(r.statut, 0) << r.erreur;
  EXPECT_NE(r.sortie.find("\nLe fichier ClimatIC est termine: .//ST01_2017-06_climatIC.csv\n"), std::string::npos);
  const auto l = lignes(dossier.litFichier("ST01_2017-06_climatIC.csv"));
  // The heading and days 1, 2, 4, 5 and 6; day 3 has no line, so l[4] is day 5.
  ASSERT_EQ(l.size(), 6u);
  EXPECT_EQ(l[1], "2017-06-01,8.9,17.8,16.1,E,8.0,SW,1013.2,1015.9,,,252.0,,\"\"");
  EXPECT_EQ(l[4], "2017-06-05,NULL,NULL,16.1,,,SW,1013.2,,,,NULL,,\"\"");
  EXPECT_FALSE(dossier.existe("2017-06_climatIC.csv"));
}

// Indexed by the direction code of the record, clockwise from north in steps of 22.5 degrees.
constexpr const char* kSecteursFr[16] = {"N", "NNE", "NE", "ENE", "E", "ESE", "SE", "SSE",
                                          "S", "SSO", "SO", "OSO", "O", "ONO", "NO", "NNO"};

// Each real file: one line per day with records, 14 fields, and values that
// agree with the raw bytes and with what a station measures.
TEST(ClimaticSheet, RealFilesGivePlausibleSheets) {
  BRUMEX_EXIGE_ARCHIVES_REELLES();
  struct Cas {
    const char* mois;
    int jours;          // days with records
    int jours_du_mois;  // the days the sheet reports
  };
  for (const Cas& cas : {Cas{"2016-04", 25, 30}, Cas{"2012-02", 29, 29}}) {
    // The configuration points to the folder of real files, so they are read where they are, while
    // the sheet is expected in the working folder.
    DossierTravail dossier("repertoire.wlk=" + test::dossierArchivesReelles() + "\n");
    const std::string d1 = std::string(cas.mois).substr(0, 4) + std::string(cas.mois).substr(5);
    const Resultat r = dossier.lance({"-export", "climatic", "-d1", d1});
    ASSERT_EQ(r.statut, 0) << r.erreur;
    // The days without records are all at the end of these months: 26 to 30 for April 2016, and
    // none for February 2012, where joursDe(30, 29) is empty.
    EXPECT_NE(r.sortie.find(aucunEnregistrement(joursDe(cas.jours + 1, cas.jours_du_mois)) + "\nLe fichier ClimatIC est termine: .//" +
                            cas.mois + "_climatIC.csv\n"),
              std::string::npos)
        << r.sortie;
    const auto l = lignes(dossier.litFichier(std::string(cas.mois) + "_climatIC.csv"));
    ASSERT_EQ(l.size(), 1u + static_cast<unsigned>(cas.jours)) << cas.mois;
    EXPECT_EQ(l[0] + "\n", kPremiereLigne);

    const auto o = litOctets(reelle(std::string(cas.mois) + ".wlk"));
    std::size_t position = 212;
    int ligne = 1;
    for (int j = 1; j <= 31; ++j) {
      const int n = int16(o, 20 + 6 * static_cast<std::size_t>(j));
      if (n <= 0) continue;
      SCOPED_TRACE(std::string(cas.mois) + " day " + std::to_string(j));
      const auto c = test::champs(l.at(static_cast<std::size_t>(ligne++)), ',');
      ASSERT_EQ(c.size(), 14u);
      char date[16];
      std::snprintf(date, sizeof date, "%s-%02d", cas.mois, j);
      EXPECT_EQ(c[0], date);
      const double tmin = std::stod(c[1]), tmax = std::stod(c[2]);
      EXPECT_LE(tmin, tmax);
      EXPECT_GT(tmin, -30.0);
      EXPECT_LT(tmax, 45.0);
      // The day's first summary holds the high temperature at offset 4, in tenths of a degree
      // Fahrenheit: 640 gives 17.8. The sheet rounds to one decimal, so up to 0.05 of difference
      // is normal; the extra 0.001 absorbs floating-point error.
      EXPECT_NEAR(tmax, (int16(o, position + 4) / 10.0 - 32) / 1.8, 0.051);
      // The rain against the tips: RealArchives.DailyRainIsTheSumOfTheTips.
      EXPECT_GE(std::stod(c[11]), 0.0);
      // 09:00 and 15:00 records: speed, sector and pressure from their bytes.
      for (const auto& [minute, colonne] : {std::pair{540, 3}, std::pair{900, 5}}) {
        bool trouve = false;
        // Starts at 2 to pass over the two summaries, whose bytes at offset 4 are not a time.
        for (int i = 2; i < n && !trouve; ++i) {
          const std::size_t p = position + 88 * static_cast<std::size_t>(i);
          if (int16(o, p + 4) != minute) continue;
          trouve = true;
          const double vitesse = int16(o, p + 24) / 10.0 * 1.609344;
          EXPECT_NEAR(std::stod(c[static_cast<std::size_t>(colonne)]), vitesse, 0.051);
          EXPECT_LT(vitesse, 150.0);
          const int secteur = o[p + 28];
          // Codes above 15 name no sector, and the sheet must leave the field empty.
          EXPECT_EQ(c[static_cast<std::size_t>(colonne) + 1], secteur <= 15 ? kSecteursFr[secteur] : "");
          const double pression = std::stod(c[static_cast<std::size_t>(colonne) == 3 ? 7 : 8]);
          // Thousandths of an inch become millimetres of mercury with 0.0254, then hectopascals
          // with 0.7500617: 29921 gives about 1013.2.
          EXPECT_NEAR(pression, int16(o, p + 14) * 0.0254 / 0.7500617, 0.051);
          EXPECT_GT(pression, 950.0);
          EXPECT_LT(pression, 1060.0);
        }
        EXPECT_TRUE(trouve) << minute;  // real days hold every interval
      }
      // The two weather codes and the snow stay empty, and the comment is an empty quoted text.
      EXPECT_EQ(c[9], "");
      EXPECT_EQ(c[10], "");
      EXPECT_EQ(c[12], "");
      EXPECT_EQ(c[13], "\"\"");
      position += 88 * static_cast<std::size_t>(n);
    }
  }
}

}  // namespace
}  // namespace brumex::e2e
