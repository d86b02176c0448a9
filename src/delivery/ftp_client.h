// brumex-ftp, the FTP client the run calls as "<client> -i -v -s:<script>":
// the script reader (a pure function) and the uploads made with libcurl
// (passive mode, binary, each file checked whole on the server, then
// renamed from its temporary name).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/messages.h"
#include "base/status.h"
#include "delivery/upload_session.h"

namespace brumex {

struct EnvoiFtp {
  std::string fichier_local;       // path as written on the "put" line
  std::string repertoire_distant;  // the "cd" in effect ("" = login directory)
};

struct ScriptFtp {
  std::string hote;
  int port = 21;
  std::string utilisateur;
  std::string motdepasse;
  std::vector<EnvoiFtp> envois;
};

// Reads the script text. A malformed script is refused with a French
// message naming the line (never the password).
Bilan<ScriptFtp> analyseScriptFtp(std::string_view texte);

struct OptionsClientFtp {
  bool verbeux = false;      // -v
  bool sans_questions = false;  // -i (the client never asks anyway)
  std::string script;        // -s:<script>
};

// Reads the command line (without the program name). Refused, with a
// message, when an argument is unknown or the script is missing.
Bilan<OptionsClientFtp> analyseArgumentsClientFtp(const std::vector<std::string>& arguments);

// What the client hands its program to print, and the exit status.
struct [[nodiscard]] BilanClientFtp {
  int statut = 0;
  Messages messages;
};

// Performs the uploads of the script. The status is 0 only when every file
// arrived whole; the messages hold each step for standard output when
// verbeux, and each failure ("brumex-ftp: <reason>") for standard error, in
// the order they happened.
BilanClientFtp executeScriptFtp(const ScriptFtp& script, bool verbeux);

// The whole client: arguments, script file, uploads. The status is the exit
// status (0 success, 1 a transfer failed, 2 bad command line or script).
BilanClientFtp clientFtp(const std::vector<std::string>& arguments);

}  // namespace brumex
