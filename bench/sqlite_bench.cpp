// Benchmarks of the database output: a year of 1-minute measured-data rows
// (365 x 1440, a station, 20 parameters as the default wdata table has them:
// numbers with decimals, counts, wind sectors, missing values) through the
// SQLite writer, one transaction per month, into a new database, then again
// over that year with `replace`. The rows are built in memory as the row
// builders hand them over; the figure is rows per second ("items_per_second").
#include <benchmark/benchmark.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "databases/sqlite_writer.h"

namespace brumex {
namespace {

constexpr int kJoursAnnee = 365;
constexpr int kMinutesJour = 1440;
constexpr std::int64_t kLignesAnnee = static_cast<std::int64_t>(kJoursAnnee) * kMinutesJour;
constexpr std::int64_t kInstant20170101 = 1483228800;
constexpr std::array<int, 12> kJoursMois = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

DescriptionColonne colonne(RoleColonne role, std::string nom, GenreChamp genre, int decimales,
                           std::string type_sql) {
  DescriptionColonne c;
  c.role = role;
  c.genre = genre;
  c.decimales = decimales;
  c.nom = std::move(nom);
  c.texte_unite.assign(1, 'u');
  c.type_sql = std::move(type_sql);
  return c;
}

DescriptionTable tableWdata() {
  DescriptionTable t;
  t.nom_table = "wdata";
  t.station = "ST01";
  t.colonnes.push_back(colonne(RoleColonne::station, "station", GenreChamp::texte, 0, ""));
  t.colonnes.push_back(colonne(RoleColonne::date_heure, "jourHeure", GenreChamp::date_heure, 0, ""));
  const char* reels[] = {"Tabri", "TabriMax", "TabriMin", "Tint", "Pmer", "Uabri", "Uint", "Pluie", "IntensPluie",
                         "VentMoy", "VentRaf", "RaySolaire", "RaySolMax", "EvapoTr", "UV", "UVmax"};
  for (const char* nom : reels)
    t.colonnes.push_back(colonne(RoleColonne::valeur, nom, GenreChamp::nombre, 1, "float DEFAULT NULL"));
  t.colonnes.push_back(colonne(RoleColonne::valeur, "DirVentMoy", GenreChamp::texte, 0, "char(5) DEFAULT NULL"));
  t.colonnes.push_back(colonne(RoleColonne::valeur, "DirVentRaf", GenreChamp::texte, 0, "char(5) DEFAULT NULL"));
  t.colonnes.push_back(colonne(RoleColonne::valeur, "NbMesurVent", GenreChamp::entier, 0, "int DEFAULT NULL"));
  t.colonnes.push_back(colonne(RoleColonne::valeur, "Prevision", GenreChamp::entier, 0, "int DEFAULT NULL"));
  return t;
}

// The row of minute `m` of day `jour` of month `mois`, values moving.
void remplisLigne(LigneTypee& l, const DescriptionTable& t, int mois, int jour, int m, std::int64_t instant) {
  static constexpr std::string_view kSecteurs[] = {"N", "NNE", "NE", "ENE", "E", "SO", "OSO", "NO"};
  l.vide(SorteDonnees::wdata);
  l.ajoute(Champ::deTexte(t.station));
  l.ajoute(Champ::dateHeure(2017, mois, jour, m, instant));
  const float base = static_cast<float>(m % 600) * 0.037f + static_cast<float>(jour);
  for (int i = 0; i < 16; ++i) {
    // Solar and UV values are missing at night, as a station without
    // those sensors writes them.
    if (i >= 11 && i != 13 && (m < 420 || m > 1200)) {
      l.ajoute(Champ::manquant());
    } else {
      l.ajoute(Champ::nombre(base + static_cast<float>(i) * 3.1f, 1));
    }
  }
  l.ajoute(Champ::deTexte(kSecteurs[static_cast<std::size_t>(m) % 8]));
  l.ajoute(Champ::deTexte(kSecteurs[static_cast<std::size_t>(m + 3) % 8]));
  l.ajoute(Champ::entier(100 + m % 17));
  l.ajoute(Champ::entier(6));
}

bool ecritAnnee(const std::string& chemin, InsertionSqlite mode, const DescriptionTable& t) {
  SessionSqlite session;
  if (!session.ouvre(chemin, mode, {t})) return false;
  LigneTypee l;
  std::int64_t instant = kInstant20170101;
  for (int mois = 1; mois <= 12; ++mois) {
    if (!session.debutMois()) return false;
    auto ecrivain = session.ecrivain();
    if (!ecrivain->debut(t)) return false;
    for (int jour = 1; jour <= kJoursMois[static_cast<std::size_t>(mois - 1)]; ++jour) {
      for (int m = 0; m < kMinutesJour; ++m, instant += 60) {
        remplisLigne(l, t, mois, jour, m, instant);
        if (!ecrivain->ligne(l)) return false;
      }
    }
    if (!ecrivain->fin({}) || !session.finMois()) return false;
  }
  return true;
}

struct Dossier {
  std::string chemin;
  Dossier() {
    char modele[] = "/tmp/brumex_bench_sqlite_XXXXXX";
    if (mkdtemp(modele) != nullptr) chemin = modele;
  }
  ~Dossier() { std::filesystem::remove_all(chemin); }
};

void BM_SqliteAnneeMinuteNouvelleBase(benchmark::State& state) {
  const DescriptionTable t = tableWdata();
  Dossier dossier;
  const std::string chemin = dossier.chemin + "/brumex.sqlite";
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::remove(chemin);
    state.ResumeTiming();
    if (!ecritAnnee(chemin, InsertionSqlite::insert, t)) state.SkipWithError("ecriture impossible");
  }
  state.SetItemsProcessed(state.iterations() * kLignesAnnee);
}
BENCHMARK(BM_SqliteAnneeMinuteNouvelleBase)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(3);

void BM_SqliteAnneeMinuteReplace(benchmark::State& state) {
  const DescriptionTable t = tableWdata();
  Dossier dossier;
  const std::string chemin = dossier.chemin + "/brumex.sqlite";
  if (!ecritAnnee(chemin, InsertionSqlite::insert, t)) state.SkipWithError("premiere ecriture impossible");
  for (auto _ : state) {
    if (!ecritAnnee(chemin, InsertionSqlite::replace, t)) state.SkipWithError("ecriture impossible");
  }
  state.SetItemsProcessed(state.iterations() * kLignesAnnee);
}
BENCHMARK(BM_SqliteAnneeMinuteReplace)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(3);

}  // namespace
}  // namespace brumex

BENCHMARK_MAIN();
