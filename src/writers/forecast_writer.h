// The last forecast's file (rows/forecast_rows.h): the one row in the run's
// format, CSV, SQL, HTML, JSON or XML, as a small file of its own layout.
#pragma once

#include <cstdio>
#include <string>

#include "base/export_kind.h"
#include "writers/row_writer.h"

namespace brumex {

// What the file takes from the run's settings.
struct ReglagesPrevision {
  FormatExport format = FormatExport::csv;
  std::string separateur;  // the format's value separator
  std::string style_html;  // html.style, as the settings give it
  char locale = 'f';       // the language of the HTML sentence
};

// CSV: "jj/mm/aaaa<s>hh:mm<s>code<s>"message"<s>"; SQL: the tuple of the
// forecast's date, code and message; HTML: a page of the sentence; JSON and
// XML: their small document. A format without a forecast file (SQLite,
// SVG) writes nothing. Nothing before or after the row: a month without a
// forecast gives an empty file.
class EcrivainPrevision final : public EcrivainLignes {
 public:
  EcrivainPrevision(std::FILE* fichier, ReglagesPrevision reglages);

  Statut debut(const DescriptionTable&) override { return Statut::succes(); }
  Statut ligne(const LigneTypee& ligne) override;
  // Write errors show when the owner closes the file.
  Statut fin(const BilanTable&) override { return Statut::succes(); }

 private:
  std::FILE* fichier_;
  ReglagesPrevision reglages_;
};

}  // namespace brumex
