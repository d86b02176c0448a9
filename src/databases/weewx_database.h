// The weewx database: the SQLite file weewx itself uses, in its
// "wview_extended" layout. Table `archive` holds one row per record; the
// daily summaries (`archive_day_<column>`, `archive_day_wind` and
// `archive_day__metadata`) hold what weewx's own rebuild of them gives, so
// that weewx opens the file without rebuilding anything. The months of a run
// and of later runs accumulate in one file, one transaction per month.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/status.h"
#include "base/time_zone.h"
#include "databases/sqlite_database.h"
#include "databases/sqlite_writer.h"
#include "rows/weewx_records.h"

namespace brumex {

// The columns of weewx's wview_extended archive table, in its order:
// dateTime, usUnits, interval, then the 112 REAL columns.
inline constexpr std::size_t kColonnesArchiveWeewx = 115;
inline constexpr std::size_t kColonnesReellesWeewx = kColonnesArchiveWeewx - 3;
extern const std::array<std::string_view, kColonnesArchiveWeewx> kSchemaArchiveWeewx;

// The SQL type of column `i` of that list, as weewx creates it.
std::string_view typeColonneWeewx(std::size_t i);

// What a month left in the database.
struct [[nodiscard]] BilanMoisWeewx {
  std::size_t ecrits = 0;    // rows inserted or replaced
  std::size_t ignores = 0;   // rows already there, kept (sql.insertion=ignore)
};

class BaseWeewx {
 public:
  BaseWeewx();
  ~BaseWeewx();  // rolls back a month left open
  BaseWeewx(const BaseWeewx&) = delete;
  BaseWeewx& operator=(const BaseWeewx&) = delete;

  // Opens the database, the file created when missing. An existing file is
  // first read only and refused, unchanged, when it is not a database, when
  // its archive table is not the wview_extended one (or it has other tables
  // and no archive), or when its records are in another unit system; the
  // message names both. `fuseau` is the clock whose days the summaries
  // cover: the zone weewx is to run in.
  Statut ouvre(const std::string& chemin, SystemeUnitesWeewx unites, InsertionSqlite mode,
               const FuseauHoraire& fuseau);

  // One month in one transaction: its records, then the summaries of the
  // days they fall in, recomputed whole. Under `insert`, a record whose
  // instant is already there refuses the month (the message gives its time)
  // and nothing of it stays; the months committed before stay.
  Statut ecritMois(const MoisWeewx& mois, BilanMoisWeewx& bilan);

  // Closes. The file keeps SQLite's rollback journal, as weewx makes it:
  // every committed month is in the file itself.
  Statut ferme();

  const std::string& chemin() const { return base_.chemin(); }
  // Records of the archive table after the last committed month.
  std::size_t enregistrementsDansLaBase() const { return total_; }

  struct Jour;

 private:
  Statut verifieBase(const std::string& chemin, SystemeUnitesWeewx unites);
  Statut creeSchema();
  Statut prepareRequetes();
  Statut ecritEnregistrements(const MoisWeewx& mois, BilanMoisWeewx& bilan, std::vector<bool>& ecrits);
  Statut ecritResumes(const MoisWeewx& mois, const std::vector<bool>& ecrits);
  Statut recalculeJour(Jour& jour);
  Statut ecritJour(const Jour& jour);
  Statut compteEnregistrements(std::int64_t apres, std::int64_t jusqua, std::size_t& n);
  // The day (start, end] that holds instant t, on the summaries' clock.
  void jourDe(std::int64_t t, std::int64_t& debut, std::int64_t& fin) const;

  BaseSqlite base_;
  SystemeUnitesWeewx unites_ = SystemeUnitesWeewx::metricwx;
  InsertionSqlite mode_ = InsertionSqlite::insert;
  FuseauHoraire fuseau_;
  // Each filled column's place among the REAL columns of the schema.
  std::array<std::size_t, kNombreColonnesWeewx> place_{};
  RequeteSqlite insertion_, compte_, lecture_, derniere_;
  std::vector<RequeteSqlite> resumes_;  // one per REAL column, then the wind
  std::size_t total_ = 0;
};

}  // namespace brumex
