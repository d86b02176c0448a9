// The quality report's result: AAAA-MM_qualite.<format> written by the
// ordinary row writers, or its day rows in the run's SQLite database.
#pragma once

#include <string>

#include "base/period.h"
#include "conversion/conversion_settings.h"
#include "results/result_file.h"
#include "rows/quality_rows.h"

namespace brumex {

struct FichierWlk;

// results/result_names.h's name of the report under the run's settings.
std::string nomFichierQualite(const ReglagesConversion& cfg, const PeriodeMois& periode);

// The month's report from its open file, which the caller closes. The
// announcements are the result's and the month's console line; `qualite`
// receives what that line says.
BilanSorties exporteQualite(const ReglagesConversion& cfg, const PeriodeMois& periode, FichierWlk& fichier,
                            const std::string& horodatage, BilanQualite& qualite);

}  // namespace brumex
