// The test FTP server: starts tests/support/ftp_server.py in a child process,
// reads the port it listens on, stops it at the end of the test.
#include "support/ftp_server.h"

#include "support/unit_support.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

namespace brumex::test {
namespace fs = std::filesystem;

namespace {

// Debian's interpreter first: it is the one python3-pyftpdlib installs for,
// whatever python3 comes first in PATH.
constexpr const char* kInterpreteurs[] = {"/usr/bin/python3", "python3"};

std::string litLigne(int fd) {
  std::string ligne;
  char c = 0;
  while (read(fd, &c, 1) == 1 && c != '\n') ligne += c;
  return ligne;
}

}  // namespace

ServeurFtp::ServeurFtp(std::string utilisateur, std::string motdepasse)
    : utilisateur_(std::move(utilisateur)), motdepasse_(std::move(motdepasse)) {
  std::string modele = (fs::temp_directory_path() / "brumex-ftp-XXXXXX").string();
  if (mkdtemp(modele.data()) == nullptr) {
    diagnostic_ = "mkdtemp";
    return;
  }
  racine_ = modele;
  int vers_serveur[2], depuis_serveur[2];
  if (pipe(vers_serveur) != 0 || pipe(depuis_serveur) != 0) {
    diagnostic_ = "pipe";
    return;
  }
  const std::string script = std::string(BRUMEX_SOURCE_DIR) + "/tests/support/ftp_server.py";
  pid_ = fork();
  if (pid_ == 0) {
    dup2(vers_serveur[0], 0);
    dup2(depuis_serveur[1], 1);
    for (int fd : {vers_serveur[0], vers_serveur[1], depuis_serveur[0], depuis_serveur[1]}) close(fd);
    for (const char* python : kInterpreteurs) {
      const char* argv[] = {python, script.c_str(), racine_.c_str(), utilisateur_.c_str(), motdepasse_.c_str(),
                            nullptr};
      execvp(python, const_cast<char* const*>(argv));
    }
    _exit(127);
  }
  close(vers_serveur[0]);
  close(depuis_serveur[1]);
  entree_ = vers_serveur[1];
  const std::string ligne = litLigne(depuis_serveur[0]);
  close(depuis_serveur[0]);
  if (ligne.rfind("PORT ", 0) == 0) port_ = std::atoi(ligne.c_str() + 5);
  if (port_ <= 0) diagnostic_ = "le serveur ftp de test n'a pas demarre (python3-pyftpdlib installe ?)";
}

ServeurFtp::~ServeurFtp() {
  if (entree_ >= 0) close(entree_);
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    int etat = 0;
    waitpid(pid_, &etat, 0);
  }
  std::error_code ec;
  if (!racine_.empty()) fs::remove_all(racine_, ec);
}

void ServeurFtp::creeRepertoire(const std::string& relatif) const { fs::create_directories(racine_ / relatif); }

bool ServeurFtp::existe(const std::string& relatif) const { return fs::exists(racine_ / relatif); }

std::string ServeurFtp::litFichier(const std::string& relatif) const { return test::litFichier(racine_ / relatif); }

std::vector<std::string> ServeurFtp::fichiers(const std::string& relatif) const {
  return test::fichiersReguliers(racine_ / relatif);
}

int portSansServeur() {
  const int s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in adresse{};
  adresse.sin_family = AF_INET;
  adresse.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t longueur = sizeof adresse;
  int port = 0;
  if (bind(s, reinterpret_cast<sockaddr*>(&adresse), sizeof adresse) == 0 &&
      getsockname(s, reinterpret_cast<sockaddr*>(&adresse), &longueur) == 0)
    port = ntohs(adresse.sin_port);
  close(s);  // bound but never listening: a connection is refused
  return port;
}

}  // namespace brumex::test
