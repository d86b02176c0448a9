// Fuzz target: arbitrary bytes as a month file, opened, walked day by day and
// turned into every kind of row, as an export run would.
#include <cstdio>

#include "fuzz_support.h"
#include "output/row_format.h"
#include "run/run_log.h"
#include "run/settings.h"
#include "station/catalogue.h"
#include "station/daily_rows.h"
#include "station/wlk_file.h"
#include "time/measured_rows.h"
#include "time/period.h"

using namespace brumex;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille) {
  fuzz::ConsoleNulle nulle;
  fuzz::FichierMemoire memoire(donnees, taille);
  FichierWlk wlk;
  if (!ouvreFichierWlkChemin(memoire.chemin(), wlk, nulle.console)) return 0;

  ConfigTraitement cfg;
  cfg.type_export = ALL;
  cfg.format_export = taille % 2 == 0 ? SQL : CSV;
  cfg.date_debut = "201710";
  cfg.intervalle_wdata = 5;
  if (!normalisePeriode(cfg, nulle.console)) return 0;
  Catalogue catalogue = creeCatalogue();
  selectionneColonnes(catalogue, cfg);

  ContexteExport ctx;
  ctx.format = cfg.format_export;
  ctx.type_export = cfg.type_export;
  prepareValeurManquante(ctx, cfg);
  prepareSeparateurs(ctx, cfg);
  std::FILE* nul = std::fopen("/dev/null", "w");
  ctx.tmp_resume1 = ctx.tmp_resume2 = ctx.tmp_resume3 = ctx.tmp_wdata = nul;
  ctx.fait_resume1 = ctx.fait_resume2 = ctx.fait_resume3 = ctx.fait_wdata = true;

  JournalTraitement journal;
  EtatMesures mesures;
  initialiseMesures(mesures, cfg);
  for (int jour = 1; jour <= 31; ++jour) {
    const int n = nbEnregistrementsDuJour(wlk, jour);
    if (n == 0) continue;
    dailySummary1 ds1{};
    if (litDailySummary1(wlk, jour, ds1)) exporteResume1(ctx, catalogue, cfg, jour, ds1, journal);
    dailySummary2 ds2{};
    if (litDailySummary2(wlk, jour, ds2)) exporteResume2(ctx, catalogue, cfg, jour, ds2, journal);
    if (n > 2) traiteJourMesures(mesures, ctx, catalogue, cfg, wlk, jour, journal, nulle.console);
  }
  termineMesures(mesures, ctx, catalogue, cfg, nulle.console);
  fermeFichierWlk(wlk);
  std::fclose(nul);
  return 0;
}
