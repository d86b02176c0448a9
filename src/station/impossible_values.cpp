// The no-data markers given to raw values that cannot be measurements.
#include "station/impossible_values.h"

#include <unistd.h>

#include <cstddef>
#include <initializer_list>
#include <vector>

namespace brumex {

namespace {

// Each test is one unsigned comparison: it runs for every field of every
// record a walk reads.
inline bool isDans(std::int16_t r, int bas, int haut) {
  return static_cast<unsigned>(r - bas) <= static_cast<unsigned>(haut - bas);
}

inline void temperaturePossible(std::int16_t& r) {
  if (!isDans(r, kTemperatureMinimale, kTemperatureMaximale)) r = kAbsent16;
}

inline void humiditePossible(std::int16_t& r) {
  if (!isDans(r, 0, kHumiditeMaximale)) r = kAbsent16;
}

// Speeds, pressures, amounts, radiation: never below zero. -32768 is
// already the marker.
inline void positif(std::int16_t& r) {
  if (r < 0) r = kAbsent16;
}

// 0x0000 (0.1 inch), 0x1000 (0.01 inch) and 0x2000 (0.2 mm).
inline bool isCollecteurConnu(std::uint16_t motif) { return (motif >> 12) <= 2; }

}  // namespace

void retireValeursImpossibles(weatherDataRecord& r) {
  temperaturePossible(r.outsideTemp);
  temperaturePossible(r.hiOutsideTemp);
  temperaturePossible(r.lowOutsideTemp);
  temperaturePossible(r.insideTemp);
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
    if (h > 100) h = kAbsentOctet;
}

void retireValeursImpossibles(dailySummary1& ds) {
  for (std::int16_t* t : {&ds.hiOutTemp, &ds.lowOutTemp, &ds.hiInTemp, &ds.lowInTemp, &ds.avgOutTemp,
                          &ds.avgInTemp, &ds.hiChill, &ds.lowChill, &ds.hiDew, &ds.lowDew, &ds.avgChill,
                          &ds.avgDew})
    temperaturePossible(*t);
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
  for (std::int16_t* t : {&ds.hiHeat, &ds.lowHeat, &ds.avgHeat, &ds.hiTHSW, &ds.lowTHSW, &ds.hiTHW, &ds.lowTHW,
                          &ds.hiWetBulb, &ds.lowWetBulb, &ds.avgWetBulb})
    temperaturePossible(*t);
  for (std::int16_t* p : {&ds.hiSolar, &ds.dailySolarEnergy, &ds.dailyETTotal}) positif(*p);
}

int nbEnregistrementsIllisibles(const FichierWlk& fichier, int dernier_jour) {
  if (!fichier.flux) return 0;
  // Only the stamps are read, from the day blocks as they are: the walks
  // decode the records themselves.
  std::vector<unsigned char> bloc;
  int n = 0;
  for (int jour = 1; jour <= dernier_jour && jour < kNombreJoursIndex; ++jour) {
    const int nb = nbEnregistrementsDuJour(fichier, jour);
    if (nb <= 2) continue;
    bloc.resize(kTailleEnregistrement * static_cast<std::size_t>(nb));
    const ssize_t lus = pread(fileno(fichier.flux.get()), bloc.data(), bloc.size(),
                              static_cast<off_t>(fichier.debut_jour[static_cast<std::size_t>(jour)]));
    if (lus < 0 || static_cast<std::size_t>(lus) != bloc.size()) break;
    for (int i = 2; i < nb; ++i) {
      const std::int16_t horodatage = litInt16(bloc.data() + kTailleEnregistrement * static_cast<std::size_t>(i) + 4);
      if (horodatage < 0 || horodatage > 1440) ++n;
    }
  }
  return n;
}

}  // namespace brumex
