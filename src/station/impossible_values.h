// Raw values that no sensor can have measured: a field that holds one is
// given its no-data marker as the record is read, so that every row, every
// interval statistic and every window sees a missing value (and no time of
// extreme) rather than a number that a spreadsheet would average. Doubtful
// but possible values (spikes, stuck sensors) are left as they are.
#pragma once

#include <cstdint>

#include "station/wlk_file.h"

namespace brumex {

// Bounds of a temperature a station can report, in raw tenths of deg F:
// -100 deg C and +100 deg C.
inline constexpr std::int16_t kTemperatureMinimale = -1480;
inline constexpr std::int16_t kTemperatureMaximale = 2120;
// 100 % in tenths of percent.
inline constexpr std::int16_t kHumiditeMaximale = 1000;

// Each field that cannot be a measurement of its quantity takes its
// no-data marker: a temperature outside -100..100 deg C, a negative
// humidity, pressure, speed, wind run, rain, rain rate, radiation, UV dose or
// evapotranspiration, a humidity above 100 %, a rain field of a collector
// that no conversion knows. The direction of a highest speed goes with its
// speed: without the speed, no direction.
void retireValeursImpossibles(weatherDataRecord& r);
void retireValeursImpossibles(dailySummary1& ds);
void retireValeursImpossibles(dailySummary2& ds);

// Is the record's stamp a time of its day (00:00 to 24:00)? A record whose
// stamp is not cannot be placed: the walks skip it.
inline bool isHorodatageLisible(const weatherDataRecord& r) {
  return r.packedTime >= 0 && r.packedTime <= 1440;
}

// The archive records of days 1 to `dernier_jour` whose stamp is not a time
// of their day.
int nbEnregistrementsIllisibles(const FichierWlk& fichier, int dernier_jour);

}  // namespace brumex
