// Writer settings from the run's settings, through the same resolution of
// defaults and limits the row formats apply.
#include "writers/writer_settings.h"

#include "writers/headers.h"
#include "writers/row_format.h"

namespace brumex {

ReglagesEcriture reglagesEcriture(const ChoixSortie& cfg, std::string horodatage) {
  ContexteExport ctx;
  prepareValeurManquante(ctx, cfg);
  prepareSeparateurs(ctx, cfg);
  ReglagesEcriture r;
  r.separateur = ctx.separateur_valeurs;
  r.valeur_manquante = ctx.valeur_manquante;
  r.marque_decimale = ctx.marque_decimale;
  r.entete_noms = cfg.entete_noms;
  r.entete_unites = cfg.entete_unites;
  r.insertion = cfg.sql_insertion;
  r.horodatage = std::move(horodatage);
  r.style_html = getStyleHtml(cfg);
  r.titre_html = cfg.html_titre;
  r.heures_utc = cfg.wlk_en_utc;
  r.largeur_svg = cfg.svg_largeur;
  r.hauteur_svg = cfg.svg_hauteur;
  return r;
}

}  // namespace brumex
