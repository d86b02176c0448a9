// The wdata rows of a month written as CSV lines in the record loop,
// straight from the record, without the typed row: at one row per record,
// building the typed row was most of a CSV month's work.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "base/status.h"
#include "rows/measured_rows.h"
#include "writers/csv_writer.h"
#include "writers/row_writer.h"
#include "writers/writer_settings.h"

namespace brumex {

// The longest line a wdata row of the month of `ctx` can take.
std::size_t borneLigneCsvWdata(const ContexteWdata& ctx, const ReglagesEcriture& reglages);
// The line of the wdata row of `r` (rows/wdata_fields.h), written at `p`;
// returns its end.
char* ecritLigneWdataCsv(char* p, const ContexteWdata& ctx, const ReglagesEcriture& reglages, const StatsWdata& stats,
                         int jour, const weatherDataRecord& r, std::int64_t instant);

// Blocks of about 64 KiB to the writer's lignesEnTexte, the last one by
// termine(). What `ctx` points to, `reglages` and `ecrivain` outlive it.
class LignesWdataCsv final : public FaiseurLignesWdata {
 public:
  LignesWdataCsv(const ContexteWdata& ctx, const ReglagesEcriture& reglages, EcrivainLignes& ecrivain);
  void ligne(const StatsWdata& stats, int jour, const weatherDataRecord& r, std::int64_t instant) override;
  // Writes what is left; the first failure of the writer.
  Statut termine();
  std::size_t nombreLignes() const { return nombre_lignes_; }

 private:
  void vide();

  const ContexteWdata ctx_;
  const ReglagesEcriture& reglages_;
  EcrivainLignes& ecrivain_;
  const std::size_t borne_;
  std::string tampon_;  // room for a block and a line
  std::size_t rempli_ = 0;
  std::size_t nombre_lignes_ = 0;
  Statut statut_;
};

}  // namespace brumex
