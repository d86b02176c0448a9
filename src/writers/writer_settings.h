// What the CSV, SQL and HTML writers take from the run's settings, resolved
// once: separators, missing-value text, decimal mark, header rows, SQL verb
// and banner stamp, HTML style and title, chart size.
#pragma once

#include <string>

#include "base/settings.h"

namespace brumex {

struct ReglagesEcriture {
  std::string separateur = ";";         // CSV field separator
  std::string valeur_manquante;         // the format's missing-value text
  char marque_decimale = '.';           // ',' only in CSV, on request
  bool entete_noms = true, entete_unites = true;
  InsertionSql insertion = InsertionSql::insert;
  std::string horodatage;               // SQL banner: UTC time of the run
  std::string style_html;               // the style sheet (never empty)
  bool titre_html = true;
  bool heures_utc = false;              // the records are stamped in UTC
  int largeur_svg = 1200, hauteur_svg = 600;  // the charts, in pixels
};

// The settings of `cfg` for its format; horodatage is the banner's stamp.
ReglagesEcriture reglagesEcriture(const ConfigTraitement& cfg, std::string horodatage);

}  // namespace brumex
