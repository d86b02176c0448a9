// The row writer: the interface every output format implements (CSV, SQL,
// HTML, and any later one), fed with the typed rows of one table and
// writing them, header and closing included, in its format's syntax.
#pragma once

#include <cstddef>
#include <string_view>

#include "base/status.h"
#include "writers/writer_settings.h"
#include "rows/row.h"

namespace brumex {

// What is known only once the last row is given.
struct [[nodiscard]] BilanTable {
  // UTC offset, in minutes, of the latest processed record (local time =
  // UTC + it): the HTML title shows it.
  int decalage_utc_minutes = 0;
  // Rows given to ligne().
  std::size_t nombre_lignes = 0;
};

// One writer writes one table into one result file that its owner gives it
// already open (results/result_file.h: under its temporary name) and renames
// into place after fin() succeeded, or abandons after a failure. A writer
// that needs a path rather than a stream (a database) uses the result's
// temporary name.
//
// Calls come in this order: debut() once, ligne() for each row in file
// order (possibly none), fin() once. After a failed call the owner makes no
// further call and abandons the file.
//
// - debut() receives the table's description; it stays valid until fin()
//   returns. A writer may write its head and header rows here, or keep
//   them until fin() when they need something only the end knows.
// - ligne() receives a row of the table's kind (a resume123 table receives
//   the joined rows), one field per described column. The row and its texts
//   are valid only during the call: a writer copies what it keeps.
// - fin() writes what closes the file. The mark that ends the last row (an
//   SQL statement's ";") is the writer's business: it knows fin() follows.
class EcrivainLignes {
 public:
  virtual ~EcrivainLignes() = default;
  virtual Statut debut(const DescriptionTable& table) = 0;
  virtual Statut ligne(const LigneTypee& ligne) = 0;
  virtual Statut fin(const BilanTable& bilan) = 0;

  // A writer whose rows are CSV lines gives its settings: its rows may then
  // be written as text elsewhere (LigneCsvEnPlace, writers/csv_writer.h) and
  // handed over with lignesEnTexte. nullptr: rows go through ligne() only.
  virtual const ReglagesEcriture* reglagesCsv() const { return nullptr; }
  // Rows already written as such lines, one after the other, in place of
  // as many calls of ligne(). Called between debut() and fin(), and only on
  // a writer that gives its reglagesCsv().
  virtual Statut lignesEnTexte(std::string_view) { return Statut::succes(); }
};

}  // namespace brumex
