// The database output: one SQLite file that accumulates the runs, one table
// per table description (named by its nom_table), a `colonnes` table that
// gives every column's unit and the language of its name, and one
// transaction per month. The session owns the connection and the month's
// transaction; its writers insert the rows of one table each.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/status.h"
#include "writers/row_writer.h"
#include "databases/sqlite_database.h"
#include "rows/row.h"

namespace brumex {

// What happens to a row whose key (station, date) is already in its table.
enum class InsertionSqlite : std::uint8_t {
  insert,   // the run is refused and nothing of it stays
  replace,  // the row is overwritten
  ignore,   // the row in the database is kept
};

// The name of the table that describes the columns of the others.
inline constexpr std::string_view kTableColonnes = "colonnes";
// How long a writer waits for another one that holds the database.
inline constexpr int kAttenteSqliteMs = 60000;
// Rows inserted by one statement (fewer when the table is wide, SQLite
// taking at most 32766 parameters): a packet handed to the session's
// thread. Each handover wakes a thread, which costs about as much as
// binding a few hundred values.
inline constexpr int kLignesParPaquet = 1024;

// One column as the database holds it: name, SQLite type, unit text, long
// name and unit description (the last three for the `colonnes` table).
struct ColonneSqlite {
  std::string nom;
  std::string type;  // "REAL", "INTEGER" or "TEXT"
  std::string unite;
  std::string libelle;
  std::string description_unite;
  bool cle = false;  // part of the primary key
};

// The columns of a table in the database, in order: station (when the table
// has one), the date or date-time, tstamp, then the value and time columns.
std::vector<ColonneSqlite> colonnesSqlite(const DescriptionTable& table);

class SessionSqlite {
 public:
  SessionSqlite();
  ~SessionSqlite();  // rolls back a month left open
  SessionSqlite(const SessionSqlite&) = delete;
  SessionSqlite& operator=(const SessionSqlite&) = delete;

  // Opens the database of a run that writes `tables`. An existing file is
  // first read only and refused, unchanged, when it is not a database or
  // when one of these tables (or `colonnes`) exists with other columns,
  // another key, or a column in another unit; the message names the table
  // and the columns. Then the journal goes to WAL mode (the file is created
  // when missing). The tables themselves are created with the first month.
  Statut ouvre(const std::string& chemin, InsertionSqlite mode, const std::vector<DescriptionTable>& tables);

  // A month: debutMois(), the writers' rows, finMois() which commits it
  // whole. After a failure, abandonneMois() rolls the month back; when the
  // failure was a key already present under `insert`, the rows committed by
  // the earlier months of this session are deleted too, so that nothing of
  // the run stays; the status says whether that deletion succeeded.
  Statut debutMois();
  Statut finMois();
  Statut abandonneMois();
  // abandonneMois() after `echec`, which stays the reason given; a rollback
  // that fails too is added after it, since the file may then keep rows of
  // the run.
  Statut abandonneApres(Statut echec);

  // A writer of one table into the month in progress. Its debut() takes a
  // table given to ouvre(), or checks a new one against the file first.
  // Rows wait in the writer until a packet of them is full; the packet is
  // then inserted on the session's own thread while the writer fills the
  // next one. A row refused (a key already there under `insert`) may show
  // only at a later ligne() or at fin(), which must come before finMois().
  std::unique_ptr<EcrivainLignes> ecrivain();

  // Folds the journal into the database file (a checkpoint), so that the
  // file alone holds every committed month (an upload sends it), and closes.
  Statut ferme();

  // The months committed so far stay, whatever comes later: a refused key
  // under `insert` then takes back its own month only.
  void gardeMoisValides();

  bool ouverte() const { return base_.ouverte(); }
  // Rows written by the committed months.
  std::size_t lignesValidees() const { return lignes_validees_; }

  struct Table;
  struct Paquet;

 private:
  friend class EcrivainSqlite;
  class FilEcriture;
  Statut prepareTable(const DescriptionTable& description, Table*& table);
  Statut creeTable(Table& table);
  Statut refuseDoublon(const Table& table, std::string_view cle);
  Statut effaceMoisValides();

  // The packets go to the session's thread one at a time: soumetPaquet()
  // waits for the one in flight and hands `paquet` over; the caller leaves
  // it alone until attendsPaquets() returned, its statut then says how its
  // rows went in. Everything else that uses the connection first waits
  // with attendsPaquets().
  void soumetPaquet(Paquet& paquet);
  void attendsPaquets();
  // On the session's thread: the packet's rows into its table.
  Statut ecritPaquet(Paquet& paquet);
  void compteLignes(Table& table, const Paquet& paquet, std::size_t de, std::size_t a);
  // The insert of `lignes` rows into the table.
  static std::string texteInsertion(const Table& table, int lignes);
  Statut echecLigne(const Table& table, const Paquet& paquet, std::size_t ligne);

  BaseSqlite base_;
  std::unique_ptr<FilEcriture> fil_;
  InsertionSqlite mode_ = InsertionSqlite::insert;
  std::map<std::string, std::unique_ptr<Table>> tables_;
  bool mois_ouvert_ = false;
  bool doublon_ = false;
  std::size_t lignes_mois_ = 0, lignes_validees_ = 0;
};

}  // namespace brumex
