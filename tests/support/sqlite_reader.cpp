// Read-only queries over the raw SQLite C interface.
#include "support/sqlite_reader.h"

#include <sqlite3.h>

#include <cstdio>

namespace brumex::test {

namespace {

// Runs a query on a database opened read only and returns its rows as texts prefixed with their
// storage class. litSqlite reads row by row through texteValeur and reports failures as a row of
// its own, and valeurSqlite strips the prefix from the first value.
std::string texteValeur(sqlite3_stmt* r, int i) {
  switch (sqlite3_column_type(r, i)) {
    case SQLITE_NULL: return "NULL";
    case SQLITE_INTEGER: return "integer:" + std::to_string(sqlite3_column_int64(r, i));
    case SQLITE_FLOAT: {
      char tampon[64];
      std::snprintf(tampon, sizeof tampon, "%.15g", sqlite3_column_double(r, i));
      return std::string("real:") + tampon;
    }
    default: {
      // Blobs come here too and get the text prefix. The text is fetched before its byte count, so
      // the count applies to the converted text, and the explicit length keeps embedded zero
      // bytes.
      const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(r, i));
      return "text:" + std::string(t, static_cast<std::size_t>(sqlite3_column_bytes(r, i)));
    }
  }
}

}  // namespace

std::vector<std::vector<std::string>> litSqlite(const std::string& chemin, const std::string& sql) {
  std::vector<std::vector<std::string>> lignes;
  sqlite3* base = nullptr;
  if (sqlite3_open_v2(chemin.c_str(), &base, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    // SQLite normally hands back a handle even when opening fails, so the message is read from it
    // before it is closed.
    lignes.push_back({"ERREUR:" + std::string(sqlite3_errmsg(base))});
    sqlite3_close(base);
    return lignes;
  }
  sqlite3_busy_timeout(base, 10000);
  sqlite3_stmt* r = nullptr;
  if (sqlite3_prepare_v2(base, sql.c_str(), -1, &r, nullptr) != SQLITE_OK) {
    lignes.push_back({"ERREUR:" + std::string(sqlite3_errmsg(base))});
    sqlite3_close(base);
    return lignes;
  }
  int code = 0;
  while ((code = sqlite3_step(r)) == SQLITE_ROW) {
    std::vector<std::string> ligne;
    for (int i = 0; i < sqlite3_column_count(r); ++i) ligne.push_back(texteValeur(r, i));
    lignes.push_back(std::move(ligne));
  }
  // An error during stepping is added after the rows already read, so it can be the last row
  // rather than the only one.
  if (code != SQLITE_DONE) lignes.push_back({"ERREUR:" + std::string(sqlite3_errmsg(base))});
  sqlite3_finalize(r);
  sqlite3_close(base);
  return lignes;
}

std::string valeurSqlite(const std::string& chemin, const std::string& sql) {
  const auto lignes = litSqlite(chemin, sql);
  if (lignes.empty() || lignes[0].empty()) return "";
  const std::string& v = lignes[0][0];
  const auto deux_points = v.find(':');
  // Only the first colon separates the class: "text:12:30" gives "12:30". "NULL" has none and is
  // returned whole, as is an error message.
  return deux_points == std::string::npos || v.starts_with("ERREUR") ? v : v.substr(deux_points + 1);
}

}  // namespace brumex::test
