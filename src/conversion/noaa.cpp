// The NOAA reports' results: the names, and the text written whole under a
// temporary name then renamed into place.
#include "conversion/noaa.h"

#include "conversion/output_files.h"

namespace brumex {

// The month's and the year's texts both take their settings from here, so they agree on units,
// degree-day base and station header.
ReglagesNoaa reglagesNoaa(const ReglagesConversion& cfg) {
  ReglagesNoaa r;
  r.unites_us = cfg.noaa_unites_us;
  r.base_dju = cfg.noaa_base_dju;
  r.station_nom = cfg.station_nom;
  r.station_altitude = cfg.station_altitude;
  r.station_latitude = cfg.station_latitude;
  r.station_longitude = cfg.station_longitude;
  return r;
}

std::string texteNoaaMois(const ReglagesConversion& cfg, const MoisClimato& mois) {
  // The first argument's type selects the overload taking ReglagesNoaa, so this does not call
  // itself.
  return texteNoaaMois(reglagesNoaa(cfg), mois);
}

std::string texteNoaaAnnee(const ReglagesConversion& cfg, int annee, const std::vector<const MoisClimato*>& mois) {
  return texteNoaaAnnee(reglagesNoaa(cfg), annee, mois);
}

std::string nomFichierNoaa(const ReglagesConversion& cfg, int annee, int mois) {
  return nomFichierNoaa(reglagesNoms(cfg), annee, mois);
}

BilanSorties ecritResultatTexte(const std::string& nom, const std::string& texte) {
  BilanSorties bilan;
  FichierResultat res;
  bilan.statut = ouvreResultat(res, nom);
  if (!bilan.statut) return bilan;
  ecritResultat(res, texte);
  // The status returned is that of the finishing step, and the report is announced only once that
  // step has succeeded; a failed opening returns earlier, with no announcement.
  bilan.statut = termineResultat(res);
  if (bilan.statut) bilan.annonces.push_back("\nLe rapport NOAA est termine: " + nom + "\n");
  return bilan;
}

}  // namespace brumex
