// The CSV writer: header rows of names and units, then one line per row,
// every field followed by the separator.
#pragma once

#include <string>

#include "output/result_file.h"
#include "output/row_writer.h"
#include "output/writer_settings.h"

namespace brumex {

// The text of one row, its line feed included, appended to `texte`.
void texteLigneCsv(std::string& texte, const LigneTypee& ligne, const ReglagesEcriture& reglages);

class EcrivainCsv final : public EcrivainLignes {
 public:
  EcrivainCsv(FichierResultat& fichier, const ReglagesEcriture& reglages);
  Statut debut(const DescriptionTable& table) override;
  Statut ligne(const LigneTypee& ligne) override;
  Statut fin(const BilanTable& bilan) override;

 private:
  FichierResultat& fichier_;
  const ReglagesEcriture& reglages_;
  std::string texte_;  // the line being written, reused
};

}  // namespace brumex
