// FTP delivery of the result files: the checks made before a run, the send
// list, the command script written for the FTP client, and the client call
// (started without a shell, output in log/ftp.log, script removed after).
#pragma once

#include <string>
#include <vector>

#include "run/console.h"
#include "run/settings.h"

namespace brumex {

inline constexpr std::size_t kNombreMaxFichiersFtp = 4;
inline constexpr std::size_t kLimiteCheminFtp = 259;

// Where a send writes its script and the client's output. The run uses the
// defaults; tests point them into scratch directories.
struct CheminsFtp {
  std::string script;                    // empty: "tmp/tmp_<pid>.tmp"
  std::string journal = "log/ftp.log";
};

// The four checks, gathered in order; on failure prints the stop message on
// console.erreur and returns false. Nothing is checked when cfg.ftp is off.
bool verifieParametresFtp(const ConfigTraitement& cfg, Console& console);

// The files a month export sends: the resume123 file alone, or the produced
// files in the order wdata, resume1, resume2, resume3.
std::vector<std::string> listeFichiersAEnvoyer(const Productions& productions, const std::string& wdata,
                                               const std::string& resume1, const std::string& resume2,
                                               const std::string& resume3, const std::string& resume123);

// The script text, one command per line (the password in clear: it is only
// ever written to the owner-only script file).
std::string texteScriptFtp(const std::string& serveur, const std::string& utilisateur,
                           const std::string& motdepasse, const std::string& repertoire,
                           const std::vector<std::string>& fichiers);

// "tmp/tmp_<pid>.tmp" for this process.
std::string nomScriptFtp();

// Runs `commande` with the arguments "-i", "-v", "-s:<script>" (no shell),
// standard output and error into `journal` (replaced), waits for it.
// Returns its exit status (128 + signal when killed, 127 when it cannot be
// started), or -1 when the journal cannot be created.
int lanceClientFtp(const std::string& commande, const std::string& script, const std::string& journal,
                   Console& console);

// Writes the script (owner-only), runs the client, removes the script, prints
// the outcome. Returns the client's status (0 = success), -1 when the script
// cannot be written.
int envoieFichiersFtp(const ConfigTraitement& cfg, const std::vector<std::string>& fichiers, Console& console);
int envoieFichiersFtp(const ConfigTraitement& cfg, const std::vector<std::string>& fichiers,
                      const CheminsFtp& chemins, Console& console);

}  // namespace brumex
