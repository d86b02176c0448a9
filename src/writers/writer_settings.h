// What the CSV, SQL and HTML writers take from the run's settings, resolved
// once: separators, missing-value text, decimal mark, header rows, SQL verb
// and banner stamp, HTML style and title, chart size.
#pragma once

#include <string>

#include "base/export_kind.h"

namespace brumex {

// What the run's settings choose for the output, as they are written: the
// format, its missing-value texts, the CSV separator and decimal comma, the
// header rows, the SQL verb, the HTML style and title, whether the records
// are stamped in UTC, the charts' size. The writers apply defaults and
// limits to them once, in reglagesEcriture.
struct ChoixSortie {
  FormatExport format_export = FormatExport::csv;
  bool entete_noms = true;
  bool entete_unites = true;
  std::string csv_separateur = ";";
  std::string csv_valeur_manquante = "-999";
  bool csv_virgule_decimale = false;
  std::string html_style;
  bool html_titre = true;
  std::string html_valeur_manquante = "-";
  std::string sql_valeur_manquante = "NULL";
  InsertionSql sql_insertion = InsertionSql::insert;
  bool wlk_en_utc = false;
  int svg_largeur = 1200;
  int svg_hauteur = 600;
};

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

// The settings of `choix` for its format; horodatage is the banner's stamp.
ReglagesEcriture reglagesEcriture(const ChoixSortie& choix, std::string horodatage);

}  // namespace brumex
