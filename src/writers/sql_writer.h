// The SQL writer: the banner and CREATE TABLE, then one INSERT statement
// holding a value tuple per row ("," after every tuple but the last, ";"
// after the last; no tuple, no INSERT).
#pragma once

#include <string>

#include "results/result_file.h"
#include "writers/row_writer.h"
#include "writers/writer_settings.h"

namespace brumex {

// The value tuple of one row, "(" to ")", appended to `texte`; `table`
// tells where the parts of a combined line meet.
void texteTupleSql(std::string& texte, const LigneTypee& ligne, const DescriptionTable& table,
                   const ReglagesEcriture& reglages);

class EcrivainSql final : public EcrivainLignes {
 public:
  EcrivainSql(FichierResultat& fichier, const ReglagesEcriture& reglages);
  Statut debut(const DescriptionTable& table) override;
  Statut ligne(const LigneTypee& ligne) override;
  Statut fin(const BilanTable& bilan) override;

 private:
  FichierResultat& fichier_;
  const ReglagesEcriture& reglages_;
  const DescriptionTable* table_ = nullptr;
  std::string tete_insertion_;
  std::string tuple_, precedent_;  // reused: the tuple being built, the one waiting for its mark
  bool a_precedent_ = false;
};

}  // namespace brumex
