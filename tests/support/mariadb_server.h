// A private MariaDB server for the tests: a scratch data directory, a Unix
// socket, no network; started by the test that needs it and stopped after.
#pragma once

#include <string>

namespace brumex::e2e {

class ServeurMariaDB {
 public:
  ServeurMariaDB() = default;
  ~ServeurMariaDB();
  ServeurMariaDB(const ServeurMariaDB&) = delete;
  ServeurMariaDB& operator=(const ServeurMariaDB&) = delete;

  // Initialises the data directory and starts the server; false (with the
  // reason in erreur()) when MariaDB is not installed or does not start.
  bool demarre();
  void arrete();

  // Runs statements with the mariadb client (batch mode, no column names)
  // in `base` (created when missing); returns the client's output. `ok`
  // tells whether the client succeeded; its error text is in erreur().
  std::string execute(const std::string& base, const std::string& requetes, bool& ok);
  // Loads an SQL file into `base` under a given sql_mode ("" = server default).
  bool chargeFichier(const std::string& base, const std::string& fichier, const std::string& sql_mode = "");

  const std::string& erreur() const { return erreur_; }

 private:
  std::string lanceClient(const std::string& base, const std::string& entree, bool& ok);

  std::string dossier_;
  std::string socket_;
  int pid_ = -1;
  std::string erreur_;
};

}  // namespace brumex::e2e
