// Tests of the month-file reader: field offsets of every layout, the packed
// times, the day walk, the opening checks on cut or corrupted files, the log
// texts, and a walk over real WeatherLink files.
#include "station/wlk_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "support/month_writer.h"
#include "support/unit_support.h"

namespace brumex {
namespace {


// Expected text for a file the reader opened but whose length, index or record kinds do not hold
// together. It is spelled out here, so a change of wording in the reader fails the tests. Files
// the system cannot open or read get another text, built in the tests concerned.
std::string messageTronque(const std::string& chemin) {
  return "Erreur de lecture du fichier " + chemin +
         " (fichier tronque ou corrompu).\nArret du programme!\n";
}

// ---------------------------------------------------------------- layouts

// Each 16-bit field must be read from its documented offset: a distinct
// pattern is placed at that offset of a zeroed record and must come out in the
// named field and nowhere else is assumed.
struct Champ16 {
  const char* nom;
  int offset;
  // Takes the raw record and returns the field widened to int, so that one table can hold signed
  // and unsigned fields of all three layouts.
  std::function<int(const unsigned char*)> lit;
};

TEST(LayoutOffsets, Every16BitFieldIsReadFromItsOffset) {
  // The three layouts share offsets, since each decoder interprets the same 88 bytes its own way:
  // offset 4 is packedTime, hiOutTemp or numWindPackets depending on the decoder called. One-byte
  // fields are checked in ByteFieldsAndExtremeBlocksAreReadFromTheirOffsets.
  const std::vector<Champ16> champs = {
      {"packedTime", 4, [](auto o) { return decodeWeatherDataRecord(o).packedTime; }},
      {"outsideTemp", 6, [](auto o) { return decodeWeatherDataRecord(o).outsideTemp; }},
      {"hiOutsideTemp", 8, [](auto o) { return decodeWeatherDataRecord(o).hiOutsideTemp; }},
      {"lowOutsideTemp", 10, [](auto o) { return decodeWeatherDataRecord(o).lowOutsideTemp; }},
      {"insideTemp", 12, [](auto o) { return decodeWeatherDataRecord(o).insideTemp; }},
      {"barometer", 14, [](auto o) { return decodeWeatherDataRecord(o).barometer; }},
      {"outsideHum", 16, [](auto o) { return decodeWeatherDataRecord(o).outsideHum; }},
      {"insideHum", 18, [](auto o) { return decodeWeatherDataRecord(o).insideHum; }},
      {"rain", 20, [](auto o) { return decodeWeatherDataRecord(o).rain; }},
      {"hiRainRate", 22, [](auto o) { return decodeWeatherDataRecord(o).hiRainRate; }},
      {"windSpeed", 24, [](auto o) { return decodeWeatherDataRecord(o).windSpeed; }},
      {"hiWindSpeed", 26, [](auto o) { return decodeWeatherDataRecord(o).hiWindSpeed; }},
      {"numWindSamples", 30, [](auto o) { return decodeWeatherDataRecord(o).numWindSamples; }},
      {"solarRad", 32, [](auto o) { return decodeWeatherDataRecord(o).solarRad; }},
      {"hisolarRad", 34, [](auto o) { return decodeWeatherDataRecord(o).hisolarRad; }},
      {"hiOutTemp", 4, [](auto o) { return decodeDailySummary1(o).hiOutTemp; }},
      {"lowOutTemp", 6, [](auto o) { return decodeDailySummary1(o).lowOutTemp; }},
      {"hiInTemp", 8, [](auto o) { return decodeDailySummary1(o).hiInTemp; }},
      {"lowInTemp", 10, [](auto o) { return decodeDailySummary1(o).lowInTemp; }},
      {"avgOutTemp", 12, [](auto o) { return decodeDailySummary1(o).avgOutTemp; }},
      {"avgInTemp", 14, [](auto o) { return decodeDailySummary1(o).avgInTemp; }},
      {"hiChill", 16, [](auto o) { return decodeDailySummary1(o).hiChill; }},
      {"lowChill", 18, [](auto o) { return decodeDailySummary1(o).lowChill; }},
      {"hiDew", 20, [](auto o) { return decodeDailySummary1(o).hiDew; }},
      {"lowDew", 22, [](auto o) { return decodeDailySummary1(o).lowDew; }},
      {"avgChill", 24, [](auto o) { return decodeDailySummary1(o).avgChill; }},
      {"avgDew", 26, [](auto o) { return decodeDailySummary1(o).avgDew; }},
      {"hiOutHum", 28, [](auto o) { return decodeDailySummary1(o).hiOutHum; }},
      {"lowOutHum", 30, [](auto o) { return decodeDailySummary1(o).lowOutHum; }},
      {"hiInHum", 32, [](auto o) { return decodeDailySummary1(o).hiInHum; }},
      {"lowInHum", 34, [](auto o) { return decodeDailySummary1(o).lowInHum; }},
      {"avgOutHum", 36, [](auto o) { return decodeDailySummary1(o).avgOutHum; }},
      {"hiBar", 38, [](auto o) { return decodeDailySummary1(o).hiBar; }},
      {"lowBar", 40, [](auto o) { return decodeDailySummary1(o).lowBar; }},
      {"avgBar", 42, [](auto o) { return decodeDailySummary1(o).avgBar; }},
      {"hiSpeed", 44, [](auto o) { return decodeDailySummary1(o).hiSpeed; }},
      {"avgSpeed", 46, [](auto o) { return decodeDailySummary1(o).avgSpeed; }},
      {"dailyWindRunTotal", 48, [](auto o) { return decodeDailySummary1(o).dailyWindRunTotal; }},
      {"hi10MinSpeed", 50, [](auto o) { return decodeDailySummary1(o).hi10MinSpeed; }},
      {"dailyRainTotal", 54, [](auto o) { return decodeDailySummary1(o).dailyRainTotal; }},
      {"hiRainRate_Q", 56, [](auto o) { return decodeDailySummary1(o).hiRainRate_Q; }},
      {"dailyUVDose", 58, [](auto o) { return decodeDailySummary1(o).dailyUVDose; }},
      {"todaysWeather", 2, [](auto o) { return decodeDailySummary2(o).todaysWeather; }},
      {"numWindPackets", 4, [](auto o) { return decodeDailySummary2(o).numWindPackets; }},
      {"hiSolar", 6, [](auto o) { return decodeDailySummary2(o).hiSolar; }},
      {"dailySolarEnergy", 8, [](auto o) { return decodeDailySummary2(o).dailySolarEnergy; }},
      {"minSunlight", 10, [](auto o) { return decodeDailySummary2(o).minSunlight; }},
      {"dailyETTotal", 12, [](auto o) { return decodeDailySummary2(o).dailyETTotal; }},
      {"hiHeat", 14, [](auto o) { return decodeDailySummary2(o).hiHeat; }},
      {"lowHeat", 16, [](auto o) { return decodeDailySummary2(o).lowHeat; }},
      {"avgHeat", 18, [](auto o) { return decodeDailySummary2(o).avgHeat; }},
      {"hiTHSW", 20, [](auto o) { return decodeDailySummary2(o).hiTHSW; }},
      {"lowTHSW", 22, [](auto o) { return decodeDailySummary2(o).lowTHSW; }},
      {"hiTHW", 24, [](auto o) { return decodeDailySummary2(o).hiTHW; }},
      {"lowTHW", 26, [](auto o) { return decodeDailySummary2(o).lowTHW; }},
      {"integratedHeatDD65", 28, [](auto o) { return decodeDailySummary2(o).integratedHeatDD65; }},
      {"hiWetBulb", 30, [](auto o) { return decodeDailySummary2(o).hiWetBulb; }},
      {"lowWetBulb", 32, [](auto o) { return decodeDailySummary2(o).lowWetBulb; }},
      {"avgWetBulb", 34, [](auto o) { return decodeDailySummary2(o).avgWetBulb; }},
      {"integratedCoolDD65", 76, [](auto o) { return decodeDailySummary2(o).integratedCoolDD65; }},
  };
  for (const Champ16& c : champs) {
    // A fresh zeroed record for each field makes a shifted read visible: one byte too early gives
    // 0x3400, one byte too late gives 0x0012, and an unrelated offset gives 0.
    std::array<unsigned char, kTailleEnregistrement> o{};
    o[static_cast<std::size_t>(c.offset)] = 0x34;      // low byte first
    o[static_cast<std::size_t>(c.offset) + 1] = 0x12;
    // 0x1234 has its top bit clear, so it reads the same as a signed or an unsigned field.
    // Signedness is settled by the next test.
    EXPECT_EQ(c.lit(o.data()), 0x1234) << c.nom;
  }
}

// Uses the extremes of 16 bits, where a wrong signedness changes the value: bytes 00 80 are -32768
// when signed and 32768 when not.
TEST(LayoutOffsets, SignedFieldsAreTwosComplementAndCountsUnsigned) {
  std::array<unsigned char, kTailleEnregistrement> o{};
  o[4] = 0x00; o[5] = 0x80;  // packedTime / numWindPackets position
  o[6] = 0xFF; o[7] = 0x7F;
  o[20] = 0x05; o[21] = 0x20;  // rain: 0.2 mm collector, 5 tips
  EXPECT_EQ(decodeWeatherDataRecord(o.data()).packedTime, -32768);
  EXPECT_EQ(decodeWeatherDataRecord(o.data()).outsideTemp, 32767);
  // The top four bits hold the collector type and the low twelve the tips, so 0x2005 must come
  // back whole; callers separate the parts with the masks 0xF000 and 0x0FFF.
  EXPECT_EQ(decodeWeatherDataRecord(o.data()).rain, 0x2005);
  // Real stations count more than 32767 wind packets a day.
  o[4] = 0x4F; o[5] = 0x81;
  // 0x814F is 33103; read as a signed field it would come out as -32433.
  EXPECT_EQ(decodeDailySummary2(o.data()).numWindPackets, 0x814F);
}

TEST(LayoutOffsets, ByteFieldsAndExtremeBlocksAreReadFromTheirOffsets) {
  std::array<unsigned char, kTailleEnregistrement> o{};
  // Each byte holds its own offset, so every expected value below is simply the position the field
  // must be read from. The record is shorter than 256 bytes, so no value occurs twice.
  for (std::size_t k = 0; k < o.size(); ++k) o[k] = static_cast<unsigned char>(k);
  const weatherDataRecord r = decodeWeatherDataRecord(o.data());
  EXPECT_EQ(r.windDirection, 28);
  EXPECT_EQ(r.hiWindDirection, 29);
  EXPECT_EQ(r.UV, 36);
  EXPECT_EQ(r.hiUV, 37);
  EXPECT_EQ(r.leafTemp, (std::array<std::uint8_t, 4>{38, 39, 40, 41}));
  EXPECT_EQ(r.forecast, 56);
  EXPECT_EQ(r.ET, 57);
  EXPECT_EQ(r.soilTemp, (std::array<std::uint8_t, 6>{58, 59, 60, 61, 62, 63}));
  EXPECT_EQ(r.soilMoisture, (std::array<std::uint8_t, 6>{64, 65, 66, 67, 68, 69}));
  EXPECT_EQ(r.leafWetness, (std::array<std::uint8_t, 4>{70, 71, 72, 73}));
  EXPECT_EQ(r.extraTemp, (std::array<std::uint8_t, 7>{74, 75, 76, 77, 78, 79, 80}));
  EXPECT_EQ(r.extraHum, (std::array<std::uint8_t, 7>{81, 82, 83, 84, 85, 86, 87}));
  const dailySummary1 ds1 = decodeDailySummary1(o.data());
  EXPECT_EQ(ds1.dirHiSpeed, 52);
  EXPECT_EQ(ds1.hi10MinDir, 53);
  EXPECT_EQ(ds1.hiUV_Q, 60);
  // Bytes 61 to 87 are 27 bytes, nine groups of three. Each group packs two 12-bit times, which
  // gives the 18 slots of the first summary.
  EXPECT_EQ(ds1.heuresExtremes.front(), 61);
  EXPECT_EQ(ds1.heuresExtremes.back(), 87);
  const dailySummary2 ds2 = decodeDailySummary2(o.data());
  // The block of the second summary starts one byte earlier than that of the first and ends at 74,
  // before integratedCoolDD65 at 76.
  EXPECT_EQ(ds2.heuresExtremes.front(), 60);
  EXPECT_EQ(ds2.heuresExtremes.back(), 74);
}

// Distinct values in every field: a writer or reader that mixes two fields up
// shows here.
weatherDataRecord enregistrementDistinct() {
  weatherDataRecord r;
  int v = 100;
  // The 13 fields get -137, -174 and so on down to -581, so the round trip also covers the sign.
  for (std::int16_t* c : {&r.packedTime, &r.outsideTemp, &r.hiOutsideTemp, &r.lowOutsideTemp,
                          &r.insideTemp, &r.barometer, &r.outsideHum, &r.insideHum, &r.windSpeed,
                          &r.hiWindSpeed, &r.numWindSamples, &r.solarRad, &r.hisolarRad})
    *c = static_cast<std::int16_t>(-(v += 37));
  r.rain = 0x2003;
  r.hiRainRate = 0x1007;
  r.windDirection = 3;
  r.hiWindDirection = 4;
  r.UV = 5;
  r.hiUV = 6;
  r.forecast = 7;
  r.ET = 8;
  // The counter runs on from one array to the next, 10 to 43 over 34 bytes, so two arrays swapped
  // or shifted by one element cannot compare equal. It starts above the values 3 to 8 given to the
  // single bytes.
  std::uint8_t b = 10;
  for (auto& x : r.leafTemp) x = b++;
  for (auto& x : r.soilTemp) x = b++;
  for (auto& x : r.soilMoisture) x = b++;
  for (auto& x : r.leafWetness) x = b++;
  for (auto& x : r.extraTemp) x = b++;
  for (auto& x : r.extraHum) x = b++;
  return r;
}

// A round trip alone would pass if writer and reader shared the same wrong offset; the
// LayoutOffsets tests pin the reader, and this one then pins the writer to it. The tests that
// build month files with the writer rest on both.
TEST(WriterRoundTrip, EveryLayoutComesBackFieldForField) {
  std::array<unsigned char, kTailleEnregistrement> o{};
  const weatherDataRecord r = enregistrementDistinct();
  encodeWeatherDataRecord(r, o.data());
  EXPECT_EQ(decodeWeatherDataRecord(o.data()), r);

  dailySummary1 ds1 = resume1Plausible();
  ds1.dailyRainTotal = 252;
  ds1.hiRainRate_Q = 31;
  ds1.dailyUVDose = 12;
  ds1.hiUV_Q = 4;
  // The buffer still holds the previous layout's bytes. A field the encoder failed to write would
  // then come back with leftovers and not compare equal.
  encodeDailySummary1(ds1, o.data());
  EXPECT_EQ(decodeDailySummary1(o.data()), ds1);

  dailySummary2 ds2 = resume2Plausible();
  ds2.todaysWeather = 0xBEEF;
  ds2.hiSolar = 612;
  ds2.dailySolarEnergy = 77;
  ds2.minSunlight = 300;
  ds2.dailyETTotal = 45;
  ds2.hiTHSW = 700;
  ds2.lowTHSW = 400;
  encodeDailySummary2(ds2, o.data());
  EXPECT_EQ(decodeDailySummary2(o.data()), ds2);

  std::array<unsigned char, kTailleEntete> h{};
  WlkHeader entete;
  entete.codeFichier = codeFichierReel();
  // 70000 does not fit in 16 bits, so the total must be carried by more than two bytes: cut to 16
  // bits it would come back as 4464.
  entete.nbEnregistrements = 70000;
  // Day 0 gets -1, day 1 gets 2, day 2 gets 5. The negative count must survive decoding unchanged,
  // because refusing it is the work of the opening checks and not of the decoder.
  for (int d = 0; d < kNombreJoursIndex; ++d) entete.nbEnregistrementsJour[d] = static_cast<std::int16_t>(d * 3 - 1);
  encodeWlkHeader(entete, h.data());
  EXPECT_EQ(decodeWlkHeader(h.data()), entete);
}

TEST(WriterRoundTrip, NoDataRecordHoldsTheNoDataMarkers) {
  const weatherDataRecord r = enregistrementVide(5);
  EXPECT_EQ(r.packedTime, 5);
  // The markers lie at the losing end of a comparison: any real reading is above -32768 and below
  // 32767, so an empty record cannot win a maximum of outsideTemp or a minimum of lowOutsideTemp.
  EXPECT_EQ(r.outsideTemp, -32768);
  EXPECT_EQ(r.lowOutsideTemp, 32767);
  EXPECT_GT(r.windDirection, 15);
  EXPECT_EQ(r.forecast, 255);
  const dailySummary1 ds = resume1Vide();
  // An empty summary has its time block filled with 0xFF, so each slot holds 4095, which is past
  // the last minute of a day and is read as 0.
  for (int s = 0; s < 18; ++s) EXPECT_EQ(getHeurePourParametreQuot(s, ds.heuresExtremes.data()), 0);
}

// ----------------------------------------------------------- packed times

TEST(PackedTimes, OddSlotTakesTheHighNibbleOfTheThirdByte) {
  // The third byte carries the upper four bits of both times. Slot 0 takes its low nibble: 0x2 and
  // 0x9C give 0x29C, 668. Slot 1 takes its high nibble: 0x4 and 0x3C give 0x43C, 1084.
  const std::uint8_t block[3] = {0x9C, 0x3C, 0x42};
  EXPECT_EQ(getHeurePourParametreQuot(0, block), 668);   // 11:08
  EXPECT_EQ(getHeurePourParametreQuot(1, block), 1084);  // 18:04
}

TEST(PackedTimes, ValuesWithoutATimeReadAsMidnight) {
  struct Cas { int valeur, attendu; };
  // The cases sit on both sides of the limit: 1440, the midnight that ends the day, is kept, and
  // 1441 is the first value turned into 0. 4095 is the largest number 12 bits can hold.
  const Cas cas[] = {{0, 0}, {1439, 1439}, {1440, 1440}, {1441, 0},
                     {2047, 0}, {2048, 0}, {4095, 0}, {3000, 0}};
  for (const Cas& c : cas) {
    // An even and an odd slot of the first group, and the same of the last group at bytes 24 to
    // 26, the end of the 27-byte block.
    for (int slot : {0, 1, 16, 17}) {
      std::array<std::uint8_t, 27> block{};
      ecritHeureExtreme(block.data(), slot, c.valeur);
      EXPECT_EQ(getHeurePourParametreQuot(slot, block.data()), c.attendu)
          << "valeur " << c.valeur << " slot " << slot;
    }
  }
}

TEST(PackedTimes, SettingOneSlotLeavesItsNeighbourAlone) {
  dailySummary1 ds = resume1Vide();
  // Slots 4 and 5 share bytes 6 to 8. 900 is 0x384 and 421 is 0x1A5, so byte 6 becomes 0x84, byte
  // 7 becomes 0xA5 and byte 8 becomes 0x13. Writing slot 5 must replace only the high nibble of
  // byte 8: if it disturbed the low one, slot 4 would no longer read 900.
  ecritHeureExtreme(ds, 4, 900);
  ecritHeureExtreme(ds, 5, 421);
  EXPECT_EQ(getHeurePourParametreQuot(4, ds.heuresExtremes.data()), 900);
  EXPECT_EQ(getHeurePourParametreQuot(5, ds.heuresExtremes.data()), 421);
  EXPECT_EQ(ds.heuresExtremes[9], 0xFF);  // group 3 untouched
}

// --------------------------------------------------------------- day walk

// Each record carries its day and rank so that a record read from the wrong
// place shows.
JourFixture jourMarque(int jour, int nb_archives) {
  // Records are five minutes apart, so record i carries the time 5 * (i + 1), which verifieJour
  // checks along with the marks set here.
  JourFixture j = jourAvecEnregistrements(nb_archives, 5);
  j.ds1.hiOutTemp = static_cast<std::int16_t>(1000 + jour);
  j.ds2.hiHeat = static_cast<std::int16_t>(2000 + jour);
  // Record 3 of day 6 is marked 6003. Days stay distinct up to 1000 records, and the mark still
  // fits a signed 16-bit field for day 31 with 288 records.
  for (int i = 0; i < nb_archives; ++i)
    j.enregistrements[static_cast<std::size_t>(i)].numWindSamples = static_cast<std::int16_t>(jour * 1000 + i);
  return j;
}

class DayWalk : public ::testing::Test {
 protected:
  void SetUp() override { rep = temporaire.chemin().string(); }
  // Writes the month under a fixed name, replacing the one of an earlier call, and reopens it into
  // the same fichier. A failed write is recorded without stopping the test, so callers assert on
  // the result of the opening.
  bool ouvre(const MoisFixture& m) {
    EXPECT_TRUE(ecritMois(rep + "/2017-10.wlk", m));
    return ouvreFichierWlk(rep, "2017", "10", fichier).reussi();
  }
  // Every day with at least 3 records has its summaries and records in place.
  void verifieJour(int jour, int nb_archives) {
    // The ASSERT macros below leave only this helper, not the calling test, so the other days are
    // still checked after a failure; the trace names the day at fault.
    SCOPED_TRACE("jour " + std::to_string(jour));
    // A day's count includes its two summaries, hence the two added to the number of archive
    // records.
    ASSERT_EQ(nbEnregistrementsDuJour(fichier, jour), nb_archives + 2);
    dailySummary1 ds1;
    dailySummary2 ds2;
    ASSERT_TRUE(litDailySummary1(fichier, jour, ds1));
    ASSERT_TRUE(litDailySummary2(fichier, jour, ds2));
    EXPECT_EQ(ds1.hiOutTemp, 1000 + jour);
    EXPECT_EQ(ds2.hiHeat, 2000 + jour);
    for (int i = 0; i < nb_archives; ++i) {
      weatherDataRecord r;
      ASSERT_TRUE(litWeatherDataRecord(fichier, jour, i, r));
      EXPECT_EQ(r.numWindSamples, jour * 1000 + i);
      EXPECT_EQ(r.packedTime, 5 * (i + 1));
    }
    weatherDataRecord r;
    // One past the day's last record must be refused. In the file that place may hold the next
    // day's first summary, so the limit has to come from the day's own count and not from the end
    // of the file.
    EXPECT_FALSE(litWeatherDataRecord(fichier, jour, nb_archives, r));
  }
  // Declared before fichier, so it is destroyed after it: the directory outlives the open month.
  const test::DossierTemporaire temporaire{"wlk_", ::testing::TempDir()};
  std::string rep;
  test::ConsoleCapturee sc;
  FichierWlk fichier;
};

TEST_F(DayWalk, OpeningNamesTheFileWithItsDoubleSlashName) {
  MoisFixture m;
  m.jours[1] = jourMarque(1, 3);
  ASSERT_TRUE(ecritMois(rep + "/2017-10.wlk", m));
  // The directory already ends with a slash and the reader adds its own. The path is kept as
  // joined, not tidied, because the log line quotes it as it stands.
  const Statut s = ouvreFichierWlk(rep + "/", "2017", "10", fichier);
  ASSERT_TRUE(s);
  EXPECT_EQ(s.message(), "");
  EXPECT_EQ(fichier.chemin, rep + "//2017-10.wlk");
  EXPECT_EQ(texteLectureWlk(fichier.chemin),
            "Lecture du fichier de donnees Weatherlink '" + rep + "//2017-10.wlk' ...\n");
}

TEST_F(DayWalk, DayWithoutDataTakesNoRoom) {
  MoisFixture m;
  // Day d has 4 + d records plus two summaries, so days 1 to 4 take 7 + 8 + 9 + 10 = 34 places.
  // With nothing stored for day 5, day 6 must start at place 34. Days of different lengths make a
  // wrong sum land on another day's marks.
  for (int d = 1; d <= 8; ++d)
    if (d != 5) m.jours[d] = jourMarque(d, 4 + d);
  ASSERT_TRUE(ouvre(m));
  EXPECT_EQ(nbEnregistrementsDuJour(fichier, 5), 0);
  dailySummary1 ds;
  EXPECT_FALSE(litDailySummary1(fichier, 5, ds));
  // Read out of order on purpose: positions do not depend on earlier reads.
  verifieJour(6, 10);
  verifieJour(4, 8);
  for (int d : {1, 2, 3, 7, 8}) verifieJour(d, 4 + d);
}

TEST_F(DayWalk, ThirtyDayMonthLeavesDay31Empty) {
  ASSERT_TRUE(ouvre(moisComplet(30, 5)));
  EXPECT_EQ(nbEnregistrementsDuJour(fichier, 30), 290);
  EXPECT_EQ(nbEnregistrementsDuJour(fichier, 31), 0);
  // Days outside 1 to 31 are answered with 0 and not with whatever lies beside the index, so a
  // caller may ask without checking the range first.
  EXPECT_EQ(nbEnregistrementsDuJour(fichier, 0), 0);
  EXPECT_EQ(nbEnregistrementsDuJour(fichier, 32), 0);
  weatherDataRecord r;
  // Index 287 is the last of 288 records. Its time is 5 * 288 = 1440: the midnight that closes a
  // day belongs to that day and is not stored as 0 of the next.
  ASSERT_TRUE(litWeatherDataRecord(fichier, 30, 287, r));
  EXPECT_EQ(r.packedTime, 1440);
}

// The 4 bytes after each count hold the day's first record on real files;
// the walk goes by the counts alone, and a start that disagrees is only
// told once, naming the file and the first day concerned.
TEST_F(DayWalk, WrongFieldsAfterTheCountsDoNotMoveTheDays) {
  MoisFixture m;
  for (int d = 1; d <= 4; ++d) m.jours[d] = jourMarque(d, 6);
  ASSERT_TRUE(ouvre(m));
  EXPECT_EQ(fichier.avertissement, "");
  // Days 1 and 2 hold 8 places each, so day 3 should announce the start 16. Days 3 and 4 are both
  // wrong, yet the text must name day 3 alone.
  for (int d = 3; d <= 4; ++d) m.jours[d].champ_apres_nb = 0xDEADBEEF;
  m.jours[6].champ_apres_nb = 0xDEADBEEF;  // a day without data: its start is not read
  ASSERT_TRUE(ouvre(m));
  EXPECT_EQ(fichier.avertissement, "Attention : l'index des jours du fichier " + rep +
                                       "/2017-10.wlk donne au jour 3 une position qui n'est pas la somme des "
                                       "nombres d'enregistrements des jours precedents ; les jours sont lus "
                                       "d'apres ces nombres.\n");
  for (int d = 1; d <= 4; ++d) verifieJour(d, 6);
}

// A count of 2 is the smallest a day with data can have. Day 1 takes 5 places and day 2 takes 2,
// so day 3 starts at place 7. Asking day 2 for record 0 must fail, though the next bytes in the
// file are day 3's first summary.
TEST_F(DayWalk, DaysWithTwoRecordsKeepTheFollowingDaysInPlace) {
  MoisFixture m;
  m.jours[1] = jourMarque(1, 3);
  m.jours[2] = jourMarque(2, 0);  // n = 2: both summaries, no record
  m.jours[3] = jourMarque(3, 3);
  ASSERT_TRUE(ouvre(m));
  verifieJour(1, 3);
  verifieJour(2, 0);
  verifieJour(3, 3);
}

// The same FichierWlk first holds a good month, then a refused one. Without a reset on failure, a
// caller that ignored the status would go on reading the old month's days under the new name.
TEST_F(DayWalk, ReopeningOnAFaultyFileKeepsNothingOfThePreviousFile) {
  ASSERT_TRUE(ouvre(moisComplet(2, 5)));
  dailySummary1 ds;
  ASSERT_TRUE(litDailySummary1(fichier, 1, ds));
  std::vector<unsigned char> octets = encodeMois(moisComplet(2, 5));
  // Ten bytes less cuts into the last record, so the length no longer agrees with the counts.
  octets.resize(octets.size() - 10);
  ASSERT_TRUE(ecritOctets(rep + "/2017-11.wlk", octets));
  EXPECT_FALSE(ouvreFichierWlk(rep, "2017", "11", fichier));
  EXPECT_EQ(nbEnregistrementsDuJour(fichier, 1), 0);
  EXPECT_FALSE(litDailySummary1(fichier, 1, ds));
}

// -------------------------------------------------------- opening faults

struct CasDefaut {
  const char* nom;
  // Builds the whole content of the faulty file; it is called only when its case runs.
  std::function<std::vector<unsigned char>()> octets;
};

// Sets a day's entry of an encoded month: its count and the start after it.
void changeIndex(std::vector<unsigned char>& o, int jour, int nombre, std::uint32_t debut) {
  // The day entries follow the first 20 bytes of the header, six bytes each: two for the count,
  // four for the start. Entry 0 exists too, so day 1 is at byte 26 and day 3 at byte 38.
  const std::size_t p = 20 + 6 * static_cast<std::size_t>(jour);
  o[p] = static_cast<unsigned char>(nombre & 0xFF);
  o[p + 1] = static_cast<unsigned char>((nombre >> 8) & 0xFF);
  // The start is counted in records and written low byte first: 290, or 0x122, gives 22 01 00 00.
  // The total in the header is left as it was.
  for (std::size_t k = 0; k < 4; ++k) o[p + 2 + k] = static_cast<unsigned char>((debut >> (8 * k)) & 0xFF);
}

std::vector<unsigned char> coupe(std::vector<unsigned char> o, std::size_t taille) {
  // Cuts at the end; a size above the present one would add zero bytes instead.
  o.resize(taille);
  return o;
}

TEST(OpeningFaults, CutOrCorruptedFilesAreRefusedBeforeAnythingIsPrinted) {
  // Each case breaks one agreement between length, header total, day counts and record kinds, and
  // often leaves the others intact, so that no single check can stand in for the rest. A full
  // month of three days has 3 * 290 = 870 records.
  const std::vector<CasDefaut> cas = {
      {"empty file", [] { return std::vector<unsigned char>{}; }},
      {"cut in the header", [] { return coupe(encodeMois(moisComplet(3, 5)), 100); }},
      {"header only, days announced", [] { return coupe(encodeMois(moisComplet(3, 5)), kTailleEntete); }},
      {"cut in the middle of a record",
       [] { return coupe(encodeMois(moisComplet(3, 5)), kTailleEntete + 88 * 500 + 40); }},
      {"one byte missing", [] {
         const auto o = encodeMois(moisComplet(3, 5));
         return coupe(o, o.size() - 1);
       }},
      {"last day count larger than the file", [] {
         MoisFixture m = moisComplet(3, 5);
         m.jours[3].nb_force = 400;
         return encodeMois(m);
       }},
      {"middle day count larger than the file", [] {
         MoisFixture m = moisComplet(3, 5);
         // Day 3's own count stays right, but its start becomes 290 + 900 = 1190, past the 870
         // records of a full three-day month. The sum over the earlier days has to be checked, not
         // only each count.
         m.jours[2].nb_force = 900;
         return encodeMois(m);
       }},
      {"day count -1", [] {
         MoisFixture m = moisComplet(3, 5);
         m.jours[2].nb_force = -1;
         return encodeMois(m);
       }},
      {"day count -1 on an empty day", [] {
         MoisFixture m = moisComplet(3, 5);
         // Day 20 lies after the last day with data, so no position of days 1 to 3 changes. Empty
         // days must be checked as well.
         m.jours[20].nb_force = -1;
         return encodeMois(m);
       }},
      {"day count 32767", [] {
         MoisFixture m = moisComplet(3, 5);
         m.jours[3].nb_force = 32767;
         return encodeMois(m);
       }},
      {"one-record last day whose second summary is missing", [] {
         MoisFixture m = moisComplet(2, 5);
         m.jours[3] = jourAvecEnregistrements(0, 5);
         m.jours[3].nb_force = 1;
         return encodeMois(m);
       }},
      // A day needs its two summaries: the walk would read the next day's
      // first summary as this day's second.
      {"one-record day between two days", [] {
         MoisFixture m = moisComplet(3, 5);
         m.jours[2] = jourAvecEnregistrements(0, 5);
         m.jours[2].nb_force = 1;
         return encodeMois(m);
       }},
      {"records after the last day", [] {
         std::vector<unsigned char> o = encodeMois(moisComplet(2, 5));
         // Three whole records are added, so the length is still a header plus a multiple of 88
         // bytes; only the comparison with the counts shows the surplus.
         o.resize(o.size() + 88 * 3, 0);
         return o;
       }},
      // The index disagrees with the records while the file's length holds.
      {"one day count one more, header total kept", [] {
         MoisFixture m = moisComplet(3, 5);
         m.jours[2].nb_force = 291;
         // The header total stays 870 and matches the length, while the counts add up to 290 + 291
         // + 290 = 871. Comparing the total with the file is therefore not enough.
         m.nb_declare = 3 * 290;
         return encodeMois(m);
       }},
      {"one record moved from a day's count to the next", [] {
         // The counts become 290, 289 and 291, still 870 in all, so length, total and starts
         // agree. Only the kind bytes show that day 3 opens on an archive record where its first
         // summary should be.
         std::vector<unsigned char> o = encodeMois(moisComplet(3, 5));
         // Day 2's last record now opens day 3; the starts follow the counts.
         changeIndex(o, 2, 289, 290);
         changeIndex(o, 3, 291, 290 + 289);
         return o;
       }},
      {"every day count 0, header total kept", [] {
         std::vector<unsigned char> o = encodeMois(moisComplet(3, 5));
         for (int d = 1; d <= 3; ++d) changeIndex(o, d, 0, 0);
         return o;
       }},
      {"every day count and the total 0 before the records", [] {
         std::vector<unsigned char> o = encodeMois(moisComplet(3, 5));
         for (int d = 1; d <= 3; ++d) changeIndex(o, d, 0, 0);
         // Bytes 16 to 19 are the header total. The index now agrees with itself and announces an
         // empty month, so the only evidence left is the 870 records that follow the header.
         std::fill(o.begin() + 16, o.begin() + 20, 0);
         return o;
       }},
      {"header total one less than the counts", [] {
         MoisFixture m = moisComplet(3, 5);
         m.nb_declare = 3 * 290 - 1;
         return encodeMois(m);
       }},
      {"summaries in the wrong order", [] {
         std::vector<unsigned char> o = encodeMois(moisComplet(3, 5));
         // Place 290 is day 2's first summary and 291 its second. Every count and length stays
         // right after the swap; the order of the two kinds is all that differs.
         std::swap_ranges(o.begin() + kTailleEntete + 88 * 290, o.begin() + kTailleEntete + 88 * 291,
                          o.begin() + kTailleEntete + 88 * 291);
         return o;
       }},
      {"an archive record of another kind", [] {
         std::vector<unsigned char> o = encodeMois(moisComplet(3, 5));
         // The kind is the first byte of a record. Place 290 + 100 is in day 2, past its two
         // summaries, so this is its archive record 98.
         o[kTailleEntete + 88 * (290 + 100)] = 2;
         return o;
       }},
  };
  const test::DossierTemporaire temporaire("wlk_", ::testing::TempDir());
  const std::string rep = temporaire.chemin().string();
  for (const CasDefaut& c : cas) {
    SCOPED_TRACE(c.nom);
    ASSERT_TRUE(ecritOctets(rep + "/2017-10.wlk", c.octets()));
    FichierWlk f;
    const Statut s = ouvreFichierWlk(rep, "2017", "10", f);
    EXPECT_FALSE(s);
    EXPECT_EQ(s.message(), messageTronque(rep + "/2017-10.wlk"));
    dailySummary1 ds;
    // A refused file must leave nothing readable in f, even in cases where day 1 itself is intact.
    EXPECT_FALSE(litDailySummary1(f, 1, ds));
  }
}

// A reader of a few days checks the kind bytes of those days alone: a
// record of another kind on day 2 refuses the days that hold it, not the
// others; a length that disagrees with the index refuses them all.
TEST(OpeningFaults, OpeningForSomeDaysChecksTheKindsOfThoseDays) {
  const test::DossierTemporaire temporaire("wlk_", ::testing::TempDir());
  const std::string chemin = temporaire.chemin().string() + "/2017-10.wlk";
  std::vector<unsigned char> o = encodeMois(moisComplet(3, 5));
  // The altered record belongs to day 2; days 1 and 3 keep their right kinds.
  o[kTailleEntete + 88 * (290 + 100)] = 2;
  ASSERT_TRUE(ecritOctets(chemin, o));
  struct Cas { int premier, dernier; bool ouvert; };
  // Day 3 lies after the altered record and still opens alone, because its place comes from the
  // counts and not from walking over day 2. Both ranges that include day 2 are refused.
  for (const Cas& c : {Cas{3, 3, true}, Cas{1, 1, true}, Cas{1, 2, false}, Cas{2, 3, false}}) {
    SCOPED_TRACE(std::to_string(c.premier) + ".." + std::to_string(c.dernier));
    FichierWlk f;
    const Statut s = ouvreFichierWlkJours(chemin, f, c.premier, c.dernier);
    EXPECT_EQ(static_cast<bool>(s), c.ouvert);
    if (!c.ouvert) {
      EXPECT_EQ(s.message(), messageTronque(chemin));
    }
  }
  // One whole record less: the index announces 870 and the file holds 869. Day 1 is entirely
  // there, yet asking for it alone must fail, since the length is checked whatever days are
  // wanted.
  o.resize(o.size() - 88);
  ASSERT_TRUE(ecritOctets(chemin, o));
  FichierWlk f;
  EXPECT_FALSE(ouvreFichierWlkJours(chemin, f, 1, 1));
}

// A FIFO would hold the open until some writer came; a device is no month.
TEST(OpeningFaults, FifoOrDeviceIsRefusedAtOnceWithTheSystemError) {
  const test::DossierTemporaire temporaire("wlk_", ::testing::TempDir());
  const std::string rep = temporaire.chemin().string();
  test::FifoGardee fifo(rep + "/2017-10.wlk");
  for (const std::string& chemin : {rep + "/2017-10.wlk", std::string("/dev/null")}) {
    FichierWlk f;
    const Statut s = ouvreFichierWlkChemin(chemin, f);
    EXPECT_FALSE(s);
    // The path appears twice: once in the program's own sentence and once before the system's
    // error text, which is that of EINVAL for both kinds of special file.
    EXPECT_EQ(s.message(), "Erreur de lecture du fichier " + chemin + ".\nArret du programme!\n" + chemin +
                               ": Invalid argument\n");
  }
  EXPECT_FALSE(fifo.lecteurLibere()) << "the FIFO held the open until the guard let it go";
}

TEST(OpeningFaults, MissingFileOrDirectoryGivesTheSystemError) {
  const test::DossierTemporaire temporaire("wlk_", ::testing::TempDir());
  const std::string rep = temporaire.chemin().string();
  // A directory is given a month file's name. On Linux, opening a directory for reading can
  // succeed and only the read fails, so an error at that later step must also end in the system
  // text and not in the one for a truncated file.
  ASSERT_EQ(mkdir((rep + "/2017-09.wlk").c_str(), 0700), 0);
  struct Cas { const char* mois; const char* texte_systeme; };
  for (const Cas& c : {Cas{"10", "No such file or directory"}, Cas{"09", "Is a directory"}}) {
    const std::string chemin = rep + "/2017-" + c.mois + ".wlk";
    FichierWlk f;
    const Statut s = ouvreFichierWlk(rep, "2017", c.mois, f);
    EXPECT_FALSE(s);
    EXPECT_EQ(s.message(), "Erreur de lecture du fichier " + chemin + ".\nArret du programme!\n" + chemin + ": " +
                               c.texte_systeme + "\n");
  }
}

// -------------------------------------------------------------- log texts

TEST(LogTexts, HeaderLineShowsEachByteAfterABlankAndZeroBytesAsBlanks) {
  WlkHeader h;
  h.codeFichier = codeFichierReel();
  h.codeFichier[8] = 0x01;  // unprintable bytes are copied unchanged
  h.nbEnregistrements = 7180;
  // Each nonzero byte takes two characters, a blank and itself, but a zero byte takes a single
  // blank. The zero after the 3 and the blank before 0x01 make two blanks; the five zeros after it
  // and the blank before 0x05 make six.
  EXPECT_EQ(texteEnteteLu(h), std::string("Entete du fichier lu:  W D A T 5 . 3  \x01      \x05 \x03"));
  EXPECT_EQ(texteNombreEnregistrements(h), "Nombre d'enregistrements=7180");
}

// ----------------------------------------------------------- real files

// What the two real files hold: every day but the first and the last is full
// (1440 / interval records plus the two summaries); the recording of 2016-04
// stops on the 25th at 18:45.
struct FichierReel {
  const char* annee;
  const char* mois;
  int dernier_jour;
  int intervalle;
  int collecteur;
  // Both counts include the two summaries: 286 stands for 284 records and 224 for 222. The end is
  // in minutes, 1125 being 18:45.
  int nb_premier_jour, nb_dernier_jour, fin_dernier_jour;
};

TEST(RealArchives, EveryDayIsFoundAtItsPlace) {
  BRUMEX_EXIGE_ARCHIVES_REELLES();
  const FichierReel fichiers[] = {{"2016", "04", 25, 5, 0x1000, 286, 224, 1125},
                                  {"2012", "02", 29, 1, 0x2000, 1442, 1442, 1440}};
  for (const FichierReel& fr : fichiers) {
    SCOPED_TRACE(std::string(fr.annee) + "-" + fr.mois);
    test::ConsoleCapturee sc;
    FichierWlk f;
    {
      const Statut ouvert = ouvreFichierWlk(test::dossierArchivesReelles(), fr.annee, fr.mois, f);
      ASSERT_TRUE(ouvert) << ouvert.message();
    }
    // The label takes 22 characters and the seven bytes of the signature two each, which makes 36.
    // The bytes after the signature are left out of the comparison.
    EXPECT_EQ(texteEnteteLu(f.entete).substr(0, 36), "Entete du fichier lu:  W D A T 5 . 3");
    long total = 0;
    for (int d = 1; d <= 31; ++d) {
      SCOPED_TRACE("jour " + std::to_string(d));
      const int n = nbEnregistrementsDuJour(f, d);
      total += n;
      // A full day at a 5-minute interval gives 1440 / 5 + 2 = 290. The two lines below then
      // replace this value for the first and last days, which may be partial.
      int attendu = d > fr.dernier_jour ? 0 : 1440 / fr.intervalle + 2;
      if (d == 1) attendu = fr.nb_premier_jour;
      if (d == fr.dernier_jour) attendu = fr.nb_dernier_jour;
      ASSERT_EQ(n, attendu);
      if (n == 0) continue;
      dailySummary1 ds1;
      dailySummary2 ds2;
      ASSERT_TRUE(litDailySummary1(f, d, ds1));
      ASSERT_TRUE(litDailySummary2(f, d, ds2));
      int precedent = 0;
      for (int i = 0; i < n - 2; ++i) {
        weatherDataRecord r;
        ASSERT_TRUE(litWeatherDataRecord(f, d, i, r));
        // Times must rise strictly but not by a fixed step, as real days can have gaps: on the
        // last day of 2016-04, 222 records reach minute 1125, where an unbroken 5-minute series
        // would need 225. Starting from 0 also refuses a first record at minute 0.
        ASSERT_GT(r.packedTime, precedent) << "enregistrement " << i;
        ASSERT_EQ(r.rain & 0xF000, fr.collecteur) << "enregistrement " << i;
        precedent = r.packedTime;
      }
      EXPECT_EQ(precedent, d == fr.dernier_jour ? fr.fin_dernier_jour : 1440);
      for (int s = 0; s < 18; ++s) EXPECT_LE(getHeurePourParametreQuot(s, ds1.heuresExtremes.data()), 1440);
      for (int s = 0; s < 9; ++s) EXPECT_LE(getHeurePourParametreQuot(s, ds2.heuresExtremes.data()), 1440);
    }
    // The total in the header must equal the sum of the day counts, summaries included.
    EXPECT_EQ(texteNombreEnregistrements(f.entete), "Nombre d'enregistrements=" + std::to_string(total));
    EXPECT_EQ(f.avertissement, "");
  }
}

// ----------------------------------------------------------- the sample

TEST(SampleMonth, CommittedFileEqualsTheGeneratorOutput) {
  const std::string chemin = std::string(BRUMEX_SOURCE_DIR) + "/examples/2017-10.wlk";
  std::FILE* f = std::fopen(chemin.c_str(), "rb");
  ASSERT_NE(f, nullptr) << chemin;
  std::vector<unsigned char> lu;
  unsigned char tampon[4096];
  // Reads by blocks until fread returns 0; the last block is usually short, so only the n bytes
  // received are appended.
  for (std::size_t n; (n = std::fread(tampon, 1, sizeof tampon, f)) > 0;) lu.insert(lu.end(), tampon, tampon + n);
  std::fclose(f);
  // Any change to the generator or to the encoder that alters a single byte fails here until the
  // committed sample is written again.
  EXPECT_TRUE(lu == encodeMois(genereMoisExemple()))
      << "regenerate it with: brumex-sample examples/2017-10.wlk";
}

// The daily summaries must agree with the records they summarise, in the raw
// units real files use (rain total in thousandths of an inch, rate in
// hundredths of an inch per hour).
TEST(SampleMonth, SummariesAgreeWithTheRecords) {
  test::ConsoleCapturee sc;
  FichierWlk f;
  {
    const Statut ouvert = ouvreFichierWlk(std::string(BRUMEX_SOURCE_DIR) + "/examples", "2017", "10", f);
    ASSERT_TRUE(ouvert) << ouvert.message();
  }
  int jours_de_pluie = 0;
  for (int d = 1; d <= 31; ++d) {
    SCOPED_TRACE("jour " + std::to_string(d));
    // Day 17 is the sample's one day without data; the days after it must still be found in place.
    if (d == 17) {
      EXPECT_EQ(nbEnregistrementsDuJour(f, d), 0);
      continue;
    }
    ASSERT_EQ(nbEnregistrementsDuJour(f, d), 290);
    dailySummary1 ds1;
    dailySummary2 ds2;
    ASSERT_TRUE(litDailySummary1(f, d, ds1));
    ASSERT_TRUE(litDailySummary2(f, d, ds2));
    // The extremes start where any reading replaces them. heure_hi starts at -1, which no stored
    // time can equal, so a day where no maximum was found would fail below.
    int hi = -32768, lo = 32767, basculements = 0, taux = 0, heure_hi = -1;
    unsigned paquets = 0;
    for (int i = 0; i < 288; ++i) {
      weatherDataRecord r;
      ASSERT_TRUE(litWeatherDataRecord(f, d, i, r));
      ASSERT_EQ(r.packedTime, 5 * (i + 1));
      ASSERT_EQ(r.rain & 0xF000, 0x2000);
      ASSERT_LE(r.lowOutsideTemp, r.outsideTemp);
      ASSERT_LE(r.outsideTemp, r.hiOutsideTemp);
      // The strict comparison keeps the first record that reaches the maximum, and the summary
      // must give the time of that one when several are equal.
      if (r.hiOutsideTemp > hi) {
        hi = r.hiOutsideTemp;
        // A maximum in the day's last record, at 1440, is expected in the summary as 1439.
        heure_hi = std::min<int>(r.packedTime, 1439);
      }
      lo = std::min<int>(lo, r.lowOutsideTemp);
      // Only the low twelve bits count tips: 0x2005 adds 5, not 8197.
      basculements += r.rain & 0x0FFF;
      taux = std::max<int>(taux, r.hiRainRate);
      paquets += static_cast<unsigned>(r.numWindSamples);
    }
    EXPECT_EQ(ds1.hiOutTemp, hi);
    EXPECT_EQ(ds1.lowOutTemp, lo);
    EXPECT_EQ(getHeurePourParametreQuot(0, ds1.heuresExtremes.data()), heure_hi);
    // One tip is 0.2 mm and an inch is 25.4 mm. Ten tips are 2 mm or 78.74 thousandths of an inch,
    // stored as 79; the tolerance of 0.5 allows just that rounding to a whole unit.
    EXPECT_NEAR(ds1.dailyRainTotal, basculements * 0.2 / 25.4 * 1000, 0.5);
    // The records give the rate in tips per hour: 50 is 10 mm per hour, or 39.37 hundredths of an
    // inch per hour, stored as 39.
    EXPECT_NEAR(ds1.hiRainRate_Q, taux * 0.2 / 25.4 * 100, 0.5);
    EXPECT_EQ(ds2.numWindPackets, paquets);
    if (basculements > 0) ++jours_de_pluie;
  }
  // On a dry day both rain comparisons reduce to 0 against 0. Asking for at least five wet days
  // makes sure the conversions are exercised.
  EXPECT_GE(jours_de_pluie, 5);
}

}  // namespace
}  // namespace brumex
