// SQLite's functions looked up in the shared library, opened on first use
// with its own symbols kept local (sqlite_library.h).
#include "output/sqlite_library.h"

#include <dlfcn.h>

#include <mutex>

#ifndef BRUMEX_LIBSQLITE
#define BRUMEX_LIBSQLITE "libsqlite3.so.0"
#endif

namespace brumex {

namespace {

// Written once under std::call_once, read-only afterwards.
struct Bibliotheque {
  FonctionsSqlite f;
  std::string raison;
};

template <typename F>
bool resous(void* poignee, const char* nom, F& fonction, std::string& raison) {
  void* adresse = dlsym(poignee, nom);
  if (adresse == nullptr) {
    if (raison.empty()) raison = std::string("fonction '") + nom + "' absente de '" BRUMEX_LIBSQLITE "'";
    return false;
  }
  fonction = reinterpret_cast<F>(adresse);
  return true;
}

bool resousTout(void* poignee, FonctionsSqlite& f, std::string& raison) {
  bool ok = resous(poignee, "sqlite3_bind_double", f.bind_double, raison);
  ok = resous(poignee, "sqlite3_bind_int64", f.bind_int64, raison) && ok;
  ok = resous(poignee, "sqlite3_bind_null", f.bind_null, raison) && ok;
  ok = resous(poignee, "sqlite3_bind_text64", f.bind_text64, raison) && ok;
  ok = resous(poignee, "sqlite3_busy_timeout", f.busy_timeout, raison) && ok;
  ok = resous(poignee, "sqlite3_close_v2", f.close_v2, raison) && ok;
  ok = resous(poignee, "sqlite3_column_bytes", f.column_bytes, raison) && ok;
  ok = resous(poignee, "sqlite3_column_double", f.column_double, raison) && ok;
  ok = resous(poignee, "sqlite3_column_int64", f.column_int64, raison) && ok;
  ok = resous(poignee, "sqlite3_column_text", f.column_text, raison) && ok;
  ok = resous(poignee, "sqlite3_column_type", f.column_type, raison) && ok;
  ok = resous(poignee, "sqlite3_errmsg", f.errmsg, raison) && ok;
  ok = resous(poignee, "sqlite3_exec", f.exec, raison) && ok;
  ok = resous(poignee, "sqlite3_extended_errcode", f.extended_errcode, raison) && ok;
  ok = resous(poignee, "sqlite3_extended_result_codes", f.extended_result_codes, raison) && ok;
  ok = resous(poignee, "sqlite3_finalize", f.finalize, raison) && ok;
  ok = resous(poignee, "sqlite3_free", f.free, raison) && ok;
  ok = resous(poignee, "sqlite3_get_autocommit", f.get_autocommit, raison) && ok;
  ok = resous(poignee, "sqlite3_limit", f.limit, raison) && ok;
  ok = resous(poignee, "sqlite3_open_v2", f.open_v2, raison) && ok;
  ok = resous(poignee, "sqlite3_prepare_v3", f.prepare_v3, raison) && ok;
  ok = resous(poignee, "sqlite3_reset", f.reset, raison) && ok;
  ok = resous(poignee, "sqlite3_step", f.step, raison) && ok;
  return ok;
}

void ouvre(Bibliotheque& b) {
  void* poignee = dlopen(BRUMEX_LIBSQLITE, RTLD_NOW | RTLD_LOCAL);
  if (poignee == nullptr) {
    const char* erreur = dlerror();
    b.raison = std::string("bibliotheque '" BRUMEX_LIBSQLITE "' introuvable : ") + (erreur ? erreur : "?");
    return;
  }
  // A table set in part is never used: it stays empty.
  FonctionsSqlite f;
  if (resousTout(poignee, f, b.raison)) b.f = f;
  // Never closed: the process ends with it.
}

const Bibliotheque& bibliotheque() {
  static Bibliotheque b;
  static std::once_flag fait;
  std::call_once(fait, ouvre, b);
  return b;
}

}  // namespace

std::string chargeSqlite() { return bibliotheque().raison; }

const FonctionsSqlite& sqlite() { return bibliotheque().f; }

}  // namespace brumex
