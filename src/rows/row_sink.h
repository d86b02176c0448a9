// Where the row builders hand their rows: the run's outputs, seen from the
// builders as one receiver that says which kinds it takes. The append
// helpers below are what the builders write a field with.
#pragma once

#include <cstdint>
#include <string_view>

#include "rows/row.h"

namespace brumex {

class FaiseurLignesWdata;  // rows/measured_rows.h

class SortieLignes {
 public:
  virtual ~SortieLignes() = default;
  // Does the run take rows of this kind? A combined resume123 run takes the
  // resume1, resume2 and resume3 parts.
  virtual bool attend(SorteDonnees sorte) const = 0;
  // One finished row, in file order for its kind. Its texts need only live
  // during the call.
  virtual void recoit(const LigneTypee& ligne) = 0;
  // A sink that writes the wdata rows itself from what they are made of
  // (their format's text, without the typed row) gives what makes them;
  // nullptr: the loop builds each row and gives it to recoit.
  virtual FaiseurLignesWdata* faiseurWdata() { return nullptr; }

  // The station identifier the rows start with; empty: no station column.
  std::string_view station;
  // Does a resume2 or resume3 row continue the day's resume1 line (no start
  // columns of its own)?
  bool suite_de_ligne = false;
  // UTC offset, in minutes, of the latest processed record (local = UTC +
  // it), kept up to date by the record loop.
  int decalage_utc_minutes = 0;
};

inline void ajouteNombre(LigneTypee& l, int decimales, float valeur) {
  l.ajoute(Champ::nombre(valeur, decimales));
}
inline void ajouteEntier(LigneTypee& l, std::int64_t valeur) { l.ajoute(Champ::entier(valeur)); }
inline void ajouteTexte(LigneTypee& l, std::string_view texte) { l.ajoute(Champ::deTexte(texte)); }
inline void ajouteHeure(LigneTypee& l, int minutes) { l.ajoute(Champ::heure(minutes)); }
inline void ajouteValeurManquante(LigneTypee& l) { l.ajoute(Champ::manquant()); }

}  // namespace brumex
