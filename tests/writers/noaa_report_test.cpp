// The NOAA reports: the monthly layout line by line on a fixture January
// whose every value is known (fixed widths, blank rows for the days without
// records, the summary row), the US units, the header from the station keys
// and the yearly tables against the months they are made of.
#include "writers/noaa_report.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "run/run_settings.h"
#include "support/month_writer.h"
#include "support/unit_support.h"

namespace brumex {
namespace {

using test::hm;

// Hourly records: outside 4 deg.C, extremes 6 and 2, 10 mph from the north,
// gusts of 20 mph, no rain.
JourFixture jourCalme() {
  JourFixture j = jourAvecEnregistrements(24, 60);
  for (auto& r : j.enregistrements) {
    r.outsideTemp = tempC(4);
    r.hiOutsideTemp = tempC(6);
    r.lowOutsideTemp = tempC(2);
    r.rain = 0x2000;
    r.windSpeed = 100;
    r.windDirection = 0;
    r.hiWindSpeed = 200;
    r.hiWindDirection = 0;
  }
  return j;
}

// January 2018: the 1st and 2nd with records, the 2nd with 9 deg.C at
// 14:00, -1 deg.C at 05:00, 1.0 mm at 10:00 and a 30 mph gust at 24:00.
MoisFixture moisNoaa() {
  MoisFixture m;
  m.jours[1] = jourCalme();
  m.jours[2] = jourCalme();
  auto& j2 = m.jours[2].enregistrements;
  j2[13].hiOutsideTemp = tempC(9);   // 14:00
  j2[4].lowOutsideTemp = tempC(-1);  // 05:00
  j2[9].rain = 0x2000 + 5;           // 10:00
  j2[23].hiWindSpeed = 300;          // 24:00
  return m;
}

MoisClimato litFixture(const MoisFixture& fixture, const ConfigTraitement& cfg, int annee, int mois) {
  test::DossierTemporaire dossier("noaa");
  const std::string chemin = (dossier.chemin() / "mois.wlk").string();
  EXPECT_TRUE(ecritMois(chemin, fixture));
  FichierWlk f;
  EXPECT_TRUE(ouvreFichierWlkChemin(chemin, f));
  MoisClimato m = litMoisClimato(reglagesLignes(cfg), f, annee, mois, "", "");
  fermeFichierWlk(f);
  return m;
}

TEST(NoaaReport, MonthlyLayoutLineByLine) {
  const ConfigTraitement cfg;
  ReglagesNoaa reglages;
  reglages.station_nom = "Lyon Bron";
  reglages.station_altitude = "200";
  reglages.station_latitude = "45.7275";
  reglages.station_longitude = "-4.9";
  const std::vector<std::string> obtenues =
      test::lignes(texteNoaaMois(reglages, litFixture(moisNoaa(), cfg, 2018, 1)));
  std::vector<std::string> attendues = {
      "                   MONTHLY CLIMATOLOGICAL SUMMARY for Jan. 2018",
      "",
      "",
      "NAME: Lyon Bron                  ",
      "ELEV: 200 meters    LAT: 45-43.65 N    LONG: 004-54.00 W",
      "",
      "",
      "                   TEMPERATURE (\xC2\xB0" "C), RAIN (mm), WIND SPEED (km/h)",
      "",
      "                                         HEAT   COOL         AVG",
      "      MEAN                               DEG    DEG          WIND                   DOM",
      "DAY   TEMP   HIGH   TIME    LOW   TIME   DAYS   DAYS   RAIN  SPEED   HIGH   TIME    DIR",
      std::string(87, '-'),
      " 01    4.0    6.0  01:00    2.0  01:00   14.3    0.0    0.0   16.1   32.2  01:00      0",
      " 02    4.0    9.0  14:00   -1.0  05:00   14.3    0.0    1.0   16.1   48.3  00:00      0",
  };
  for (int d = 3; d <= 31; ++d) attendues.push_back(" " + std::string(d < 10 ? "0" : "") + std::to_string(d));
  attendues.push_back(std::string(87, '-'));
  attendues.push_back("       4.0    9.0     02   -1.0     02   28.6    0.0    1.0   16.1   48.3     02      0");
  attendues.push_back("    ");
  ASSERT_EQ(obtenues.size(), attendues.size());
  for (std::size_t i = 0; i < attendues.size(); ++i) EXPECT_EQ(obtenues[i], attendues[i]) << "line " << i + 1;
  // Every row of values is as wide as its rules.
  EXPECT_EQ(obtenues[13].size(), 87u);
  EXPECT_EQ(obtenues[45].size(), 87u);
}

TEST(NoaaReport, UsUnitsAndBlankHeader) {
  const ConfigTraitement cfg;
  ReglagesNoaa reglages;
  reglages.unites_us = true;
  const std::vector<std::string> l = test::lignes(texteNoaaMois(reglages, litFixture(moisNoaa(), cfg, 2018, 1)));
  EXPECT_EQ(l[3], "NAME:                   ");
  EXPECT_EQ(l[4], "ELEV:     LAT:     LONG: ");
  EXPECT_EQ(l[7], "                   TEMPERATURE (\xC2\xB0" "F), RAIN (in), WIND SPEED (mph)");
  // 39.2 deg F under a base of 65: 25.8 degree days; 1.0 mm is 0.04 in.
  EXPECT_EQ(l[14], " 02   39.2   48.2  14:00   30.2  05:00   25.8    0.0   0.04   10.0   30.0  00:00      0");
}

TEST(NoaaReport, YearlyTablesSumUpTheirMonths) {
  ConfigTraitement cfg;
  const MoisClimato janvier = litFixture(moisNoaa(), cfg, 2018, 1);
  MoisFixture mars_fixture = moisNoaa();
  mars_fixture.jours[5] = jourCalme();
  mars_fixture.jours[5].enregistrements[11].hiOutsideTemp = tempC(31);
  const MoisClimato mars = litFixture(mars_fixture, cfg, 2018, 3);
  const std::vector<std::string> l = test::lignes(texteNoaaAnnee(ReglagesNoaa{}, 2018, {&janvier, &mars}));
  EXPECT_EQ(l[0], "                     CLIMATOLOGICAL SUMMARY for year 2018");
  EXPECT_EQ(l[11], " YR  MO   MAX    MIN    MEAN  DAYS    DAYS      HI  DAY     LOW  DAY     30      0      0    -20");
  EXPECT_EQ(l[12], std::string(96, '-'));
  // January: highs 6 and 9, lows 2 and -1; March adds a 31 deg.C day.
  EXPECT_EQ(l[13], "2018 01    7.5    0.5    4.0   28.6    0.0     9.0   02    -1.0   02      0      0      1      0");
  EXPECT_EQ(l[14], "2018 02");
  EXPECT_EQ(l[15], "2018 03   15.3    1.0    4.0   42.9    0.0    31.0   05    -1.0   02      1      0      1      0");
  EXPECT_EQ(l[25], std::string(96, '-'));
  // The year's means are over its days, not over its months.
  EXPECT_EQ(l[26], "          12.2    0.8    4.0   71.5    0.0    31.0  Mar    -1.0  Jan      1      0      2      0");
  const auto cherche = [&](const std::string& debut, const std::string& apres) {
    std::size_t i = 0;
    while (i < l.size() && l[i].find(apres) == std::string::npos) ++i;
    for (; i < l.size(); ++i)
      if (l[i].rfind(debut, 0) == 0) return l[i];
    return std::string();
  };
  // The year's row: the one after the section's second rule.
  const auto annuelle = [&](const std::string& apres) {
    std::size_t i = 0;
    while (i < l.size() && l[i].find(apres) == std::string::npos) ++i;
    int regles = 0;
    for (; i + 1 < l.size(); ++i)
      if (!l[i].empty() && l[i].find_first_not_of('-') == std::string::npos && ++regles == 2) return l[i + 1];
    return std::string();
  };
  const std::string pluie = "PRECIPITATION (mm)";
  EXPECT_EQ(cherche(" YR  MO  TOTAL", pluie), " YR  MO  TOTAL    DAY  DATE   0.30   3.00  30.00");
  EXPECT_EQ(cherche("2018 01", pluie), "2018 01    1.0    1.0    02      1      0      0");
  EXPECT_EQ(cherche("2018 03", pluie), "2018 03    1.0    1.0    02      1      0      0");
  EXPECT_EQ(annuelle(pluie), "           2.0    1.0   Jan      2      0      0");
  const std::string vent = "WIND SPEED (km/h)";
  EXPECT_EQ(cherche("2018 01", vent), "2018 01   16.1   48.3     02      0");
  EXPECT_EQ(annuelle(vent), "          16.1   48.3    Jan      0");
}

}  // namespace
}  // namespace brumex
