// Fuzz target: arbitrary bytes as a month file, read by the three readers:
// opened, walked day by day and turned into every kind of row as an export
// run would, then made into a ClimatIC sheet and a last forecast in a
// scratch directory.
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "fuzz_support.h"
#include "conversion/climatic.h"
#include "run/run_settings.h"
#include "conversion/month_conversion.h"
#include "support/row_capture.h"
#include "base/run_log.h"
#include "station/catalogue.h"
#include "rows/daily_rows.h"
#include "station/wlk_file.h"
#include "conversion/forecast.h"
#include "rows/measured_rows.h"
#include "base/period.h"

using namespace brumex;

namespace {

// One scratch directory for the process, removed at exit (held by a pointer
// so that it outlives the static destructors).
const std::string& dossierScratch() {
  static const std::string* const dossier = [] {
    std::string modele = (std::filesystem::temp_directory_path() / "brumex-fuzz-wlk-XXXXXX").string();
    if (mkdtemp(modele.data()) == nullptr) std::abort();
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(dossierScratch(), ec);
    });
    return new std::string(modele);
  }();
  return *dossier;
}

// The other two readers: the ClimatIC sheet of the month and the last
// forecast, which opens the month of its UTC date by name.
void lisCommeClimaticEtPrevision(const std::uint8_t* donnees, std::size_t taille, const std::string& chemin) {
  ConfigTraitement cfg;
  cfg.repertoire_destination = dossierScratch();
  cfg.repertoire_wlk = dossierScratch();
  PeriodeMois periode;
  periode.annee = "2017";
  periode.mois = "10";
  cfg.format_export = static_cast<FormatExport>(taille % 3);
  FichierWlk wlk;
  if (ouvreFichierWlkChemin(chemin, wlk)) {
    cfg.type_export = TypeExport::climatic;
    (void)exporteClimatic(reglagesConversion(cfg), periode, wlk);
    fermeFichierWlk(wlk);
  }
  std::FILE* mois = std::fopen((dossierScratch() + "/2018-01.wlk").c_str(), "wb");
  if (mois == nullptr) return;
  if (taille > 0) std::fwrite(donnees, 1, taille, mois);
  std::fclose(mois);
  cfg.type_export = TypeExport::last_forecast;
  std::string resultat;
  (void)exporteDernierePrevision(reglagesConversion(cfg), "20180105-1431.07", resultat);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille) {
  fuzz::FichierMemoire memoire(donnees, taille);
  lisCommeClimaticEtPrevision(donnees, taille, memoire.chemin());
  FichierWlk wlk;
  if (!ouvreFichierWlkChemin(memoire.chemin(), wlk)) return 0;

  ConfigTraitement cfg;
  cfg.type_export = TypeExport::all;
  cfg.format_export = static_cast<FormatExport>(taille % 3);  // CSV, SQL or HTML
  cfg.date_debut = "201710";
  cfg.intervalle_wdata = 5;
  PeriodeTraitement periode;
  if (!normalisePeriode(reglagesPeriode(cfg), periode)) return 0;
  const PeriodeMois& mois = periode.mois.front();
  Catalogue catalogue = creeCatalogue();
  selectionneColonnes(catalogue, reglagesCatalogue(cfg));

  test::SortieCapturee sortie(cfg, catalogue);

  JournalTraitement journal;
  Messages messages;
  convertitJours(reglagesConversion(cfg), catalogue, mois, wlk, sortie, journal, messages);
  fermeFichierWlk(wlk);
  return 0;
}
