// The test transfer servers: start tests/support/ftp_server.py or
// sftp_server.py in a child process, read the port it listens on, stop it
// at the end of the test.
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

// Debian's interpreter first: it is the one python3-pyftpdlib and
// python3-paramiko install for, whatever python3 comes first in PATH.
constexpr const char* kInterpreteurs[] = {"/usr/bin/python3", "python3"};

// Reads byte by byte, so nothing after the newline is consumed. Blocks until a newline, the end of
// the stream or an error, and returns what came before it, possibly nothing.
std::string litLigne(int fd) {
  std::string ligne;
  char c = 0;
  while (read(fd, &c, 1) == 1 && c != '\n') ligne += c;
  return ligne;
}

}  // namespace

ServeurDeTest::ServeurDeTest(std::string utilisateur, std::string motdepasse)
    : utilisateur_(std::move(utilisateur)), motdepasse_(std::move(motdepasse)) {}

// Called from the constructors of the derived classes. A failure throws nothing: it leaves port_
// at 0, which makes enMarche() false, and puts the reason in diagnostic_.
void ServeurDeTest::demarre(const std::string& nom_script, const std::vector<std::string>& arguments,
                            const std::string& paquet) {
  std::string modele = (fs::temp_directory_path() / "brumex-serveur-XXXXXX").string();
  if (mkdtemp(modele.data()) == nullptr) {
    diagnostic_ = "mkdtemp";
    return;
  }
  dossier_ = modele;
  racine_ = dossier_ / "racine";
  fs::create_directory(racine_);
  int vers_serveur[2], depuis_serveur[2];
  if (pipe(vers_serveur) != 0 || pipe(depuis_serveur) != 0) {
    diagnostic_ = "pipe";
    return;
  }
  const std::string script = std::string(BRUMEX_SOURCE_DIR) + "/tests/support/" + nom_script;
  // The script receives the home, the user and the password first, then the options. "@dossier" is
  // 8 characters long, so "@dossier/known_hosts" becomes the scratch path followed by
  // "/known_hosts".
  std::vector<std::string> mots = {script, racine_.string(), utilisateur_, motdepasse_};
  // "@dossier" stands for the scratch directory outside the home.
  for (const std::string& a : arguments)
    mots.push_back(a.rfind("@dossier", 0) == 0 ? dossier_.string() + a.substr(8) : a);
  pid_ = fork();
  if (pid_ == 0) {
    dup2(vers_serveur[0], 0);
    dup2(depuis_serveur[1], 1);
    // The child must not keep a copy of the write end of its own stdin, or it would never see the
    // end of file when the parent closes entree_.
    for (int fd : {vers_serveur[0], vers_serveur[1], depuis_serveur[0], depuis_serveur[1]}) close(fd);
    // execvp returns only on failure, so the loop reaches the second name just when the first
    // cannot be run. An interpreter that starts but lacks the package is not followed by another
    // try.
    for (const char* python : kInterpreteurs) {
      std::vector<char*> argv = {const_cast<char*>(python)};
      for (std::string& m : mots) argv.push_back(m.data());
      argv.push_back(nullptr);
      execvp(python, argv.data());
    }
    _exit(127);
  }
  close(vers_serveur[0]);
  // Must come before litLigne: while the parent holds this write end, a child that dies without
  // printing would give no end of file and the read would wait forever.
  close(depuis_serveur[1]);
  entree_ = vers_serveur[1];
  const std::string ligne = litLigne(depuis_serveur[0]);
  close(depuis_serveur[0]);
  // "PORT 2121" gives 2121. An empty line, left by a script that ended early, keeps port_ at 0.
  if (ligne.rfind("PORT ", 0) == 0) port_ = std::atoi(ligne.c_str() + 5);
  if (port_ <= 0) diagnostic_ = "le serveur de test " + nom_script + " n'a pas demarre (" + paquet + " installe ?)";
}

ServeurDeTest::~ServeurDeTest() {
  if (entree_ >= 0) close(entree_);
  // pid_ is -1 when no child was started, and kill(-1) would signal every process the user may
  // reach. Waiting for the child leaves no zombie and ensures that it no longer writes into the
  // directory removed below.
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    int etat = 0;
    waitpid(pid_, &etat, 0);
  }
  std::error_code ec;
  if (!dossier_.empty()) fs::remove_all(dossier_, ec);
}

void ServeurDeTest::creeRepertoire(const std::string& relatif) const { fs::create_directories(racine_ / relatif); }

bool ServeurDeTest::existe(const std::string& relatif) const { return fs::exists(racine_ / relatif); }

std::string ServeurDeTest::litFichier(const std::string& relatif) const {
  return test::litFichier(racine_ / relatif);
}

std::vector<std::string> ServeurDeTest::fichiers(const std::string& relatif) const {
  return test::fichiersReguliers(racine_ / relatif);
}

ServeurFtp::ServeurFtp(std::string utilisateur, std::string motdepasse, OptionsServeur options)
    : ServeurDeTest(std::move(utilisateur), std::move(motdepasse)), tls_(options.tls) {
  std::vector<std::string> arguments;
  if (options.tls) arguments.insert(arguments.end(), {"--tls", "@dossier"});
  if (options.coupe_envoi) arguments.push_back("--coupe");
  // 0 is a real value here and stalls uploads from the first one on, whereas a debit of 0 means no
  // limit and is not passed.
  if (options.bloque_apres >= 0) arguments.insert(arguments.end(), {"--bloque", std::to_string(options.bloque_apres)});
  if (options.debit > 0) arguments.insert(arguments.end(), {"--debit", std::to_string(options.debit)});
  demarre("ftp_server.py", arguments, options.tls ? "python3-pyftpdlib et python3-openssl" : "python3-pyftpdlib");
}

ServeurSftp::ServeurSftp(std::string utilisateur, std::string motdepasse, OptionsServeur options)
    : ServeurDeTest(std::move(utilisateur), std::move(motdepasse)) {
  // The path must match knownHosts(), which clients are given. Of the options, only coupe_envoi
  // has an effect on this server.
  std::vector<std::string> arguments = {"@dossier/known_hosts"};
  if (options.coupe_envoi) arguments.push_back("--coupe");
  demarre("sftp_server.py", arguments, "python3-paramiko");
}

std::unique_ptr<ServeurDeTest> serveurPour(const std::string& protocole, OptionsServeur options) {
  if (protocole == "sftp") return std::make_unique<ServeurSftp>("meteo", "Pluie-42!secret", options);
  // The protocol name overrides the caller's tls option, both ways. A name other than "sftp" and
  // "ftps" gets the plain FTP server.
  options.tls = protocole == "ftps";
  return std::make_unique<ServeurFtp>("meteo", "Pluie-42!secret", options);
}

// The port left at 0 in the address makes the system choose a free one, which getsockname then
// reads back. Returns 0 when either call fails.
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
