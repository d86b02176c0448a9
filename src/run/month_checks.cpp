// The checks are computed only when something reads them: a run that only
// reports them in other kinds than the quality report skips them whole.
#include "run/month_checks.h"

#include "base/time_base.h"

namespace brumex {

// Unset optionals in cfg leave the value that ReglagesControles starts with, so each quantity can
// be overridden on its own: a step set for one does not touch its limits.
ReglagesControles reglagesControles(const ConfigTraitement& cfg) {
  ReglagesControles r;
  for (std::size_t q = 0; q < kNombreGrandeurs; ++q) {
    if (cfg.qc_limites[q]) r.limites[q] = LimitesGrandeur{cfg.qc_limites[q]->first, cfg.qc_limites[q]->second};
    if (cfg.qc_sauts[q]) r.sauts[q] = *cfg.qc_sauts[q];
  }
  if (cfg.qc_bloque_heures) r.bloque_heures = *cfg.qc_bloque_heures;
  // With qc_manquant set, a quality report still gets its checks, but retire stays false.
  r.retire = cfg.qc_manquant && cfg.type_export != TypeExport::qualite;
  return r;
}

bool isControleDemande(const ConfigTraitement& cfg) {
  return cfg.type_export == TypeExport::qualite || cfg.qc_manquant;
}

void attacheControles(const ConfigTraitement& cfg, const PeriodeMois& mois, FichierWlk& wlk,
                      const std::string& chemin_precedent, const std::string& chemin_suivant) {
  // The year and month are text here; std::stoi reads "08" as 8 and throws when there is no
  // leading number.
  attacheControles(cfg, std::stoi(mois.annee), std::stoi(mois.mois), wlk, chemin_precedent, chemin_suivant);
}

void attacheControles(const ConfigTraitement& cfg, int annee, int numero, FichierWlk& wlk,
                      const std::string& chemin_precedent, const std::string& chemin_suivant) {
  // On this early return wlk.controles is left as it was.
  if (!isControleDemande(cfg) || !wlk.flux) return;
  const int dernier = dernierJourDuMois(annee, numero) > 0 ? dernierJourDuMois(annee, numero) : 31;
  // January takes 31 for December, which avoids asking for month 0 or changing the year; March
  // 2024 asks for February 2024.
  const int jours_precedent = numero == 1 ? 31 : dernierJourDuMois(annee, numero - 1);
  const ReglagesControles reglages = reglagesControles(cfg);
  const int bord = joursDeBord(reglages);
  FichierWlk precedent, suivant;
  // With 31 days and an edge of 3, days 29 to 31 are read here and days 1 to 3 from the next
  // month.
  const bool avec_precedent =
      !chemin_precedent.empty() &&
      ouvreFichierWlkJours(chemin_precedent, precedent, jours_precedent - bord + 1, jours_precedent);
  const bool avec_suivant = !chemin_suivant.empty() && ouvreFichierWlkJours(chemin_suivant, suivant, 1, bord);
  wlk.controles = calculeControles(reglages, wlk, dernier, avec_precedent ? &precedent : nullptr,
                                   jours_precedent, avec_suivant ? &suivant : nullptr);
  // The neighbours are closed only now because calculeControles receives pointers to them.
  fermeFichierWlk(precedent);
  fermeFichierWlk(suivant);
}

std::string ligneActionControles(const ConfigTraitement& cfg) {
  if (!cfg.qc_manquant) return {};
  return "  - Controles de plausibilite : les valeurs douteuses sont ecrites manquantes (qc.action=manquant)\n";
}

}  // namespace brumex
