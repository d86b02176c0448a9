// The CSV writer: header rows of names and units, then one line per row,
// every field followed by the separator.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "results/result_file.h"
#include "writers/row_writer.h"
#include "writers/writer_settings.h"

namespace brumex {

// The text of one row, its line feed included, appended to `texte`.
void texteLigneCsv(std::string& texte, const LigneTypee& ligne, const ReglagesEcriture& reglages);

// A CSV line written in place, field by field, as the writer writes a typed
// row: the sink of construitLigneWdata (rows/wdata_fields.h) for wdata rows
// made straight into text. Each field moves `p` past itself and its
// separator; termineLigne adds the line feed. The room is the caller's
// (placeChampCsv a field, twice a text's size and two quotes for a text).
struct LigneCsvEnPlace {
  char* p = nullptr;
  const ReglagesEcriture* reglages = nullptr;
};
inline void commenceLigneWdata(LigneCsvEnPlace&) {}
void ajouteDateHeure(LigneCsvEnPlace& ligne, int annee, int mois, int jour, int minutes, std::int64_t instant);
void ajouteNombre(LigneCsvEnPlace& ligne, int decimales, float valeur);
void ajouteEntier(LigneCsvEnPlace& ligne, std::int64_t valeur);
void ajouteTexte(LigneCsvEnPlace& ligne, std::string_view texte);
void ajouteValeurManquante(LigneCsvEnPlace& ligne);
inline void termineLigne(LigneCsvEnPlace& ligne) { *ligne.p++ = '\n'; }
// The room of any one field of a line written in place (a number of up to
// 11 decimals, an integer, a date and time, the missing-value text), its
// separator not included.
std::size_t placeChampCsv(const ReglagesEcriture& reglages);

// The lines go to the file in blocks of about 64 KiB, the last one by fin():
// the file is whole only once fin() has returned.
class EcrivainCsv final : public EcrivainLignes {
 public:
  EcrivainCsv(FichierResultat& fichier, const ReglagesEcriture& reglages);
  Statut debut(const DescriptionTable& table) override;
  Statut ligne(const LigneTypee& ligne) override;
  Statut fin(const BilanTable& bilan) override;
  const ReglagesEcriture* reglagesCsv() const override { return &reglages_; }
  Statut lignesEnTexte(std::string_view texte) override;

 private:
  FichierResultat& fichier_;
  const ReglagesEcriture& reglages_;
  void vide();

  std::string tampon_;        // the lines not yet handed to the file, then room
  std::size_t rempli_ = 0;    // how much of tampon_ they take
};

}  // namespace brumex
