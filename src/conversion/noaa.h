// The NOAA climatological reports: the month's and the year's fixed-width
// text, as station sites publish them, on the local civil day, in metric
// or US units (noaa.unites).
#pragma once

#include <string>
#include <vector>

#include "base/settings.h"
#include "results/result_file.h"
#include "rows/climato_rows.h"

namespace brumex {

// The monthly report of `mois`.
std::string texteNoaaMois(const ConfigTraitement& cfg, const MoisClimato& mois);
// The yearly report from the months of the year found (in month order,
// each at most once); a month not given shows its row without values.
std::string texteNoaaAnnee(const ConfigTraitement& cfg, int annee, const std::vector<const MoisClimato*>& mois);

// "<destination>/[<station>_]NOAA-AAAA-MM.txt", or NOAA-AAAA.txt for mois 0.
std::string nomFichierNoaa(const ConfigTraitement& cfg, int annee, int mois);

// A text result written whole under its name, with its announcement.
BilanSorties ecritResultatTexte(const std::string& nom, const std::string& texte);

}  // namespace brumex
