// The XML writer: one well-formed UTF-8 XML 1.0 document per table, with the
// same content as the JSON document (doc/xml-layout.md):
//   <export type="resume1" station="X" debut="..." fin="..." fuseau="...">
//   <colonne nom="Date" unite="aaaa-mm-jj"/>
//   <colonne nom="TabriMax" unite="deg.C" libelle="..."/>
//   <ligne><v nom="Date">2017-10-01</v><v nom="TabriMax">18.4</v>...</ligne>
//   </export>
// A missing value (and a value that is not finite) is <v nom="..."
// manquant="oui"/>.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "writers/document_text.h"
#include "writers/row_writer.h"

namespace brumex {

class EcrivainXml final : public EcrivainLignes {
 public:
  // Into the owner's open file (`nom` for the messages)...
  EcrivainXml(std::FILE* fichier, std::string nom) : sortie_(fichier, std::move(nom)) {}
  // ...or appended to the owner's string.
  explicit EcrivainXml(std::string& texte) : sortie_(texte) {}

  Statut debut(const DescriptionTable& table) override;
  Statut ligne(const LigneTypee& ligne) override;
  Statut fin(const BilanTable& bilan) override;

 private:
  // Per column, made once: `<v nom="key">` and `<v nom="key" manquant="oui"/>`,
  // and the same for the time of day of a date-time.
  struct Balises {
    std::string ouvre, manquant, ouvre_heure, manquant_heure;
  };
  SortieDocument sortie_;
  std::vector<Balises> balises_;
};

// The last-forecast document:
//   <export type="lastForecast"><prevision date="2017-10-04" heure="24:00"
//   code="200">message</prevision></export>
void documentPrevisionXml(std::string& sortie, const PrevisionDocument& prevision);

}  // namespace brumex
