// The ClimatIC sheet of a month as a result: its rows (rows/climatic_rows.h)
// written as the service's CSV file (writers/climatic_writer.h) or into the
// run's SQLite database.
#pragma once

#include <string>

#include "base/period.h"
#include "conversion/conversion_settings.h"
#include "results/result_file.h"
#include "rows/climatic_rows.h"

namespace brumex {

struct FichierWlk;

// results/result_names.h's name of the sheet under the run's settings.
std::string nomFichierClimatic(const ReglagesConversion& cfg, const PeriodeMois& periode);

// The sheet's settings of the run.
ReglagesClimatic reglagesClimatic(const ReglagesConversion& cfg);

// Writes the sheet of the whole month of `periode` from its month file, which
// the caller has opened (the period's days do not matter) and closes: the
// CSV file, or with -to sqlite the rows into the database in one
// transaction, under sql.insertion. The lines to show are a missing day's
// and the closing one.
BilanSorties exporteClimatic(const ReglagesConversion& cfg, const PeriodeMois& periode, FichierWlk& fichier);

}  // namespace brumex
