// Writes month files field by field for the tests and the sample generator:
// encoders of the record layouts, builders of typical records and days, and
// the deterministic October 2017 sample month.
#include "support/month_writer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace brumex {

std::array<unsigned char, 16> codeFichierReel() {
  return {'W', 'D', 'A', 'T', '5', '.', '3', 0, 0, 0, 0, 0, 0, 0, 0x05, 0x03};
}

// Clamps a forced count to what the day really holds, so the result is a number of records that
// can be copied out. With 288 archive records the block is 290: nb_force 1 gives 1, 400 gives 290
// and -5 gives 0. An absent day writes nothing whatever nb_force says.
int JourFixture::nbEcrits() const {
  if (!present) return 0;
  const int complet = 2 + static_cast<int>(enregistrements.size());
  return nb_force ? std::clamp<int>(*nb_force, 0, complet) : complet;
}

// Returns the forced count unclamped, unlike nbEcrits, so an index entry can disagree with the
// bytes that follow. An absent day with nb_force set announces records that have no block at all.
std::int16_t JourFixture::nbIndex() const {
  if (!present) return nb_force.value_or(0);
  return nb_force.value_or(static_cast<std::int16_t>(2 + enregistrements.size()));
}

namespace {

// Takes an int so that signed and unsigned fields share one writer. The conversion wraps modulo
// 65536, which keeps two's complement: -10 becomes 0xFFF6, stored as F6 then FF.
void ecrit16(unsigned char* o, int v) {
  const auto u = static_cast<std::uint16_t>(v);
  o[0] = static_cast<unsigned char>(u & 0xFF);
  o[1] = static_cast<unsigned char>(u >> 8);
}

// Shifting instead of copying memory gives little-endian bytes on a host of either byte order.
void ecrit32(unsigned char* o, std::uint32_t v) {
  for (int k = 0; k < 4; ++k) o[k] = static_cast<unsigned char>((v >> (8 * k)) & 0xFF);
}

template <std::size_t N>
void ecritOctetsTableau(unsigned char* o, const std::array<std::uint8_t, N>& t) {
  std::copy(t.begin(), t.end(), o);
}

}  // namespace

// Clears the whole header first, so the 4 bytes after each count end up zero. A caller that wants
// something there must write it after this call, as encodeMois does.
void encodeWlkHeader(const WlkHeader& h, unsigned char* o) {
  std::fill(o, o + kTailleEntete, static_cast<unsigned char>(0));
  std::copy(h.codeFichier.begin(), h.codeFichier.end(), o);
  ecrit32(o + 16, static_cast<std::uint32_t>(h.nbEnregistrements));
  // Entries are 6 bytes wide, a 2-byte count then a 4-byte field: day 1 has its count at 26 and
  // day 31 at 206, which ends the header at 212.
  for (int d = 0; d < kNombreJoursIndex; ++d) ecrit16(o + 20 + 6 * d, h.nbEnregistrementsJour[d]);
}

// Offsets are spelled out rather than copied from the struct, so padding or a reordering of its
// members cannot change the file. Bytes not assigned below stay zero from the fill.
void encodeDailySummary1(const dailySummary1& ds, unsigned char* o) {
  std::fill(o, o + kTailleEnregistrement, static_cast<unsigned char>(0));
  o[0] = 2;             // record type of a first daily summary
  ecrit16(o + 2, 1440);  // minutes covered by the summary
  ecrit16(o + 4, ds.hiOutTemp);
  ecrit16(o + 6, ds.lowOutTemp);
  ecrit16(o + 8, ds.hiInTemp);
  ecrit16(o + 10, ds.lowInTemp);
  ecrit16(o + 12, ds.avgOutTemp);
  ecrit16(o + 14, ds.avgInTemp);
  ecrit16(o + 16, ds.hiChill);
  ecrit16(o + 18, ds.lowChill);
  ecrit16(o + 20, ds.hiDew);
  ecrit16(o + 22, ds.lowDew);
  ecrit16(o + 24, ds.avgChill);
  ecrit16(o + 26, ds.avgDew);
  ecrit16(o + 28, ds.hiOutHum);
  ecrit16(o + 30, ds.lowOutHum);
  ecrit16(o + 32, ds.hiInHum);
  ecrit16(o + 34, ds.lowInHum);
  ecrit16(o + 36, ds.avgOutHum);
  ecrit16(o + 38, ds.hiBar);
  ecrit16(o + 40, ds.lowBar);
  ecrit16(o + 42, ds.avgBar);
  ecrit16(o + 44, ds.hiSpeed);
  ecrit16(o + 46, ds.avgSpeed);
  ecrit16(o + 48, ds.dailyWindRunTotal);
  ecrit16(o + 50, ds.hi10MinSpeed);
  o[52] = ds.dirHiSpeed;
  o[53] = ds.hi10MinDir;
  ecrit16(o + 54, ds.dailyRainTotal);
  ecrit16(o + 56, ds.hiRainRate_Q);
  ecrit16(o + 58, ds.dailyUVDose);
  o[60] = ds.hiUV_Q;
  // Eighteen 12-bit times take 27 bytes, 61 to 87, already packed by ecritHeureExtreme.
  ecritOctetsTableau(o + 61, ds.heuresExtremes);
}

void encodeDailySummary2(const dailySummary2& ds, unsigned char* o) {
  std::fill(o, o + kTailleEnregistrement, static_cast<unsigned char>(0));
  o[0] = 3;  // record type of a second daily summary
  ecrit16(o + 2, ds.todaysWeather);
  ecrit16(o + 4, ds.numWindPackets);
  ecrit16(o + 6, ds.hiSolar);
  ecrit16(o + 8, ds.dailySolarEnergy);
  ecrit16(o + 10, ds.minSunlight);
  ecrit16(o + 12, ds.dailyETTotal);
  ecrit16(o + 14, ds.hiHeat);
  ecrit16(o + 16, ds.lowHeat);
  ecrit16(o + 18, ds.avgHeat);
  ecrit16(o + 20, ds.hiTHSW);
  ecrit16(o + 22, ds.lowTHSW);
  ecrit16(o + 24, ds.hiTHW);
  ecrit16(o + 26, ds.lowTHW);
  ecrit16(o + 28, ds.integratedHeatDD65);
  ecrit16(o + 30, ds.hiWetBulb);
  ecrit16(o + 32, ds.lowWetBulb);
  ecrit16(o + 34, ds.avgWetBulb);
  ecritOctetsTableau(o + 60, ds.heuresExtremes);
  // Sits after the packed times, whose ten slots take 15 bytes from offset 60, and not with the
  // other heat values.
  ecrit16(o + 76, ds.integratedCoolDD65);
}

// The interval and the third byte are parameters because JourFixture keeps them beside the
// records, not in them.
void encodeWeatherDataRecord(const weatherDataRecord& r, unsigned char* o, std::uint8_t intervalle,
                             std::uint8_t marques) {
  std::fill(o, o + kTailleEnregistrement, static_cast<unsigned char>(0));
  o[0] = 1;  // record type of an archive record
  o[1] = intervalle;
  o[2] = marques;
  ecrit16(o + 4, r.packedTime);
  ecrit16(o + 6, r.outsideTemp);
  ecrit16(o + 8, r.hiOutsideTemp);
  ecrit16(o + 10, r.lowOutsideTemp);
  ecrit16(o + 12, r.insideTemp);
  ecrit16(o + 14, r.barometer);
  ecrit16(o + 16, r.outsideHum);
  ecrit16(o + 18, r.insideHum);
  ecrit16(o + 20, r.rain);
  ecrit16(o + 22, r.hiRainRate);
  ecrit16(o + 24, r.windSpeed);
  ecrit16(o + 26, r.hiWindSpeed);
  o[28] = r.windDirection;
  o[29] = r.hiWindDirection;
  ecrit16(o + 30, r.numWindSamples);
  ecrit16(o + 32, r.solarRad);
  ecrit16(o + 34, r.hisolarRad);
  o[36] = r.UV;
  o[37] = r.hiUV;
  ecritOctetsTableau(o + 38, r.leafTemp);
  for (int k = 0; k < 7; ++k) ecrit16(o + 42 + 2 * k, kAbsent16);  // sensors this reader ignores
  o[56] = r.forecast;
  o[57] = r.ET;
  ecritOctetsTableau(o + 58, r.soilTemp);
  ecritOctetsTableau(o + 64, r.soilMoisture);
  ecritOctetsTableau(o + 70, r.leafWetness);
  ecritOctetsTableau(o + 74, r.extraTemp);
  ecritOctetsTableau(o + 81, r.extraHum);
}

// Works in two passes over the days: the first sizes the buffer from nbEcrits, the second fills
// it. Both must use the same count, or p would run past the end of the buffer.
std::vector<unsigned char> encodeMois(const MoisFixture& mois) {
  std::size_t total = 0;
  for (int d = 1; d < kNombreJoursIndex; ++d) total += static_cast<std::size_t>(mois.jours[d].nbEcrits());
  std::vector<unsigned char> octets(kTailleEntete + kTailleEnregistrement * total, 0);

  WlkHeader h;
  h.codeFichier = mois.code;
  std::int32_t somme = 0;
  for (int d = 1; d < kNombreJoursIndex; ++d) {
    h.nbEnregistrementsJour[d] = mois.jours[d].nbIndex();
    // Adds the announced counts, not the written ones, so the default total agrees with the index
    // even when a day forces its count.
    somme += h.nbEnregistrementsJour[d];
  }
  h.nbEnregistrements = mois.nb_declare.value_or(somme);
  // Must come before the loop below, because it zeroes the start-index fields that the loop fills
  // in.
  encodeWlkHeader(h, octets.data());

  // The 4 bytes after each count hold the day's first record index, as real
  // files do, unless the day asks for something else.
  std::uint32_t index = 0;
  unsigned char* p = octets.data() + kTailleEntete;
  for (int d = 1; d < kNombreJoursIndex; ++d) {
    const JourFixture& j = mois.jours[d];
    // Written before index advances, so it is the number of records announced by earlier days:
    // after a day 1 of 290 records, day 2 gets 290. An absent day gets the running value too.
    ecrit32(octets.data() + 20 + 6 * d + 2, j.champ_apres_nb.value_or(index));
    const int n = j.nbEcrits();
    // Advances by the announced count while p advances by the written one. A negative forced count
    // is taken as 0 here, since index is unsigned, though it still lowers the sum in the header.
    index += static_cast<std::uint32_t>(std::max<int>(j.nbIndex(), 0));
    if (n >= 1) encodeDailySummary1(j.ds1, p);
    if (n >= 2) encodeDailySummary2(j.ds2, p + kTailleEnregistrement);
    // Writing the test as i + 2 < n handles short blocks: n of 0, 1 or 2 writes no archive record,
    // and 290 writes 288. A forced count drops records from the end of the day.
    for (int i = 0; i + 2 < n; ++i)
      encodeWeatherDataRecord(j.enregistrements[static_cast<std::size_t>(i)],
                              p + kTailleEnregistrement * static_cast<std::size_t>(2 + i), j.intervalle,
                              static_cast<std::size_t>(i) < j.marques.size() ? j.marques[static_cast<std::size_t>(i)]
                                                                             : std::uint8_t{0});
    p += kTailleEnregistrement * static_cast<std::size_t>(n);
  }
  return octets;
}

// Replaces an existing file, and binary mode keeps 0x0A bytes from being translated on Windows. An
// empty vector gives an empty file and counts as success.
bool ecritOctets(const std::string& chemin, const std::vector<unsigned char>& octets) {
  std::FILE* f = std::fopen(chemin.c_str(), "wb");
  if (f == nullptr) return false;
  const bool ok = octets.empty() || std::fwrite(octets.data(), 1, octets.size(), f) == octets.size();
  // The file is closed even after a short write, and a failing close also returns false, because
  // buffered bytes may reach the disk only then.
  return std::fclose(f) == 0 && ok;
}

bool ecritMois(const std::string& chemin, const MoisFixture& mois) {
  return ecritOctets(chemin, encodeMois(mois));
}

// Serves as the base of the other record builders: they start here and set what their station
// measures, so a sensor they don't mention reads as missing rather than as zero.
weatherDataRecord enregistrementVide(int minute) {
  weatherDataRecord r;
  r.packedTime = static_cast<std::int16_t>(minute);
  r.outsideTemp = r.hiOutsideTemp = r.insideTemp = kAbsent16;
  // The low temperature has its own no-data constant, different in name and use from the one given
  // to the high and current values.
  r.lowOutsideTemp = kAbsentMinimum;
  r.barometer = r.outsideHum = r.insideHum = kAbsent16;
  r.rain = r.hiRainRate = 0x8000;
  r.windSpeed = r.hiWindSpeed = kAbsent16;
  r.windDirection = r.hiWindDirection = kAbsentOctet;
  r.numWindSamples = r.solarRad = r.hisolarRad = kAbsent16;
  r.UV = r.hiUV = r.forecast = r.ET = kAbsentOctet;
  r.leafTemp.fill(kAbsentOctet);
  r.soilTemp.fill(kAbsentOctet);
  r.soilMoisture.fill(kAbsentOctet);
  r.leafWetness.fill(kAbsentOctet);
  r.extraTemp.fill(kAbsentOctet);
  r.extraHum.fill(kAbsentOctet);
  return r;
}

// Temperatures are tenths of °F, humidities tenths of a percent (800 is 80 %) and speeds tenths of
// mph. Solar, UV, leaf, soil and extra sensors keep the no-data values of enregistrementVide.
weatherDataRecord enregistrementPlausible(int minute) {
  weatherDataRecord r = enregistrementVide(minute);
  r.outsideTemp = 590;  // 59.0 °F, 15 °C
  r.hiOutsideTemp = 595;
  r.lowOutsideTemp = 585;
  r.insideTemp = 680;
  r.barometer = 30000;  // 30.000 inHg
  r.outsideHum = 800;
  r.insideHum = 550;
  r.rain = 0x2000;  // 0.2 mm collector, no tip
  r.hiRainRate = 0;
  r.windSpeed = 50;
  r.hiWindSpeed = 120;
  r.windDirection = 10;  // SW
  r.hiWindDirection = 11;
  r.numWindSamples = 115;
  r.forecast = 23;
  r.ET = 0;
  return r;
}

dailySummary1 resume1Vide() {
  dailySummary1 ds;
  ds.hiOutTemp = ds.hiInTemp = ds.avgOutTemp = ds.avgInTemp = kAbsent16;
  // Only the temperature-like minima take kAbsentMinimum; the low humidities and the low barometer
  // below use kAbsent16 like the maxima.
  ds.lowOutTemp = ds.lowInTemp = ds.lowChill = ds.lowDew = kAbsentMinimum;
  ds.hiChill = ds.hiDew = ds.avgChill = ds.avgDew = kAbsent16;
  ds.hiOutHum = ds.lowOutHum = ds.hiInHum = ds.lowInHum = ds.avgOutHum = kAbsent16;
  ds.hiBar = ds.lowBar = ds.avgBar = kAbsent16;
  ds.hiSpeed = ds.avgSpeed = ds.dailyWindRunTotal = ds.hi10MinSpeed = kAbsent16;
  ds.dirHiSpeed = ds.hi10MinDir = kAbsentOctet;
  ds.dailyRainTotal = ds.hiRainRate_Q = ds.dailyUVDose = kAbsent16;
  ds.hiUV_Q = kAbsentOctet;
  // Every byte at 0xFF makes each 12-bit slot read 0xFFF, however the slots are paired.
  ds.heuresExtremes.fill(0xFF);
  return ds;
}

dailySummary2 resume2Vide() {
  dailySummary2 ds;
  ds.todaysWeather = 0;
  ds.numWindPackets = 0x8000;
  ds.hiSolar = ds.dailySolarEnergy = ds.minSunlight = ds.dailyETTotal = kAbsent16;
  ds.hiHeat = ds.avgHeat = ds.hiTHSW = ds.hiTHW = ds.hiWetBulb = ds.avgWetBulb = kAbsent16;
  ds.lowHeat = ds.lowTHSW = ds.lowTHW = ds.lowWetBulb = kAbsentMinimum;
  ds.integratedHeatDD65 = ds.integratedCoolDD65 = kAbsent16;
  ds.heuresExtremes.fill(0xFF);
  return ds;
}

// Two 12-bit slots share 3 bytes: the low byte of the even slot, the low byte of the odd one, then
// a byte with both high nibbles, the even slot's in the lower half. Slot 2 at 960 (0x3C0) and slot
// 3 at 360 (0x168) give C0 68 13 in bytes 3 to 5. This overload checks no bounds, so slot must fit
// the block.
void ecritHeureExtreme(std::uint8_t* block, int slot, int minutes) {
  const int g = slot / 2;
  // Keeps 12 bits, so a value beyond 4095 wraps: 4096 is stored as 0.
  const auto v = static_cast<unsigned>(minutes) & 0xFFFu;
  if (slot % 2 == 0) {
    block[3 * g] = static_cast<std::uint8_t>(v & 0xFF);
    // Masks so that the other slot's high nibble survives; slots can then be written in any order
    // and rewritten.
    block[3 * g + 2] = static_cast<std::uint8_t>((block[3 * g + 2] & 0xF0) | (v >> 8));
  } else {
    block[3 * g + 1] = static_cast<std::uint8_t>(v & 0xFF);
    block[3 * g + 2] = static_cast<std::uint8_t>((block[3 * g + 2] & 0x0F) | ((v >> 8) << 4));
  }
}

// A slot outside 0 to 17 is ignored without a signal, which keeps the write inside the 27 bytes of
// this block.
void ecritHeureExtreme(dailySummary1& ds, int slot, int minutes) {
  if (slot >= 0 && slot < 18) ecritHeureExtreme(ds.heuresExtremes.data(), slot, minutes);
}

// The second summary has ten slots, in 15 bytes, hence a bound different from the other overload.
void ecritHeureExtreme(dailySummary2& ds, int slot, int minutes) {
  if (slot >= 0 && slot < 10) ecritHeureExtreme(ds.heuresExtremes.data(), slot, minutes);
}

dailySummary1 resume1Plausible() {
  dailySummary1 ds = resume1Vide();
  ds.hiOutTemp = 640;
  ds.lowOutTemp = 480;
  ds.hiInTemp = 700;
  ds.lowInTemp = 660;
  ds.avgOutTemp = 560;
  ds.avgInTemp = 680;
  ds.hiChill = 640;
  ds.lowChill = 470;
  ds.hiDew = 520;
  ds.lowDew = 440;
  ds.avgChill = 555;
  ds.avgDew = 480;
  ds.hiOutHum = 950;
  ds.lowOutHum = 620;
  ds.hiInHum = 600;
  ds.lowInHum = 500;
  ds.avgOutHum = 800;
  ds.hiBar = 30100;
  ds.lowBar = 29900;
  ds.avgBar = 30000;
  ds.hiSpeed = 250;
  ds.avgSpeed = 40;
  // Agrees with the average speed above: 4.0 mph over 24 hours is 96.0 miles, held in tenths.
  ds.dailyWindRunTotal = 960;
  ds.hi10MinSpeed = 90;
  ds.dirHiSpeed = 10;
  ds.hi10MinDir = 9;
  ds.dailyRainTotal = 0;
  ds.hiRainRate_Q = 0;
  // Minutes after midnight in the slot order that resumesDuJour also uses: 900 is 15:00 for the
  // high outside temperature, 420 is 07:00 for the low. 2047 stands for no time, here for the rain
  // rate, which is zero, and for the unused last slot.
  const int heures[18] = {900, 420, 960, 360, 900, 420, 840, 300, 400, 900,
                          480, 960, 600, 1200, 870, 880, 2047, 2047};
  for (int s = 0; s < 18; ++s) ecritHeureExtreme(ds, s, heures[s]);
  return ds;
}

dailySummary2 resume2Plausible() {
  dailySummary2 ds = resume2Vide();
  // Exceeds 32767, so it fills the field as an unsigned value; the encoder writes it as 0x9088.
  ds.numWindPackets = 37000;
  ds.hiHeat = 640;
  ds.lowHeat = 480;
  ds.avgHeat = 560;
  ds.hiTHW = 640;
  ds.lowTHW = 470;
  ds.hiWetBulb = 560;
  ds.lowWetBulb = 460;
  ds.avgWetBulb = 510;
  // Tenths of a degree-day, consistent with the 56.0 °F average: 65 - 56.0 is 9.0, stored as 90.
  ds.integratedHeatDD65 = 90;
  ds.integratedCoolDD65 = 0;
  // Nine times for ten slots: the last slot keeps the 0xFFF set by resume2Vide. The solar and THSW
  // slots get 2047, matching their no-data values.
  const int heures[9] = {2047, 900, 420, 2047, 420, 900, 2047, 900, 420};
  for (int s = 0; s < 9; ++s) ecritHeureExtreme(ds, s, heures[s]);
  return ds;
}

// The summaries are the fixed plausible ones and are not computed from the records: the summary
// high is 64.0 °F while each record's is 59.5. With n at 0 the day is still present and holds its
// two summaries, a count of 2.
JourFixture jourAvecEnregistrements(int n, int intervalle) {
  JourFixture j;
  j.present = true;
  j.ds1 = resume1Plausible();
  j.ds2 = resume2Plausible();
  j.intervalle = static_cast<std::uint8_t>(intervalle);
  for (int i = 1; i <= n; ++i) j.enregistrements.push_back(enregistrementPlausible(i * intervalle));
  return j;
}

// The division drops any remainder, so only a divisor of 1440 ends the day at midnight: 5 gives
// 288 records, while 7 gives 205 with the last at 1435. The interval must not be zero.
JourFixture jourComplet(int intervalle) {
  return jourAvecEnregistrements(1440 / intervalle, intervalle);
}

MoisFixture moisComplet(int nb_jours, int intervalle) {
  MoisFixture m;
  // A larger nb_jours stops at the end of the index, and zero or less leaves every day absent.
  for (int d = 1; d <= nb_jours && d < kNombreJoursIndex; ++d) m.jours[d] = jourComplet(intervalle);
  return m;
}

// ------------------------------------------------------------ the sample
//
// October 2017 at a station near Paris, 5-minute records stamped by the
// console's local clock (summer time until the 29th, then winter time: the
// daily cycle moves one hour earlier on the clock). No solar or UV sensor, a
// 0.2 mm rain collector, no extra sensors. Every value comes from closed-form
// curves and an integer hash, so the file is the same on every run.

namespace {

// Not free to change alone: shower peaks are given per 5 minutes, the rain rate multiplies by 12
// to reach an hour, and the 10-minute wind averages two records.
constexpr int kIntervalleExemple = 5;
constexpr int kJourSansDonnees = 17;
constexpr double kPi = 3.14159265358979323846;

// Deterministic noise in [-1, 1].
double bruit(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
  // Unsigned products wrap modulo 2^32, so the result is the same on every platform. The first
  // argument selects an independent series and each caller uses its own number, the second is the
  // day and the third the minute, or 0 for a value that holds all day.
  std::uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u ^ (c + 0x165667B1u) * 0xC2B2AE3Du;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  h *= 0x297A2D39u;
  h ^= h >> 15;
  // Maps 0 to -1 and 0xFFFFFFFF to 1, both ends included.
  return static_cast<double>(h) / 4294967295.0 * 2.0 - 1.0;
}

struct Averse {
  int jour, debut, duree;  // local clock minutes
  double pic;              // tips per 5 minutes at the peak
};

// A shower belongs to one day and is looked up by that day only, so rain across midnight needs two
// entries, as on the 12th (20:00 to 24:00) and the 13th (from 00:00).
constexpr Averse mes_averses[] = {
    {5, 840, 210, 2.0},  {6, 120, 240, 0.8},  {12, 1200, 240, 1.5}, {13, 0, 180, 1.2},
    {21, 600, 120, 4.0}, {23, 780, 420, 1.8}, {24, 60, 150, 1.0},   {30, 420, 180, 0.5},
};

// Each shower is half a sine wave, zero at its ends and pic in the middle: on the 21st it peaks at
// 660, one hour into the two, with 4 tips per step. The start minute is excluded and the end
// minute included, like a record stamped at the end of its interval.
double intensiteAverse(int jour, int minute) {
  double total = 0;
  for (const Averse& a : mes_averses)
    if (a.jour == jour && minute > a.debut && minute <= a.debut + a.duree)
      total += a.pic * std::sin(kPi * (minute - a.debut) / a.duree);
  return total;
}

// Counts only rain that lasts beyond noon, as this is what cools the afternoon maximum. The shower
// of the 21st ends exactly at 720 and does not count; those of the 5th, 12th and 23rd do.
bool jourPluvieux(int jour) {
  for (const Averse& a : mes_averses)
    if (a.jour == jour && a.debut + a.duree > 720) return true;
  return false;
}

// Daily extremes of the temperature curve, °C.
double tminJour(int d) { return 10.5 - 0.12 * d + 2.5 * bruit(1, static_cast<std::uint32_t>(d), 0); }
double tmaxJour(int d) {
  const double t = 19.5 - 0.2 * d + 3.0 * bruit(2, static_cast<std::uint32_t>(d), 0) - (jourPluvieux(d) ? 3.0 : 0.0);
  // Keeps the maximum at least 3 °C above the minimum, so the curve rises every day and humidite
  // never divides by zero.
  return std::max(t, tminJour(d) + 3.0);
}

// Clock minutes of the daily minimum and maximum: one hour earlier on the
// clock once winter time is back (29 October, 03:00 -> 02:00).
int heureMin(int d) { return d >= 29 ? 405 : 465; }
int heureMax(int d) { return d >= 29 ? 840 : 900; }

// Goes from v0 at x = 0 to v1 at x = 1 with a flat slope at both ends, so pieces that meet at a
// daily extreme join without a kink.
double demiCosinus(double v0, double v1, double x) { return v0 + (v1 - v0) * (1 - std::cos(kPi * x)) / 2; }

// Joins three pieces: from yesterday's maximum to today's minimum, up to today's maximum, then
// down towards tomorrow's minimum. The first and last pieces of neighbouring days are the same
// curve with the clock shifted by 1440, so there is no jump at midnight. Day 1 asks for day 0 and
// day 31 for day 32, which the curves accept.
double temperature(int d, double m) {
  const double tmin = tminJour(d), tmax = tmaxJour(d);
  double t;
  if (m < heureMin(d)) {
    // Yesterday's maximum on today's clock: 900 - 1440 is -540, so midnight lies 540 minutes into
    // a descent of 1005 when the minimum is at 465.
    const double depart = heureMax(d - 1) - 1440.0;
    t = demiCosinus(tmaxJour(d - 1), tmin, (m - depart) / (heureMin(d) - depart));
  } else if (m <= heureMax(d)) {
    t = demiCosinus(tmin, tmax, (m - heureMin(d)) / (heureMax(d) - heureMin(d)));
  } else {
    const double arrivee = heureMin(d + 1) + 1440.0;
    t = demiCosinus(tmax, tminJour(d + 1), (m - heureMax(d)) / (arrivee - heureMax(d)));
  }
  return t - 0.8 * intensiteAverse(d, static_cast<int>(m));
}

// Humidity runs opposite to temperature: 97 % at the daily minimum, down to 50 to 70 % at the
// maximum. The ratio is clamped because noise and rain cooling can take t outside the day's range.
double humidite(int d, int m, double t) {
  const double tmin = tminJour(d), tmax = tmaxJour(d);
  const double rhmin = 60 + 10 * bruit(3, static_cast<std::uint32_t>(d), 0);
  double rh = 97 - std::clamp((t - tmin) / (tmax - tmin), 0.0, 1.0) * (97 - rhmin);
  if (intensiteAverse(d, m) > 0) rh = std::max(rh, 95.0);
  // The noise comes after the rain floor, so a wet record may read 94 %. The lower bound also
  // keeps the logarithm in pointDeRosee defined.
  return std::clamp(rh + bruit(5, static_cast<std::uint32_t>(d), static_cast<std::uint32_t>(m)), 30.0, 100.0);
}

double pression(int d, int m) {
  // Day and minute form one continuous time, so minute 1440 of a day and minute 0 of the next give
  // the same pressure.
  const double x = d + m / 1440.0;
  double p = 1017 + 8 * std::sin(2 * kPi * x / 9.0 + 1.0) + 3 * std::sin(2 * kPi * x / 3.3);
  p -= 14 * std::exp(-std::pow((x - 21.45) / 0.6, 2));  // the gale of the 21st
  p -= 10 * std::exp(-std::pow((x - 23.7) / 0.8, 2));
  // Two cycles a day, with crests at 10:00 and 22:00, like the atmospheric tide.
  return p + 0.6 * std::cos(4 * kPi * (m / 1440.0 - 10.0 / 24.0));
}

double ventMoyen(int d, int m) {  // mph
  double base = 5 + 3 * bruit(4, static_cast<std::uint32_t>(d), 0);
  if (d == 21 || d == 23 || d == 24) base += 7;
  // A factor of 0.6 at night that climbs to 1.3 six hours after the temperature minimum; the max
  // cuts off the negative half of the sine.
  const double diurne = 0.6 + 0.7 * std::max(0.0, std::sin(kPi * (m - heureMin(d)) / 720.0));
  const double v = base * diurne * (1 + 0.35 * bruit(6, static_cast<std::uint32_t>(d), static_cast<std::uint32_t>(m)));
  return std::max(0.0, v + 2 * intensiteAverse(d, m));
}

// Directions are sixteenths of a turn clockwise from north, so 10 is SW and 12 is W.
int directionDominante(int d) {
  if (d >= 14 && d <= 16) return 2;   // NE under the anticyclone
  if (d == 24 || d == 25) return 14;  // NW behind the storm
  return 10 + static_cast<int>(std::lround(1.5 * bruit(7, static_cast<std::uint32_t>(d), 0)));  // SW to W
}

// Turns °C into the tenths of °F of the records: 15 becomes 590. versCelsius is the inverse, up to
// this rounding.
std::int16_t dixiemesF(double celsius) {
  return static_cast<std::int16_t>(std::lround((celsius * 9 / 5 + 32) * 10));
}

double versCelsius(int dixiemes_f) { return (dixiemes_f / 10.0 - 32) * 5 / 9; }

// Inverts the Magnus formula; rh is a percentage and must be above zero. At 100 % it gives back t.
double pointDeRosee(double t, double rh) {
  const double g = std::log(rh / 100) + 17.62 * t / (243.12 + t);
  return 243.12 * g / (17.62 - g);
}

// Empirical fit of the wet-bulb temperature, in °C, with rh as a percentage and not a fraction: 20
// °C at 50 % gives about 13.7.
double temperatureHumide(double t, double rh) {
  return t * std::atan(0.151977 * std::sqrt(rh + 8.313659)) + std::atan(t + rh) - std::atan(rh - 1.676331) +
         0.00391838 * std::pow(rh, 1.5) * std::atan(0.023101 * rh) - 4.686035;
}

// °F and mph in, tenths of °F out.
std::int16_t refroidissement(std::int16_t t, std::int16_t vent) {
  const double tf = t / 10.0, v = vent / 10.0;
  // The wind chill formula holds only up to 50 °F and from 3 mph; elsewhere the air temperature is
  // returned unchanged, still in tenths.
  if (tf > 50 || v < 3) return t;
  const double p = std::pow(v, 0.16);
  // For example 400 and 100, that is 40.0 °F at 10.0 mph, give 336.
  return static_cast<std::int16_t>(std::lround((35.74 + 0.6215 * tf - 35.75 * p + 0.4275 * tf * p) * 10));
}

int codePrevision(int d, int m) {
  // Start of the clock hour holding the record, so the code changes once an hour: records stamped
  // 65 to 120 all use 60. Subtracting 1 puts a record stamped on the hour in the hour it closes.
  const int debut_heure = (m - 1) / 60 * 60;
  // Pressure change over three hours, or since midnight for the first hours of the day, because
  // the function does not look back into the previous day.
  const double tendance = pression(d, debut_heure) - pression(d, std::max(0, debut_heure - 180));
  // Rain outranks the pressure trend. The + 1 is needed because a shower's start minute is
  // excluded: rain from 600 is seen at 601.
  if (intensiteAverse(d, debut_heure + 1) > 0) return tendance < 0 ? 85 : 89;
  if (intensiteAverse(d, std::max(1, debut_heure - 120)) > 0) return 80;  // clearing after rain
  if (tendance < -1.5) return 23;
  // Reached only when the stronger fall above did not match, so the order of these tests matters.
  if (tendance < -0.5) return 45;
  if (tendance > 1.0) return 8;
  return tendance > 0 ? 1 : 6;
}

// Depends only on its arguments, except that reste_pluie carries fractions of a tip from one
// record to the next; records must therefore be made in time order.
weatherDataRecord enregistrementExemple(int d, int m, double& reste_pluie) {
  weatherDataRecord r = enregistrementVide(m);
  const auto ud = static_cast<std::uint32_t>(d), um = static_cast<std::uint32_t>(m);
  const double t = temperature(d, m) + 0.15 * bruit(8, ud, um);
  const double t_avant = temperature(d, m - kIntervalleExemple);
  r.outsideTemp = dixiemesF(t);
  // Takes the warmer end of the interval, then adds 0 to 2 tenths, so the high is never below the
  // current value; the low mirrors this.
  r.hiOutsideTemp = static_cast<std::int16_t>(std::max(r.outsideTemp, dixiemesF(t_avant)) + std::lround(2 * std::fabs(bruit(9, ud, um))));
  r.lowOutsideTemp = static_cast<std::int16_t>(std::min(r.outsideTemp, dixiemesF(t_avant)) - std::lround(2 * std::fabs(bruit(10, ud, um))));
  r.insideTemp = dixiemesF(20.6 + 0.7 * std::sin(2 * kPi * (m - 1020) / 1440.0) + 0.1 * bruit(11, ud, um));
  // Converts hPa to thousandths of an inch of mercury: 1017 gives 30032, and 32767 is the limit of
  // the field.
  r.barometer = static_cast<std::int16_t>(std::lround(pression(d, m) / 33.8639 * 1000));
  r.outsideHum = static_cast<std::int16_t>(10 * std::lround(humidite(d, m, t)));
  r.insideHum = static_cast<std::int16_t>(10 * std::lround(54 + 3 * std::sin(2 * kPi * (m - 300) / 1440.0)));

  reste_pluie += intensiteAverse(d, m);
  // Only whole tips are recorded and the rest is kept: 0.7 left plus 0.6 gives one tip and leaves
  // 0.3. Truncating each record alone would lose all the light rain.
  const int basculements = static_cast<int>(reste_pluie);
  reste_pluie -= basculements;
  r.rain = static_cast<std::uint16_t>(0x2000 | basculements);
  // Tips per hour: two tips in 5 minutes give 24, plus up to 6 of noise. A record without a tip
  // has rate 0 even during a shower.
  r.hiRainRate = static_cast<std::uint16_t>(basculements > 0 ? basculements * 12 + std::lround(6 * std::fabs(bruit(12, ud, um))) : 0);

  const double v = ventMoyen(d, m);
  r.windSpeed = static_cast<std::int16_t>(10 * std::lround(v));
  r.hiWindSpeed = static_cast<std::int16_t>(10 * std::lround(v * (1.5 + 0.5 * std::fabs(bruit(13, ud, um))) + (v > 0.5 ? 1 : 0)));
  const int dir = (directionDominante(d) + static_cast<int>(std::lround(1.2 * bruit(14, ud, um))) + 16) % 16;
  // A wind rounded to calm has no direction, so the no-data byte is stored instead of a false
  // heading.
  r.windDirection = r.windSpeed > 0 ? static_cast<std::uint8_t>(dir) : kAbsentOctet;
  r.hiWindDirection = r.hiWindSpeed > 0
      ? static_cast<std::uint8_t>((dir + static_cast<int>(std::lround(bruit(15, ud, um))) + 16) % 16)
      : kAbsentOctet;
  r.numWindSamples = static_cast<std::int16_t>(114 + std::lround(3 * std::fabs(bruit(16, ud, um))));
  r.forecast = static_cast<std::uint8_t>(codePrevision(d, m));
  r.ET = 0;
  return r;
}

// Running extreme with the clock time of its first occurrence.
struct Extreme {
  // The flag, not a sentinel, marks the first value, so the starting 0 never competes with real
  // readings. If nothing is fed, the time stays at 2047, no time.
  int valeur = 0, heure = 2047;
  bool pris = false;
  void maxi(int v, int h) {
    if (!pris || v > valeur) { valeur = v; heure = h; pris = true; }
  }
  void mini(int v, int h) {
    if (!pris || v < valeur) { valeur = v; heure = h; pris = true; }
  }
};

struct Moyenne {
  double somme = 0;
  int n = 0;
  void ajoute(double v) { somme += v; ++n; }
  // Needs at least one value, since an empty average would round 0/0; resumesDuJour therefore
  // requires a day with records.
  std::int16_t valeur() const { return static_cast<std::int16_t>(std::lround(somme / n)); }
};

std::int16_t en16(int v) { return static_cast<std::int16_t>(v); }

// Both summaries from the day's records, as the console computes them.
void resumesDuJour(JourFixture& j) {
  Extreme hi_t, lo_t, hi_in, lo_in, hi_ch, lo_ch, hi_dew, lo_dew, hi_h, lo_h, hi_ih, lo_ih, hi_b, lo_b;
  Extreme hi_v, hi_v10, hi_rr, hi_heat, lo_heat, hi_thw, lo_thw, hi_wb, lo_wb;
  Moyenne m_t, m_in, m_ch, m_dew, m_h, m_b, m_v, m_heat, m_wb;
  int pluie = 0, paquets = 0, dir_hi = 255, dir_10 = 255;
  double chauffe = 0, refroidit = 0, parcours = 0;
  const auto& e = j.enregistrements;
  for (std::size_t i = 0; i < e.size(); ++i) {
    const weatherDataRecord& r = e[i];
    // The last record is stamped 1440, which is not a time of day; 1439 keeps it at the end of the
    // same day.
    const int h = std::min<int>(r.packedTime, 1439);
    const double tc = versCelsius(r.outsideTemp), rh = r.outsideHum / 10.0;
    const int dew = dixiemesF(pointDeRosee(tc, rh));
    const int chill = refroidissement(r.outsideTemp, r.windSpeed);
    const int heat = r.outsideTemp;  // no heat index below 80 °F
    // Both terms are in tenths, so no scaling is needed: 590 with a wind of 50 gives 590 - 54 =
    // 536.
    const int thw = en16(heat - static_cast<int>(std::lround(1.072 * r.windSpeed)));
    const int wb = dixiemesF(temperatureHumide(tc, rh));
    hi_t.maxi(r.hiOutsideTemp, h);
    lo_t.mini(r.lowOutsideTemp, h);
    hi_in.maxi(r.insideTemp, h);
    lo_in.mini(r.insideTemp, h);
    hi_ch.maxi(chill, h);
    lo_ch.mini(chill, h);
    hi_dew.maxi(dew, h);
    lo_dew.mini(dew, h);
    hi_h.maxi(r.outsideHum, h);
    lo_h.mini(r.outsideHum, h);
    hi_ih.maxi(r.insideHum, h);
    lo_ih.mini(r.insideHum, h);
    hi_b.maxi(r.barometer, h);
    lo_b.mini(r.barometer, h);
    // Must run before maxi, which overwrites the value compared here; the direction then belongs
    // to the same record as the speed.
    if (hi_v.valeur < r.hiWindSpeed || !hi_v.pris) dir_hi = r.hiWindDirection;
    hi_v.maxi(r.hiWindSpeed, h);
    // The 10-minute speed averages two neighbouring 5-minute records, so the first record of the
    // day has none.
    if (i > 0) {
      const int v10 = (r.windSpeed + e[i - 1].windSpeed) / 2;
      if (v10 > hi_v10.valeur || !hi_v10.pris) dir_10 = r.windDirection;
      hi_v10.maxi(v10, h);
    }
    // Zero rates are not fed, so a dry day reports rate 0 with no time rather than a maximum at
    // its first record.
    if (r.hiRainRate > 0) hi_rr.maxi(r.hiRainRate, h);
    hi_heat.maxi(heat, h);
    lo_heat.mini(heat, h);
    hi_thw.maxi(thw, h);
    lo_thw.mini(thw, h);
    hi_wb.maxi(wb, h);
    lo_wb.mini(wb, h);
    m_t.ajoute(r.outsideTemp);
    m_in.ajoute(r.insideTemp);
    m_ch.ajoute(chill);
    m_dew.ajoute(dew);
    m_h.ajoute(r.outsideHum);
    m_b.ajoute(r.barometer);
    m_v.ajoute(r.windSpeed);
    m_heat.ajoute(heat);
    m_wb.ajoute(wb);
    // Masks off the collector type in the top 4 bits: 0x2003 counts 3 tips.
    pluie += r.rain & 0x0FFF;
    paquets += r.numWindSamples;
    // Tenths of mph times hours gives tenths of a mile.
    parcours += r.windSpeed * kIntervalleExemple / 60.0;
    // Each record weighs 5/1440 of a day, so a constant 59.0 °F gives 6.0 degree-days. Clamping
    // per record keeps warm and cool hours from cancelling out.
    chauffe += std::max(0.0, 65 - r.outsideTemp / 10.0) * kIntervalleExemple / 1440.0;
    refroidit += std::max(0.0, r.outsideTemp / 10.0 - 65) * kIntervalleExemple / 1440.0;
  }

  dailySummary1& s = j.ds1;
  // Resets to no-data first, so the UV fields, which nothing here computes, read as missing.
  s = resume1Vide();
  s.hiOutTemp = en16(hi_t.valeur);
  s.lowOutTemp = en16(lo_t.valeur);
  s.hiInTemp = en16(hi_in.valeur);
  s.lowInTemp = en16(lo_in.valeur);
  s.avgOutTemp = m_t.valeur();
  s.avgInTemp = m_in.valeur();
  s.hiChill = en16(hi_ch.valeur);
  s.lowChill = en16(lo_ch.valeur);
  s.hiDew = en16(hi_dew.valeur);
  s.lowDew = en16(lo_dew.valeur);
  s.avgChill = m_ch.valeur();
  s.avgDew = m_dew.valeur();
  s.hiOutHum = en16(hi_h.valeur);
  s.lowOutHum = en16(lo_h.valeur);
  s.hiInHum = en16(hi_ih.valeur);
  s.lowInHum = en16(lo_ih.valeur);
  s.avgOutHum = m_h.valeur();
  s.hiBar = en16(hi_b.valeur);
  s.lowBar = en16(lo_b.valeur);
  s.avgBar = m_b.valeur();
  s.hiSpeed = en16(hi_v.valeur);
  s.avgSpeed = m_v.valeur();
  s.dailyWindRunTotal = en16(static_cast<int>(std::lround(parcours)));
  s.hi10MinSpeed = en16(hi_v10.valeur);
  s.dirHiSpeed = static_cast<std::uint8_t>(dir_hi);
  s.hi10MinDir = static_cast<std::uint8_t>(dir_10);
  // Thousandths of an inch and hundredths of an inch per hour, 0.2 mm tips.
  s.dailyRainTotal = en16(static_cast<int>(std::lround(pluie * 0.2 / 25.4 * 1000)));
  // A peak of 24 tips per hour is 4.8 mm, stored as 19 hundredths of an inch.
  s.hiRainRate_Q = en16(static_cast<int>(std::lround(hi_rr.valeur * 0.2 / 25.4 * 100)));
  // The position in this array is the slot number in the file, so the order cannot change; a null
  // entry marks a slot without a time.
  const Extreme* heures1[18] = {&hi_t, &lo_t, &hi_in, &lo_in, &hi_ch, &lo_ch, &hi_dew, &lo_dew, &hi_h,
                                &lo_h, &hi_ih, &lo_ih, &hi_b, &lo_b, &hi_v, &hi_v10, &hi_rr, nullptr};
  for (int k = 0; k < 18; ++k) ecritHeureExtreme(s, k, heures1[k] != nullptr ? heures1[k]->heure : 2047);

  dailySummary2& s2 = j.ds2;
  s2 = resume2Vide();
  // A full day sums to about 33000 packets, beyond a signed 16-bit value, hence the unsigned cast.
  s2.numWindPackets = static_cast<std::uint16_t>(paquets);
  s2.hiHeat = en16(hi_heat.valeur);
  s2.lowHeat = en16(lo_heat.valeur);
  s2.avgHeat = m_heat.valeur();
  s2.hiTHW = en16(hi_thw.valeur);
  s2.lowTHW = en16(lo_thw.valeur);
  s2.integratedHeatDD65 = en16(static_cast<int>(std::lround(chauffe * 10)));
  s2.integratedCoolDD65 = en16(static_cast<int>(std::lround(refroidit * 10)));
  s2.hiWetBulb = en16(hi_wb.valeur);
  s2.lowWetBulb = en16(lo_wb.valeur);
  s2.avgWetBulb = m_wb.valeur();
  // Slots: hiSolar, hiHeat, lowHeat, hiTHSW, lowTHW, hiTHW, lowTHSW, hiWetBulb, lowWetBulb, unused.
  const Extreme* heures2[10] = {nullptr, &hi_heat, &lo_heat, nullptr, &lo_thw, &hi_thw, nullptr, &hi_wb, &lo_wb, nullptr};
  for (int k = 0; k < 10; ++k) ecritHeureExtreme(s2, k, heures2[k] != nullptr ? heures2[k]->heure : 2047);
}

}  // namespace

MoisFixture genereMoisExemple() {
  MoisFixture mois;
  // Declared outside the day loop so that a fraction of a tip left at midnight carries into the
  // next day.
  double reste_pluie = 0;
  for (int d = 1; d <= 31; ++d) {
    // The skipped day stays absent, so encodeMois gives it a count of 0 and no block.
    if (d == kJourSansDonnees) continue;
    JourFixture& j = mois.jours[d];
    j.present = true;
    j.intervalle = kIntervalleExemple;
    for (int m = kIntervalleExemple; m <= 1440; m += kIntervalleExemple)
      j.enregistrements.push_back(enregistrementExemple(d, m, reste_pluie));
    // Runs once all the day's records exist, since both summaries are computed from them.
    resumesDuJour(j);
  }
  return mois;
}

}  // namespace brumex
