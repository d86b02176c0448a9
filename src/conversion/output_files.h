// The result files of an export run: which kind produces which file, their
// names (with or without station), one row writer per file fed as the
// builders hand over their rows, the combined resume123 line joined from
// its three parts, and the closing of every file in order with its message.
// A result is written under a temporary name beside its final name and
// renamed into place once complete, so that no half-written result is ever
// left under the result's name.
#pragma once

#include <array>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "writers/csv_writer.h"
#include "conversion/wdata_csv_rows.h"
#include "results/memory_results.h"
#include "results/result_file.h"
#include "writers/row_writer.h"
#include "databases/sqlite_writer.h"
#include "writers/writer_settings.h"
#include "rows/row_settings.h"
#include "rows/row_sink.h"
#include "base/period.h"
#include "conversion/conversion_settings.h"
#include "station/catalogue.h"
#include "results/result_names.h"

namespace brumex {

// The recording intervals a wdata export accepts, in minutes.
bool isIntervalleWdataValide(int minutes);
// The refusal of the run's wdata interval when its kind writes wdata rows
// and the interval is not one of those.
Statut verifieIntervalleWdata(const ReglagesConversion& cfg);

// Two columns of one table under the same name (two parameters given the
// same name by the parameter-name file, or a name of the start columns)
// make JSON objects with fewer keys than columns and SQL that the database
// refuses: refused in every format, naming both. Names are compared as SQL
// does, whatever the case, time columns under their SQL name "T_<name>".
Statut verifieNomsDeColonnes(const DescriptionTable& table, const ReglagesConversion& cfg);
// The same for every table of the run's kind.
Statut verifieNomsDeColonnes(const Catalogue& cat, const ReglagesConversion& cfg, const PeriodeMois& periode);

// The rows the builders make for a kind: those of its files, and the three
// parts of a combined resume123 line.
bool isLigneProduite(TypeExport type, SorteDonnees sorte);

// The names' settings of the run, and the names of results/result_names.h
// under them.
ReglagesNoms reglagesNoms(const ReglagesConversion& cfg);
std::string nomFichierFinal(const ReglagesConversion& cfg, const PeriodeMois& periode, SorteDonnees sorte);
std::string nomBaseSqlite(const ReglagesConversion& cfg);
std::string nomBaseWeewx(const ReglagesConversion& cfg);
// What sql.insertion makes of a row already in the database.
InsertionSqlite insertionSqlite(const ReglagesConversion& cfg);

// The writer of a result file of `format` (nullptr for sqlite, whose rows
// the database session writes).
std::unique_ptr<EcrivainLignes> creeEcrivain(FormatExport format, FichierResultat& f, const ReglagesEcriture& r);
// The zone the documents name: UTC for files stamped in UTC, the settings'
// zone, or for the machine's zone the TZ variable the platform converts
// with (empty when unset).
std::string nomDuFuseau(const ReglagesConversion& cfg);

class SortiesExport final : public SortieLignes {
 public:
  SortiesExport() = default;
  SortiesExport(const SortiesExport&) = delete;
  SortiesExport& operator=(const SortiesExport&) = delete;
  ~SortiesExport() override;

  // Opens the results of the run's kind for the month of `periode` under
  // their temporary names, then checks the wdata interval. A failure leaves
  // nothing behind. `periode` outlives the results. With `memoire`, which
  // outlives them too, the result files are buffers of it instead of files
  // (a database is still a file).
  Statut ouvre(const ReglagesConversion& cfg, const PeriodeMois& periode, ResultatsEnMemoire* memoire = nullptr);
  // Once the columns are selected: the tables' descriptions and writers,
  // whose heads are written. horodatage is the SQL banner's stamp. With
  // -to sqlite, `base` is the database session that the months of a run
  // share, one month at a time (opened by the first month that writes,
  // closed by its owner after the last; a month refused takes back only
  // itself); without it the month opens and closes its own.
  Statut prepare(const Catalogue& cat, const ReglagesConversion& cfg, std::string horodatage,
                 SessionSqlite* base = nullptr);
  // After prepare: when the wdata result is CSV, its rows are written
  // straight from the records as CSV lines in the record loop, without the
  // typed row (LignesWdataCsv). `cat` and `cfg` outlive the results.
  void ecritWdataEnTexte(const Catalogue& cat, const ReglagesConversion& cfg);

  bool attend(SorteDonnees sorte) const override;
  void recoit(const LigneTypee& ligne) override;
  FaiseurLignesWdata* faiseurWdata() override { return wdata_csv_.get(); }

  // Every result of the run, in order, closed and renamed, each with its
  // announcement. On a result that could not be made, the announcements
  // of those before it and the failure; the later ones are dropped.
  BilanSorties termine();
  // Drops every result still open (temporary names removed).
  void abandonne();

  const std::string& nomFinal(SorteDonnees sorte) const;

 private:
  struct Resultat {
    SorteDonnees sorte = SorteDonnees::wdata;
    FichierResultat fichier;
    DescriptionTable table;
    std::unique_ptr<EcrivainLignes> ecrivain;
    std::size_t nombre_lignes = 0;
    Statut statut;
  };
  Resultat* resultat(SorteDonnees sorte);
  void joinsResume123(Resultat& r);

  // -to sqlite: the month's transaction over every kind, instead of files.
  Statut ouvreBase(const Catalogue& cat, const ReglagesConversion& cfg, SessionSqlite* partagee);
  BilanSorties termineBase();

  TypeExport type_ = TypeExport::wdata;
  FormatExport format_ = FormatExport::csv;
  ResultatsEnMemoire* memoire_ = nullptr;
  SessionSqlite* base_ = nullptr;  // the month's session: its own, or the run's
  std::unique_ptr<SessionSqlite> base_propre_;
  const PeriodeMois* periode_ = nullptr;
  ReglagesEcriture reglages_;
  // The row builders' settings: the wdata context points into them.
  ReglagesLignes lignes_;
  std::deque<Resultat> resultats_;  // never moves a result: its writer holds it
  std::array<std::string, 5> noms_;
  // The parts of the combined lines, kept for the month (a few dozen rows);
  // their texts live in textes_, which never moves what it holds.
  std::array<std::vector<LigneTypee>, 3> parties_;
  std::deque<std::string> textes_;
  std::array<int, 3> colonnes_parties_{};
  // The wdata rows written as CSV text in the loop. They write to the
  // wdata result's writer: declared after the results, they go first.
  std::unique_ptr<LignesWdataCsv> wdata_csv_;
};

}  // namespace brumex
