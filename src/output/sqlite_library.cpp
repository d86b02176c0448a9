// SQLite's functions looked up in the shared library, opened on first use
// with its own symbols kept local (sqlite_library.h).
#include "output/sqlite_library.h"

#include <mutex>

#include "base/shared_library.h"

#ifndef BRUMEX_LIBSQLITE
// A build may define this name itself to load the library under another name or path.
#define BRUMEX_LIBSQLITE "libsqlite3.so.0"
#endif

namespace brumex {

namespace {

// Written once under std::call_once, read-only afterwards.
struct Bibliotheque {
  FonctionsSqlite f;
  // Empty after a successful load; otherwise f keeps its null pointers and this text is what tells
  // the caller.
  std::string raison;
};

void ouvre(Bibliotheque& b) {
  BibliothequePartagee libsqlite(BRUMEX_LIBSQLITE);
  // A table set in part is never used: it stays empty.
  FonctionsSqlite f;
  bool ok = libsqlite.resous("sqlite3_bind_double", f.bind_double);
  // The lookup stands to the left of && so that it runs even after an earlier one failed; with ok
  // first, the remaining names would be skipped.
  ok = libsqlite.resous("sqlite3_bind_int64", f.bind_int64) && ok;
  ok = libsqlite.resous("sqlite3_bind_null", f.bind_null) && ok;
  ok = libsqlite.resous("sqlite3_bind_text64", f.bind_text64) && ok;
  ok = libsqlite.resous("sqlite3_busy_timeout", f.busy_timeout) && ok;
  ok = libsqlite.resous("sqlite3_close_v2", f.close_v2) && ok;
  ok = libsqlite.resous("sqlite3_column_bytes", f.column_bytes) && ok;
  ok = libsqlite.resous("sqlite3_column_double", f.column_double) && ok;
  ok = libsqlite.resous("sqlite3_column_int64", f.column_int64) && ok;
  ok = libsqlite.resous("sqlite3_column_text", f.column_text) && ok;
  ok = libsqlite.resous("sqlite3_column_type", f.column_type) && ok;
  ok = libsqlite.resous("sqlite3_errmsg", f.errmsg) && ok;
  ok = libsqlite.resous("sqlite3_exec", f.exec) && ok;
  ok = libsqlite.resous("sqlite3_extended_errcode", f.extended_errcode) && ok;
  ok = libsqlite.resous("sqlite3_extended_result_codes", f.extended_result_codes) && ok;
  ok = libsqlite.resous("sqlite3_finalize", f.finalize) && ok;
  ok = libsqlite.resous("sqlite3_free", f.free) && ok;
  ok = libsqlite.resous("sqlite3_get_autocommit", f.get_autocommit) && ok;
  ok = libsqlite.resous("sqlite3_limit", f.limit) && ok;
  ok = libsqlite.resous("sqlite3_open_v2", f.open_v2) && ok;
  ok = libsqlite.resous("sqlite3_prepare_v3", f.prepare_v3) && ok;
  ok = libsqlite.resous("sqlite3_reset", f.reset) && ok;
  ok = libsqlite.resous("sqlite3_step", f.step) && ok;
  if (ok) b.f = f;
  b.raison = libsqlite.raison();
}

// Threads that arrive during the first load wait for it to end, then share the same table. A
// failed load returns normally, so it counts as done: later calls get the same reason and do not
// try again.
const Bibliotheque& bibliotheque() {
  static Bibliotheque b;
  static std::once_flag fait;
  std::call_once(fait, ouvre, b);
  return b;
}

}  // namespace

std::string chargeSqlite() { return bibliotheque().raison; }

// This call also triggers the load but reports no failure. Callers therefore check chargeSqlite()
// first, as BaseSqlite::ouvre does, or they could call through a null pointer.
const FonctionsSqlite& sqlite() { return bibliotheque().f; }

}  // namespace brumex
