// The ClimatIC sheet: one row per day of the month in the column layout of
// the daily climatological sheet of Infoclimat's ClimatIC service, written
// as that service's CSV file or into the run's SQLite database.
#pragma once

#include <string>
#include <string_view>

#include "results/result_file.h"
#include "base/period.h"
#include "base/settings.h"
#include "rows/row.h"

namespace brumex {

struct FichierWlk;

inline constexpr std::string_view kPremiereLigneClimatic =
    "# date_heure,tmin,tmax,vent_matin,direction_vent_matin,vent_apres_midi,"
    "direction_vent_apres_midi,pression_matin,pression_apres_midi,temps_omm_matin,"
    "temps_omm_apres_midi,precips,neige,commentaire\n";

// "<destination>/[<station>_]<annee>-<mois>_climatIC.csv" for the month.
std::string nomFichierClimatic(const ConfigTraitement& cfg, const PeriodeMois& periode);

// The sheet as a table (named by sql.table.climatic): the station when the
// run has one, the day ("jour"), then the sheet's columns after its date,
// in fixed units (deg.C, km/h, hPa) and the run's rain unit.
DescriptionTable decritTableClimatic(const ConfigTraitement& cfg, const PeriodeMois& periode);

// Writes the sheet of the whole month of `periode` from its month file, which
// the driver has just opened (the period's days do not matter), and closes
// that file: the CSV file, or with -to sqlite the rows
// into the database in one transaction, under sql.insertion. The lines to
// show are a missing day's and the closing one.
BilanSorties exporteClimatic(const ConfigTraitement& cfg, const PeriodeMois& periode, FichierWlk& fichier);

}  // namespace brumex
