// weewx's archive rows from Davis records: the conversions into each unit
// system, the values weewx's own formulas give for dewpoint, wind chill and
// heat index (taken from weewx itself, to the last bit), and the instants of
// a month whose clock goes back or repeats a stamp.
#include "rows/weewx_records.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ctime>
#include <string>
#include <vector>

#include "support/month_writer.h"
#include "support/unit_support.h"

namespace brumex {
namespace {

using S = SystemeUnitesWeewx;

ReglagesWeewx reglages(S unites) {
  ReglagesWeewx r;
  r.unites = unites;
  r.fuseau = FuseauHoraire::utc();
  return r;
}

TEST(WeewxRecords, UnitSystemsByNameAndCode) {
  EXPECT_EQ(systemeUnitesWeewx("metricwx"), S::metricwx);
  EXPECT_EQ(systemeUnitesWeewx("METRIC"), S::metric);
  EXPECT_EQ(systemeUnitesWeewx("Us"), S::us);
  EXPECT_FALSE(systemeUnitesWeewx("SI").has_value());
  EXPECT_FALSE(systemeUnitesWeewx("").has_value());
  EXPECT_EQ(codeUsUnits(S::us), 1);
  EXPECT_EQ(codeUsUnits(S::metric), 16);
  EXPECT_EQ(codeUsUnits(S::metricwx), 17);
}

// One record in the three systems, against the physical values of its raw
// fields (68.0 F, 29.921 inHg, 10 mph, 5 tips of 0.2 mm, ...).
TEST(WeewxRecords, ValuesInEachUnitSystem) {
  weatherDataRecord r = enregistrementPlausible(60);
  r.outsideTemp = 680;
  r.barometer = 29921;
  r.windSpeed = 100;
  r.hiWindSpeed = 250;
  r.windDirection = 4;
  r.hiWindDirection = 255;
  r.rain = 0x2000 | 5;
  r.hiRainRate = 30;
  r.UV = 55;
  r.solarRad = 412;
  r.ET = 20;
  r.extraTemp[0] = 90 + 50;
  r.soilMoisture[0] = 42;
  struct Cas {
    S unites;
    double temperature, pression, vent, rafale, pluie, intensite, et, extra;
  };
  const Cas cas[] = {
      {S::metricwx, 20.0, 1013.2412, 4.4704, 11.176, 1.0, 6.0, 0.508, 10.0},
      {S::metric, 20.0, 1013.2412, 16.09344, 40.2336, 0.1, 0.6, 0.0508, 10.0},
      {S::us, 68.0, 29.921, 10.0, 25.0, 1.0 / 25.4, 6.0 / 25.4, 0.02, 50.0},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(std::string(nomSystemeUnites(c.unites)));
    const EnregistrementWeewx e = convertitEnregistrementWeewx(r, 1000, 5, reglages(c.unites));
    EXPECT_EQ(e.date_time, 1000);
    EXPECT_EQ(e.intervalle, 5);
    const auto& v = e.valeurs;
    EXPECT_DOUBLE_EQ(v[kOutTemp], c.temperature);
    EXPECT_NEAR(v[kBarometerWx], c.pression, 1e-4);
    EXPECT_DOUBLE_EQ(v[kWindSpeedWx], c.vent);
    EXPECT_DOUBLE_EQ(v[kWindGust], c.rafale);
    EXPECT_DOUBLE_EQ(v[kWindDir], 90.0);
    EXPECT_FALSE(aValeur(v[kWindGustDir]));
    EXPECT_DOUBLE_EQ(v[kRainWx], c.pluie);
    EXPECT_DOUBLE_EQ(v[kRainRate], c.intensite);
    EXPECT_DOUBLE_EQ(v[kEtWx], c.et);
    EXPECT_DOUBLE_EQ(v[kUvWx], 5.5);
    EXPECT_DOUBLE_EQ(v[kRadiation], 412.0);
    EXPECT_DOUBLE_EQ(v[kOutHumidity], 80.0);
    // Sensors absent by default are NULL whatever their bytes hold.
    EXPECT_FALSE(aValeur(v[kExtraTemp1Wx]));
    EXPECT_FALSE(aValeur(v[kSoilMoist1Wx]));
    ReglagesWeewx tous = reglages(c.unites);
    tous.capteur_present.fill(true);
    const EnregistrementWeewx avec = convertitEnregistrementWeewx(r, 1000, 5, tous);
    EXPECT_DOUBLE_EQ(avec.valeurs[kExtraTemp1Wx], c.extra);
    EXPECT_DOUBLE_EQ(avec.valeurs[kSoilMoist1Wx], 42.0);
    EXPECT_FALSE(aValeur(avec.valeurs[kLeafWet1Wx]));  // 255 in the record
  }
}

TEST(WeewxRecords, NoDataAndAbsentSensorsAreNull) {
  const EnregistrementWeewx vide = convertitEnregistrementWeewx(enregistrementVide(5), 0, 5, reglages(S::metricwx));
  for (std::size_t k = 0; k < kNombreColonnesWeewx; ++k)
    EXPECT_FALSE(aValeur(vide.valeurs[k])) << kNomsColonnesWeewx[k];
  weatherDataRecord r = enregistrementPlausible(5);
  r.outsideTemp = 32767;      // the outside sensor not heard
  r.rain = 0x3000 | 4;        // a collector the project does not know
  ReglagesWeewx sans_vent = reglages(S::metricwx);
  sans_vent.capteur_present[6] = false;  // wind speed
  const EnregistrementWeewx e = convertitEnregistrementWeewx(r, 0, 5, sans_vent);
  for (const std::size_t k : {kOutTemp, kDewpoint, kHeatindex, kWindchill, kRainWx, kRainRate, kWindSpeedWx, kWindGust})
    EXPECT_FALSE(aValeur(e.valeurs[k])) << kNomsColonnesWeewx[k];
  EXPECT_TRUE(aValeur(e.valeurs[kWindDir]));
  EXPECT_TRUE(aValeur(e.valeurs[kInTemp]));
}

// Values weewx 5's wxformulas gives for the same inputs, printed with
// repr(): every branch of the three formulas, in each system.
TEST(WeewxRecords, DerivedValuesAreWeewxsToTheLastBit) {
  struct Cas {
    const char* quoi;
    double obtenu, attendu;
  };
  const double nan = std::nan("");
  const Cas cas[] = {
      {"dewpointF(68, 50)", pointDeRoseeWeewx(68, 50, S::us), 48.6577297077385},
      {"dewpointF(-10, 50)", pointDeRoseeWeewx(-10, 50, S::us), -23.4787315443902},
      {"dewpointC(20, 96)", pointDeRoseeWeewx(20.0, 96.0, S::metricwx), 19.341296422275576},
      {"dewpointC(-10, 50)", pointDeRoseeWeewx(-10, 50, S::metric), -18.430347949159763},
      {"windchillF(45, 20)", refroidissementEolienWeewx(45, 20, S::us), 37.040286991435124},
      {"windchillF(55, 20)", refroidissementEolienWeewx(55, 20, S::us), 55.0},
      {"windchillF(45, 3)", refroidissementEolienWeewx(45, 3.0, S::us), 45.0},
      {"windchillF(-5, 20)", refroidissementEolienWeewx(-5, 20, S::us), -28.55472379179421},
      {"windchillMetric(5, 30)", refroidissementEolienWeewx(5, 30, S::metric), 0.0678518104213705},
      {"windchillMetricWX(5, 30)", refroidissementEolienWeewx(5, 30, S::metricwx), -3.6094766446184243},
      {"windchillMetric(-3.5, 1)", refroidissementEolienWeewx(-3.5, 1.0, S::metric), -3.5000000000000004},
      {"heatindexF(75, 50)", indiceDeChaleurWeewx(75.0, 50.0, S::us), 74.55},
      {"heatindexF(90, 95)", indiceDeChaleurWeewx(90.0, 95.0, S::us), 126.62320359999987},
      {"heatindexF(100, 10)", indiceDeChaleurWeewx(100.0, 10.0, S::us), 94.12248266218747},
      {"heatindexF(85, 90)", indiceDeChaleurWeewx(85.0, 90.0, S::us), 101.78080360000013},
      {"heatindexF(35, 50)", indiceDeChaleurWeewx(35.0, 50.0, S::us), 35.0},
      {"heatindexC(32, 60)", indiceDeChaleurWeewx(32.0, 60.0, S::metricwx), 37.07428412177792},
      {"heatindexC(2, 80)", indiceDeChaleurWeewx(2.0, 80.0, S::metric), 2.000000000000001},
  };
  for (const Cas& c : cas) EXPECT_EQ(c.obtenu, c.attendu) << c.quoi;
  EXPECT_FALSE(aValeur(pointDeRoseeWeewx(20.0, 0.0, S::metricwx)));
  EXPECT_FALSE(aValeur(pointDeRoseeWeewx(nan, 50.0, S::us)));
  EXPECT_FALSE(aValeur(refroidissementEolienWeewx(5.0, nan, S::metric)));
  EXPECT_FALSE(aValeur(indiceDeChaleurWeewx(nan, 50.0, S::metricwx)));
}

// Paris local time as mktime gives it, independent of the code under test.
std::int64_t paris(int annee, int mois, int jour, int minutes, int ete) {
  std::tm tm{};
  tm.tm_year = annee - 1900;
  tm.tm_mon = mois - 1;
  tm.tm_mday = jour;
  tm.tm_min = minutes;
  tm.tm_isdst = ete;
  return static_cast<std::int64_t>(std::mktime(&tm));
}

struct Lecture {
  MoisWeewx mois;
  std::vector<std::int64_t> instants;
};

// October 2016 in Paris with `stamps` on the 30th, the night the clock went
// back at 03:00 summer time; each record's outside temperature (deg F) is
// its place in the day, to tell which one stayed.
Lecture litOctobre(const std::vector<int>& stamps) {
  MoisFixture m;
  JourFixture& j = m.jours[30];
  j.present = true;
  j.ds1 = resume1Vide();
  j.ds2 = resume2Vide();
  for (std::size_t i = 0; i < stamps.size(); ++i) {
    weatherDataRecord r = enregistrementPlausible(stamps[i]);
    r.outsideTemp = static_cast<std::int16_t>(10 * static_cast<int>(i));
    j.enregistrements.push_back(r);
  }
  test::DossierTemporaire dossier("weewx-records-");
  const std::string chemin = (dossier.chemin() / "2016-10.wlk").string();
  Lecture l;
  if (!ecritMois(chemin, m)) return l;
  FichierWlk f;
  if (!ouvreFichierWlkChemin(chemin, f)) return l;
  std::array<bool, 32> jours{};
  jours.fill(true);
  ReglagesWeewx r;
  r.unites = S::us;  // whole deg F: the place reads back exactly
  r.fuseau = *FuseauHoraire::nomme("Europe/Paris");
  l.mois = enregistrementsWeewx(f, 2016, 10, jours, r);
  for (const EnregistrementWeewx& e : l.mois.enregistrements) l.instants.push_back(e.date_time);
  return l;
}

TEST(WeewxRecords, TheHourRepeatedWhenTheClockGoesBackKeepsEachRecordsInstant) {
  // 02:00 to 03:00 summer time, then the clock back: 02:05 to 03:10 winter time.
  const Lecture l = litOctobre({115, 120, 150, 175, 180, 125, 150, 175, 180, 185, 190});
  EXPECT_EQ(l.mois.doublons, 0u);
  const std::vector<std::int64_t> attendus = {
      paris(2016, 10, 30, 115, 1), paris(2016, 10, 30, 120, 1), paris(2016, 10, 30, 150, 1),
      paris(2016, 10, 30, 175, 1), paris(2016, 10, 30, 180, 1),
      paris(2016, 10, 30, 125, 0), paris(2016, 10, 30, 150, 0), paris(2016, 10, 30, 175, 0),
      paris(2016, 10, 30, 180, 0), paris(2016, 10, 30, 185, 0), paris(2016, 10, 30, 190, 0)};
  // 03:00 summer time does not exist as a reading: it is 01:00 UTC.
  EXPECT_EQ(attendus[4], test::utc(2016, 10, 30, 1, 0));
  EXPECT_EQ(l.instants, attendus);
  // Each record stayed, in the file's order.
  ASSERT_EQ(l.mois.enregistrements.size(), 11u);
  for (std::size_t i = 0; i < 11; ++i)
    EXPECT_DOUBLE_EQ(l.mois.enregistrements[i].valeurs[kOutTemp], static_cast<double>(i)) << i;
}

TEST(WeewxRecords, RecordsThatStillShareAnInstantKeepTheFirst) {
  // Stamps that never go back but repeat (02:05 twice, 12:00 twice): the
  // later one of each pair is left out.
  const Lecture l = litOctobre({120, 125, 125, 130, 720, 720, 725});
  EXPECT_EQ(l.mois.doublons, 2u);
  ASSERT_EQ(l.mois.enregistrements.size(), 5u);
  std::vector<double> temperatures;
  for (const EnregistrementWeewx& e : l.mois.enregistrements) temperatures.push_back(e.valeurs[kOutTemp]);
  EXPECT_EQ(temperatures, (std::vector<double>{0.0, 1.0, 3.0, 4.0, 6.0}));
  for (std::size_t i = 1; i < l.instants.size(); ++i) EXPECT_LT(l.instants[i - 1], l.instants[i]);
}

}  // namespace
}  // namespace brumex
