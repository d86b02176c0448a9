// The NOAA climatological reports: the month's and the year's fixed-width
// text, as station sites publish them, on the local civil day, in metric
// or US units (noaa.unites).
#pragma once

#include <string>
#include <vector>

#include "rows/climato_rows.h"

namespace brumex {

// What the reports take from the run's settings.
struct ReglagesNoaa {
  bool unites_us = false;  // deg.F, in and mph; else deg.C, mm and km/h
  double base_dju = 18.3;  // the base of the degree days, in deg.C
  // The header's station keys, as the settings give them.
  std::string station_nom, station_altitude, station_latitude, station_longitude;
};

// The monthly report of `mois`.
std::string texteNoaaMois(const ReglagesNoaa& reglages, const MoisClimato& mois);
// The yearly report from the months of the year found (in month order,
// each at most once); a month not given shows its row without values.
std::string texteNoaaAnnee(const ReglagesNoaa& reglages, int annee, const std::vector<const MoisClimato*>& mois);

}  // namespace brumex
