// The quality report of a month (qualite): one row per day of the period
// saying what the day's records are worth (records expected and present,
// the longest gap, the records the desktop software marks as edited or
// annotated, the records each sensor family has no data in, the records
// failing each plausibility check of the file's checks) and how the
// station's own daily summary agrees with the records, then the closing
// rows of the month (totals, days below 90 % coverage, verdict per family).
#pragma once

#include <array>
#include <cstddef>
#include <string>

#include "base/period.h"
#include "rows/row_settings.h"
#include "rows/row.h"
#include "rows/row_sink.h"
#include "station/wlk_file.h"

namespace brumex {

// The sensor families of the report, in column order.
enum class FamilleCapteur : int { temperature_ext, humidite, pression, vent, pluie, rayonnement, uv, extra };
inline constexpr std::size_t kNombreFamilles = 8;

// Below this share of its expected records a day is counted as lacking
// (percent), for the records as for each family.
inline constexpr double kCouvertureSuffisante = 90.0;

// The four daily values held against the records: highest and lowest outside
// temperature, rain, highest gust.
inline constexpr std::size_t kNombreValeursComparees = 4;

// What the console line of the month says.
struct BilanQualite {
  long attendus = 0, presents = 0;
  long editees = 0, notes = 0;
  long ecarts = 0;  // daily-summary values beyond their tolerance
  long hors_limites = 0;  // values outside their sensor's limits (the range checks)
  bool couverture_connue = false;
  double couverture = 0.0;  // percent
};

// The report's table: the station when the run has one, the day, the row's
// kind ("jour", "total", "jours_sous_90", "verdict"), then the columns in
// the run's units for the compared values.
DescriptionTable decritTableQualite(const ReglagesLignes& cfg, const PeriodeMois& periode);

// Every row of the month's days inside the period, then the closing rows
// (with avec_cloture), handed to `sortie` as rows of kind qualite. The
// closing rows have no day (their day field is missing, their kind names
// them): a database, whose key is the day, puts them in a table of their
// own.
BilanQualite ecritLignesQualite(const ReglagesLignes& cfg, const PeriodeMois& periode, FichierWlk& fichier,
                                SortieLignes& sortie, bool avec_cloture);

// "2012-02 : couverture 99,9 %, 2 enregistrements edites, 1 note, 0 valeur hors limites,
// 0 ecart au resume quotidien"
std::string ligneConsoleQualite(const PeriodeMois& periode, const BilanQualite& bilan);

}  // namespace brumex
