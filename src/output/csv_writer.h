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
// The same text written from `p`, returning its end: it takes at most
// placeLigneCsv characters.
std::size_t placeLigneCsv(const LigneTypee& ligne, const ReglagesEcriture& reglages);
char* ecritLigneCsv(char* p, const LigneTypee& ligne, const ReglagesEcriture& reglages);

// The lines go to the file in blocks of about 64 KiB, the last one by fin():
// the file is whole only once fin() has returned.
class EcrivainCsv final : public EcrivainLignes {
 public:
  EcrivainCsv(FichierResultat& fichier, const ReglagesEcriture& reglages);
  Statut debut(const DescriptionTable& table) override;
  Statut ligne(const LigneTypee& ligne) override;
  Statut fin(const BilanTable& bilan) override;
  const FormeTexteLigne* formeTexte() const override { return &forme_; }
  Statut lignesEnTexte(std::string_view texte) override;

 private:
  FichierResultat& fichier_;
  const ReglagesEcriture& reglages_;
  FormeTexteLigne forme_;
  void vide();

  std::string tampon_;        // the lines not yet handed to the file, then room
  std::size_t rempli_ = 0;    // how much of tampon_ they take
};

}  // namespace brumex
