// Fuzz target: arbitrary bytes as a month file, converted as a run converts
// its months (convertitMois, conversion/month_conversion.h): the file read,
// the results of the kind opened, every day's rows through the format's
// writer, the results closed, each time with the same bytes as the next and
// the previous month of the period feeding the WMO windows at the month's
// ends. The result files are kept in memory (ResultatsEnMemoire): no file is
// written. The input's size chooses the format (CSV, SQL, HTML, JSON, XML,
// SVG, SQLite, and the weewx database as -to weewx fills it, both
// databases in memory), the kind (all, resume123) and the wdata interval;
// BRUMEX_FUZZ_SANS_BASE=1 leaves the databases out.
#include <array>
#include <cstdlib>
#include <string>

#include "base/period.h"
#include "base/run_log.h"
#include "conversion/month_conversion.h"
#include "databases/weewx_database.h"
#include "fuzz_support.h"
#include "results/memory_results.h"
#include "run/run_settings.h"
#include "rows/weewx_records.h"
#include "station/catalogue.h"

using namespace brumex;

namespace {

constexpr FormatExport kFormats[] = {FormatExport::csv, FormatExport::sql, FormatExport::html,  FormatExport::json,
                                     FormatExport::xml, FormatExport::svg, FormatExport::sqlite, FormatExport::weewx};
constexpr std::size_t kBases = 2;  // the last ones
constexpr int kIntervalles[] = {1, 5, 60, 1440};

bool avecBase() {
  static const bool avec = [] {
    const char* sans = std::getenv("BRUMEX_FUZZ_SANS_BASE");
    return sans == nullptr || std::string(sans) != "1";
  }();
  return avec;
}

// The month's records into a weewx database in memory, read as -to weewx
// reads them (the first step of the month's conversion).
void versWeewx(const ConfigTraitement& cfg, const PeriodeMois& mois, const std::string& chemin, std::size_t taille) {
  const Catalogue catalogue = creeCatalogue();
  const ReglagesConversion reglages = reglagesConversion(cfg);
  const ContexteConversion run{reglages, catalogue, "H", nullptr, {}, nullptr};
  const MoisAConvertir travail{&mois, chemin, {}};
  ConversionMois lecture(run, travail);
  if (!lecture.lis(JournalTraitement{}).statut) return;
  ReglagesWeewx weewx;
  constexpr SystemeUnitesWeewx kUnites[] = {SystemeUnitesWeewx::us, SystemeUnitesWeewx::metric,
                                            SystemeUnitesWeewx::metricwx};
  weewx.unites = kUnites[taille % std::size(kUnites)];
  std::array<bool, 32> jours{};
  jours.fill(true);
  const MoisWeewx enregistrements = enregistrementsWeewx(lecture.fichier(), 2017, std::stoi(mois.mois), jours, weewx);
  BaseWeewx base;
  if (!base.ouvre(":memory:", weewx.unites, InsertionSqlite::insert, weewx.fuseau)) std::abort();
  BilanMoisWeewx bilan;
  (void)base.ecritMois(enregistrements, bilan);
  (void)base.ferme();
}

// One month of the period 2017-10 to 2017-11, its file `chemin`, the other
// month's file the same bytes.
void convertit(const ConfigTraitement& cfg, const PeriodeMois& mois, const std::string& chemin,
               const VoisinsOMM& voisins) {
  Catalogue catalogue = creeCatalogue();
  selectionneColonnes(catalogue, reglagesCatalogue(cfg));
  ResultatsEnMemoire resultats;
  const ReglagesConversion reglages = reglagesConversion(cfg);
  const ContexteConversion run{reglages, catalogue, "H", nullptr, {}, &resultats};
  const MoisAConvertir travail{&mois, chemin, voisins};
  const BilanConversionMois bilan = convertitMois(run, travail, JournalTraitement{});
  // A month converted has every result of its kind, in memory only.
  if (bilan.etape.statut && cfg.format_export != FormatExport::sqlite && resultats.resultats().size() != bilan.fichiers)
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille) {
  const fuzz::FichierMemoire fichier(donnees, taille);
  const std::size_t formats = avecBase() ? std::size(kFormats) : std::size(kFormats) - kBases;
  ConfigTraitement cfg;
  cfg.format_export = kFormats[taille % formats];
  cfg.type_export = (taille / 7) % 2 == 0 ? TypeExport::all : TypeExport::resume123;
  cfg.intervalle_wdata = kIntervalles[(taille / 14) % std::size(kIntervalles)];
  cfg.sqlite_fichier = ":memory:";
  cfg.repertoire_destination = "/nonexistent-brumex-fuzz";  // names only: nothing is written there
  cfg.date_debut = "201710";
  cfg.date_fin = "201711";
  PeriodeTraitement periode;
  if (!normalisePeriode(reglagesPeriode(cfg), periode) || periode.mois.size() != 2) std::abort();
  if (cfg.format_export == FormatExport::weewx) {
    versWeewx(cfg, periode.mois[0], fichier.chemin(), taille / 16);
    return 0;
  }
  convertit(cfg, periode.mois[0], fichier.chemin(), VoisinsOMM{"", fichier.chemin()});
  convertit(cfg, periode.mois[1], fichier.chemin(), VoisinsOMM{fichier.chemin(), ""});
  return 0;
}
