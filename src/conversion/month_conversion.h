// One month's conversion, from its month file to its closed results: the
// file read, the results of the run's kind opened under their temporary
// names, the rows of every day (with the boundary days of the neighbour
// months of a longer period for the WMO windows), the results closed and
// renamed. What the run has to show comes back in order rather than being
// printed: the run prints it, at once for a run of one month, in month
// order for a run of several converted at the same time.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/messages.h"
#include "base/period.h"
#include "base/run_log.h"
#include "conversion/conversion_settings.h"
#include "base/status.h"
#include "conversion/output_files.h"
#include "databases/sqlite_writer.h"
#include "rows/row_sink.h"
#include "station/catalogue.h"
#include "station/wlk_file.h"

namespace brumex {

// The month files before and after a month of a longer period whose
// boundary days feed the WMO windows of its first and last days (empty:
// none, at the period's ends, or when that day is only partly in the period).
struct VoisinsOMM {
  std::string precedent, suivant;
};

// What every month of a run reads, from all the threads at once. What it
// points to outlives the months.
struct ContexteConversion {
  const ReglagesConversion& cfg;
  // After the run's column selection, which comes before the rows (the
  // results can be opened before it).
  const Catalogue& catalogue;
  std::string horodatage;  // the SQL banners' stamp, one for the run
  // -to sqlite: the database session the months write in turn (they are
  // converted on one thread); null: each month opens and closes its own.
  SessionSqlite* base = nullptr;
  // What the run attaches to each month file once it is open (the
  // plausibility checks, from the month and its neighbour files); none
  // when empty. Called from every thread at once.
  std::function<void(const PeriodeMois& mois, FichierWlk& wlk, const VoisinsOMM& voisins)> prepareFichier;
  // The result files in memory instead of the destination folder (null:
  // files); the kinds made in one go still write theirs.
  ResultatsEnMemoire* memoire = nullptr;
};

// One month of the run: its place in the period, its file, its neighbours.
struct MoisAConvertir {
  const PeriodeMois* mois = nullptr;
  std::string chemin;  // the month file
  VoisinsOMM voisins;
};

// What one step of a month's conversion leaves for the run: the console's
// lines in the order they came, the run log's lines (as the log writes
// them, in that order) and the failure that refused the month, if any.
struct [[nodiscard]] EtapeMois {
  Messages messages;
  std::string journal;
  Statut statut;
};

// The day loop over one month's open file: for each day inside the period
// its daily summaries' rows, then its records' rows (wdata, the WMO windows
// of resume3), to `sortie`; the neighbours' boundary days feed only the WMO
// windows at the month's ends. The loop's lines (a day without records, a
// day's progress, the recording interval, the time base's warnings) go to
// `messages`, its log lines to `journal`.
void convertitJours(const ReglagesConversion& cfg, const Catalogue& catalogue, const PeriodeMois& mois,
                    FichierWlk& wlk, SortieLignes& sortie, JournalTraitement& journal, Messages& messages,
                    const VoisinsOMM& voisins = {});

// What the month file holds that the conversion leaves out, said once per
// file whatever the format: days past the month's end (a file copied under
// another month's name), and records whose stamp is not a time of their
// day. One warning line each ("Attention : ..." and a line end).
std::vector<std::string> donneesIgnorees(const FichierWlk& wlk, const PeriodeMois& mois);

// A month's conversion in three steps, for a run that asks its question
// between the opening of the results and the rows: lis, ouvre, convertit,
// each once and in that order, each after a successful one. `run` and
// `mois` outlive it. Results still open when it goes are abandoned (their
// temporary files removed).
class ConversionMois {
 public:
  ConversionMois(const ContexteConversion& run, const MoisAConvertir& mois);
  ConversionMois(const ConversionMois&) = delete;
  ConversionMois& operator=(const ConversionMois&) = delete;
  ~ConversionMois();

  // Opens the month file: the reading line, then the file's warnings (also
  // for the log, with `journal`'s masking); a file refused is the failure.
  EtapeMois lis(const JournalTraitement& journal);
  // Opens the results of the run's kind under their temporary names, and
  // warns when the wdata rows will be spaced otherwise than asked. Nothing
  // for the kinds that make their documents in one go (climatic, climato,
  // qualite). A failure leaves nothing behind.
  EtapeMois ouvre();
  // The final name of a kind's result (after ouvre; empty for the kinds
  // that make their documents in one go).
  const std::string& nomFinal(SorteDonnees sorte) const;
  // The rows, into the results, which are then closed and renamed: each
  // result's announcement, the failure of the first that could not be made
  // (the later ones are dropped). The log lines carry `journal`'s
  // masking (the run's log, open or not).
  EtapeMois convertit(const JournalTraitement& journal);
  // Drops the results still open.
  void abandonne();

  // The month file, open after a successful lis until convertit: a run
  // that reads its records otherwise (-to weewx) reads them there.
  FichierWlk& fichier() { return wlk_; }
  // The archive records of the month's days inside its period (after lis).
  std::size_t enregistrements() const { return enregistrements_; }
  // The result files made (after convertit): one for a database, one for a
  // document of a kind made in one go.
  std::size_t fichiers() const { return fichiers_; }

 private:
  const ContexteConversion& run_;
  const MoisAConvertir& mois_;
  FichierWlk wlk_;
  std::unique_ptr<SortiesExport> sorties_;
  std::size_t enregistrements_ = 0, fichiers_ = 0;
};

// A whole month's conversion: what the three steps leave, joined.
struct [[nodiscard]] BilanConversionMois {
  EtapeMois etape;
  std::size_t enregistrements = 0, fichiers = 0;
  // The final names of the results, by kind (SorteDonnees), of a month
  // converted (empty for the kinds made in one go).
  std::array<std::string, 5> noms;
};

// The three steps of ConversionMois in a row, the month's log lines with
// `journal`'s masking. Runs on any thread: it writes only to what it
// returns and to its own results.
BilanConversionMois convertitMois(const ContexteConversion& run, const MoisAConvertir& mois,
                                  const JournalTraitement& journal);

// The kinds whose table is made from the month file on its own, apart
// from the record loop's results.
bool isTableApart(TypeExport type);

}  // namespace brumex
