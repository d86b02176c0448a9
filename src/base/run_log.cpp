// The run log file and its lines.
#include "base/run_log.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <system_error>

#include "base/time_base.h"

namespace brumex {

namespace {

inline constexpr std::string_view kMasqueSecret = "********";

// Masks every occurrence of the secret, including one passed as a command argument, and works on a
// copy so the caller's text is untouched.
std::string masqueSecret(std::string_view message, const std::string& secret) {
  std::string ligne(message);
  // An empty secret would match at every position, and the loop below would insert masks without
  // end.
  if (secret.empty()) return ligne;
  // The search resumes after the inserted mask, never inside it: with the secret "*", rescanning
  // the eight asterisks would never finish.
  for (std::size_t pos = ligne.find(secret); pos != std::string::npos;
       pos = ligne.find(secret, pos + kMasqueSecret.size()))
    ligne.replace(pos, secret.size(), kMasqueSecret);
  return ligne;
}

inline constexpr int kMaxRunsParSeconde = 1000;
inline constexpr std::string_view kPrefixeJournal = "brumex_";
inline constexpr std::string_view kSuffixeJournal = ".log";

// Created exclusively, so that two runs of the same second, even started
// together, never share a file; `nom` becomes the name taken.
std::FILE* creeJournalPropre(std::string& nom) {
  // Needs a name ending in ".log". For "log/brumex_T.log" the base is "log/brumex_T", and the
  // second try is "log/brumex_T_2.log".
  const std::string base = nom.substr(0, nom.size() - std::string_view(".log").size());
  for (int n = 1; n <= kMaxRunsParSeconde; ++n) {
    const std::string essai = n == 1 ? nom : base + "_" + std::to_string(n) + ".log";
    std::FILE* fichier = std::fopen(essai.c_str(), "wbx");
    // Only a name already taken is worth another try. Any other error, such as a missing folder,
    // ends the loop, with `nom` set to the path tried so the caller can report it.
    if (fichier != nullptr || errno != EEXIST) {
      nom = essai;
      return fichier;
    }
  }
  return nullptr;
}

// Writes and flushes at once, so that a line is in the file even if the run
// is killed; the first failure is kept for the end of the run.
void ecritDansLeFichier(JournalTraitement& journal, std::string_view texte) {
  // Cleared so that an older error is not blamed on this write. If the library sets none, EIO
  // stands in, because 0 in `erreur` means that no write failed.
  errno = 0;
  const bool ecrit = std::fwrite(texte.data(), 1, texte.size(), journal.fichier) == texte.size();
  const bool vide = std::fflush(journal.fichier) == 0;
  if ((!ecrit || !vide) && journal.erreur == 0) journal.erreur = errno != 0 ? errno : EIO;
}

}  // namespace

std::string nomDuJournal(const ReglagesJournal& cfg) {
  if (cfg.trace_all) return "log/brumex_" + getUTCsysteme(0) + ".log";
  return "log/brumex.log";
}

bool ouvreJournal(JournalTraitement& journal, const ReglagesJournal& cfg,
                  const std::vector<std::string>& arguments, Console& console) {
  // Old logs go before this run's log is open, so the warnings can only reach the console.
  for (const std::string& avertissement :
       supprimeJournauxAnciens("log", cfg.journal_conserver, std::filesystem::file_time_type::clock::now()))
    console.erreur << avertissement;
  journal.nom = nomDuJournal(cfg);
  // Must be set before the command line is logged below, since masking reads it from the journal.
  journal.secret = cfg.secret;
  // Binary mode: one line feed per line on every system.
  if (cfg.trace_all)
    journal.fichier = creeJournalPropre(journal.nom);
  else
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

std::vector<std::string> supprimeJournauxAnciens(const std::string& dossier, int jours,
                                                 std::filesystem::file_time_type maintenant) {
  namespace fs = std::filesystem;
  std::vector<std::string> avertissements;
  if (jours <= 0) return avertissements;
  // With jours = 7 the limit is 168 hours before `maintenant`; a file written exactly at the limit
  // is kept.
  const auto limite = maintenant - std::chrono::hours(24) * jours;
  std::error_code erreur;
  fs::directory_iterator entrees(dossier, erreur);
  if (erreur) return avertissements;  // the log's own opening reports a missing folder
  for (const fs::directory_entry& entree : entrees) {
    const std::string nom = entree.path().filename().string();
    // The two affixes total 11 characters, so "brumex_.log" is skipped for having nothing between
    // them, and "brumex.log" for lacking the underscore.
    if (nom.size() <= kPrefixeJournal.size() + kSuffixeJournal.size() || !nom.starts_with(kPrefixeJournal) ||
        !nom.ends_with(kSuffixeJournal))
      continue;
    // A link is not followed nor removed: it is not a log this program wrote.
    if (!entree.is_regular_file(erreur) || entree.is_symlink(erreur)) continue;
    const auto ecrit = entree.last_write_time(erreur);
    // The error is tested first because a failed last_write_time returns the minimum time, which
    // would pass for a very old file.
    if (erreur || ecrit >= limite) continue;
    // remove also returns false, without an error, when the file is already gone; that case gives
    // no warning.
    if (!fs::remove(entree.path(), erreur) && erreur)
      avertissements.push_back("Attention : ancien journal " + entree.path().string() + " non supprime : " +
                               erreur.message() + "\n");
  }
  return avertissements;
}

void ecritLigneDansFichierLog(JournalTraitement& journal, std::string_view message) {
  if (journal.fichier == nullptr && journal.tampon == nullptr) return;
  const std::string ligne = "[" + getUTCsysteme(1) + "] " + masqueSecret(message, journal.secret) + "\n";
  // The buffer takes precedence over the file, and lines gathered there are already stamped and
  // masked.
  if (journal.tampon != nullptr) {
    *journal.tampon += ligne;
    return;
  }
  ecritDansLeFichier(journal, ligne);
}

// Leaves `fichier` null, so closing this journal cannot close the run's file. It keeps a pointer
// to `tampon`, which must outlive it.
JournalTraitement journalDuMois(const JournalTraitement& journal, std::string& tampon) {
  JournalTraitement mois;
  mois.nom = journal.nom;
  mois.secret = journal.secret;
  mois.tampon = &tampon;
  return mois;
}

void ecritLignesDansFichierLog(JournalTraitement& journal, const std::string& lignes) {
  if (journal.fichier == nullptr || lignes.empty()) return;
  ecritDansLeFichier(journal, lignes);
}

void fermeJournal(JournalTraitement& journal) {
  if (journal.fichier != nullptr) std::fclose(journal.fichier);
  // A null handle makes a second close, or a later termineJournal, do nothing.
  journal.fichier = nullptr;
}

Statut termineJournal(JournalTraitement& journal) {
  if (journal.fichier == nullptr) return Statut::succes();
  errno = 0;
  const bool ferme = std::fclose(journal.fichier) == 0;
  journal.fichier = nullptr;
  // The first failed write wins over a failed close: a disk that filled up mid-run is still
  // reported when fclose succeeds.
  const int numero = journal.erreur != 0 ? journal.erreur : (ferme ? 0 : (errno != 0 ? errno : EIO));
  if (numero == 0) return Statut::succes();
  return Statut::echec("Erreur d'ecriture sur fichier " + journal.nom + ".\nArret du programme!\n" + journal.nom +
                       ": " + std::strerror(numero) + "\n");
}

}  // namespace brumex
