// The last forecast's result: the forecast found in the month file, its row
// given to the forecast's writer of the run's format.
#include "conversion/forecast.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "base/time_base.h"
#include "rows/forecast_rows.h"
#include "writers/forecast_writer.h"
#include "writers/row_format.h"

namespace brumex {

namespace {

// getUTCsysteme's code for the station's clock (the codes it keeps for UTC
// are below it).
constexpr int kCodeHeureStation = 99;

// The context is scratch: it is filled only so that the shared preparation works out the value
// separator, the one field kept from it.
ReglagesPrevision reglagesPrevision(const ReglagesConversion& cfg) {
  ContexteExport ctx;
  prepareValeurManquante(ctx, cfg.sortie);
  prepareSeparateurs(ctx, cfg.sortie);
  ReglagesPrevision r;
  r.format = cfg.format_export;
  r.separateur = ctx.separateur_valeurs;
  r.style_html = cfg.sortie.html_style;
  r.locale = cfg.locale;
  return r;
}

std::string annonce(const DernierePrevision& p, const std::string& annee, const std::string& mois,
                    FormatExport format) {
  char texte[256];
  // p.temps counts minutes since midnight: 845 gives 845 / 60 = 14 and 845 % 60 = 5, shown as
  // 14:05. A text longer than the buffer is cut at 255 characters, not overrun.
  std::snprintf(texte, sizeof texte, "Derniere prevision le %d/%s/%s a %02d:%02d : export au format %s\n- Code=%d\n",
                p.jour, mois.c_str(), annee.c_str(), p.temps / 60, p.temps % 60,
                std::string(nomFormat(format)).c_str(), p.code);
  return texte;
}

}  // namespace

BilanSorties exporteDernierePrevision(const ReglagesConversion& cfg, std::string& fichier_resultat) {
  return exporteDernierePrevision(cfg, static_cast<std::int64_t>(std::time(nullptr)), fichier_resultat);
}

BilanSorties exporteDernierePrevision(const ReglagesConversion& cfg, std::int64_t maintenant,
                                      std::string& fichier_resultat) {
  // The month file the station is writing: its month on its own clock, which
  // around midnight of a month's end is not the UTC month.
  const std::string date_station = getUTCsysteme(cfg.fuseau, kCodeHeureStation, maintenant);
  // The view borrows date_station, which stays alive until this call returns.
  return exporteDernierePrevision(cfg, std::string_view(date_station), fichier_resultat);
}

BilanSorties exporteDernierePrevision(const ReglagesConversion& cfg, std::string_view date_station,
                                      std::string& fichier_resultat) {
  BilanSorties bilan;
  const std::string annee(date_station.substr(0, 4));
  // substr throws when its start is past the end, so the start is capped at the text's length:
  // "20240315" gives "2024" and "03", while "202" gives "202" and an empty month.
  const std::string mois(date_station.substr(std::min<std::size_t>(4, date_station.size()), 2));
  const Bilan<DernierePrevision> lue = litDernierePrevision(cfg.repertoire_wlk, annee, mois);
  if (!lue) {
    // Returning here comes before any result is opened, so fichier_resultat keeps the caller's
    // value.
    bilan.statut = Statut::echec(lue.message());
    return bilan;
  }
  const DernierePrevision& p = lue.valeur();
  bilan.annonces.push_back(p.lecture);

  // Set before the opening, so the caller has the name even when the opening or a later step
  // fails.
  fichier_resultat = cfg.repertoire_destination + "/lastForecast." + std::string(nomFormat(cfg.format_export));
  FichierResultat res;
  bilan.statut = ouvreResultat(res, fichier_resultat);
  if (!bilan.statut) return bilan;

  EcrivainPrevision ecrivain(res.fichier, reglagesPrevision(cfg));
  const DescriptionTable table = decritTablePrevision(cfg.locale);
  bilan.statut = ecrivain.debut(table);
  std::size_t lignes = 0;
  // A month file without a forecast is not a failure: the anomaly is announced, no row is written,
  // and the table is still closed with a count of 0.
  if (!p.trouvee()) {
    bilan.annonces.push_back("Anomalie: le fichier " + p.chemin + " ne contient pas de parametre 'forecast' !!\n");
  } else if (bilan.statut) {
    bilan.annonces.push_back(annonce(p, annee, mois, cfg.format_export));
    LigneTypee ligne;
    lignePrevision(ligne, p, std::atoi(annee.c_str()), std::atoi(mois.c_str()), cfg.locale);
    bilan.statut = ecrivain.ligne(ligne);
    ++lignes;
  }
  // The closing is written only if everything before it succeeded; lignes is then 0 or 1.
  if (bilan.statut) bilan.statut = ecrivain.fin(BilanTable{0, lignes});
  // A failure of the opening, the row or the closing ends here, and the result is dropped instead
  // of being finished.
  if (!bilan.statut) {
    abandonneResultat(res);
    return bilan;
  }
  bilan.statut = termineResultat(res);
  return bilan;
}

}  // namespace brumex
