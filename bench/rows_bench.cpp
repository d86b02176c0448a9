// Benchmarks of the row paths: a 1-minute month (31 x 1440 archive records)
// through the record loop as wdata CSV at several intervals, the same month as
// ALL (wdata, resume1, resume2, resume3 rows) in CSV, SQL and HTML, the
// record loop alone on records already in memory, and the yardstick: a plain
// converter writing the same wdata CSV rows with std::to_chars for every value
// (checked byte for byte against the wdata path before it is timed). Rows go
// to /dev/null. Every benchmark also reports the fastest repetition ("min"),
// the figure least disturbed by other work on the machine.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <algorithm>
#include <array>
#include <memory>

#include "bench_months.h"
#include "run/run_settings.h"
#include "plain_converter.h"
#include "writers/csv_writer.h"
#include "writers/html_writer.h"
#include "conversion/month_conversion.h"
#include "conversion/output_files.h"
#include "writers/sql_writer.h"
#include "rows/table_description.h"
#include "base/console.h"
#include "base/run_log.h"
#include "station/catalogue.h"
#include "rows/daily_rows.h"
#include "station/wlk_file.h"
#include "rows/measured_rows.h"
#include "base/period.h"

namespace brumex {
namespace {

constexpr int kJours = 31;
constexpr std::int64_t kEnregistrementsMois = kJours * 1440;

// A month file on disk for the length of one benchmark.
struct MoisSurDisque {
  std::string repertoire;
  MoisSurDisque() {
    char modele[] = "/tmp/brumex_bench_XXXXXX";
    if (mkdtemp(modele) != nullptr) repertoire = modele;
    ecritMois(repertoire + "/2017-10.wlk", moisMinuteVarie(kJours));
  }
  ~MoisSurDisque() { std::filesystem::remove_all(repertoire); }
};

// The writers of a run's kinds, every one of them writing to one stream,
// as the driver's results do to their files.
class SortieFlux final : public SortieLignes {
 public:
  SortieFlux(const ConfigTraitement& cfg, const Catalogue& cat, std::FILE* flux)
      : reglages_(reglagesEcriture(choixSortie(cfg), "H")) {
    for (const SorteDonnees s : fichiersDuType(cfg.type_export)) {
      const auto i = static_cast<std::size_t>(s);
      tables_[i] = decritTable(s, cat, reglagesLignes(cfg), PeriodeMois{});
      fichiers_[i].nom = "flux";
      fichiers_[i].fichier = flux;
      switch (cfg.format_export) {
        case FormatExport::csv: ecrivains_[i] = std::make_unique<EcrivainCsv>(fichiers_[i], reglages_); break;
        case FormatExport::sql: ecrivains_[i] = std::make_unique<EcrivainSql>(fichiers_[i], reglages_); break;
        default: ecrivains_[i] = std::make_unique<EcrivainHtml>(fichiers_[i], reglages_); break;
      }
      // Rows go to /dev/null: a writer's status says nothing the figure needs.
      static_cast<void>(ecrivains_[i]->debut(tables_[i]));
    }
  }
  bool attend(SorteDonnees sorte) const override { return ecrivains_[static_cast<std::size_t>(sorte)] != nullptr; }
  void recoit(const LigneTypee& ligne) override {
    static_cast<void>(ecrivains_[static_cast<std::size_t>(ligne.sorte)]->ligne(ligne));
  }
  void termine() {
    for (auto& e : ecrivains_) {
      if (e != nullptr) static_cast<void>(e->fin(BilanTable{}));
    }
  }

 private:
  ReglagesEcriture reglages_;
  std::array<DescriptionTable, 5> tables_;
  std::array<FichierResultat, 5> fichiers_;
  std::array<std::unique_ptr<EcrivainLignes>, 5> ecrivains_;
};

// The run state the driver would hold, set up as it does before the day loop.
struct Execution {
  std::ostringstream sortie, erreur;
  Console console{sortie, erreur};
  ConfigTraitement cfg;
  ReglagesLignes lignes;
  PeriodeMois periode;
  Catalogue cat;
  JournalTraitement journal;
  std::FILE* nul = nullptr;
  std::FILE* flux = nullptr;  // where the rows go: /dev/null unless a check captures them

  Execution(TypeExport type, FormatExport format, int intervalle) {
    cfg.type_export = type;
    cfg.format_export = format;
    cfg.intervalle_wdata = intervalle;
    cfg.date_debut = "201710";
    PeriodeTraitement p;
    if (const Statut lue = normalisePeriode(reglagesPeriode(cfg), p); !lue) throw std::runtime_error(lue.message());
    periode = p.mois.front();
    cat = creeCatalogue();
    selectionneColonnes(cat, reglagesCatalogue(cfg));
    lignes = reglagesLignes(cfg);
    nul = std::fopen("/dev/null", "w");
    flux = nul;
  }
  ~Execution() {
    if (nul != nullptr) std::fclose(nul);
  }
};

// The month's day loop over an open month file, the results' heads and
// closings included.
void boucleDesJours(Execution& x, FichierWlk& fichier) {
  SortieFlux sortie(x.cfg, x.cat, x.flux);
  Messages messages;
  convertitJours(reglagesConversion(x.cfg), x.cat, x.periode, fichier, sortie, x.journal, messages);
  benchmark::DoNotOptimize(messages);
  sortie.termine();
}

void executeMois(benchmark::State& state, TypeExport type, FormatExport format, int intervalle) {
  MoisSurDisque mois;
  Execution x(type, format, intervalle);
  FichierWlk fichier;
  if (!ouvreFichierWlk(mois.repertoire, "2017", "10", fichier)) {
    state.SkipWithError("month file not opened");
    return;
  }
  for (auto _ : state) boucleDesJours(x, fichier);
  fermeFichierWlk(fichier);
  state.SetItemsProcessed(state.iterations() * kEnregistrementsMois);
}

// The fastest repetition.
double minimum(const std::vector<double>& v) { return v.empty() ? 0.0 : *std::min_element(v.begin(), v.end()); }

// The plain converter's rows of the month, to `sortie`.
long convertitSimplement(Execution& x, FichierWlk& fichier, std::FILE* sortie) {
  return convertitMoisSimplement(fichier, x.cat, x.periode.annee, x.periode.mois, 31, sortie);
}

// What a benchmark writes, captured in memory.
struct Capture {
  char* tampon = nullptr;
  std::size_t taille = 0;
  std::FILE* f = open_memstream(&tampon, &taille);
  std::string texte() {
    std::fclose(f);
    f = nullptr;
    return std::string(tampon, taille);
  }
  ~Capture() {
    if (f != nullptr) std::fclose(f);
    std::free(tampon);
  }
};

// The yardstick does the same job: same bytes as wdata CSV at interval 1.
bool memesLignes(const std::string& repertoire) {
  Execution x(TypeExport::wdata, FormatExport::csv, 1);
  FichierWlk fichier;
  if (!ouvreFichierWlk(repertoire, "2017", "10", fichier)) return false;
  Capture wdata, simple;
  x.cfg.entete_noms = x.cfg.entete_unites = false;
  x.flux = wdata.f;
  boucleDesJours(x, fichier);
  convertitSimplement(x, fichier, simple.f);
  fermeFichierWlk(fichier);
  x.flux = x.nul;
  const std::string a = wdata.texte(), b = simple.texte();
  return !a.empty() && a == b;
}

void BM_ConvertisseurSimpleToChars(benchmark::State& state) {
  MoisSurDisque mois;
  if (!memesLignes(mois.repertoire)) {
    state.SkipWithError("the plain converter's rows differ from the wdata rows");
    return;
  }
  Execution x(TypeExport::wdata, FormatExport::csv, 1);
  FichierWlk fichier;
  if (!ouvreFichierWlk(mois.repertoire, "2017", "10", fichier)) {
    state.SkipWithError("month file not opened");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(convertitSimplement(x, fichier, x.nul));
  fermeFichierWlk(fichier);
  state.SetItemsProcessed(state.iterations() * kEnregistrementsMois);
}
BENCHMARK(BM_ConvertisseurSimpleToChars)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", minimum);

void BM_MoisMinuteWdataCsv(benchmark::State& state) {
  executeMois(state, TypeExport::wdata, FormatExport::csv, static_cast<int>(state.range(0)));
}
BENCHMARK(BM_MoisMinuteWdataCsv)->Arg(1)->Arg(10)->Arg(60)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", minimum);

void BM_MoisMinuteAll(benchmark::State& state) {
  executeMois(state, TypeExport::all, static_cast<FormatExport>(state.range(0)), 1);
}
BENCHMARK(BM_MoisMinuteAll)->Arg(static_cast<int>(FormatExport::csv))->Arg(static_cast<int>(FormatExport::sql))->Arg(static_cast<int>(FormatExport::html))->Unit(benchmark::kMillisecond)->ComputeStatistics("min", minimum);

// Opening the month alone: the header, the day index against the file's
// length and every record's kind byte, then the close. To set beside a
// whole conversion of the same month above.
void BM_OuvertureMoisMinute(benchmark::State& state) {
  MoisSurDisque mois;
  for (auto _ : state) {
    FichierWlk fichier;
    if (!ouvreFichierWlk(mois.repertoire, "2017", "10", fichier)) {
      state.SkipWithError("month file not opened");
      return;
    }
    fermeFichierWlk(fichier);
  }
  state.SetItemsProcessed(state.iterations() * kEnregistrementsMois);
}
BENCHMARK(BM_OuvertureMoisMinute)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", minimum);

// The record loop alone: one day of records already decoded, wdata CSV.
void BM_EnregistrementsWdataCsv(benchmark::State& state) {
  const MoisFixture mois = moisMinuteVarie(1);
  const std::vector<weatherDataRecord>& jour = mois.jours[1].enregistrements;
  Execution x(TypeExport::wdata, FormatExport::csv, 1);
  SortieFlux sortie(x.cfg, x.cat, x.nul);
  EtatMesures etat;
  initialiseMesures(etat, x.cat, x.lignes, x.periode);
  for (auto _ : state) {
    for (std::size_t i = 0; i < jour.size(); ++i) {
      traiteEnregistrement(etat, sortie, x.cat, x.lignes, 2, static_cast<int>(i), jour[i], x.journal);
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(jour.size()));
}
BENCHMARK(BM_EnregistrementsWdataCsv)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", minimum);

}  // namespace
}  // namespace brumex

int main(int argc, char** argv) {
  // The station clock of the fixtures is Paris time, as in the tests.
  setenv("TZ", "Europe/Paris", 0);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
