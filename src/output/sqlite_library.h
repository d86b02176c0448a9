// SQLite's C library opened on first use. A run that writes no database
// never maps it: loading it and relocating its function tables is a good
// part of the start of a one-month CSV run. The connection code
// (sqlite_database.cpp) calls the functions through the table below, whose
// types are those of <sqlite3.h>.
#pragma once

#include <sqlite3.h>

#include <string>

namespace brumex {

struct FonctionsSqlite {
  decltype(&sqlite3_bind_double) bind_double = nullptr;
  decltype(&sqlite3_bind_int64) bind_int64 = nullptr;
  decltype(&sqlite3_bind_null) bind_null = nullptr;
  decltype(&sqlite3_bind_text64) bind_text64 = nullptr;
  decltype(&sqlite3_busy_timeout) busy_timeout = nullptr;
  decltype(&sqlite3_close_v2) close_v2 = nullptr;
  decltype(&sqlite3_column_bytes) column_bytes = nullptr;
  decltype(&sqlite3_column_double) column_double = nullptr;
  decltype(&sqlite3_column_int64) column_int64 = nullptr;
  decltype(&sqlite3_column_text) column_text = nullptr;
  decltype(&sqlite3_column_type) column_type = nullptr;
  decltype(&sqlite3_errmsg) errmsg = nullptr;
  decltype(&sqlite3_exec) exec = nullptr;
  decltype(&sqlite3_extended_errcode) extended_errcode = nullptr;
  decltype(&sqlite3_extended_result_codes) extended_result_codes = nullptr;
  decltype(&sqlite3_finalize) finalize = nullptr;
  decltype(&sqlite3_free) free = nullptr;
  decltype(&sqlite3_get_autocommit) get_autocommit = nullptr;
  decltype(&sqlite3_limit) limit = nullptr;
  decltype(&sqlite3_open_v2) open_v2 = nullptr;
  decltype(&sqlite3_prepare_v3) prepare_v3 = nullptr;
  decltype(&sqlite3_reset) reset = nullptr;
  decltype(&sqlite3_step) step = nullptr;
};

// Opens the library if that is not done yet (once per process, from any
// thread). Empty when every function of the table is set; else the French
// reason, e.g. "bibliotheque 'libsqlite3.so.0' introuvable : <the loader's
// words>", and the table must not be used.
std::string chargeSqlite();

// The table; its functions are set once chargeSqlite() has returned empty.
const FonctionsSqlite& sqlite();

}  // namespace brumex
