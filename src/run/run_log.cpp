// The run log file and its lines.
#include "run/run_log.h"

#include "time/time_base.h"

namespace brumex {

namespace {

// Keeps a run log in which each line is timestamped and the FTP password is replaced by a fixed
// mask. Opening sets the name and the secret, then writes the command line; later lines go through
// the same writer, and closing resets the handle so that further writes are dropped.
inline constexpr std::string_view kMasqueSecret = "********";

std::string masqueSecret(std::string_view message, const std::string& secret) {
  std::string ligne(message);
  if (secret.empty()) return ligne;
  // The search resumes after the mask, so a secret such as "*" does not match the mask and loop
  // for ever.
  for (std::size_t pos = ligne.find(secret); pos != std::string::npos;
       pos = ligne.find(secret, pos + kMasqueSecret.size()))
    ligne.replace(pos, secret.size(), kMasqueSecret);
  return ligne;
}

}  // namespace

std::string nomDuJournal(const ConfigTraitement& cfg) {
  if (cfg.trace_all) return "log/brumex_" + getUTCsysteme(0) + ".log";
  return "log/brumex.log";
}

bool ouvreJournal(JournalTraitement& journal, const ConfigTraitement& cfg,
                  const std::vector<std::string>& arguments, Console& console) {
  journal.nom = nomDuJournal(cfg);
  // Set before the first write, since the command line may contain the password.
  journal.secret = cfg.ftp_motdepasse;
  // Binary mode: one line feed per line on every system.
  journal.fichier = std::fopen(journal.nom.c_str(), "wb");
  if (journal.fichier == nullptr) {
    console.erreur << "Erreur durant l'ouverture du fichier " << journal.nom << "\n";
    console.erreur.flush();
    return false;
  }
  std::string commande = "Commande: ";
  for (const std::string& argument : arguments) commande += " " + argument;
  ecritLigneDansFichierLog(journal, commande);
  return true;
}

void ecritLigneDansFichierLog(JournalTraitement& journal, std::string_view message) {
  if (journal.fichier == nullptr) return;
  const std::string ligne = "[" + getUTCsysteme(1) + "] " + masqueSecret(message, journal.secret) + "\n";
  std::fwrite(ligne.data(), 1, ligne.size(), journal.fichier);
  std::fflush(journal.fichier);
}

void fermeJournal(JournalTraitement& journal) {
  if (journal.fichier != nullptr) std::fclose(journal.fichier);
  journal.fichier = nullptr;
}

}  // namespace brumex
