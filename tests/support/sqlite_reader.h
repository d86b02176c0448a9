// Databases read back with SQLite itself, apart from the code under test:
// the rows of a query as texts that carry their storage class.
#pragma once

#include <string>
#include <vector>

namespace brumex::test {

// The rows of `sql` run on the file at `chemin` opened read only. Each value
// is "NULL", "integer:<n>", "real:<%.15g>" or "text:<bytes>"; a failure is
// one row holding "ERREUR:<SQLite's message>".
std::vector<std::vector<std::string>> litSqlite(const std::string& chemin, const std::string& sql);

// The only value of a query of one row and one column, without its class
// prefix ("" when there is none).
std::string valeurSqlite(const std::string& chemin, const std::string& sql);

}  // namespace brumex::test
