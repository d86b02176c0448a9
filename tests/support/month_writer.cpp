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

int JourFixture::nbEcrits() const {
  if (!present) return 0;
  const int complet = 2 + static_cast<int>(enregistrements.size());
  return nb_force ? std::clamp<int>(*nb_force, 0, complet) : complet;
}

std::int16_t JourFixture::nbIndex() const {
  if (!present) return nb_force.value_or(0);
  return nb_force.value_or(static_cast<std::int16_t>(2 + enregistrements.size()));
}

namespace {

void ecrit16(unsigned char* o, int v) {
  const auto u = static_cast<std::uint16_t>(v);
  o[0] = static_cast<unsigned char>(u & 0xFF);
  o[1] = static_cast<unsigned char>(u >> 8);
}

void ecrit32(unsigned char* o, std::uint32_t v) {
  for (int k = 0; k < 4; ++k) o[k] = static_cast<unsigned char>((v >> (8 * k)) & 0xFF);
}

template <std::size_t N>
void ecritOctetsTableau(unsigned char* o, const std::array<std::uint8_t, N>& t) {
  std::copy(t.begin(), t.end(), o);
}

}  // namespace

void encodeWlkHeader(const WlkHeader& h, unsigned char* o) {
  std::fill(o, o + kTailleEntete, static_cast<unsigned char>(0));
  std::copy(h.codeFichier.begin(), h.codeFichier.end(), o);
  ecrit32(o + 16, static_cast<std::uint32_t>(h.nbEnregistrements));
  for (int d = 0; d < kNombreJoursIndex; ++d) ecrit16(o + 20 + 6 * d, h.nbEnregistrementsJour[d]);
}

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
  ecrit16(o + 76, ds.integratedCoolDD65);
}

void encodeWeatherDataRecord(const weatherDataRecord& r, unsigned char* o, std::uint8_t intervalle) {
  std::fill(o, o + kTailleEnregistrement, static_cast<unsigned char>(0));
  o[0] = 1;  // record type of an archive record
  o[1] = intervalle;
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

std::vector<unsigned char> encodeMois(const MoisFixture& mois) {
  std::size_t total = 0;
  for (int d = 1; d < kNombreJoursIndex; ++d) total += static_cast<std::size_t>(mois.jours[d].nbEcrits());
  std::vector<unsigned char> octets(kTailleEntete + kTailleEnregistrement * total, 0);

  WlkHeader h;
  h.codeFichier = mois.code;
  std::int32_t somme = 0;
  for (int d = 1; d < kNombreJoursIndex; ++d) {
    h.nbEnregistrementsJour[d] = mois.jours[d].nbIndex();
    somme += h.nbEnregistrementsJour[d];
  }
  h.nbEnregistrements = mois.nb_declare.value_or(somme);
  encodeWlkHeader(h, octets.data());

  // The 4 bytes after each count hold the day's first record index, as real
  // files do, unless the day asks for something else.
  std::uint32_t index = 0;
  unsigned char* p = octets.data() + kTailleEntete;
  for (int d = 1; d < kNombreJoursIndex; ++d) {
    const JourFixture& j = mois.jours[d];
    ecrit32(octets.data() + 20 + 6 * d + 2, j.champ_apres_nb.value_or(index));
    const int n = j.nbEcrits();
    index += static_cast<std::uint32_t>(std::max<int>(j.nbIndex(), 0));
    if (n >= 1) encodeDailySummary1(j.ds1, p);
    if (n >= 2) encodeDailySummary2(j.ds2, p + kTailleEnregistrement);
    for (int i = 0; i + 2 < n; ++i)
      encodeWeatherDataRecord(j.enregistrements[static_cast<std::size_t>(i)],
                              p + kTailleEnregistrement * static_cast<std::size_t>(2 + i), j.intervalle);
    p += kTailleEnregistrement * static_cast<std::size_t>(n);
  }
  return octets;
}

bool ecritOctets(const std::string& chemin, const std::vector<unsigned char>& octets) {
  std::FILE* f = std::fopen(chemin.c_str(), "wb");
  if (f == nullptr) return false;
  const bool ok = std::fwrite(octets.data(), 1, octets.size(), f) == octets.size();
  return std::fclose(f) == 0 && ok;
}

bool ecritMois(const std::string& chemin, const MoisFixture& mois) {
  return ecritOctets(chemin, encodeMois(mois));
}

weatherDataRecord enregistrementVide(int minute) {
  weatherDataRecord r;
  r.packedTime = static_cast<std::int16_t>(minute);
  r.outsideTemp = r.hiOutsideTemp = r.insideTemp = kAbsent16;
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
  ds.lowOutTemp = ds.lowInTemp = ds.lowChill = ds.lowDew = kAbsentMinimum;
  ds.hiChill = ds.hiDew = ds.avgChill = ds.avgDew = kAbsent16;
  ds.hiOutHum = ds.lowOutHum = ds.hiInHum = ds.lowInHum = ds.avgOutHum = kAbsent16;
  ds.hiBar = ds.lowBar = ds.avgBar = kAbsent16;
  ds.hiSpeed = ds.avgSpeed = ds.dailyWindRunTotal = ds.hi10MinSpeed = kAbsent16;
  ds.dirHiSpeed = ds.hi10MinDir = kAbsentOctet;
  ds.dailyRainTotal = ds.hiRainRate_Q = ds.dailyUVDose = kAbsent16;
  ds.hiUV_Q = kAbsentOctet;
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

void ecritHeureExtreme(std::uint8_t* block, int slot, int minutes) {
  const int g = slot / 2;
  const auto v = static_cast<unsigned>(minutes) & 0xFFFu;
  if (slot % 2 == 0) {
    block[3 * g] = static_cast<std::uint8_t>(v & 0xFF);
    block[3 * g + 2] = static_cast<std::uint8_t>((block[3 * g + 2] & 0xF0) | (v >> 8));
  } else {
    block[3 * g + 1] = static_cast<std::uint8_t>(v & 0xFF);
    block[3 * g + 2] = static_cast<std::uint8_t>((block[3 * g + 2] & 0x0F) | ((v >> 8) << 4));
  }
}

void ecritHeureExtreme(dailySummary1& ds, int slot, int minutes) {
  if (slot >= 0 && slot < 18) ecritHeureExtreme(ds.heuresExtremes.data(), slot, minutes);
}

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
  ds.dailyWindRunTotal = 960;
  ds.hi10MinSpeed = 90;
  ds.dirHiSpeed = 10;
  ds.hi10MinDir = 9;
  ds.dailyRainTotal = 0;
  ds.hiRainRate_Q = 0;
  const int heures[18] = {900, 420, 960, 360, 900, 420, 840, 300, 400, 900,
                          480, 960, 600, 1200, 870, 880, 2047, 2047};
  for (int s = 0; s < 18; ++s) ecritHeureExtreme(ds, s, heures[s]);
  return ds;
}

dailySummary2 resume2Plausible() {
  dailySummary2 ds = resume2Vide();
  ds.numWindPackets = 37000;
  ds.hiHeat = 640;
  ds.lowHeat = 480;
  ds.avgHeat = 560;
  ds.hiTHW = 640;
  ds.lowTHW = 470;
  ds.hiWetBulb = 560;
  ds.lowWetBulb = 460;
  ds.avgWetBulb = 510;
  ds.integratedHeatDD65 = 90;
  ds.integratedCoolDD65 = 0;
  const int heures[9] = {2047, 900, 420, 2047, 420, 900, 2047, 900, 420};
  for (int s = 0; s < 9; ++s) ecritHeureExtreme(ds, s, heures[s]);
  return ds;
}

JourFixture jourAvecEnregistrements(int n, int intervalle) {
  JourFixture j;
  j.present = true;
  j.ds1 = resume1Plausible();
  j.ds2 = resume2Plausible();
  j.intervalle = static_cast<std::uint8_t>(intervalle);
  for (int i = 1; i <= n; ++i) j.enregistrements.push_back(enregistrementPlausible(i * intervalle));
  return j;
}

JourFixture jourComplet(int intervalle) {
  return jourAvecEnregistrements(1440 / intervalle, intervalle);
}

MoisFixture moisComplet(int nb_jours, int intervalle) {
  MoisFixture m;
  for (int d = 1; d <= nb_jours && d < kNombreJoursIndex; ++d) m.jours[d] = jourComplet(intervalle);
  return m;
}

MoisFixture genereMoisExemple() {
  return moisComplet(31, 5);
}

}  // namespace brumex
