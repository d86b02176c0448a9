// FTP delivery of the result files: the checks made before a run, the send
// list, and the send itself: in-process through libcurl (FTP, FTPS, SFTP;
// steps in log/ftp.log), or by a configured FTP client (command script,
// started without a shell, output in log/ftp.log, script removed after).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/messages.h"
#include "base/export_kind.h"
#include "base/status.h"
#include "delivery/upload_session.h"

namespace brumex {

inline constexpr std::size_t kLimiteCheminFtp = 259;
inline constexpr std::string_view kCommandeFtpParDefaut = "C:\\Windows\\system32\\ftp.exe";

// The upload settings of a run, the only place the account's password
// reaches: the server ("host [port]"), its folder, the account, the client
// command (empty or kCommandeFtpParDefaut: in-process upload), the
// protocol ("ftp", "ftps" or "sftp", checked before a send), the port
// (empty: the protocol's usual one), the authorities trusted by ftps
// (empty: the system's), the known host keys of sftp (empty:
// ~/.ssh/known_hosts), and the bounds of each file's upload: its deadline,
// and the pace under which it is given up once it lasts delai_lent seconds
// (0: no such pace). fichier_conf is named by the refusals.
struct ReglagesEnvoi {
  bool actif = false;
  std::string serveur;
  std::string repertoire;
  std::string utilisateur;
  std::string motdepasse;
  std::string commande = std::string(kCommandeFtpParDefaut);
  std::string protocole = "ftp";
  std::string port;
  std::string certificat_ca;
  std::string known_hosts;
  int delai = 120;         // seconds
  int vitesse_min = 1024;  // bytes per second
  int delai_lent = 20;     // seconds
  std::string fichier_conf;
};

// Where a send writes its script and the client's output. The run uses the
// defaults; tests point them into scratch directories.
struct CheminsFtp {
  std::string script;                    // empty: "tmp/tmp_<pid>.tmp"
  std::string journal = "log/ftp.log";
};

// True when the program sends by itself: `ftp.commande` empty or left at
// its default, a Windows path no other system has.
bool envoiInterne(const ReglagesEnvoi& cfg);

// The server of an in-process send from the settings: host (with an
// optional " <port>" in ftp.serveur.nom), port, protocol, account, trust
// files. Nothing when the settings do not make one (the checks say why).
std::optional<Destination> destinationFtp(const ReglagesEnvoi& cfg);

// The checks, gathered in order; on failure the stop message for standard
// error. Nothing is checked when the upload is off.
Statut verifieParametresFtp(const ReglagesEnvoi& cfg);

// The files a month export sends: the resume123 file alone, or the produced
// files in the order wdata, resume1, resume2, resume3.
std::vector<std::string> listeFichiersAEnvoyer(const Productions& productions, const std::string& wdata,
                                               const std::string& resume1, const std::string& resume2,
                                               const std::string& resume3, const std::string& resume123);

// The script text, one command per line, a "put" line for every file of the
// list but empty ones (the password in clear: it is only ever written to the
// owner-only script file).
std::string texteScriptFtp(const std::string& serveur, const std::string& utilisateur,
                           const std::string& motdepasse, const std::string& repertoire,
                           const std::vector<std::string>& fichiers);

// "tmp/tmp_<pid>.tmp" for this process.
std::string nomScriptFtp();

// Removes from `dossier` the scripts of runs killed during their send, each
// holding a password in clear: the regular files of this user named
// tmp_<pid>.tmp, as nomScriptFtp names them, whose process no longer runs.
// Nothing else is touched; a folder that cannot be read is left as it is.
void supprimeScriptsAbandonnes(const std::string& dossier = "tmp");

// What a send hands back: its status (0 on success, the client's status,
// 1 for a failed in-process send, -1 when the script or the journal cannot
// be written), the reason of the first in-process failure (every one is in
// the journal), the files of the list that are not on the server (after a
// failed client, all of them: a client tells no more than its status), and
// what it has to say, in order: the outcome line ("Fin de la transmission
// ftp ok !" or "Echec de la transmission ftp !! (erreur=<status>)") for
// standard output, a file that could not be written or a client that could
// not be started for standard error.
struct [[nodiscard]] BilanFtp {
  int statut = 0;
  std::string raison;
  std::vector<std::string> non_envoyes;
  Messages messages;
};

// "fichier(s) non envoye(s) : <file>, <file>" for the messages of a failed
// send.
std::string texteNonEnvoyes(const std::vector<std::string>& fichiers);

// Runs `commande` with the arguments "-i", "-v", "-s:<script>" (no shell),
// standard output and error into `journal` (replaced), waits for it. The
// status is the client's exit status (128 + signal when killed, 127 when it
// cannot be started), or -1 when the journal cannot be created; no outcome
// line.
BilanFtp lanceClientFtp(const std::string& commande, const std::string& script, const std::string& journal);

// Sends the files, in-process or through the client (script written
// owner-only, removed after). The start of the send is the caller's to
// announce, before the call: the send takes its time.
BilanFtp envoieFichiersFtp(const ReglagesEnvoi& cfg, const std::vector<std::string>& fichiers,
                           const CheminsFtp& chemins = CheminsFtp{});

}  // namespace brumex
