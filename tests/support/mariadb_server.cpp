// A private MariaDB server for the tests.
#include "support/mariadb_server.h"

#include "support/unit_support.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

namespace brumex::e2e {
namespace fs = std::filesystem;

namespace {

using test::litFichier;


// Runs a shell command line whose parts are all ours (no outside input).
int lanceCommande(const std::string& commande) { return std::system(commande.c_str()); }

}  // namespace

// Works after a failed or absent start too, since arrete tests what there is to stop.
ServeurMariaDB::~ServeurMariaDB() { arrete(); }

// Creates the data directory, forks the server, then polls it with a real client until it answers.
bool ServeurMariaDB::demarre() {
  if (access("/usr/sbin/mariadbd", X_OK) != 0 || access("/usr/bin/mariadb-install-db", X_OK) != 0) {
    erreur_ = "mariadb-server is not installed";
    return false;
  }
  // Short path: a Unix socket name is limited to about 100 characters.
  char modele[] = "/tmp/brumex-mdb-XXXXXX";
  if (mkdtemp(modele) == nullptr) return false;
  dossier_ = modele;
  socket_ = dossier_ + "/sock";
  // The server's own temporary directory: its scratch tables in the shared
  // /tmp could meet another test's clean-up.
  fs::create_directory(dossier_ + "/tmp");
  // mariadbd refuses to run as root unless told so explicitly.
  const std::string utilisateur = geteuid() == 0 ? "--user=root" : "";
  // The "normal" method lets root log in without a password whatever the system user, which
  // lanceClient relies on. Output goes to a log so that a failure can be reported.
  const std::string init = "mariadb-install-db --no-defaults --datadir=" + dossier_ + "/data --tmpdir=" +
                           dossier_ + "/tmp " + utilisateur +
                           " --auth-root-authentication-method=normal --skip-test-db >" + dossier_ +
                           "/install.log 2>&1";
  if (lanceCommande(init) != 0) {
    erreur_ = "mariadb-install-db failed: " + litFichier(dossier_ + "/install.log");
    return false;
  }
  pid_ = fork();
  if (pid_ == 0) {
    const std::string datadir = "--datadir=" + dossier_ + "/data";
    const std::string sock = "--socket=" + socket_;
    const std::string pidfile = "--pid-file=" + dossier_ + "/pid";
    const std::string journal = "--log-error=" + dossier_ + "/error.log";
    const std::string temporaire = "--tmpdir=" + dossier_ + "/tmp";
    if (geteuid() == 0)
      execl("/usr/sbin/mariadbd", "mariadbd", "--no-defaults", datadir.c_str(), sock.c_str(), pidfile.c_str(),
            journal.c_str(), temporaire.c_str(), "--skip-networking", "--user=root", static_cast<char*>(nullptr));
    else
      execl("/usr/sbin/mariadbd", "mariadbd", "--no-defaults", datadir.c_str(), sock.c_str(), pidfile.c_str(),
            journal.c_str(), temporaire.c_str(), "--skip-networking", static_cast<char*>(nullptr));
    // Reached only when execl failed; the polling loop below then sees the child gone.
    _exit(127);
  }
  // At most 300 tries with pauses of 100 ms, so about 30 seconds plus the time of the client runs.
  for (int essai = 0; essai < 300; ++essai) {
    bool ok = false;
    lanceClient("", "SELECT 1;", ok);
    if (ok) return true;
    int etat = 0;
    // WNOHANG checks for an early death without blocking. The child is then already reaped, so
    // pid_ is reset to keep arrete from signalling a number the system may reuse.
    if (waitpid(pid_, &etat, WNOHANG) == pid_) {
      pid_ = -1;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  // The log must be read before arrete deletes the directory. This also replaces the client's
  // connection error left by the last try.
  erreur_ = "mariadbd did not start: " + litFichier(dossier_ + "/error.log");
  arrete();
  return false;
}

// Can be called repeatedly: pid_ and dossier_ are reset once handled. The wait comes before the
// removal, so the server no longer writes to its files.
void ServeurMariaDB::arrete() {
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    int etat = 0;
    waitpid(pid_, &etat, 0);
    pid_ = -1;
  }
  if (!dossier_.empty()) {
    std::error_code ec;
    fs::remove_all(dossier_, ec);
    dossier_.clear();
  }
}

// The SQL travels through a file, so its quotes and backticks do not meet the shell. The three
// files are overwritten at each call.
std::string ServeurMariaDB::lanceClient(const std::string& base, const std::string& entree, bool& ok) {
  const std::string fichier_entree = dossier_ + "/client.in";
  const std::string fichier_sortie = dossier_ + "/client.out";
  const std::string fichier_erreur = dossier_ + "/client.err";
  {
    // The enclosing block closes the stream, and so flushes it, before the client reads the file.
    std::ofstream out(fichier_entree, std::ios::binary | std::ios::trunc);
    out << entree;
  }
  // An empty base selects no database. A name goes in unquoted and must be a single plain shell
  // word.
  const std::string commande = "mariadb --no-defaults -S " + socket_ + " -uroot -N -B " + base + " <" +
                               fichier_entree + " >" + fichier_sortie + " 2>" + fichier_erreur;
  ok = lanceCommande(commande) == 0;
  // Replaced on success too, so erreur() describes the latest client run.
  erreur_ = litFichier(fichier_erreur);
  return litFichier(fichier_sortie);
}

std::string ServeurMariaDB::execute(const std::string& base, const std::string& requetes, bool& ok) {
  if (!base.empty()) {
    // Done in a separate run without a database, since the client fails at once when told to open
    // one that is missing.
    lanceClient("", "CREATE DATABASE IF NOT EXISTS `" + base + "`;", ok);
    if (!ok) return {};
  }
  return lanceClient(base, requetes, ok);
}

bool ServeurMariaDB::chargeFichier(const std::string& base, const std::string& fichier, const std::string& sql_mode) {
  std::string texte = litFichier(fichier);
  // The mode lasts for one session and each client run is a new one, so it has to travel in the
  // same text as the file.
  if (!sql_mode.empty()) texte = "SET SESSION sql_mode='" + sql_mode + "';\n" + texte;
  bool ok = false;
  execute(base, texte, ok);
  return ok;
}

}  // namespace brumex::e2e
