// The ClimatIC service's CSV file of the sheet's rows (rows/climatic_rows.h).
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "writers/row_format.h"
#include "writers/row_writer.h"

namespace brumex {

inline constexpr std::string_view kPremiereLigneClimatic =
    "# date_heure,tmin,tmax,vent_matin,direction_vent_matin,vent_apres_midi,"
    "direction_vent_apres_midi,pression_matin,pression_apres_midi,temps_omm_matin,"
    "temps_omm_apres_midi,precips,neige,commentaire\n";

// Its fixed first line, then "aaaa-mm-jj," and the columns separated by
// commas, numbers with a point whatever the run's decimal mark. Station
// fields are not written: the station is in the file's name. A column
// without a value is the run's missing-value text where the service expects
// a measure (tmin, tmax, precips), an empty quoted text for the comment and
// an empty field elsewhere ("not observed"). `ctx` gives the run's format
// and its missing-value text, which the texts are written for.
class EcrivainClimatic final : public EcrivainLignes {
 public:
  EcrivainClimatic(std::FILE* fichier, ContexteExport ctx);

  Statut debut(const DescriptionTable& table) override;
  Statut ligne(const LigneTypee& ligne) override;
  // Write errors show when the owner closes the file.
  Statut fin(const BilanTable&) override { return Statut::succes(); }

 private:
  void ajouteChamp(const Champ& c, const DescriptionColonne& colonne);

  std::FILE* fichier_;
  ContexteExport ctx_;
  const DescriptionTable* table_ = nullptr;
  std::string texte_;
};

}  // namespace brumex
