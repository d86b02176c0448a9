// The SQLite connection and statements over the C library.
#include "databases/sqlite_database.h"

#include <sqlite3.h>
#include <sys/stat.h>

namespace brumex {

// For example a"b (3 characters) becomes "a""b" (6). The reserve covers the two outer quotes; each
// inner quote adds one more character.
std::string identifiantSqlite(std::string_view nom) {
  std::string sortie;
  sortie.reserve(nom.size() + 2);
  sortie.push_back('"');
  for (const char c : nom) {
    if (c == '"') sortie.push_back('"');
    sortie.push_back(c);
  }
  sortie.push_back('"');
  return sortie;
}

bool estFichierAbsentOuVide(const std::string& chemin) {
  struct stat etat {};
  if (::stat(chemin.c_str(), &etat) != 0) return true;
  // The size counts for regular files only, so a directory or a device gives false even when its
  // size reads 0.
  return S_ISREG(etat.st_mode) && etat.st_size == 0;
}

void RequeteSqlite::Liberation::operator()(sqlite3_stmt* requete) const { sqlite3_finalize(requete); }

// Parameter indices start at 1 in the lie... methods, column indices at 0 in the colonne... ones,
// as in SQLite.
void RequeteSqlite::lieNul(int indice) { sqlite3_bind_null(requete_.get(), indice); }

void RequeteSqlite::lieEntier(int indice, std::int64_t valeur) {
  sqlite3_bind_int64(requete_.get(), indice, valeur);
}

void RequeteSqlite::lieReel(int indice, double valeur) { sqlite3_bind_double(requete_.get(), indice, valeur); }

void RequeteSqlite::lieTexte(int indice, std::string_view texte) {
  // The length is passed in bytes, so the text needs no terminator. A view whose data() is null
  // binds NULL, not an empty text.
  sqlite3_bind_text64(requete_.get(), indice, texte.data(), texte.size(), SQLITE_STATIC, SQLITE_UTF8);
}

EtapeSqlite RequeteSqlite::execute() {
  switch (sqlite3_step(requete_.get())) {
    case SQLITE_ROW: return EtapeSqlite::ligne;
    case SQLITE_DONE: return EtapeSqlite::terminee;
    default: return EtapeSqlite::erreur;
  }
}

// The result is dropped because sqlite3_reset only repeats the failure of the last step. The
// connection still reports that failure afterwards, which lets ecritPaquet() reset a statement
// before echecLigne() asks doublonDeCle().
void RequeteSqlite::reinitialise() { sqlite3_reset(requete_.get()); }

bool RequeteSqlite::colonneNulle(int indice) const {
  return sqlite3_column_type(requete_.get(), indice) == SQLITE_NULL;
}

std::int64_t RequeteSqlite::colonneEntier(int indice) const { return sqlite3_column_int64(requete_.get(), indice); }

double RequeteSqlite::colonneReel(int indice) const { return sqlite3_column_double(requete_.get(), indice); }

std::string RequeteSqlite::colonneTexte(int indice) const {
  // The text is fetched before its size: sqlite3_column_bytes then counts the UTF-8 form just
  // produced. NULL comes back as an empty string; colonneNulle() tells the two apart.
  const unsigned char* texte = sqlite3_column_text(requete_.get(), indice);
  if (texte == nullptr) return {};
  return std::string(reinterpret_cast<const char*>(texte),
                     static_cast<std::size_t>(sqlite3_column_bytes(requete_.get(), indice)));
}

// The _v2 close accepts statements that are still alive and frees the connection when the last one
// is finalized, so a RequeteSqlite may outlive its BaseSqlite.
void BaseSqlite::Fermeture::operator()(sqlite3* base) const { sqlite3_close_v2(base); }

Statut BaseSqlite::ouvre(const std::string& chemin, AccesSqlite acces, int attente_ms) {
  base_.reset();
  chemin_ = chemin;
  const int drapeaux = acces == AccesSqlite::lecture ? SQLITE_OPEN_READONLY
                                                     : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
  sqlite3* base = nullptr;
  // NOMUTEX turns off SQLite's own lock on the connection: callers must keep it to one thread at a
  // time, as FilEcriture does by handing packets over.
  const int code = sqlite3_open_v2(chemin.c_str(), &base, drapeaux | SQLITE_OPEN_NOMUTEX, nullptr);
  // SQLite usually returns a handle even when opening fails. Owning it at once lets echec() read
  // the reason from it before the reset below closes it.
  base_.reset(base);
  if (code != SQLITE_OK) {
    Statut s = echec("ouverture impossible");
    base_.reset();
    return s;
  }
  sqlite3_extended_result_codes(base, 1);
  sqlite3_busy_timeout(base, attente_ms);
  // Opening reads nothing: the first read of the schema is what tells a
  // database from another file.
  RequeteSqlite lecture;
  Statut s = prepare("SELECT count(*) FROM sqlite_schema", lecture);
  if (s && lecture.execute() != EtapeSqlite::ligne) s = echec("lecture du schema impossible");
  if (!s) {
    // The low byte of an extended code is its primary code: 1555 (primary key constraint) & 0xff
    // gives 19 (constraint).
    if ((codeErreur() & 0xff) == SQLITE_NOTADB)
      s = Statut::echec("Erreur : le fichier '" + chemin + "' n'est pas une base SQLite ; il n'est pas modifie.\n");
    // The statement goes first, otherwise the close would be put off until `lecture` is destroyed.
    lecture = RequeteSqlite();
    base_.reset();
  }
  return s;
}

Statut BaseSqlite::execute(const std::string& sql) {
  if (!base_) return echec("execution de " + sql);
  char* message = nullptr;
  const int code = sqlite3_exec(base_.get(), sql.c_str(), nullptr, nullptr, &message);
  // The allocated message is not needed, as echec() reads the reason from the connection; freeing
  // a null one does nothing.
  sqlite3_free(message);
  if (code != SQLITE_OK) return echec("echec de la requete " + sql);
  return Statut::succes();
}

Statut BaseSqlite::prepare(const std::string& sql, RequeteSqlite& requete) {
  // The old statement is dropped first, so after any failure `requete` is not valide().
  requete.requete_.reset();
  if (!base_) return echec("preparation de " + sql);
  sqlite3_stmt* preparee = nullptr;
  const int code = sqlite3_prepare_v3(base_.get(), sql.data(), static_cast<int>(sql.size()),
                                      SQLITE_PREPARE_PERSISTENT, &preparee, nullptr);
  requete.requete_.reset(preparee);
  if (code != SQLITE_OK) return echec("echec de la preparation de " + sql);
  return Statut::succes();
}

Statut BaseSqlite::debutTransaction() { return execute("BEGIN IMMEDIATE"); }

Statut BaseSqlite::valideTransaction() { return execute("COMMIT"); }

void BaseSqlite::annuleTransaction() {
  // SQLite can roll back by itself after some errors, and a ROLLBACK with no transaction open is
  // an error, hence the question to the connection instead of a flag kept here.
  if (enTransaction()) sqlite3_exec(base_.get(), "ROLLBACK", nullptr, nullptr, nullptr);
}

bool BaseSqlite::enTransaction() const { return base_ != nullptr && sqlite3_get_autocommit(base_.get()) == 0; }

Statut BaseSqlite::activeWal() {
  RequeteSqlite mode;
  Statut s = prepare("PRAGMA journal_mode=WAL", mode);
  if (!s) return s;
  if (mode.execute() != EtapeSqlite::ligne) return echec("passage du journal en mode WAL impossible");
  // SQLite reports a refused change by returning the mode still in force as an ordinary row, so
  // only the text shows whether WAL was taken.
  if (mode.colonneTexte(0) != "wal") return echec("le journal reste en mode " + mode.colonneTexte(0));
  return Statut::succes();
}

int BaseSqlite::lignesModifiees() const { return base_ ? sqlite3_changes(base_.get()) : 0; }

int BaseSqlite::limiteParametres() const {
  // A new limit of -1 changes nothing and returns the current one.
  return base_ ? sqlite3_limit(base_.get(), SQLITE_LIMIT_VARIABLE_NUMBER, -1) : 999;
}

int BaseSqlite::codeErreur() const { return base_ ? sqlite3_extended_errcode(base_.get()) : SQLITE_CANTOPEN; }

// Reads the connection's latest code, so it must be asked before another call on the connection
// replaces it. Other constraints, such as NOT NULL, have other extended codes and give false.
bool BaseSqlite::doublonDeCle() const { return codeErreur() == SQLITE_CONSTRAINT_PRIMARYKEY; }

std::string BaseSqlite::raison() const {
  return base_ ? std::string(sqlite3_errmsg(base_.get())) : std::string("base non ouverte");
}

Statut BaseSqlite::echec(std::string_view quoi) const {
  std::string message = "Erreur : base SQLite '" + chemin_ + "' : ";
  message += quoi;
  message += " (" + raison() + ")\n";
  // Line breaks from the SQL or from SQLite's reason become spaces; the address comparison spares
  // the last character, so the message stays one line with its ending.
  for (char& c : message) {
    if (c == '\n' && &c != &message.back()) c = ' ';
  }
  return Statut::echec(std::move(message));
}

}  // namespace brumex
