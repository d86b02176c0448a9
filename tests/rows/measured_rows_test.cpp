// Measured-data rows: the record loop over fixture months, the wdata rows at
// several export intervals, the interval statistics, the record stamped 24:00,
// the last-row mark and the period bounds.
#include "rows/measured_rows.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "station/catalogue.h"
#include "support/month_writer.h"
#include "support/record_loop.h"
#include "support/row_capture.h"
#include "support/unit_support.h"
#include "base/period.h"
#include "base/time_base.h"

namespace brumex {
namespace {

using test::hm;
using test::lignesDe;

using Passe = test::PasseMesures;

// The values of a plausible record in the default units (deg.C, %, hPa, km/h,
// secteur, mm, mm/h), French names, from outsideTemp to forecast.
constexpr const char* kValeursPlausibles =
    "15.0;15.3;14.7;20.0;1015.9;80.0;55.0;0.000;0.000;8.0;19.3;SO;OSO;115;-999;-999;0.0;-999;-999;23;";

// The same for a row whose interval holds several records: numWindSamples is
// their sum.
std::string valeursPlausibles(const std::string& echantillons) {
  return "15.0;15.3;14.7;20.0;1015.9;80.0;55.0;0.000;0.000;8.0;19.3;SO;OSO;" + echantillons +
         ";-999;-999;0.0;-999;-999;23;";
}

// What the record loop printed, after the reader's opening line.
std::string apresOuverture(const std::string& sortie) {
  const auto fin = sortie.find("...\n");
  return fin == std::string::npos ? sortie : sortie.substr(fin + 4);
}

MoisFixture moisDeJours(int premier, int dernier, int intervalle) {
  MoisFixture m;
  for (int d = premier; d <= dernier; ++d) m.jours[d] = jourComplet(intervalle);
  return m;
}

// ---------------------------------------------------------------------------
// Rows at the export intervals, over 5-minute records.

TEST(WdataRows, EveryIntervalWritesTheRowsOfItsMultiples) {
  struct Cas {
    int intervalle;
    std::size_t nb_lignes;
    const char* premiere;
    const char* derniere;
    const char* echantillons;  // numWindSamples, summed over the interval
  };
  // 2 days of 5-minute records, period 2018-01-01 00:00 to 2018-01-02 24:00:
  // the record stamped 24:00 of the 2nd closes the last row, dated the 3rd.
  const Cas cas[] = {
      {1, 576, "01/01/2018;00:05;", "03/01/2018;00:00;", "115"},
      {5, 576, "01/01/2018;00:05;", "03/01/2018;00:00;", "115"},
      {60, 48, "01/01/2018;01:00;", "03/01/2018;00:00;", "1380"},
      {1440, 2, "02/01/2018;00:00;", "03/01/2018;00:00;", "33120"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.intervalle);
    Passe p;
    p.cfg.intervalle_wdata = c.intervalle;
    p.lance(moisDeJours(1, 2, 5), "20180101", "20180102");
    ASSERT_EQ(p.wdata.size(), c.nb_lignes);
    const std::string v = valeursPlausibles(c.echantillons);
    EXPECT_EQ(p.wdata.front(), c.premiere + v);
    EXPECT_EQ(p.wdata.back(), c.derniere + v);
  }
}

TEST(WdataRows, RecordingIntervalMessageShowsTheMinuteOfTheFirstStamp) {
  struct Cas {
    int intervalle_station;
    const char* attendu;
  };
  const Cas cas[] = {
      {5, "  - Intervalle d'enregistrement entre 2 mesures : 5 minute(s)\n\n"},
      {60, "  - Intervalle d'enregistrement entre 2 mesures : 0 minute(s)\n\n"},
  };
  for (const Cas& c : cas) {
    Passe p;
    p.lance(moisDeJours(1, 2, c.intervalle_station), "201801");
    EXPECT_EQ(apresOuverture(p.sortie.str()), c.attendu);
  }
}

// ---------------------------------------------------------------------------
// Interval statistics.

// Hour 00:05 to 01:00 of 1 January 2018 with known extremes, rain and gusts;
// the closing record at 01:00 has no rain and the weakest values.
MoisFixture moisHeureConnue() {
  MoisFixture m = moisDeJours(1, 1, 5);
  auto& e = m.jours[1].enregistrements;  // e[i] is stamped 5 * (i + 1)
  e[1].rain = 0x2002;                    // 00:10, 2 tips of 0.2 mm
  e[3].lowOutsideTemp = 300;             // 00:20, 30.0 F
  e[6].hiOutsideTemp = 700;              // 00:35, 70.0 F
  e[8].hiWindSpeed = 300;                // 00:45, 30 mph from the E
  e[8].hiWindDirection = 4;
  e[9].rain = 0x2001;                    // 00:50
  e[9].hiRainRate = 30;                  // 30 tips/h of the 0.2 mm collector
  e[10].numWindSamples = 0;
  return m;
}

TEST(WdataStatistics, HourlyRowAggregatesTheTwelveRecordsOfItsHour) {
  Passe p;
  p.cfg.intervalle_wdata = 60;
  p.lance(moisHeureConnue(), "20180101", "20180101");
  ASSERT_FALSE(p.wdata.empty());
  // max 21.1, min -1.1, rain 0.6 mm, rate 6 mm/h, gust 48.3 km/h from E,
  // 11 x 115 samples; the instantaneous columns are those of 01:00.
  EXPECT_EQ(p.wdata[0],
            "01/01/2018;01:00;15.0;21.1;-1.1;20.0;1015.9;80.0;55.0;0.600;6.000;8.0;48.3;SO;E;1265;"
            "-999;-999;0.0;-999;-999;23;");
  // The next hour starts afresh.
  EXPECT_EQ(p.wdata[1], std::string("01/01/2018;02:00;") +
                            "15.0;15.3;14.7;20.0;1015.9;80.0;55.0;0.000;0.000;8.0;19.3;SO;OSO;1380;"
                            "-999;-999;0.0;-999;-999;23;");
}

// A day of 1-minute records without its 07:00 record, and a next day whose
// data stop at 13:30: the clock bounds the intervals, not the records.
MoisFixture moisSansSeptHeures() {
  MoisFixture m = moisDeJours(1, 1, 1);
  m.jours[2] = jourAvecEnregistrements(hm(13, 30), 1);
  for (int d : {1, 2}) {
    for (auto& r : m.jours[static_cast<std::size_t>(d)].enregistrements) {
      if (r.packedTime % 7 == 0) r.rain = 0x2001;  // one tip of 0.2 mm
    }
  }
  auto& e = m.jours[1].enregistrements;  // e[i] is stamped i + 1
  e[hm(6, 30) - 1].lowOutsideTemp = 300;  // -1.1 C
  e[hm(6, 59) - 1].outsideTemp = 100;     // -12.2 C
  e[hm(7, 30) - 1].hiOutsideTemp = 700;   // 21.1 C
  e.erase(e.begin() + hm(7, 0) - 1);
  m.jours[2].enregistrements.back().outsideTemp = 100;  // 13:30
  return m;
}

TEST(WdataIntervals, IntervalsFollowTheClockWhateverRecordsAreMissing) {
  int basculements = 0;
  const MoisFixture m = moisSansSeptHeures();
  for (int d : {1, 2}) {
    for (const auto& r : m.jours[static_cast<std::size_t>(d)].enregistrements) basculements += r.rain & 0x0FFF;
  }
  struct Cas {
    int intervalle;
    std::vector<std::string> lignes;  // rows checked, by their stamps
    std::size_t nb_lignes;
  };
  const Cas cas[] = {
      // 07:00: 06:01 to 06:59, its instantaneous values those of 06:59;
      // 08:00: 07:01 to 08:00 only; 14:00: 13:01 to 13:30, where the data stop.
      {60,
       {"01/01/2018;07:00;-12.2;15.3;-1.1;", "01/01/2018;08:00;15.0;21.1;14.7;", "02/01/2018;14:00;-12.2;15.3;14.7;"},
       24 + 14},
      {1440, {"02/01/2018;00:00;15.0;21.1;-1.1;", "03/01/2018;00:00;-12.2;15.3;14.7;"}, 2},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.intervalle);
    Passe p;
    p.cfg.intervalle_wdata = c.intervalle;
    p.cfg.parametres_wdata = "/outsideTemp/hiOutsideTemp/lowOutsideTemp/rain/numWindSamples/";
    p.lance(m, "201801");
    ASSERT_EQ(p.wdata.size(), c.nb_lignes);
    std::map<std::string, std::string> par_heure;
    double pluie = 0.0;
    for (const std::string& l : p.wdata) {
      par_heure[l.substr(0, 17)] = l;
      pluie += std::stod(test::champs(l, ';')[5]);
    }
    for (const std::string& attendu : c.lignes) {
      EXPECT_EQ(par_heure[attendu.substr(0, 17)].substr(0, attendu.size()), attendu);
    }
    EXPECT_NEAR(pluie, basculements * 0.2, 1e-6 * static_cast<double>(p.wdata.size()));
    if (c.intervalle == 60) {
      // numWindSamples counts the records of each row: 59, 60, 30.
      EXPECT_EQ(test::champs(par_heure["01/01/2018;07:00;"], ';')[6], std::to_string(59 * 115));
      EXPECT_EQ(test::champs(par_heure["01/01/2018;08:00;"], ';')[6], std::to_string(60 * 115));
      EXPECT_EQ(test::champs(par_heure["02/01/2018;14:00;"], ';')[6], std::to_string(30 * 115));
    }
  }
}

TEST(WdataStatistics, IntervalWithoutValidValueIsWrittenMissingNotAsResetValue) {
  MoisFixture m = moisDeJours(1, 1, 5);
  // The first hour: outside sensor not heard, no rain data (so no collector
  // for the rain rate either).
  for (int i = 0; i < 12; ++i) {
    auto& r = m.jours[1].enregistrements[static_cast<std::size_t>(i)];
    r.outsideTemp = r.hiOutsideTemp = r.lowOutsideTemp = -32768;
    r.rain = 0x8000;
    r.hiWindSpeed = -32768;
  }
  m.jours[1].enregistrements[12].outsideTemp = 32767;  // 01:05
  Passe p;
  p.cfg.intervalle_wdata = 60;
  p.lance(m, "20180101", "20180101");
  ASSERT_GE(p.wdata.size(), 2u);
  EXPECT_EQ(p.wdata[0],
            "01/01/2018;01:00;-999;-999;-999;20.0;1015.9;80.0;55.0;-999;-999;8.0;-999;SO;-999;"
            "1380;-999;-999;0.0;-999;-999;23;");
  Passe q;
  q.cfg.intervalle_wdata = 5;
  q.lance(m, "20180101", "20180101");
  EXPECT_EQ(q.wdata[12].substr(0, 37), "01/01/2018;01:05;-999;15.3;14.7;20.0;");
}

TEST(WdataStatistics, RainRateTakesTheCollectorOfTheRecordsRain) {
  struct Cas {
    std::uint16_t rain, rate;
    const char* attendu;  // rain and rate columns
  };
  const Cas cas[] = {
      {0x2000, 10, "0.000;2.000;"},   // 10 tips/h of 0.2 mm
      {0x1001, 10, "0.254;2.540;"},   // 10 tips/h of 0.01 in
      {0x1000, 0x2005, "0.000;1.000;"},  // the rate's own collector bits win
  };
  for (const Cas& c : cas) {
    MoisFixture m = moisDeJours(1, 1, 5);
    m.jours[1].enregistrements[0].rain = c.rain;
    m.jours[1].enregistrements[0].hiRainRate = c.rate;
    Passe p;
    p.cfg.intervalle_wdata = 5;
    p.lance(m, "20180101", "20180101");
    ASSERT_FALSE(p.wdata.empty());
    const std::string attendu = std::string("01/01/2018;00:05;15.0;15.3;14.7;20.0;1015.9;80.0;55.0;") +
                                c.attendu;
    EXPECT_EQ(p.wdata[0].substr(0, attendu.size()), attendu);
  }
}

// An interval's extremes are those of the converted values, whatever the raw
// values that led to them: a larger raw value that converts alike keeps the
// first record's gust direction, and a rain rate of another collector is
// compared in millimetres, not by its raw bits.
TEST(WdataStatistics, ExtremesFollowTheConvertedValuesNotTheRawOnes) {
  struct Rafale {
    std::size_t indice;
    std::int16_t vitesse;
    std::uint8_t direction;
  };
  struct Cas {
    const char* nom;
    std::vector<Rafale> rafales;
    std::vector<std::pair<std::size_t, std::uint16_t>> intensites;
    const char* attendu;  // rate;gust;gust direction
  };
  const Cas cas[] = {
      {"same force", {{2, 300, 0}, {5, 305, 8}}, {}, "0.000;6;N"},
      {"stronger force", {{2, 300, 0}, {5, 305, 8}, {7, 400, 4}}, {}, "0.000;8;E"},
      {"rate of the larger collector first", {}, {{3, 0x1000 | 20}, {6, 0x2000 | 10}}, "5.080;3;OSO"},
      {"rate of the larger collector last", {}, {{3, 0x2000 | 10}, {6, 0x1000 | 20}}, "5.080;3;OSO"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    MoisFixture m = moisDeJours(1, 1, 5);
    auto& e = m.jours[1].enregistrements;
    for (const Rafale& r : c.rafales) {
      e[r.indice].hiWindSpeed = r.vitesse;
      e[r.indice].hiWindDirection = r.direction;
    }
    for (const auto& [indice, intensite] : c.intensites) e[indice].hiRainRate = intensite;
    Passe p;
    p.cfg.intervalle_wdata = 60;
    p.cfg.unite_vent_force = 22;
    p.cfg.parametres_wdata = "/hiRainRate/hiWindSpeed/hiWindDirection/";
    p.lance(m, "20180101", "20180101");
    ASSERT_FALSE(p.wdata.empty());
    EXPECT_EQ(p.wdata[0], std::string("01/01/2018;01:00;") + c.attendu + ";");
  }
}

// ---------------------------------------------------------------------------
// Columns and their texts.

TEST(WdataColumns, ExtraSensorsAreWrittenEachFromItsOwnField) {
  MoisFixture m = moisDeJours(1, 1, 5);
  auto& r = m.jours[1].enregistrements[0];
  r.leafTemp[0] = 150;    // 60 F
  r.soilTemp[1] = 122;    // 32 F
  r.extraTemp[6] = 40;    // -50 F
  r.leafWetness[2] = 7;
  r.soilMoisture[5] = 42;
  r.extraHum[0] = 65;     // extraHum3 stays absent
  Passe p;
  p.cfg.intervalle_wdata = 5;
  p.cfg.parametres_wdata =
      "/leafTemp1/leafWetness3/soilTemp2/soilMoisture6/extraTemp7/extraHum1/extraHum3/";
  p.lance(m, "20180101", "20180101");
  ASSERT_FALSE(p.wdata.empty());
  EXPECT_EQ(p.wdata[0], "01/01/2018;00:05;15.6;7;0.0;42;-45.6;65.0;-999;");
}

TEST(WdataColumns, DirectionTextFollowsTheDirectionUnit) {
  struct Cas {
    int unite;
    char locale;
    const char* attendu;
  };
  const Cas cas[] = {
      {23, 'f', "01/01/2018;00:05;10;11;"},
      {24, 'f', "01/01/2018;00:05;SO;OSO;"},
      {24, 'e', "01/01/2018;00:05;SW;WSW;"},
      {25, 'f', "01/01/2018;00:05;225;248;"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.unite);
    Passe p;
    p.cfg.intervalle_wdata = 5;
    p.cfg.unite_vent_direction = c.unite;
    p.cfg.locale = c.locale;
    p.cfg.parametres_wdata = "/hiWindSpeed/windDirection/hiWindDirection/";
    p.lance(moisDeJours(1, 1, 5), "20180101", "20180101");
    ASSERT_FALSE(p.wdata.empty());
    EXPECT_EQ(p.wdata[0], std::string(c.attendu).replace(17, 0, "19.3;"));
    EXPECT_TRUE(p.journal.empty());
  }
}

TEST(WdataColumns, UnknownDirectionUnitLeavesEmptyFieldsAndWarnsInTheLog) {
  Passe p;
  p.cfg.intervalle_wdata = 60;
  p.cfg.unite_vent_direction = 45;
  p.cfg.parametres_wdata = "/hiWindSpeed/windDirection/hiWindDirection/";
  p.lance(moisDeJours(1, 1, 5), "201801010000", "201801010100");
  ASSERT_EQ(p.wdata.size(), 1u);
  EXPECT_EQ(p.wdata[0], "01/01/2018;01:00;19.3;;;");
  // 12 records, each with both directions.
  ASSERT_EQ(p.journal.size(), 24u);
  EXPECT_NE(p.journal[0].find("] Warning: weatherDataRecord: unite1 de direction de vent inconnue !!"),
            std::string::npos);
  EXPECT_NE(p.journal[1].find("] Warning: weatherDataRecord: unite2 de direction de vent inconnue !!"),
            std::string::npos);
}

TEST(WdataColumns, GustDirectionIsMissingWhenTheGustIsNotExported) {
  Passe p;
  p.cfg.intervalle_wdata = 5;
  p.cfg.parametres_wdata = "/windDirection/hiWindDirection/";
  p.lance(moisDeJours(1, 1, 5), "20180101", "20180101");
  ASSERT_FALSE(p.wdata.empty());
  EXPECT_EQ(p.wdata[0], "01/01/2018;00:05;SO;-999;");
}

// ---------------------------------------------------------------------------
// The record stamped 24:00 and the period bounds.

TEST(WdataRows, RecordStampedMidnightIsTheNextDaysZeroHour) {
  struct Cas {
    const char* d1;
    const char* d2;
    int premier_jour;
    const char* attendu;  // last row
  };
  const Cas cas[] = {
      {"201801150000", "201801152400", 15, "16/01/2018;00:00;"},
      {"201801310000", "201801312400", 31, "01/02/2018;00:00;"},
      {"201712310000", "201712312400", 31, "01/01/2018;00:00;"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.d1);
    Passe p;
    p.cfg.intervalle_wdata = 1440;
    p.lance(moisDeJours(c.premier_jour, c.premier_jour, 5), c.d1, c.d2);
    ASSERT_EQ(p.wdata.size(), 1u);
    EXPECT_EQ(p.wdata[0], c.attendu + valeursPlausibles("33120"));
  }
}

TEST(WdataRows, SqlMidnightRowCarriesTheNextDayAndItsInstantAndIsTheOnlyLast) {
  Passe p;
  p.cfg.intervalle_wdata = 60;
  p.cfg.format_export = FormatExport::sql;
  p.cfg.parametres_wdata = "/outsideTemp/";
  p.lance(moisDeJours(30, 31, 5), "201801310000", "201801312400");
  Messages m;
  const long long minuit = chaineDateEnDate("201802010000", m);
  ASSERT_EQ(p.wdata.size(), 24u);
  EXPECT_EQ(p.wdata.back(), "('2018-02-01 00:00:00', '" + std::to_string(minuit) + "', '15.0');");
  for (std::size_t i = 0; i + 1 < p.wdata.size(); ++i) {
    EXPECT_EQ(p.wdata[i].back(), ',') << p.wdata[i];
  }
}

TEST(WdataRows, LastRowMarkFallsOnTheRowWhoseIntervalPassesTheEnd) {
  struct Cas {
    int intervalle;
    const char* d2;
    const char* derniere;
  };
  const Cas cas[] = {
      {60, "201801201200", "('2018-01-20 12:00:00'"},
      {60, "20180120", "('2018-01-21 00:00:00'"},
      {5, "20180120", "('2018-01-21 00:00:00'"},
      {5, "201801202359", "('2018-01-20 23:55:00'"},  // a typed end is kept
      {1440, "201801202400", "('2018-01-21 00:00:00'"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.d2);
    Passe p;
    p.cfg.intervalle_wdata = c.intervalle;
    p.cfg.format_export = FormatExport::sql;
    p.cfg.parametres_wdata = "/outsideTemp/";
    p.lance(moisDeJours(19, 21, 5), "20180119", c.d2);
    ASSERT_FALSE(p.wdata.empty());
    int marquees = 0;
    for (const auto& l : p.wdata) marquees += l.back() == ';' ? 1 : 0;
    EXPECT_EQ(marquees, 1);
    EXPECT_EQ(p.wdata.back().back(), ';');
    EXPECT_EQ(p.wdata.back().rfind(c.derniere, 0), 0u) << p.wdata.back();
  }
}

TEST(WdataRows, PeriodBoundsSelectTheRecordsAndTheFirstRowCoversFromTheStart) {
  MoisFixture m = moisDeJours(14, 21, 5);
  m.jours[14].enregistrements[287].hiOutsideTemp = 900;  // 14th 24:00, outside the period
  Passe debut;
  debut.cfg.intervalle_wdata = 60;
  debut.cfg.parametres_wdata = "/hiOutsideTemp/";
  debut.lance(m, "20180115");
  ASSERT_EQ(debut.wdata.size(), 7u * 24u);  // 15/01 01:00 to 22/01 00:00
  EXPECT_EQ(debut.wdata.front(), "15/01/2018;01:00;15.3;");
  EXPECT_EQ(debut.wdata.back(), "22/01/2018;00:00;15.3;");

  Passe fin;
  fin.cfg.intervalle_wdata = 5;
  fin.lance(m, "20180115", "201801201200");
  EXPECT_EQ(fin.wdata.front(), "15/01/2018;00:05;" + std::string(kValeursPlausibles));
  EXPECT_EQ(fin.wdata.back(), "20/01/2018;12:00;" + std::string(kValeursPlausibles));
  EXPECT_EQ(fin.wdata.size(), 5u * 288u + 144u);
}

TEST(WdataRows, KindsWithoutWdataWriteNoRowAndDailyKindsReadNoRecord) {
  struct Cas {
    TypeExport type;
    std::size_t nb_wdata;
    const char* sortie;
  };
  const Cas cas[] = {
      {TypeExport::resume3, 0, "  - Intervalle d'enregistrement entre 2 mesures : 5 minute(s)\n\n"},
      {TypeExport::resume1, 0, ""},
      {TypeExport::all, 288, "  - Intervalle d'enregistrement entre 2 mesures : 5 minute(s)\n\n"},
  };
  for (const Cas& c : cas) {
    Passe p;
    p.cfg.type_export = c.type;
    p.cfg.intervalle_wdata = 5;
    p.lance(moisDeJours(1, 1, 5), "20180101", "20180101");
    EXPECT_EQ(p.wdata.size(), c.nb_wdata);
    EXPECT_EQ(apresOuverture(p.sortie.str()), c.sortie);
  }
}

TEST(WdataIntervals, InvalidIntervalInAResume3RunDoesNotDivideByZero) {
  Passe p;
  p.cfg.type_export = TypeExport::resume3;
  p.cfg.intervalle_wdata = 0;
  p.lance(moisDeJours(1, 2, 5), "201801");
  EXPECT_TRUE(p.wdata.empty());
  // Day 1 closes at 07:00 on day 2; day 2, where the data stop, at their end.
  EXPECT_EQ(p.resume3.size(), 2u);
}

// ---------------------------------------------------------------------------
// The two real month files.

// The rain of the rows summed per day is checked end to end against the tips.
TEST(RealArchives, TemperaturesArePlausibleAndRainRatesAreWholeTips) {
  BRUMEX_EXIGE_ARCHIVES_REELLES();
  struct Cas {
    const char* annee;
    const char* mois;
    float basculement;  // mm of one tip of the station's collector
  };
  const Cas cas[] = {{"2016", "04", 0.254f}, {"2012", "02", 0.2f}};
  const std::string repertoire = test::dossierArchivesReelles();
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.annee);
    for (int intervalle : {1, 10, 60}) {
      SCOPED_TRACE(intervalle);
      Passe p;
      p.cfg.intervalle_wdata = intervalle;
      p.cfg.parametres_wdata = "/outsideTemp/hiOutsideTemp/lowOutsideTemp/insideTemp/rain/hiRainRate/";
      p.cfg.date_debut = std::string(c.annee) + c.mois;
      p.periode = test::moisDe(p.cfg);
      p.lanceSurRepertoire(repertoire);
      ASSERT_FALSE(p.wdata.empty());

      for (const auto& ligne : p.wdata) {
        const auto f = test::champs(ligne, ';');
        ASSERT_EQ(f.size(), 8u) << ligne;
        for (std::size_t i = 2; i < 6; ++i) {
          if (f[i] == "-999") continue;
          const double t = std::stod(f[i]);
          EXPECT_TRUE(t > -30.0 && t < 45.0) << ligne;
        }
        if (f[7] != "-999") {
          const double tips = std::stod(f[7]) / c.basculement;
          EXPECT_NEAR(tips, std::round(tips), 0.01) << ligne;
        }
      }
    }
  }
}

}  // namespace
}  // namespace brumex
