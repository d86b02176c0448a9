// The HTML writer: document head with station and title, header rows of
// names and units, one table row per row, and the closing of the document.
// The title shows the UTC offset of the latest record, known only at the
// end: the rows wait in memory until fin() (a month of minute records is a
// few MB), never in a scratch file elsewhere that could fill up unseen.
#pragma once

#include <cstdio>
#include <string>

#include "results/result_file.h"
#include "writers/row_writer.h"
#include "writers/writer_settings.h"

namespace brumex {

// The table row of one row, its line feed included, appended to `texte`;
// `table` tells which field is the station, left out.
void texteLigneHtml(std::string& texte, const LigneTypee& ligne, const DescriptionTable& table,
                    const ReglagesEcriture& reglages);

class EcrivainHtml final : public EcrivainLignes {
 public:
  EcrivainHtml(FichierResultat& fichier, const ReglagesEcriture& reglages);
  ~EcrivainHtml() override;
  EcrivainHtml(const EcrivainHtml&) = delete;
  EcrivainHtml& operator=(const EcrivainHtml&) = delete;
  Statut debut(const DescriptionTable& table) override;
  Statut ligne(const LigneTypee& ligne) override;
  Statut fin(const BilanTable& bilan) override;

 private:
  FichierResultat& fichier_;
  const ReglagesEcriture& reglages_;
  const DescriptionTable* table_ = nullptr;
  std::string corps_;  // the rows, until fin()
};

}  // namespace brumex
