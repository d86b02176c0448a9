// Rows kept as text, through the writers' own row texts.
#include "support/row_capture.h"

#include "run/run_settings.h"
#include "writers/csv_writer.h"
#include "writers/html_writer.h"
#include "conversion/output_files.h"
#include "writers/sql_writer.h"
#include "rows/table_description.h"

namespace brumex::test {

// Turns each typed row into text through the writer functions of the export format and keeps it in
// a list per kind. The constructor fixes the format, the writer settings and a table description
// per kind; recoit then appends texts in arrival order, and termine belongs after the last row,
// before the texts are read.
SortieCapturee::SortieCapturee(const ConfigTraitement& cfg, const Catalogue& cat)
    : type_(cfg.type_export), format_(cfg.format_export), reglages_(reglagesEcriture(choixSortie(cfg), "")) {
  if (cfg.avec_id_station) station_ = copieLimitee(cfg.id_station, kLimiteIdStation);
  station = station_;
  suite_de_ligne = type_ == TypeExport::resume123;
  for (const SorteDonnees s : {SorteDonnees::wdata, SorteDonnees::resume1, SorteDonnees::resume2,
                               SorteDonnees::resume3}) {
    DescriptionTable t = decritTable(s, cat, reglagesLignes(cfg), PeriodeMois{});
    if (suite_de_ligne && s != SorteDonnees::resume1) {
      // The later parts of a combined line have no start columns.
      std::erase_if(t.colonnes, [](const DescriptionColonne& c) {
        return c.role != RoleColonne::valeur && c.role != RoleColonne::heure_extreme;
      });
    }
    tables_[indice(s)] = std::move(t);
  }
}

bool SortieCapturee::attend(SorteDonnees sorte) const { return isLigneProduite(type_, sorte); }

void SortieCapturee::recoit(const LigneTypee& ligne) {
  std::string texte;
  const DescriptionTable& table = tables_[indice(ligne.sorte)];
  switch (format_) {
    case FormatExport::csv: texteLigneCsv(texte, ligne, reglages_); break;
    case FormatExport::sql:
      texteTupleSql(texte, ligne, table, reglages_);
      texte += ",\n";
      break;
    case FormatExport::html: texteLigneHtml(texte, ligne, table, reglages_); break;
    // A format without a case still stores an empty text, so the number of rows kept equals the
    // number received.
    default: break;
  }
  lignes_[indice(ligne.sorte)].push_back(std::move(texte));
}

void SortieCapturee::termine() {
  if (format_ != FormatExport::sql) return;
  for (std::vector<std::string>& l : lignes_) {
    // Each SQL text was stored ending in ",\n", so swapping its last two characters turns
    // "(...),\n" into "(...);\n". A kind without rows is skipped because back() needs an element.
    if (!l.empty()) l.back().replace(l.back().size() - 2, 2, ";\n");
  }
}

std::string SortieCapturee::texte(SorteDonnees sorte) const {
  std::string t;
  for (const std::string& l : lignes(sorte)) t += l;
  return t;
}

std::vector<std::string> sansFinDeLigne(const std::vector<std::string>& lignes) {
  std::vector<std::string> sans;
  // Removes at most one line feed: "a;\n" gives "a;".
  for (const std::string& l : lignes) sans.push_back(l.ends_with('\n') ? l.substr(0, l.size() - 1) : l);
  return sans;
}

}  // namespace brumex::test
