// The wdata rows of a month made as CSV text on worker threads: at one row
// per record, building and formatting the rows is most of a month's work,
// and a stretch of records that starts after a closed interval gives the
// same rows wherever it is read again.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <deque>
#include <memory>
#include <thread>
#include <vector>

#include "base/period.h"
#include "base/status.h"
#include "writers/row_writer.h"
#include "writers/writer_settings.h"
#include "rows/measured_rows.h"
#include "station/wlk_file.h"

namespace brumex {

// The record loop's thread gives the place of the last record of each
// interval once the interval is over (ferme); every kLignesParLot rows make a stretch of records that
// a worker reads again from the file (rejoueLignesWdata) and turns into
// text. The texts come back to the loop's thread in row order, to the
// writer's lignesEnTexte: only that thread calls the writer. What crosses
// from one thread to the other is two places per stretch and its text.
class LignesWdataEnParallele {
 public:
  static constexpr std::size_t kLignesParLot = 1024;
  static constexpr unsigned kFilsMax = 16;

  // Would the month's rows at `intervalle` minutes fill a few stretches?
  // Below that, making them apart gains less than starting the workers
  // costs. An estimate from the file's day index and its recording
  // interval (the gap between its first two records).
  static bool vautLaPeine(const FichierWlk& fichier, int intervalle);

  // What `ctx` points to, `periode`, `fichier` (open), `reglages` (the
  // writer's CSV settings) and `ecrivain` outlive this. `fils` workers (1
  // to kFilsMax), all started here, before the month's first record:
  // started once the records were being read, each start cost a few times
  // more. The month's last stretch is made on the calling thread, in
  // termine().
  LignesWdataEnParallele(const ContexteWdata& ctx, const PeriodeMois& periode, const FichierWlk& fichier,
                         const ReglagesEcriture& reglages, EcrivainLignes& ecrivain, unsigned fils);
  LignesWdataEnParallele(const LignesWdataEnParallele&) = delete;
  LignesWdataEnParallele& operator=(const LignesWdataEnParallele&) = delete;
  // Stops the workers; rows not yet written are dropped.
  ~LignesWdataEnParallele();

  // The record at `position` is the last of an interval: its row is due. Texts that
  // are ready are written on the way; past a few stretches in flight, this
  // makes the oldest not yet taken, or waits for it.
  void ferme(PositionEnregistrement position);
  // Writes every row due so far; the first failure of the writer, or a
  // stretch that did not read again as it first did.
  Statut termine();
  // Rows due so far.
  std::size_t nombreLignes() const { return nombre_lignes_; }

 private:
  struct Lot {
    PositionEnregistrement apres, jusqua;
    std::size_t lignes = 0;      // rows the loop closed in the stretch
    std::size_t lignes_faites = 0;
    std::unique_ptr<char[]> texte;
    std::size_t capacite = 0, taille = 0;
    std::atomic<bool> pret = false;  // its text is made
  };
  class FaiseurTexte;

  void confie();
  void ecritLesPrets(std::size_t en_vol_max);
  void ecrit(const Lot& lot);
  bool faitUnLot();
  void formate(Lot& lot, LecteurEnregistrements& lecteur) const;
  void travaille();

  const ContexteWdata ctx_;
  const PeriodeMois& periode_;
  const FichierWlk& fichier_;
  const ReglagesEcriture& reglages_;
  const std::size_t borne_;  // the longest line of a row
  EcrivainLignes& ecrivain_;
  const unsigned fils_max_;
  std::size_t nombre_lignes_ = 0;
  Statut statut_;

  PositionEnregistrement debut_lot_;  // the stretch being closed starts after it
  PositionEnregistrement fin_lot_;
  std::size_t lignes_lot_ = 0;
  std::deque<std::unique_ptr<Lot>> en_vol_;   // given to the workers, in row order
  std::vector<std::unique_ptr<Lot>> libres_;  // written, kept for their room
  std::unique_ptr<LecteurEnregistrements> lecteur_;  // this thread's, once it makes a stretch

  // The stretches published to the workers, by number (modulo the ring:
  // no more are in flight than it holds), how many, and how many a worker
  // has taken.
  std::array<Lot*, 2 * kFilsMax + 2> file_{};
  std::atomic<std::size_t> publies_ = 0, pris_ = 0;
  std::atomic<bool> arret_ = false;
  std::vector<std::thread> fils_;
};

}  // namespace brumex
