// The NOAA reports as results: their names, and each written whole under
// its name (the text itself: writers/noaa_report.h).
#pragma once

#include <string>
#include <vector>

#include "conversion/conversion_settings.h"
#include "results/result_file.h"
#include "rows/climato_rows.h"
#include "writers/noaa_report.h"

namespace brumex {

// The reports' settings of the run.
ReglagesNoaa reglagesNoaa(const ReglagesConversion& cfg);

// The reports of writers/noaa_report.h under the run's settings.
std::string texteNoaaMois(const ReglagesConversion& cfg, const MoisClimato& mois);
std::string texteNoaaAnnee(const ReglagesConversion& cfg, int annee, const std::vector<const MoisClimato*>& mois);

// results/result_names.h's name of a report under the run's settings.
std::string nomFichierNoaa(const ReglagesConversion& cfg, int annee, int mois);

// A text result written whole under its name, with its announcement.
BilanSorties ecritResultatTexte(const std::string& nom, const std::string& texte);

}  // namespace brumex
