// The last-forecast export: the most recent forecast of the station's
// current month (rows/forecast_rows.h) as a small CSV, SQL, HTML, JSON or
// XML file (writers/forecast_writer.h).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "conversion/conversion_settings.h"
#include "results/result_file.h"

namespace brumex {

// Writes "<destination>/lastForecast.<ext>" from the month file of the current
// month on the station's clock (cfg.fuseau: the machine's zone unless the
// settings name one), the file the station is writing now, and fills
// fichier_resultat with the file written; the lines to show are the month
// file's reading and the forecast found (or the anomaly of a file without one).
BilanSorties exporteDernierePrevision(const ReglagesConversion& cfg, std::string& fichier_resultat);

// The same with the current time given (seconds since 1970).
BilanSorties exporteDernierePrevision(const ReglagesConversion& cfg, std::int64_t maintenant,
                                      std::string& fichier_resultat);

// The same with the station's date given as a text (year in its first 4
// characters, month in the next 2), so tests pick the month.
BilanSorties exporteDernierePrevision(const ReglagesConversion& cfg, std::string_view date_station,
                                      std::string& fichier_resultat);

}  // namespace brumex
