// Real file-transfer servers for the tests, on 127.0.0.1 with a free port,
// one user and a scratch home directory; started by the constructor,
// stopped and wiped by the destructor: an FTP server (pyftpdlib,
// tests/support/ftp_server.py), plain or with explicit TLS, and an SFTP
// server (paramiko, tests/support/sftp_server.py).
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace brumex::test {

struct OptionsServeur {
  bool tls = false;          // FTP only: explicit TLS required, self-signed certificate
  bool coupe_envoi = false;  // every upload cut after its first block, the session closed
  // FTP only: the uploads after this many stall after their first block,
  // unread and unanswered, the connections left open; -1: none stalls.
  int bloque_apres = -1;
  int debit = 0;  // plain FTP only: bytes per second the server reads at most; 0: no limit
};

// What both servers share: the child process and the home directory.
class ServeurDeTest {
 public:
  virtual ~ServeurDeTest();
  ServeurDeTest(const ServeurDeTest&) = delete;
  ServeurDeTest& operator=(const ServeurDeTest&) = delete;

  // False when the server could not be started (then `diagnostic` says why).
  bool enMarche() const { return port_ > 0; }
  const std::string& diagnostic() const { return diagnostic_; }

  int port() const { return port_; }
  const std::string& utilisateur() const { return utilisateur_; }
  const std::string& motdepasse() const { return motdepasse_; }
  // The user's home directory on the server side.
  const std::filesystem::path& racine() const { return racine_; }
  // What a client must be given to trust this server: the certificate of a
  // TLS server, the known_hosts file of an SFTP one; empty for plain FTP.
  virtual std::filesystem::path fichierDeConfiance() const = 0;

  void creeRepertoire(const std::string& relatif) const;
  bool existe(const std::string& relatif) const;
  std::string litFichier(const std::string& relatif) const;
  // Names of the regular files of a directory of the home ("." for the home).
  std::vector<std::string> fichiers(const std::string& relatif) const;

 protected:
  ServeurDeTest(std::string utilisateur, std::string motdepasse);
  // Runs the script with python3 and these arguments, reads "PORT <n>".
  void demarre(const std::string& script, const std::vector<std::string>& arguments, const std::string& paquet);
  // Outside the home: where the servers write their certificate or key.
  const std::filesystem::path& dossier() const { return dossier_; }

 private:
  std::string utilisateur_, motdepasse_, diagnostic_;
  std::filesystem::path dossier_, racine_;
  pid_t pid_ = -1;
  int entree_ = -1;  // the server's stdin: closing it stops the server too
  int port_ = 0;
};

class ServeurFtp : public ServeurDeTest {
 public:
  explicit ServeurFtp(std::string utilisateur = "meteo", std::string motdepasse = "Pluie-42!secret",
                      OptionsServeur options = {});
  // With tls: the server's certificate (PEM), the one authority to trust.
  std::filesystem::path certificat() const { return dossier() / "certificat.pem"; }
  std::filesystem::path fichierDeConfiance() const override { return tls_ ? certificat() : std::filesystem::path(); }

 private:
  bool tls_ = false;
};

class ServeurSftp : public ServeurDeTest {
 public:
  explicit ServeurSftp(std::string utilisateur = "meteo", std::string motdepasse = "Pluie-42!secret",
                       OptionsServeur options = {});
  // A known_hosts file that holds this server's host key.
  std::filesystem::path knownHosts() const { return dossier() / "known_hosts"; }
  std::filesystem::path fichierDeConfiance() const override { return knownHosts(); }
};

// The server for a protocol name: "ftp", "ftps" (FTP with TLS) or "sftp".
std::unique_ptr<ServeurDeTest> serveurPour(const std::string& protocole, OptionsServeur options = {});

// A port of 127.0.0.1 on which nothing listens (for "server not there").
int portSansServeur();

}  // namespace brumex::test
