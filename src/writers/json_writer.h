// The JSON writer: one UTF-8 JSON document (RFC 8259) per table, shaped for a
// web page's script. The station, the kind, the period, the zone, the
// columns with their units, then one object per row keyed by column name:
//   {"station":"X","type":"resume1","periode":{"debut":"2017-10-01T00:00+02:00",
//    "fin":"2017-11-01T00:00+01:00"},"fuseau":"Europe/Paris",
//    "colonnes":[{"nom":"Date","unite":"aaaa-mm-jj"},...],
//    "lignes":[
//   {"Date":"2017-10-01","TabriMax":18.4,"T_TabriMax":"14:35",...},
//   ...]}
// Numbers have the CSV file's digits, with a point; a missing value (and a
// value that is not finite) is null.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "writers/document_text.h"
#include "writers/row_writer.h"

namespace brumex {

class EcrivainJson final : public EcrivainLignes {
 public:
  // Into the owner's open file (`nom` for the messages)...
  EcrivainJson(std::FILE* fichier, std::string nom) : sortie_(fichier, std::move(nom)) {}
  // ...or appended to the owner's string.
  explicit EcrivainJson(std::string& texte) : sortie_(texte) {}

  Statut debut(const DescriptionTable& table) override;
  Statut ligne(const LigneTypee& ligne) override;
  Statut fin(const BilanTable& bilan) override;

 private:
  // Per column, made once: `,"key":` and, for a date-time, `,"Heure":`.
  struct Cle {
    std::string cle, cle_heure;
  };
  SortieDocument sortie_;
  std::vector<Cle> cles_;
  bool premiere_ligne_ = true;
};

// The last-forecast document:
//   {"type":"lastForecast","date":"2017-10-04","heure":"24:00","code":200,
//    "message":"..."}
void documentPrevisionJson(std::string& sortie, const PrevisionDocument& prevision);

}  // namespace brumex
