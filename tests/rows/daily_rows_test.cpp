// Tests of the resume1 and resume2 rows: whole lines in CSV, SQL and HTML
// from summary records with every value present, every value absent, times
// of extreme on and off, the resume123 parts, the unit options, the
// directions and their log warnings, and the period.
#include "rows/daily_rows.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "run/run_settings.h"
#include "station/units.h"
#include "support/month_writer.h"
#include "writers/csv_writer.h"
#include "support/row_capture.h"
#include "support/unit_support.h"
#include "base/period.h"
#include "base/time_base.h"

namespace brumex {
namespace {

// Checks the resume1 and resume2 rows by their exact text, from summary records filled in by hand.
// Most tests adjust a ConfigTraitement through reglages and pass it to exporteJour, which selects
// the catalogue's columns, runs both exports into a capturing output and returns the two texts
// with the log. The complete records give each time slot its own hour, so a value paired with the
// wrong time shows in the line. The last two tests read the summaries from month files instead,
// first from one written here and then from real archives, where rows are checked against the rain
// tips and plausible ranges.
std::string litTout(std::FILE* f) {
  std::string texte;
  // A null stream, as tmpfile returns on failure, gives an empty text.
  if (f == nullptr) return texte;
  // The log has just been written, so the position is at its end; C also requires a repositioning
  // between writing and reading the same stream.
  std::rewind(f);
  char tampon[4096];
  std::size_t n;
  while ((n = std::fread(tampon, 1, sizeof tampon, f)) > 0) texte.append(tampon, n);
  return texte;
}

std::size_t compte(const std::string& texte, const std::string& motif) {
  std::size_t n = 0;
  // The search resumes one character after each match, so overlapping matches count: "aa" is found
  // twice in "aaa". The motif must not be empty, as an empty one matches at every position.
  for (std::size_t p = texte.find(motif); p != std::string::npos; p = texte.find(motif, p + 1)) ++n;
  return n;
}

std::string repete(const std::string& texte, int n) {
  std::string r;
  // A count of zero or less gives an empty string.
  for (int i = 0; i < n; ++i) r += texte;
  return r;
}

// Settings of an October 2017 run (or the period given).
ConfigTraitement reglages(std::function<void(ConfigTraitement&)> regle = {},
                          const std::string& debut = "201710", const std::string& fin = "") {
  ConfigTraitement cfg;
  cfg.type_export = TypeExport::resume1;
  cfg.date_debut = debut;
  cfg.date_fin = fin;
  // Applied last, so a test can override any of the defaults above. An empty function is skipped
  // because calling it would throw.
  if (regle) regle(cfg);
  return cfg;
}

// The month of the run of `cfg`, as the driver hands it to the row builders.
PeriodeMois moisDuReglage(const ConfigTraitement& cfg) {
  PeriodeTraitement periode;
  // A period that is refused marks the test as failed but lets it go on.
  EXPECT_TRUE(normalisePeriode(reglagesPeriode(cfg), periode, 0));
  // Only the first month is used. front() on an empty vector is undefined, hence the empty month
  // in that case.
  return periode.mois.empty() ? PeriodeMois{} : periode.mois.front();
}

// One text per kind of row, empty when the kind or the period leaves the row out, and the log's
// content.
struct Resultat {
  std::string resume1, resume2, journal;
};

// Runs the day through both exports, as the day loop does, and returns the
// rows as their format writes them (an SQL tuple with the "," of a row that
// is not the file's last) and what reached the run log.
Resultat exporteJour(const ConfigTraitement& cfg, int jour, const dailySummary1& ds1,
                     const dailySummary2& ds2) {
  Catalogue cat = creeCatalogue();
  // The selection must be done before the capture and the exports use the catalogue, since it
  // decides which columns a row has.
  selectionneColonnes(cat, reglagesCatalogue(cfg));
  const ReglagesLignes lignes = reglagesLignes(cfg);
  test::SortieCapturee sortie(cfg, cat);
  JournalTraitement journal;
  // An unnamed file that disappears when closed; the log is read back from it below.
  journal.fichier = std::tmpfile();
  const PeriodeMois periode = moisDuReglage(cfg);
  // Both exports are called whatever the export type and the day, so a row that is absent from the
  // result was left out by the code under test and not by this helper.
  exporteResume1(sortie, cat, lignes, periode, jour, ds1, journal);
  exporteResume2(sortie, cat, lignes, periode, jour, ds2);
  // The log has to be read before the fclose that follows.
  Resultat r{sortie.texte(SorteDonnees::resume1), sortie.texte(SorteDonnees::resume2), litTout(journal.fichier)};
  std::fclose(journal.fichier);
  return r;
}

// Every value present; slot s of resume1 at s:05, of resume2 at s:10.
dailySummary1 resume1Complet() {
  // Starts from the empty record, so a field not set below would read as absent and show as -999
  // in the expected line.
  dailySummary1 ds = resume1Vide();
  // Temperatures are in tenths of a degree Fahrenheit: 680 is 68.0 F, and (68 - 32) * 5 / 9 gives
  // 20.0.
  ds.hiOutTemp = 680;   // 20.0 deg.C
  ds.lowOutTemp = 500;  // 10.0
  ds.avgOutTemp = 590;  // 15.0
  ds.hiInTemp = 716;    // 22.0
  ds.lowInTemp = 662;   // 19.0
  ds.avgInTemp = 698;   // 21.0
  ds.hiChill = 680;
  ds.lowChill = 464;    // 8.0
  ds.avgChill = 572;    // 14.0
  ds.hiDew = 536;       // 12.0
  ds.lowDew = 428;      // 6.0
  ds.avgDew = 482;      // 9.0
  // Humidities are in tenths of a percent: 950 is written 95.0.
  ds.hiOutHum = 950;
  ds.lowOutHum = 620;
  ds.avgOutHum = 800;
  ds.hiInHum = 600;
  ds.lowInHum = 500;
  // Pressures are in thousandths of an inch of mercury: 30100 is 30.1 inHg, written 1019.3 in hPa.
  ds.hiBar = 30100;
  ds.lowBar = 29900;
  ds.avgBar = 30000;
  // Speeds are in tenths of a mile per hour: 25 mph times 1.609344 gives 40.2 km/h.
  ds.hiSpeed = 250;     // 25 mph
  ds.avgSpeed = 40;
  ds.dailyWindRunTotal = 1200;  // 120 miles
  ds.hi10MinSpeed = 150;
  // Directions count sectors of 22.5 degrees from north: 10 is 225 degrees, written SO in French
  // and SW in English.
  ds.dirHiSpeed = 10;   // SW
  ds.hi10MinDir = 3;    // ENE
  // 0.252 inch times 25.4 gives 6.4 mm.
  ds.dailyRainTotal = 252;  // thousandths of an inch: 32 tips of 0.2 mm
  // 1.20 inches per hour times 25.4 gives 30.48, written 30.5.
  ds.hiRainRate_Q = 120;    // hundredths of an inch per hour
  ds.dailyUVDose = 35;
  ds.hiUV_Q = 6;
  // Eighteen slots, each with a different hour: slot 17 holds 17 * 60 + 5 = 1025 minutes, that is
  // 17:05. Equal times would hide a field that reads its neighbour's slot.
  for (int s = 0; s < 18; ++s) ecritHeureExtreme(ds, s, s * 60 + 5);
  return ds;
}

dailySummary2 resume2Complet() {
  dailySummary2 ds = resume2Vide();
  ds.todaysWeather = 0x8000;  // a bit field: never "no data"
  ds.numWindPackets = 37000;  // above 32767, as real stations count
  ds.hiSolar = 850;
  ds.dailySolarEnergy = 120;
  ds.minSunlight = 300;
  // Thousandths of an inch, like the rain: 0.150 inch is 3.81 mm, written 3.8.
  ds.dailyETTotal = 150;
  ds.hiHeat = 680;
  ds.lowHeat = 500;
  ds.avgHeat = 590;
  ds.hiTHSW = 716;
  ds.lowTHSW = 464;
  ds.hiTHW = 698;
  ds.lowTHW = 428;
  // Zero degree-days is a measured value and is written 0.0, not as missing.
  ds.integratedHeatDD65 = 0;
  ds.integratedCoolDD65 = 0;
  ds.hiWetBulb = 572;
  ds.lowWetBulb = 428;
  ds.avgWetBulb = 500;
  // The slots do not follow the order of the row: lowTHSW shows slot 6 (06:10) and lowTHW slot 4
  // (04:10). Slot 9 is filled but appears in no column.
  for (int s = 0; s < 10; ++s) ecritHeureExtreme(ds, s, s * 60 + 10);
  return ds;
}

// The 48 fields after the date, 30 values and 18 times; an average, a total or a direction has no
// time of its own.
const std::string kValeursResume1Csv =
    "20.0;00:05;10.0;01:05;15.0;22.0;02:05;19.0;03:05;21.0;20.0;04:05;8.0;05:05;14.0;12.0;06:05;"
    "6.0;07:05;9.0;95.0;08:05;62.0;09:05;80.0;60.0;10:05;50.0;11:05;1019.3;12:05;1012.5;13:05;"
    "1015.9;40.2;14:05;6.4;193.1;24.1;15:05;SO;ENE;6.4;30.5;16:05;35;6;17:05;";
// The 27 fields after the date, 18 values and 9 times. The first two exceed 32767 or come close to
// the sign bit, and must come out as positive numbers.
const std::string kValeursResume2Csv =
    "32768;37000;850;00:10;120;300;3.8;20.0;01:10;10.0;02:10;15.0;22.0;03:10;8.0;06:10;21.0;05:10;"
    "6.0;04:10;0.0;0.0;14.0;07:10;6.0;08:10;10.0;";

// Instant of 1 October 2017 00:00 in Paris.
const std::string kInstant1Octobre = "1506808800";

TEST(DailyRows, EveryValuePresentGivesTheWholeLineInEachFormat) {
  struct Cas {
    std::string nom;
    FormatExport format;
    bool station;
    std::string resume1, resume2;
  };
  // The station is a column in CSV and SQL but never a cell in HTML. SQL adds the instant after
  // the date, quotes its values and writes the times with seconds.
  const std::vector<Cas> cas = {
      {"csv", FormatExport::csv, false, "01/10/2017;" + kValeursResume1Csv + "\n",
       "01/10/2017;" + kValeursResume2Csv + "\n"},
      {"csv with station", FormatExport::csv, true, "st;01/10/2017;" + kValeursResume1Csv + "\n",
       "st;01/10/2017;" + kValeursResume2Csv + "\n"},
      {"sql with station", FormatExport::sql, true,
       "('st', '2017-10-01', '" + kInstant1Octobre +
           "', '20.0', '00:05:00', '10.0', '01:05:00', '15.0', '22.0', '02:05:00', '19.0', "
           "'03:05:00', '21.0', '20.0', '04:05:00', '8.0', '05:05:00', '14.0', '12.0', '06:05:00', "
           "'6.0', '07:05:00', '9.0', '95.0', '08:05:00', '62.0', '09:05:00', '80.0', '60.0', "
           "'10:05:00', '50.0', '11:05:00', '1019.3', '12:05:00', '1012.5', '13:05:00', '1015.9', "
           "'40.2', '14:05:00', '6.4', '193.1', '24.1', '15:05:00', 'SO', 'ENE', '6.4', '30.5', "
           "'16:05:00', '35', '6', '17:05:00'),\n",
       "('st', '2017-10-01', '" + kInstant1Octobre +
           "', '32768', '37000', '850', '00:10:00', '120', '300', '3.8', '20.0', '01:10:00', "
           "'10.0', '02:10:00', '15.0', '22.0', '03:10:00', '8.0', '06:10:00', '21.0', '05:10:00', "
           "'6.0', '04:10:00', '0.0', '0.0', '14.0', '07:10:00', '6.0', '08:10:00', '10.0'),\n"},
      {"html", FormatExport::html, true,
       "<tr><td>01/10/2017</td><td>20.0</td><td>00:05</td><td>10.0</td><td>01:05</td><td>15.0</td>"
       "<td>22.0</td><td>02:05</td><td>19.0</td><td>03:05</td><td>21.0</td><td>20.0</td>"
       "<td>04:05</td><td>8.0</td><td>05:05</td><td>14.0</td><td>12.0</td><td>06:05</td>"
       "<td>6.0</td><td>07:05</td><td>9.0</td><td>95.0</td><td>08:05</td><td>62.0</td>"
       "<td>09:05</td><td>80.0</td><td>60.0</td><td>10:05</td><td>50.0</td><td>11:05</td>"
       "<td>1019.3</td><td>12:05</td><td>1012.5</td><td>13:05</td><td>1015.9</td><td>40.2</td>"
       "<td>14:05</td><td>6.4</td><td>193.1</td><td>24.1</td><td>15:05</td><td>SO</td>"
       "<td>ENE</td><td>6.4</td><td>30.5</td><td>16:05</td><td>35</td><td>6</td>"
       "<td>17:05</td></tr>\n",
       "<tr><td>01/10/2017</td><td>32768</td><td>37000</td><td>850</td><td>00:10</td><td>120</td>"
       "<td>300</td><td>3.8</td><td>20.0</td><td>01:10</td><td>10.0</td><td>02:10</td>"
       "<td>15.0</td><td>22.0</td><td>03:10</td><td>8.0</td><td>06:10</td><td>21.0</td>"
       "<td>05:10</td><td>6.0</td><td>04:10</td><td>0.0</td><td>0.0</td><td>14.0</td>"
       "<td>07:10</td><td>6.0</td><td>08:10</td><td>10.0</td></tr>\n"},
  };
  for (const Cas& c : cas) {
    const ConfigTraitement cfg = reglages([&c](ConfigTraitement& x) {
      // With all, resume1 and resume2 each get a complete row from the one call.
      x.type_export = TypeExport::all;
      x.format_export = c.format;
      x.avec_id_station = c.station;
      x.id_station = c.station ? "st" : "";
    });
    const Resultat r = exporteJour(cfg, 1, resume1Complet(), resume2Complet());
    EXPECT_EQ(r.resume1, c.resume1) << c.nom;
    EXPECT_EQ(r.resume2, c.resume2) << c.nom;
    // A complete day with known units must leave the log empty.
    EXPECT_EQ(r.journal, "") << c.nom;
  }
}

TEST(DailyRows, EveryValueAbsentIsMissingWithItsTime) {
  struct Cas {
    FormatExport format;
    std::string resume1, resume2;
  };
  // The time of an absent extreme is missing too, which makes 48 missing fields in resume1. In
  // resume2 todaysWeather stays 0, so 26 of 27 are missing. SQL counts one repetition less because
  // its last NULL has no comma, and its NULLs are not quoted.
  const std::vector<Cas> cas = {
      {FormatExport::csv, "01/10/2017;" + repete("-999;", 48) + "\n", "01/10/2017;0;" + repete("-999;", 26) + "\n"},
      {FormatExport::sql, "('2017-10-01', '" + kInstant1Octobre + "', " + repete("NULL, ", 47) + "NULL),\n",
       "('2017-10-01', '" + kInstant1Octobre + "', '0', " + repete("NULL, ", 25) + "NULL),\n"},
      {FormatExport::html, "<tr><td>01/10/2017</td>" + repete("<td>-</td>", 48) + "</tr>\n",
       "<tr><td>01/10/2017</td><td>0</td>" + repete("<td>-</td>", 26) + "</tr>\n"},
  };
  for (const Cas& c : cas) {
    const ConfigTraitement cfg = reglages([&c](ConfigTraitement& x) {
      x.type_export = TypeExport::all;
      x.format_export = c.format;
    });
    const Resultat r = exporteJour(cfg, 1, resume1Vide(), resume2Vide());
    EXPECT_EQ(r.resume1, c.resume1) << nomFormat(c.format);
    EXPECT_EQ(r.resume2, c.resume2) << nomFormat(c.format);
  }
}

TEST(DailyRows, TimesOfExtremesOffLeaveOnlyTheValues) {
  const ConfigTraitement cfg = reglages([](ConfigTraitement& x) {
    x.type_export = TypeExport::all;
    // Each extreme loses the column of its time, not just its content, so 30 values remain in
    // resume1 and 18 in resume2.
    x.heure_extremes = false;
  });
  const Resultat r = exporteJour(cfg, 1, resume1Complet(), resume2Complet());
  EXPECT_EQ(r.resume1,
            "01/10/2017;20.0;10.0;15.0;22.0;19.0;21.0;20.0;8.0;14.0;12.0;6.0;9.0;95.0;62.0;80.0;"
            "60.0;50.0;1019.3;1012.5;1015.9;40.2;6.4;193.1;24.1;SO;ENE;6.4;30.5;35;6;\n");
  EXPECT_EQ(r.resume2,
            "01/10/2017;32768;37000;850;120;300;3.8;20.0;10.0;15.0;22.0;8.0;21.0;6.0;0.0;0.0;14.0;"
            "6.0;10.0;\n");
}

TEST(DailyRows, BothTemperatureMarkersMeanNoData) {
  dailySummary1 ds1 = resume1Complet();
  // Absence is marked by either end of the 16-bit range; each marker is put on a high and a low
  // here.
  ds1.hiOutTemp = 32767;
  ds1.lowOutTemp = -32768;
  ds1.avgOutTemp = 32767;
  dailySummary2 ds2 = resume2Complet();
  ds2.hiHeat = 32767;
  ds2.lowHeat = -32768;
  const ConfigTraitement cfg = reglages([](ConfigTraitement& x) {
    x.type_export = TypeExport::all;
    // A list between slashes keeps only the columns it names, in the row's order. The first two
    // extremes show two -999 each, value and time, although their time slots still hold 00:05 and
    // 01:05.
    x.parametres_resume1 = "/hiOutTemp/lowOutTemp/avgOutTemp/hiInTemp/";
    x.parametres_resume2 = "/hiHeat/lowHeat/avgHeat/";
  });
  const Resultat r = exporteJour(cfg, 1, ds1, ds2);
  EXPECT_EQ(r.resume1, "01/10/2017;-999;-999;-999;-999;-999;22.0;02:05;\n");
  EXPECT_EQ(r.resume2, "01/10/2017;-999;-999;-999;-999;15.0;\n");
}

TEST(DailyRows, SlotsWithoutATimeRead0000) {
  dailySummary1 ds1 = resume1Complet();
  // 2047, 2048 and 4095 are past the last minute of a day and read 00:00, while the value beside
  // them is kept. 1440 is the end of the day and reads 24:00.
  ecritHeureExtreme(ds1, 0, 2047);
  ecritHeureExtreme(ds1, 1, 2048);
  ecritHeureExtreme(ds1, 2, 4095);
  ecritHeureExtreme(ds1, 3, 1440);
  const ConfigTraitement cfg = reglages([](ConfigTraitement& x) {
    x.parametres_resume1 = "/hiOutTemp/lowOutTemp/hiInTemp/lowInTemp/";
  });
  EXPECT_EQ(exporteJour(cfg, 1, ds1, resume2Complet()).resume1,
            "01/10/2017;20.0;00:00;10.0;00:00;22.0;00:00;19.0;24:00;\n");
}

TEST(DailyRows, UnitOptionsConvertEveryKindOfField) {
  struct Cas {
    std::string nom;
    std::function<void(ConfigTraitement&)> unites;
    std::string resume1, resume2;
  };
  // hiOutTemp, hiOutHum, hiBar, hiSpeed, dailyWindRunTotal, dirHiSpeed,
  // dailyRainTotal, hiRainRate_Q; then dailyETTotal and avgWetBulb.
  const std::vector<Cas> cas = {
      {"defaults", [](ConfigTraitement&) {},
       "01/10/2017;20.0;95.0;1019.3;40.2;193.1;SO;6.4;30.5;\n", "01/10/2017;3.8;10.0;\n"},
      {"english sectors", [](ConfigTraitement& x) { x.locale = 'e'; },
       "01/10/2017;20.0;95.0;1019.3;40.2;193.1;SW;6.4;30.5;\n", "01/10/2017;3.8;10.0;\n"},
      {"imperial",
       [](ConfigTraitement& x) {
         // The numbers are unit codes, each named at the end of its line. With Fahrenheit 680
         // shows as 68.0, and avgWetBulb shows as 50.0 for 500.
         x.unite_temperature = 1;         // f
         x.unite_humidite = 6;            // u10
         x.unite_pression = 8;            // inhg
         x.unite_vent_force = 18;         // mps
         // The run's unit is set apart from the speed's: 120 miles come out as 193121.3 metres
         // while the 25 mph become 11.2 m/s.
         x.unite_vent_distance = 36;      // m
         x.unite_vent_direction = 25;     // degre
         x.unite_precipitation = 26;      // inch
         x.unite_intensite_pluie = 30;    // inch/h
       },
       // wind run in metres with the decimal of m/s; rain rate with the 3 decimals of inch
       "01/10/2017;68.0;950;30.1;11.2;193121.3;225;0.252;1.200;\n", "01/10/2017;0.150;50.0;\n"},
      {"tenths",
       [](ConfigTraitement& x) {
         // Tenths of a millimetre are written without decimals and rounded after conversion:
         // 6.4008 mm gives 64, 30.48 mm/h gives 305 and 3.81 mm gives 38. The direction is the
         // sector number itself, 10.
         x.unite_vent_direction = 23;     // indice
         x.unite_precipitation = 29;      // mm10
         x.unite_intensite_pluie = 33;    // mm/10/h
       },
       "01/10/2017;20.0;95.0;1019.3;40.2;193.1;10;64;305;\n", "01/10/2017;38;10.0;\n"},
  };
  for (const Cas& c : cas) {
    const ConfigTraitement cfg = reglages([&c](ConfigTraitement& x) {
      x.type_export = TypeExport::all;
      x.parametres_resume1 =
          "/hiOutTemp/hiOutHum/hiBar/hiSpeed/dailyWindRunTotal/dirHiSpeed/dailyRainTotal/"
          "hiRainRate_Q/";
      x.parametres_resume2 = "/dailyETTotal/avgWetBulb/";
      // Without times, each name in the list stands for exactly one field of the expected line.
      x.heure_extremes = false;
      // Comes last, so the case's units are the ones in force.
      c.unites(x);
    });
    const Resultat r = exporteJour(cfg, 1, resume1Complet(), resume2Complet());
    EXPECT_EQ(r.resume1, c.resume1) << c.nom;
    EXPECT_EQ(r.resume2, c.resume2) << c.nom;
  }
}

TEST(DailyRows, DirectionByUnitAndWarningsForAnUnknownUnit) {
  struct Cas {
    int dir_raf, dir_moy, unite;
    char locale;
    std::string champs;
    std::size_t alertes1, alertes2;
  };
  // Sector 0 is north and not an absence; 16 and 200 are no sector and give -999. Sector 3 is 67.5
  // degrees, written 68. With the unknown unit 45, a present direction leaves an empty field and
  // one warning, but an absent one gives -999 without a warning, as in the last case.
  const std::vector<Cas> cas = {
      {3, 10, 25, 'f', "68;225;", 0, 0},
      {10, 0, 24, 'f', "SO;N;", 0, 0},
      {10, 15, 24, 'e', "SW;NNW;", 0, 0},
      {10, 15, 23, 'f', "10;15;", 0, 0},
      {200, 16, 24, 'f', "-999;-999;", 0, 0},
      {3, 10, 45, 'f', ";;", 1, 1},
      {200, 10, 45, 'f', "-999;;", 0, 1},
  };
  for (const Cas& c : cas) {
    dailySummary1 ds = resume1Complet();
    // The field holds one byte, and the values of the table all fit in it.
    ds.dirHiSpeed = static_cast<std::uint8_t>(c.dir_raf);
    ds.hi10MinDir = static_cast<std::uint8_t>(c.dir_moy);
    const ConfigTraitement cfg = reglages([&c](ConfigTraitement& x) {
      x.parametres_resume1 = "/dirHiSpeed/hi10MinDir/";
      x.unite_vent_direction = c.unite;
      x.locale = c.locale;
    });
    const Resultat r = exporteJour(cfg, 1, ds, resume2Complet());
    EXPECT_EQ(r.resume1, "01/10/2017;" + c.champs + "\n") << c.dir_raf << " " << c.unite;
    // The count starts at the bracket that closes the line's prefix, so what the log puts before
    // it plays no part. unite1 stands for dirHiSpeed.
    EXPECT_EQ(compte(r.journal, "] Warning: dailySummary1: unite1 de direction de vent inconnue !!\n"),
              c.alertes1);
    // unite2 stands for hi10MinDir, so the two counts tell which of the directions raised the
    // warning.
    EXPECT_EQ(compte(r.journal, "] Warning: dailySummary1: unite2 de direction de vent inconnue !!\n"),
              c.alertes2);
  }
}

TEST(DailyRows, Resume123PartsContinueTheResume1Line) {
  struct Cas {
    FormatExport format;
    std::string resume1, resume2;
  };
  // The resume2 part starts straight with its first value, without station or date, since the
  // resume1 part already carries them. This holds in all three formats, even where each part is a
  // row or a tuple of its own.
  const std::vector<Cas> cas = {
      {FormatExport::csv, "st;01/10/2017;20.0;00:05;\n", "32768;850;00:10;\n"},
      {FormatExport::html, "<tr><td>01/10/2017</td><td>20.0</td><td>00:05</td></tr>\n",
       "<tr><td>32768</td><td>850</td><td>00:10</td></tr>\n"},
      {FormatExport::sql, "('st', '2017-10-01', '" + kInstant1Octobre + "', '20.0', '00:05:00'),\n",
       "('32768', '850', '00:10:00'),\n"},
  };
  for (const Cas& c : cas) {
    const ConfigTraitement cfg = reglages([&c](ConfigTraitement& x) {
      x.type_export = TypeExport::resume123;
      x.format_export = c.format;
      x.avec_id_station = true;
      x.id_station = "st";
      // One extreme with its time is enough to see where the first part ends.
      x.parametres_resume1 = "/hiOutTemp/";
      x.parametres_resume2 = "/todaysWeather/hiSolar/";
    });
    const Resultat r = exporteJour(cfg, 1, resume1Complet(), resume2Complet());
    EXPECT_EQ(r.resume1, c.resume1) << nomFormat(c.format);
    EXPECT_EQ(r.resume2, c.resume2) << nomFormat(c.format);
  }
}

TEST(DailyRows, PeriodAndKindDecideWhatIsWritten) {
  struct Cas {
    std::string nom;
    TypeExport type;
    int jour;
    std::string resume1, resume2;
  };
  // The end of a tuple with its only value; the comma and the line end are added by the helper
  // below.
  const std::string r1 = "'20.0')";
  const std::string r2 = "'850')";
  // Builds the expected tuple, with the instant taken from the day's midnight by the program's own
  // conversion. The day must have one digit, as a 0 is put in front of it: 2 gives "201710020000".
  auto ligne = [](int jour, const std::string& valeur, const std::string& fin) {
    Messages messages;
    const std::string instant =
        std::to_string(chaineDateEnDate("2017100" + std::to_string(jour) + "0000", messages));
    return "('2017-10-0" + std::to_string(jour) + "', '" + instant + "', " + valeur + fin + "\n";
  };
  // The period runs from 2 to 3 October with both days included, so days 1 and 4 give nothing. For
  // a day inside it, the type alone decides: resume1 and resume2 each write their own row, wdata
  // and resume3 neither.
  const std::vector<Cas> cas = {
      {"a day before the period", TypeExport::all, 1, "", ""},
      {"a day after the period", TypeExport::all, 4, "", ""},
      {"a day inside", TypeExport::all, 2, ligne(2, r1, ","), ligne(2, r2, ",")},
      {"the last day", TypeExport::all, 3, ligne(3, r1, ","), ligne(3, r2, ",")},
      {"resume1 only", TypeExport::resume1, 2, ligne(2, r1, ","), ""},
      {"resume2 only", TypeExport::resume2, 2, "", ligne(2, r2, ",")},
      {"measured data only", TypeExport::wdata, 2, "", ""},
      {"resume3 only", TypeExport::resume3, 2, "", ""},
  };
  for (const Cas& c : cas) {
    const ConfigTraitement cfg = reglages(
        [&c](ConfigTraitement& x) {
          x.type_export = c.type;
          x.format_export = FormatExport::sql;
          // A single column in each row keeps the expected tuples short; the test is about which
          // rows exist.
          x.parametres_resume1 = "/hiOutTemp/";
          x.parametres_resume2 = "/hiSolar/";
          x.heure_extremes = false;
        },
        "20171002", "20171003");
    const Resultat r = exporteJour(cfg, c.jour, resume1Complet(), resume2Complet());
    EXPECT_EQ(r.resume1, c.resume1) << c.nom;
    EXPECT_EQ(r.resume2, c.resume2) << c.nom;
  }
}

TEST(DailyRows, InclusionOfAnAbsentSensorKeepsValueAndTime) {
  const ConfigTraitement cfg = reglages([](ConfigTraitement& x) {
    // Naming a column in the list wins over a sensor marked absent: hiInTemp stays, and so does
    // its time.
    x.capteur_present[1] = false;
    x.parametres_resume1 = "/hiInTemp/";
  });
  EXPECT_EQ(exporteJour(cfg, 1, resume1Complet(), resume2Complet()).resume1,
            "01/10/2017;22.0;02:05;\n");
}

TEST(DailyRows, FieldCountsMatchTheRows) {
  struct Cas {
    std::string nom;
    std::function<void(ConfigTraitement&)> regle;
    int res1, res2, res3;
  };
  // Times account for the difference between the first two cases: 18, 9 and 4 columns. In the
  // lists case hiOutTemp counts twice, for its value and its time, and avgOutTemp once, hence 3;
  // excluding hiSolar with its time and todaysWeather takes 27 down to 24.
  const std::vector<Cas> cas = {
      {"defaults", [](ConfigTraitement&) {}, 48, 27, 10},
      {"no times", [](ConfigTraitement& x) { x.heure_extremes = false; }, 30, 18, 6},
      {"lists",
       [](ConfigTraitement& x) {
         x.parametres_resume1 = "/hiOutTemp/avgOutTemp/";
         x.exclus_resume2 = "/hiSolar/todaysWeather/";
         x.exclus_resume3 = "/Tx_0606/RR_0606/";
       },
       3, 24, 7},
      {"sensor absent", [](ConfigTraitement& x) { x.capteur_present[0] = false; }, 33, 7, 2},
  };
  for (const Cas& c : cas) {
    const ConfigTraitement cfg = reglages([&c](ConfigTraitement& x) {
      x.type_export = TypeExport::all;
      c.regle(x);
    });
    // The counts need a catalogue selected in the same way as the one exporteJour makes for
    // itself, so that counts and rows describe the same columns.
    Catalogue cat = creeCatalogue();
    selectionneColonnes(cat, reglagesCatalogue(cfg));
    const ReglagesLignes lignes = reglagesLignes(cfg);
    EXPECT_EQ(nombreChampsResume1(cat, lignes), c.res1) << c.nom;
    EXPECT_EQ(nombreChampsResume2(cat, lignes), c.res2) << c.nom;
    // Only the count is checked for resume3, as exporteJour builds no such row.
    EXPECT_EQ(nombreChampsResume3(cat, lignes), c.res3) << c.nom;
    const Resultat r = exporteJour(cfg, 1, resume1Complet(), resume2Complet());
    // One ";" after the date, then one per field.
    EXPECT_EQ(compte(r.resume1, ";"), static_cast<std::size_t>(c.res1 + 1)) << c.nom;
    // The date adds one separator to the fields counted, so 27 fields give 28.
    EXPECT_EQ(compte(r.resume2, ";"), static_cast<std::size_t>(c.res2 + 1)) << c.nom;
  }
}

// The summaries written into a month file and read back give the rows of
// the records themselves: the raw bytes of numWindPackets above 32767 and of
// the rain total reach the row as real files hold them.
TEST(DailyRows, SummariesReadFromAMonthFileGiveTheSameRows) {
  MoisFixture mois;
  // The day is made with records first, then its two summaries are replaced by the complete ones.
  mois.jours[1] = jourAvecEnregistrements(3, 5);
  mois.jours[1].ds1 = resume1Complet();
  mois.jours[1].ds2 = resume2Complet();
  const std::string repertoire = ::testing::TempDir();
  ASSERT_TRUE(ecritMois(repertoire + "/2017-10.wlk", mois));
  FichierWlk fichier;
  {
    const Statut ouvert = ouvreFichierWlk(repertoire, "2017", "10", fichier);
    ASSERT_TRUE(ouvert) << ouvert.message();
  }
  dailySummary1 ds1;
  dailySummary2 ds2;
  // The summaries are read into local records, so the file can be closed before the rows are made.
  ASSERT_TRUE(litDailySummary1(fichier, 1, ds1));
  ASSERT_TRUE(litDailySummary2(fichier, 1, ds2));
  fermeFichierWlk(fichier);
  const ConfigTraitement cfg = reglages([](ConfigTraitement& x) { x.type_export = TypeExport::all; });
  const Resultat r = exporteJour(cfg, 1, ds1, ds2);
  // The same constants as for the records built in memory, so any difference comes from the
  // writing or reading of the file.
  EXPECT_EQ(r.resume1, "01/10/2017;" + kValeursResume1Csv + "\n");
  EXPECT_EQ(r.resume2, "01/10/2017;" + kValeursResume2Csv + "\n");
}

}  // namespace
}  // namespace brumex

namespace brumex {
namespace {

// Real month files: the daily rain equals the day's archive tips times the
// tip size, temperatures are plausible, wind-packet counts positive and every
// time of extreme a time of the day.
TEST(RealArchives, RowsAgreeWithWhatTheStationMeasured) {
  BRUMEX_EXIGE_ARCHIVES_REELLES();
  // The size of a tip in millimetres goes with each month: 0.254 is a hundredth of an inch, 0.2 a
  // metric gauge.
  for (const auto& [mois, basculement] : {std::pair<std::string, double>{"2016-04", 0.254}, {"2012-02", 0.2}}) {
    // The expected rain is added up from the day's records, apart from the total in the daily
    // summary that the row shows.
    const std::map<int, double> pluie =
        test::pluieDesBasculements(test::dossierArchivesReelles() + "/" + mois + ".wlk", basculement);
    FichierWlk fichier;
    {
      const Statut ouvert = ouvreFichierWlk(test::dossierArchivesReelles(), mois.substr(0, 4),
                                mois.substr(5, 2), fichier);
      ASSERT_TRUE(ouvert) << ouvert.message();
    }
    // "2016-04" becomes "201604", the form in which the settings take a month.
    const ConfigTraitement cfg = reglages(
        [](ConfigTraitement& x) { x.type_export = TypeExport::all; }, mois.substr(0, 4) + mois.substr(5, 2));
    // Selected once for the month; the rows are then built directly, without the capture used by
    // the other tests.
    Catalogue cat = creeCatalogue();
    selectionneColonnes(cat, reglagesCatalogue(cfg));
    const ReglagesLignes lignes = reglagesLignes(cfg);
    const ReglagesEcriture csv = reglagesEcriture(choixSortie(cfg), "");
    const PeriodeMois periode = moisDuReglage(cfg);
    LigneTypee ligne;
    std::string texte;
    JournalTraitement journal;
    int jours = 0;
    for (int jour = 1; jour <= 31; ++jour) {
      const int n = nbEnregistrementsDuJour(fichier, jour);
      // Days with fewer than three entries are passed over and not counted in jours.
      if (n < 3) continue;
      dailySummary1 ds1;
      dailySummary2 ds2;
      ASSERT_TRUE(litDailySummary1(fichier, jour, ds1));
      ASSERT_TRUE(litDailySummary2(fichier, jour, ds2));
      // Makes sure that the at() below finds the day instead of throwing.
      ASSERT_EQ(pluie.count(jour), 1u) << mois << " " << jour;
      ++jours;
      construitLigneResume1(ligne, "", cat, lignes, periode, jour, ds1, journal);
      // Emptied before each row is written, so that the split below sees one row only.
      texte.clear();
      texteLigneCsv(texte, ligne, csv);
      // The line end is cut off so that it does not become part of a field.
      const auto r1 = test::champs(texte.substr(0, texte.size() - 1), ';');
      construitLigneResume2(ligne, "", cat, lignes, periode, jour, ds2);
      texte.clear();
      texteLigneCsv(texte, ligne, csv);
      const auto r2 = test::champs(texte.substr(0, texte.size() - 1), ';');
      // The date and 48 fields; the fixed positions used below hold only for this width, so a
      // different one ends the test here.
      ASSERT_EQ(r1.size(), 49u);
      // The date and 27 fields.
      ASSERT_EQ(r2.size(), 28u);
      // dailyRainTotal follows the date and 26 entries, 16 of them with a time.
      ASSERT_NE(r1[43], "-999") << mois << " " << jour;
      // Position 43 comes from the date at 0, then 26 values and 16 times. The row is rounded to
      // one decimal, which can shift it by 0.05 mm, hence the tolerance of 0.06.
      EXPECT_NEAR(std::stod(r1[43]), pluie.at(jour), 0.06) << mois << " " << jour;
      // The 12 temperatures of resume1 and their 8 times.
      for (std::size_t i = 1; i <= 20; ++i) {
        // A colon marks a time, and -999 is a missing value; neither is a temperature to compare.
        if (r1[i].find(':') != std::string::npos || r1[i] == "-999") continue;
        EXPECT_GT(std::stof(r1[i]), -60.0f) << mois << " " << jour << " " << i;
        EXPECT_LT(std::stof(r1[i]), 60.0f) << mois << " " << jour << " " << i;
      }
      // The heat, THSW, THW and wet-bulb temperatures of resume2, around the degree-days.
      for (std::size_t i = 8; i <= 27; ++i) {
        // Positions 21 and 22 are the heating and cooling degree-days, which are sums and not
        // temperatures.
        if (i == 21 || i == 22 || r2[i].find(':') != std::string::npos || r2[i] == "-999") continue;
        EXPECT_GT(std::stof(r2[i]), -60.0f) << mois << " " << jour << " " << i;
        EXPECT_LT(std::stof(r2[i]), 60.0f) << mois << " " << jour << " " << i;
      }
      // A missing count would read -999 and fail here as well, as would a count above 32767 taken
      // for a negative number.
      EXPECT_GT(std::stol(r2[2]), 0) << mois << " " << jour;  // numWindPackets
      for (const auto* champs : {&r1, &r2}) {
        for (const std::string& c : *champs) {
          // Times are known by their shape, five characters with a colon in the middle, so no list
          // of positions is needed: "13:05" gives 13 * 60 + 5 = 785.
          if (c.size() != 5 || c[2] != ':') continue;
          const int minutes = std::stoi(c.substr(0, 2)) * 60 + std::stoi(c.substr(3, 2));
          // 1440 is allowed because an extreme at the end of the day is written 24:00.
          EXPECT_LE(minutes, 1440) << mois << " " << jour << " " << c;
          // Checked apart from the total, since "12:75" would still stay under 1440 minutes.
          EXPECT_LT(std::stoi(c.substr(3, 2)), 60) << mois << " " << jour << " " << c;
        }
      }
    }
    // Without this floor a month whose days were nearly all passed over would succeed having
    // checked almost nothing.
    EXPECT_GE(jours, 25) << mois;
    fermeFichierWlk(fichier);
  }
}

}  // namespace
}  // namespace brumex
