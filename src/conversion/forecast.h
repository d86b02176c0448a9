// Forecast messages of the Davis console (code -> English/French sentence)
// and the last-forecast export, which writes the most recent forecast of the
// station's current month as a small CSV, SQL, HTML, JSON or XML file.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "results/result_file.h"
#include "base/settings.h"

namespace brumex {

// One row of the message table: the code equals the row's position.
struct MessagePrevision {
  int code;
  std::string_view anglais;
  std::string_view francais;  // UTF-8
};

inline constexpr int kNombreCodesPrevision = 196;  // codes 0 to 195 have a row
inline constexpr int kCodeSansPrevision = 255;     // the byte of a record without forecast

inline constexpr std::string_view kPrevisionInconnueEn = "Warning: unknown id";
inline constexpr std::string_view kPrevisionInconnueFr = "Anomalie: code inconnnu";

// The table's own text for a record's forecast byte: English when the language
// letter is 'e', French otherwise; the unknown-code texts past code 195.
std::string_view getMessagePrevision(int code, char locale);

// Writes "<destination>/lastForecast.<ext>" from the month file of the current
// month on the station's clock (cfg.fuseau: the machine's zone unless the
// settings name one), the file the station is writing now, and fills
// fichier_resultat with the file written; the lines to show are the month
// file's reading and the forecast found (or the anomaly of a file without one).
BilanSorties exporteDernierePrevision(const ConfigTraitement& cfg, std::string& fichier_resultat);

// The same with the current time given (seconds since 1970).
BilanSorties exporteDernierePrevision(const ConfigTraitement& cfg, std::int64_t maintenant,
                                      std::string& fichier_resultat);

// The same with the station's date given as a text (year in its first 4
// characters, month in the next 2), so tests pick the month.
BilanSorties exporteDernierePrevision(const ConfigTraitement& cfg, std::string_view date_station,
                                      std::string& fichier_resultat);

}  // namespace brumex
