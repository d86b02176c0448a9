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
#include <string>
#include <vector>

#include <algorithm>

#include "bench_months.h"
#include "plain_converter.h"
#include "output/row_format.h"
#include "run/console.h"
#include "run/run_log.h"
#include "station/catalogue.h"
#include "station/daily_rows.h"
#include "station/wlk_file.h"
#include "time/measured_rows.h"
#include "time/period.h"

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

// The run state the driver would hold, set up as it does before the day loop.
struct Execution {
  std::ostringstream sortie, erreur;
  Console console{sortie, erreur};
  ConfigTraitement cfg;
  ContexteExport ctx;
  Catalogue cat;
  JournalTraitement journal;
  std::FILE* nul = nullptr;

  Execution(TypeExport type, FormatExport format, int intervalle) {
    cfg.type_export = type;
    cfg.format_export = format;
    cfg.intervalle_wdata = intervalle;
    cfg.date_debut = "201710";
    normalisePeriode(cfg, console);
    prepareValeurManquante(ctx, cfg);
    prepareSeparateurs(ctx, cfg);
    cat = creeCatalogue();
    selectionneColonnes(cat, cfg);
    nul = std::fopen("/dev/null", "w");
    const Productions p = getProductions(type);
    if (p.wdata) ctx.tmp_wdata = nul;
    if (p.resume1) ctx.tmp_resume1 = nul;
    if (p.resume2) ctx.tmp_resume2 = nul;
    if (p.resume3 || type == RESUME123) ctx.tmp_resume3 = nul;
  }
  ~Execution() {
    if (nul != nullptr) std::fclose(nul);
  }
};

// The driver's day loop over an open month file.
void boucleDesJours(Execution& x, FichierWlk& fichier, EtatMesures& etat) {
  initialiseMesures(etat, x.cfg);
  dailySummary1 ds1;
  dailySummary2 ds2;
  for (int jour = 1; jour <= 31; ++jour) {
    if (nbEnregistrementsDuJour(fichier, jour) == 0) continue;
    if (litDailySummary1(fichier, jour, ds1)) exporteResume1(x.ctx, x.cat, x.cfg, jour, ds1, x.journal);
    if (litDailySummary2(fichier, jour, ds2)) exporteResume2(x.ctx, x.cat, x.cfg, jour, ds2, x.journal);
    traiteJourMesures(etat, x.ctx, x.cat, x.cfg, fichier, jour, x.journal, x.console);
    x.sortie.str({});
  }
  termineMesures(etat, x.ctx, x.cat, x.cfg, x.console);
}

void executeMois(benchmark::State& state, TypeExport type, FormatExport format, int intervalle) {
  MoisSurDisque mois;
  Execution x(type, format, intervalle);
  FichierWlk fichier;
  if (!ouvreFichierWlk(mois.repertoire, "2017", "10", fichier, x.console)) {
    state.SkipWithError("month file not opened");
    return;
  }
  EtatMesures etat;
  for (auto _ : state) boucleDesJours(x, fichier, etat);
  fermeFichierWlk(fichier);
  state.SetItemsProcessed(state.iterations() * kEnregistrementsMois);
}

// The fastest repetition.
double minimum(const std::vector<double>& v) { return v.empty() ? 0.0 : *std::min_element(v.begin(), v.end()); }

// The plain converter's rows of the month, to `sortie`.
long convertitSimplement(Execution& x, FichierWlk& fichier, std::FILE* sortie) {
  return convertitMoisSimplement(fichier, x.cat, x.cfg.annee, x.cfg.mois, 31, sortie);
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
  Execution x(WDATA, CSV, 1);
  FichierWlk fichier;
  if (!ouvreFichierWlk(repertoire, "2017", "10", fichier, x.console)) return false;
  Capture wdata, simple;
  x.ctx.tmp_wdata = wdata.f;
  EtatMesures etat;
  boucleDesJours(x, fichier, etat);
  convertitSimplement(x, fichier, simple.f);
  fermeFichierWlk(fichier);
  x.ctx.tmp_wdata = nullptr;
  const std::string a = wdata.texte(), b = simple.texte();
  return !a.empty() && a == b;
}

void BM_ConvertisseurSimpleToChars(benchmark::State& state) {
  MoisSurDisque mois;
  if (!memesLignes(mois.repertoire)) {
    state.SkipWithError("the plain converter's rows differ from the wdata rows");
    return;
  }
  Execution x(WDATA, CSV, 1);
  FichierWlk fichier;
  if (!ouvreFichierWlk(mois.repertoire, "2017", "10", fichier, x.console)) {
    state.SkipWithError("month file not opened");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(convertitSimplement(x, fichier, x.nul));
  fermeFichierWlk(fichier);
  state.SetItemsProcessed(state.iterations() * kEnregistrementsMois);
}
BENCHMARK(BM_ConvertisseurSimpleToChars)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", minimum);

void BM_MoisMinuteWdataCsv(benchmark::State& state) {
  executeMois(state, WDATA, CSV, static_cast<int>(state.range(0)));
}
BENCHMARK(BM_MoisMinuteWdataCsv)->Arg(1)->Arg(10)->Arg(60)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", minimum);

void BM_MoisMinuteAll(benchmark::State& state) {
  executeMois(state, ALL, static_cast<FormatExport>(state.range(0)), 1);
}
BENCHMARK(BM_MoisMinuteAll)->Arg(CSV)->Arg(SQL)->Arg(HTML)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", minimum);

// The record loop alone: one day of records already decoded, wdata CSV.
void BM_EnregistrementsWdataCsv(benchmark::State& state) {
  const MoisFixture mois = moisMinuteVarie(1);
  const std::vector<weatherDataRecord>& jour = mois.jours[1].enregistrements;
  Execution x(WDATA, CSV, 1);
  EtatMesures etat;
  initialiseMesures(etat, x.cfg);
  for (auto _ : state) {
    for (std::size_t i = 0; i < jour.size(); ++i) {
      traiteEnregistrement(etat, x.ctx, x.cat, x.cfg, 2, static_cast<int>(i), jour[i], x.journal,
                           x.console);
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
