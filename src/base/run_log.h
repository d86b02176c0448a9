// The run log: its file name, the first line with the command, and the line
// format "[<UTC time>] <message>".
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "base/console.h"
#include "base/status.h"

namespace brumex {

struct JournalTraitement {
  std::FILE* fichier = nullptr;
  std::string nom;
  // The FTP password of the run: masked in every line, so that no message
  // can put it into the log.
  std::string secret;
  // Where the lines go instead of the file when set: a month converted
  // beside others keeps its lines until the run writes them in month order.
  std::string* tampon = nullptr;
  // errno of the first write to the file that failed (a full disk), 0 while
  // none did: the run reports it when it closes the log.
  int erreur = 0;
};

// What the log takes from the run's settings: one log per run (trace_all)
// or the shared one, the days a run's log is kept (journal.conserver; 0
// keeps them all), and the text no line may show (the upload password).
struct ReglagesJournal {
  bool trace_all = true;
  int journal_conserver = 0;
  std::string secret;
};

// A log for one month of the run: its lines gather in `tampon`.
JournalTraitement journalDuMois(const JournalTraitement& journal, std::string& tampon);

// Lines gathered by a month's log, written as they are.
void ecritLignesDansFichierLog(JournalTraitement& journal, const std::string& lignes);

// "log/brumex_<YYYYMMDD-HHMM.SS>.log" with trace_all, else "log/brumex.log".
std::string nomDuJournal(const ReglagesJournal& cfg);

// Creates the log and writes "Commande: " and
// " <argument>" for every argument, program name included. The shared
// log (without trace_all) is replaced; a run's own log never is: when a run
// of the same second holds the name, "_2", "_3", ... goes before ".log". On failure prints
// "Erreur durant l'ouverture du fichier %s\n" on console.erreur.
bool ouvreJournal(JournalTraitement& journal, const ReglagesJournal& cfg,
                  const std::vector<std::string>& arguments, Console& console);

// "[%d/%m/%Y %H:%M:%S UTC] <message>\n"; does nothing when the log is closed
// and has no buffer.
void ecritLigneDansFichierLog(JournalTraitement& journal, std::string_view message);

// Closes the log, quietly: for a run that already failed.
void fermeJournal(JournalTraitement& journal);
// Closes the log at the end of a run; a line that could not be written, or
// a close that failed, fails with "Erreur d'ecriture sur fichier <log>.\n
// Arret du programme!\n<log>: <system's text>\n".
[[nodiscard]] Statut termineJournal(JournalTraitement& journal);

// Removes the run logs of `dossier` last written more than `jours` days
// before `maintenant`: the regular files named brumex_*.log, never another
// file (the shared brumex.log, ftp.log, a link). Nothing when jours is 0 or
// less. Returns one warning line per file that could not be removed.
std::vector<std::string> supprimeJournauxAnciens(const std::string& dossier, int jours,
                                                 std::filesystem::file_time_type maintenant);

}  // namespace brumex
