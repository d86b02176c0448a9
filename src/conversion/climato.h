// The climatological table of a month as a result: the daily rows and the
// closing rows through the format's ordinary writer, or with -to sqlite the
// daily rows into the run's database.
#pragma once

#include <string>
#include <vector>

#include "base/period.h"
#include "conversion/conversion_settings.h"
#include "results/result_file.h"
#include "rows/climato_rows.h"

namespace brumex {

struct FichierWlk;

// results/result_names.h's name of the month's or (mois empty) the year's
// table under the run's settings.
std::string nomFichierClimato(const ReglagesConversion& cfg, const std::string& annee, const std::string& mois);

// The table of the whole month of `periode` from its open month file, which
// the caller closes; the neighbours' paths (empty: none) feed the WMO windows of the
// month's first and last days.
BilanSorties exporteClimato(const ReglagesConversion& cfg, const PeriodeMois& periode, FichierWlk& fichier,
                            const std::string& chemin_precedent = {}, const std::string& chemin_suivant = {});

// The year's table from the months of it found (in month order): one row
// per month, then the year's row ("Annee"; in SQL and SQLite, whose key is
// the month's first day, it goes to <table>_BILAN with mois the year's
// first day). The month's table likewise puts its closing rows there.
BilanSorties exporteClimatoAnnuel(const ReglagesConversion& cfg, int annee, const std::vector<const MoisClimato*>& mois);

}  // namespace brumex
