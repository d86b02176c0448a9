// A small owner of SQLite's C library: the connection, prepared statements
// with bound parameters, the transaction that rolls back unless committed,
// and the quoting of identifiers. Failures come back as a Statut whose text
// names the database file and carries SQLite's own reason.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "base/status.h"

struct sqlite3;
struct sqlite3_stmt;

namespace brumex {

// "name" with every double quote doubled: an identifier that SQLite reads
// back as `nom`, whatever it holds.
std::string identifiantSqlite(std::string_view nom);

// True when the file at `chemin` is missing, or empty (SQLite takes an empty
// file for an empty database). False for anything else, which then must be a
// database for SQLite to use it.
bool estFichierAbsentOuVide(const std::string& chemin);

enum class EtapeSqlite : std::uint8_t { ligne, terminee, erreur };

// One prepared statement. Texts are bound without a copy: the caller keeps
// them alive until the next execute() or reinitialise().
class RequeteSqlite {
 public:
  RequeteSqlite() = default;
  bool valide() const { return requete_ != nullptr; }

  void lieNul(int indice);
  void lieEntier(int indice, std::int64_t valeur);
  void lieReel(int indice, double valeur);
  void lieTexte(int indice, std::string_view texte);

  // One step: a result row is ready, the statement is done, or it failed
  // (the connection's message and code then say why).
  EtapeSqlite execute();
  // Ready for another execute(); the bindings stay.
  void reinitialise();

  bool colonneNulle(int indice) const;
  std::int64_t colonneEntier(int indice) const;
  double colonneReel(int indice) const;
  std::string colonneTexte(int indice) const;

 private:
  friend class BaseSqlite;
  struct Liberation {
    void operator()(sqlite3_stmt* requete) const;
  };
  std::unique_ptr<sqlite3_stmt, Liberation> requete_;
};

enum class AccesSqlite : std::uint8_t {
  lecture,   // an existing file, read only: nothing of it can change
  ecriture,  // read and write, the file created when missing
};

class BaseSqlite {
 public:
  BaseSqlite() = default;
  bool ouverte() const { return base_ != nullptr; }
  const std::string& chemin() const { return chemin_; }

  // Opens the file and waits up to `attente_ms` whenever another connection
  // holds the lock. A file that is not a database fails here, before any
  // write: its schema is read once.
  Statut ouvre(const std::string& chemin, AccesSqlite acces, int attente_ms);
  void ferme() { base_.reset(); }

  // Statements without results and without parameters (schema, pragmas).
  Statut execute(const std::string& sql);
  Statut prepare(const std::string& sql, RequeteSqlite& requete);

  // The write lock taken at once (BEGIN IMMEDIATE), so that a second writer
  // waits at the start of the transaction rather than failing mid-way.
  Statut debutTransaction();
  Statut valideTransaction();
  // Rolls back the open transaction, if any.
  void annuleTransaction();
  bool enTransaction() const;

  // Rows that the last INSERT, UPDATE or DELETE changed (0 for a row an
  // INSERT OR IGNORE left out).
  int lignesModifiees() const;

  // The most parameters a statement may have.
  int limiteParametres() const;

  // The journal in write-ahead mode; fails when SQLite keeps another mode.
  Statut activeWal();

  // SQLite's extended code and text of the last failure.
  int codeErreur() const;
  // The last failure was a primary key already present.
  bool doublonDeCle() const;
  std::string raison() const;
  // "Erreur : base SQLite '<chemin>' : <quoi> (<raison>)\n".
  Statut echec(std::string_view quoi) const;

 private:
  struct Fermeture {
    void operator()(sqlite3* base) const;
  };
  std::unique_ptr<sqlite3, Fermeture> base_;
  std::string chemin_;
};

}  // namespace brumex
