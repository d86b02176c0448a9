// The ClimatIC sheet: one CSV line per day of the month in the column layout
// of the daily climatological sheet of Infoclimat's ClimatIC service.
#pragma once

#include <string>
#include <string_view>

#include "output/result_file.h"
#include "base/settings.h"

namespace brumex {

struct FichierWlk;

inline constexpr std::string_view kPremiereLigneClimatic =
    "# date_heure,tmin,tmax,vent_matin,direction_vent_matin,vent_apres_midi,"
    "direction_vent_apres_midi,pression_matin,pression_apres_midi,temps_omm_matin,"
    "temps_omm_apres_midi,precips,neige,commentaire\n";

// "<destination>/[<station>_]<annee>-<mois>_climatIC.csv" for the period's month.
std::string nomFichierClimatic(const ConfigTraitement& cfg);

// Writes the sheet from the month file the driver has just opened (cfg.annee,
// cfg.mois give the month) and closes that file; the lines to show are a
// missing day's and the closing one.
BilanSorties exporteClimatic(const ConfigTraitement& cfg, FichierWlk& fichier);

}  // namespace brumex
