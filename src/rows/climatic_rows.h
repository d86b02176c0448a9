// The rows of the ClimatIC sheet: one per day of the month with records, in
// the column layout of the daily climatological sheet of Infoclimat's
// ClimatIC service, in fixed units (deg.C, km/h, hPa) and the run's rain
// unit.
#pragma once

#include <cstddef>
#include <string>

#include "base/messages.h"
#include "base/period.h"
#include "base/time_zone.h"
#include "rows/row.h"
#include "rows/row_sink.h"

namespace brumex {

struct FichierWlk;

// What the sheet's rows take from the run's settings.
struct ReglagesClimatic {
  bool avec_station = false;
  std::string station;    // the identifier as the sheet's rows carry it
  std::string nom_table;  // sql.table.climatic
  FuseauHoraire fuseau;   // the station's clock: each day's instant
  int unite_precipitation = kUniteMm;
  char locale = 'f';      // the language of the wind sectors
};

// The sheet as a table: the station when the run has one, the day ("jour"),
// then the sheet's columns after its date; the column names are the
// service's, French whatever the run's locale.
DescriptionTable decritTableClimatic(const ReglagesClimatic& reglages, const PeriodeMois& periode);

// The rows of the whole month of `periode` from its open month file (the
// period's days do not matter), in day order, to `sortie`; each day of the
// month without records is said in `messages` instead. Returns the rows
// given.
std::size_t ecritLignesClimatic(const ReglagesClimatic& reglages, const PeriodeMois& periode, FichierWlk& fichier,
                                SortieLignes& sortie, Messages& messages);

}  // namespace brumex
