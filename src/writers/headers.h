// The pieces of file heads that the writers share: the HTML style sheet,
// station heading, title and time note, and the SQL banner with the CREATE
// TABLE and INSERT heads.
#pragma once

#include <string>
#include <string_view>

#include "writers/writer_settings.h"

namespace brumex {

// Third line of the SQL banner.
inline constexpr std::string_view kAdresseSiteBrumex = "voir le README.md du depot du projet Brumex";
inline constexpr std::string_view kStyleHtmlParDefaut = "Brumex.css";
inline constexpr std::string_view kFinHtml = "</table>\n</div>\n</body>\n</html>\n";

// The style sheet of the HTML files: the html.style setting, or Brumex.css.
std::string_view getStyleHtml(const ChoixSortie& cfg);

// The pieces below append their text to `sortie`.
void ecritStationHtml(std::string& sortie, std::string_view station);
// type: kind of the file; locale 'e' gives the English texts;
// decalage_minutes: local time = UTC + it, shown in hours (and minutes).
void ecritTitreHtml(std::string& sortie, TypeExport type, std::string_view texte_periode, char locale,
                    bool heures_utc, int decalage_minutes);

// SQL banner and CREATE TABLE: partie 0 for a whole statement, 1, 2, 3 for
// the pieces of the resume123 statement. horodatage is getUTCsysteme(1).
// The key is the station (when there is one), `cle`, then `cle_suite`.
void ecritEnteteEtCreateDansFichierSql(std::string& sortie, std::string_view table,
                                       std::string_view colonnes, bool avec_station, int partie,
                                       std::string_view cle, std::string_view horodatage,
                                       std::string_view cle_suite = {});

// "INSERT INTO", "REPLACE INTO" or "INSERT IGNORE INTO".
std::string_view getVerbeInsertionSql(InsertionSql insertion);
// "`table`" with the backticks of the name doubled.
std::string identifiantSql(std::string_view nom);

}  // namespace brumex
