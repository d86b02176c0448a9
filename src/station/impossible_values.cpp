// The no-data markers given to raw values that cannot be measurements.
#include "station/impossible_values.h"

#include <initializer_list>

namespace brumex {

namespace {

void temperaturePossible(std::int16_t& r) {
  if (r < kTemperatureMinimale || r > kTemperatureMaximale) r = kAbsent16;
}

void humiditePossible(std::int16_t& r) {
  if (r < 0 || r > kHumiditeMaximale) r = kAbsent16;
}

// Speeds, pressures, amounts, radiation: never below zero. -32768 is
// already the marker.
void positif(std::int16_t& r) {
  if (r < 0) r = kAbsent16;
}

bool isCollecteurConnu(std::uint16_t motif) {
  const unsigned collecteur = motif & 0xF000u;
  return collecteur == 0x0000u || collecteur == 0x1000u || collecteur == 0x2000u;
}

void temperaturesPossibles(std::initializer_list<std::int16_t*> champs) {
  for (std::int16_t* c : champs) temperaturePossible(*c);
}

}  // namespace

void retireValeursImpossibles(weatherDataRecord& r) {
  temperaturesPossibles({&r.outsideTemp, &r.hiOutsideTemp, &r.lowOutsideTemp, &r.insideTemp});
  positif(r.barometer);
  humiditePossible(r.outsideHum);
  humiditePossible(r.insideHum);
  if (!isCollecteurConnu(r.rain)) r.rain = kMotifAbsent;
  // A rate without collector bits is read with the rain field's collector.
  if (!isCollecteurConnu(r.hiRainRate)) r.hiRainRate = kMotifAbsent;
  positif(r.windSpeed);
  positif(r.hiWindSpeed);
  positif(r.solarRad);
  positif(r.hisolarRad);
  for (std::uint8_t& h : r.extraHum)
    if (h != kAbsentOctet && h > 100) h = kAbsentOctet;
}

void retireValeursImpossibles(dailySummary1& ds) {
  temperaturesPossibles({&ds.hiOutTemp, &ds.lowOutTemp, &ds.hiInTemp, &ds.lowInTemp, &ds.avgOutTemp,
                         &ds.avgInTemp, &ds.hiChill, &ds.lowChill, &ds.hiDew, &ds.lowDew, &ds.avgChill,
                         &ds.avgDew});
  for (std::int16_t* h : {&ds.hiOutHum, &ds.lowOutHum, &ds.hiInHum, &ds.lowInHum, &ds.avgOutHum})
    humiditePossible(*h);
  for (std::int16_t* p : {&ds.hiBar, &ds.lowBar, &ds.avgBar, &ds.hiSpeed, &ds.avgSpeed,
                          &ds.dailyWindRunTotal, &ds.hi10MinSpeed, &ds.dailyRainTotal, &ds.hiRainRate_Q,
                          &ds.dailyUVDose})
    positif(*p);
  if (ds.hiSpeed == kAbsent16) ds.dirHiSpeed = kAbsentOctet;
  if (ds.hi10MinSpeed == kAbsent16) ds.hi10MinDir = kAbsentOctet;
}

void retireValeursImpossibles(dailySummary2& ds) {
  temperaturesPossibles({&ds.hiHeat, &ds.lowHeat, &ds.avgHeat, &ds.hiTHSW, &ds.lowTHSW, &ds.hiTHW,
                         &ds.lowTHW, &ds.hiWetBulb, &ds.lowWetBulb, &ds.avgWetBulb});
  for (std::int16_t* p : {&ds.hiSolar, &ds.dailySolarEnergy, &ds.dailyETTotal}) positif(*p);
}

int nbEnregistrementsIllisibles(const FichierWlk& fichier, int dernier_jour) {
  LecteurEnregistrements lecteur(fichier);
  int n = 0;
  weatherDataRecord r;
  for (int jour = 1; jour <= dernier_jour && jour < kNombreJoursIndex; ++jour) {
    const int nb = nbEnregistrementsDuJour(fichier, jour) - 2;
    for (int i = 0; i < nb; ++i) {
      if (!lecteur.lit(jour, i, r)) break;
      if (!isHorodatageLisible(r)) ++n;
    }
  }
  return n;
}

}  // namespace brumex
