// Uploads made with libcurl, shared by the run (in-process delivery) and the
// brumex-ftp client: plain FTP, FTP over explicit TLS, SFTP. Each file goes
// to a temporary name beside its final one, is checked whole by its size on
// the server, and only then renamed, so that the final name never shows a
// half-sent file.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <string_view>

namespace brumex {

enum class Protocole { ftp, ftps, sftp };

// "ftp", "ftps" or "sftp" (any case); nothing for anything else.
std::optional<Protocole> lisProtocole(std::string_view texte);
const char* nomProtocole(Protocole protocole);
int portParDefaut(Protocole protocole);  // 21, 21, 22
// Whether this system's libcurl can speak it (TLS support for ftps, libssh2
// for sftp).
bool protocoleDisponible(Protocole protocole);

// How long one file's upload may take, and the slowest pace it may keep.
struct LimitesEnvoi {
  long delai = 120;         // seconds for the whole file: upload, size check, rename
  long vitesse_min = 1024;  // bytes per second; 0: any pace
  long delai_lent = 20;     // seconds spent under vitesse_min that end the upload
};

struct Destination {
  Protocole protocole = Protocole::ftp;
  std::string hote;
  int port = 0;  // 0: the protocol's usual port
  std::string utilisateur;
  std::string motdepasse;
  std::string certificat_ca;  // ftps: authorities to trust ("" = the system's)
  std::string known_hosts;    // sftp: the known host keys; an unknown host is refused
  LimitesEnvoi limites;
};

// The name a file is sent under before it is renamed: ".<nom>.part" in the
// same remote directory (hidden from most web servers' listings).
std::string nomTemporaire(const std::string& nom);

// Every occurrence of `secret` in `texte` replaced by "****" (a text that
// may quote a server reply is shown only through it).
std::string masqueSecret(std::string_view texte, std::string_view secret);

enum class [[nodiscard]] BilanEnvoi {
  ok,
  echec,   // this file did not arrive; the next ones may
  fatale,  // connection, login, TLS, host key, or the file's time bounds passed (a
           // stalled server): the next ones cannot fare better
};

// What became of one file, and why when it did not arrive: a French
// one-line reason with the library's own words.
struct [[nodiscard]] EnvoiFichier {
  BilanEnvoi bilan = BilanEnvoi::ok;
  std::string raison;
};

// One connection kept across the files of a send. libcurl is initialised
// by the first session of the process.
class SessionTransfert {
 public:
  // `trace` receives one line per step ("put ..." and its outcome); null for
  // none. Neither the trace nor the reasons ever hold the password.
  SessionTransfert(Destination destination, std::ostream* trace);
  ~SessionTransfert();
  SessionTransfert(const SessionTransfert&) = delete;
  SessionTransfert& operator=(const SessionTransfert&) = delete;

  // Sends `fichier_local` into `repertoire` ("" = the login directory, a
  // leading '/' = from the server's root) under its base name, within the
  // destination's time bounds. On failure the temporary file is removed
  // from the server when possible (not after a time bound: the server is
  // not answering in time; the next upload of the file replaces it).
  EnvoiFichier envoie(const std::string& fichier_local, const std::string& repertoire);

 private:
  struct Etat;
  Etat* etat_;
};

}  // namespace brumex
