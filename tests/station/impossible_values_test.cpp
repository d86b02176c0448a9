// The raw values no sensor can measure, on both sides of each bound, and
// the directions that go with a missing speed; the stamps a walk can place.
#include "station/impossible_values.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <utility>

#include "support/month_writer.h"

namespace brumex {
namespace {

// One field of an archive record, a raw value, and whether the reader keeps
// it (else it comes back at its no-data marker).
struct Cas {
  const char* nom;
  // A pointer to member lets one loop write and read back any 16-bit field of the record.
  std::int16_t weatherDataRecord::*champ;
  std::int16_t brut;
  // When false, the field is expected to become kAbsent16; when true, to keep brut unchanged.
  bool garde;
};

// Temperatures are raw tenths of a degree Fahrenheit and both bounds are inclusive: -1480 is
// -148.0 deg F, or (-148 - 32) / 1.8 = -100 deg C, and is kept, while -1481 is not. Humidities are
// tenths of a percent, so 1000 is the last one kept.
TEST(ImpossibleValues, RecordFieldsOutsideWhatASensorMeasuresAreMissing) {
  using R = weatherDataRecord;
  const Cas cas[] = {
      {"outsideTemp", &R::outsideTemp, -1480, true},  // -100 deg C
      {"outsideTemp", &R::outsideTemp, -1481, false},
      {"outsideTemp", &R::outsideTemp, 2120, true},  // +100 deg C
      {"outsideTemp", &R::outsideTemp, 2121, false},
      {"hiOutsideTemp", &R::hiOutsideTemp, 20000, false},
      {"lowOutsideTemp", &R::lowOutsideTemp, -20000, false},
      {"insideTemp", &R::insideTemp, 32767, false},
      {"barometer", &R::barometer, 0, true},
      {"barometer", &R::barometer, -1, false},
      {"outsideHum", &R::outsideHum, 0, true},
      {"outsideHum", &R::outsideHum, 1000, true},
      {"outsideHum", &R::outsideHum, 1001, false},
      {"insideHum", &R::insideHum, -1, false},
      {"windSpeed", &R::windSpeed, 0, true},
      {"windSpeed", &R::windSpeed, -1591, false},
      {"hiWindSpeed", &R::hiWindSpeed, -1, false},
      {"solarRad", &R::solarRad, 1800, true},
      {"hisolarRad", &R::hisolarRad, -5, false},
  };
  for (const Cas& c : cas) {
    // Starts from a record that passes whole, so that the field under test is the only possible
    // cause of a change.
    weatherDataRecord r = enregistrementPlausible(600);
    r.*c.champ = c.brut;
    retireValeursImpossibles(r);
    EXPECT_EQ(r.*c.champ, c.garde ? c.brut : kAbsent16) << c.nom << " " << c.brut;
    // Puts the plausible value back in the tested field; comparing the whole record then shows
    // whether any other field was touched.
    r.*c.champ = enregistrementPlausible(600).*c.champ;
    EXPECT_EQ(r, enregistrementPlausible(600)) << c.nom << ": the other fields are kept";
  }
}

// The high bits of a rain word tell the collector and the low ones the count: 0x2003 is 3 tips of
// the 0x2000 collector. Rain and rate are judged apart, so 0x3004 goes missing while its rate
// 0x0010 stays, and the rate 0x6001 goes while its rain stays.
TEST(ImpossibleValues, RainOfAnUnknownCollectorAndHumiditiesOverAHundredAreMissing) {
  const struct {
    std::uint16_t rain, hiRainRate, rain_lu, rate_lu;
  } pluies[] = {
      {0x2003, 0x0010, 0x2003, 0x0010},        // 0.2 mm tips, rate with the rain's collector
      {0x1000, 0x1005, 0x1000, 0x1005},        // a rate with its own collector bits
      {0x3004, 0x0010, kMotifAbsent, 0x0010},  // 1 mm collector: no conversion
      {0x2000, 0x6001, 0x2000, kMotifAbsent},
      {kMotifAbsent, 0, kMotifAbsent, 0},
  };
  for (const auto& p : pluies) {
    weatherDataRecord r = enregistrementPlausible(600);
    r.rain = p.rain;
    r.hiRainRate = p.hiRainRate;
    retireValeursImpossibles(r);
    EXPECT_EQ(r.rain, p.rain_lu) << std::hex << p.rain;
    EXPECT_EQ(r.hiRainRate, p.rate_lu) << std::hex << p.hiRainRate;
  }
  weatherDataRecord r = enregistrementPlausible(600);
  // These humidities are whole percents in one byte: 100 is kept, 101 and 200 become 255, and a
  // 255 already there stays as it is.
  r.extraHum = {100, 101, 255, 0, 7, 200, 99};
  retireValeursImpossibles(r);
  EXPECT_EQ(r.extraHum, (std::array<std::uint8_t, 7>{100, 255, 255, 0, 7, 255, 99}));
}

// Puts a bad value in many fields at once, then checks that neighbours left plausible survive. In
// the second summary, 2200 is above the upper temperature bound of 2120 and -1500 below the lower
// one of -1480.
TEST(ImpossibleValues, DailySummaryFieldsAndTheDirectionsOfMissingSpeeds) {
  dailySummary1 ds1 = resume1Plausible();
  ds1.hiOutTemp = 2121;
  ds1.lowDew = -1481;
  ds1.hiOutHum = 1001;
  ds1.lowBar = -1;
  ds1.dailyWindRunTotal = -3;
  ds1.dailyRainTotal = -300;
  ds1.hiRainRate_Q = -1;
  ds1.dailyUVDose = -2;
  ds1.hi10MinSpeed = kAbsent16;  // as on the real months: DirVent10Max has no speed
  ds1.hiSpeed = -1591;
  const dailySummary1 plausible1 = resume1Plausible();
  retireValeursImpossibles(ds1);
  for (const std::int16_t v : {ds1.hiOutTemp, ds1.lowDew, ds1.hiOutHum, ds1.lowBar, ds1.dailyWindRunTotal,
                               ds1.dailyRainTotal, ds1.hiRainRate_Q, ds1.dailyUVDose, ds1.hiSpeed})
    EXPECT_EQ(v, kAbsent16);
  // Both ways of losing a speed must clear its direction: hi10MinSpeed was missing before the
  // call, whereas hiSpeed becomes missing during it, so directions have to be decided on the
  // speeds already corrected.
  EXPECT_EQ(ds1.hi10MinDir, kAbsentOctet);
  EXPECT_EQ(ds1.dirHiSpeed, kAbsentOctet);
  EXPECT_EQ(ds1.avgSpeed, plausible1.avgSpeed);
  EXPECT_EQ(ds1.lowOutTemp, plausible1.lowOutTemp);

  dailySummary1 calme = resume1Plausible();
  retireValeursImpossibles(calme);
  EXPECT_EQ(calme, resume1Plausible()) << "plausible values are read as they are";

  dailySummary2 ds2 = resume2Plausible();
  ds2.hiSolar = -5;
  ds2.dailySolarEnergy = -1;
  ds2.dailyETTotal = -10;
  ds2.hiTHSW = 2200;
  ds2.lowWetBulb = -1500;
  const dailySummary2 plausible2 = resume2Plausible();
  retireValeursImpossibles(ds2);
  for (const std::int16_t v : {ds2.hiSolar, ds2.dailySolarEnergy, ds2.dailyETTotal, ds2.hiTHSW, ds2.lowWetBulb})
    EXPECT_EQ(v, kAbsent16);
  EXPECT_EQ(ds2.hiHeat, plausible2.hiHeat);
  EXPECT_EQ(ds2.integratedHeatDD65, plausible2.integratedHeatDD65);
}

// packedTime counts minutes of the day, and both ends are accepted: 0, and 1440 for the midnight
// that closes the day. Values such as 1499 still fit the field but fall outside the day.
TEST(ImpossibleValues, OnlyStampsOfTheDayCanBePlaced) {
  for (const auto& [stamp, lisible] : {std::pair{-1, false}, std::pair{0, true}, std::pair{1, true},
                                       std::pair{1440, true}, std::pair{1441, false}, std::pair{1499, false}}) {
    weatherDataRecord r = enregistrementPlausible(600);
    r.packedTime = static_cast<std::int16_t>(stamp);
    EXPECT_EQ(isHorodatageLisible(r), lisible) << stamp;
  }
}

}  // namespace
}  // namespace brumex
