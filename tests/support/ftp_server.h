// A real FTP server for the tests (pyftpdlib, tests/support/ftp_server.py)
// on 127.0.0.1 with a free port, one user and a scratch home directory;
// started by the constructor, stopped and wiped by the destructor.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace brumex::test {

class ServeurFtp {
 public:
  explicit ServeurFtp(std::string utilisateur = "meteo", std::string motdepasse = "Pluie-42!secret");
  ~ServeurFtp();
  ServeurFtp(const ServeurFtp&) = delete;
  ServeurFtp& operator=(const ServeurFtp&) = delete;

  // False when the server could not be started (then `diagnostic` says why).
  bool enMarche() const { return port_ > 0; }
  const std::string& diagnostic() const { return diagnostic_; }

  int port() const { return port_; }
  const std::string& utilisateur() const { return utilisateur_; }
  const std::string& motdepasse() const { return motdepasse_; }
  // The user's home directory on the server side.
  const std::filesystem::path& racine() const { return racine_; }

  void creeRepertoire(const std::string& relatif) const;
  bool existe(const std::string& relatif) const;
  std::string litFichier(const std::string& relatif) const;
  // Names of the regular files of a directory of the home ("." for the home).
  std::vector<std::string> fichiers(const std::string& relatif) const;

 private:
  std::string utilisateur_, motdepasse_, diagnostic_;
  std::filesystem::path racine_;
  pid_t pid_ = -1;
  int entree_ = -1;  // the server's stdin: closing it stops the server too
  int port_ = 0;
};

// A port of 127.0.0.1 on which nothing listens (for "server not there").
int portSansServeur();

}  // namespace brumex::test
