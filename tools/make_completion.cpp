// Writes the bash completion of brumex from its template and the program's
// table of options: the option names, and after each option its values
// (formats, kinds, units, intervals, words), the files of conf/ or the
// months of repertoire.wlk.
//   brumex-completion <template> <output>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "run/option_table.h"

namespace {

// Builds one arm of a bash case statement for each option that takes a value. Options without a
// value are skipped, as nothing particular follows them.
std::string lignesDesValeurs() {
  using brumex::CompletionValeur;
  std::string lignes;
  for (const brumex::DescriptionOption& option : brumex::optionsLigneDeCommande()) {
    if (!brumex::prendUneValeur(option.champ)) continue;
    std::string motif(option.nom);
    // In a case pattern the bar means "or", so the name and its alias share one arm, as in
    // "name|alias)".
    if (!option.alias.empty()) motif += "|" + std::string(option.alias);
    lignes += "    " + motif + ")\n      ";
    switch (option.completion) {
      case CompletionValeur::liste: {
        std::string mots;
        // compgen -W splits its list on white space, so a value name that contained a space would
        // be offered as two words.
        for (const brumex::ValeurOption& valeur : option.valeurs)
          mots += (mots.empty() ? "" : " ") + std::string(valeur.nom);
        lignes += "COMPREPLY=($(compgen -W \"" + mots + "\" -- \"$cur\"))";
        break;
      }
      case CompletionValeur::fichier_conf:
        // The cd runs inside the command substitution, a subshell, so the user's own directory
        // does not change. Without a conf directory the && stops there and the list is empty.
        lignes += "COMPREPLY=($(cd conf 2>/dev/null && compgen -f -- \"$cur\"))";
        break;
      case CompletionValeur::mois_wlk:
        lignes += "COMPREPLY=($(compgen -W \"$(_brumex_mois_wlk)\" -- \"$cur\"))";
        break;
      case CompletionValeur::aucune: lignes += ":"; break;
    }
    // The return keeps the option names from being offered where a value is expected.
    lignes += "\n      return\n      ;;\n";
  }
  return lignes;
}

std::string motsDesOptions() {
  std::string mots;
  for (const brumex::DescriptionOption& option : brumex::optionsLigneDeCommande()) {
    mots += (mots.empty() ? "" : " ") + std::string(option.nom);
    if (!option.alias.empty()) mots += " " + std::string(option.alias);
  }
  return mots;
}

// Replaces the first occurrence only, and leaves the text unchanged when the mark is absent.
void remplace(std::string& texte, const std::string& marque, const std::string& valeur) {
  const std::size_t position = texte.find(marque);
  if (position != std::string::npos) texte.replace(position, marque.size(), valeur);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s <template> <output>\n", argv[0]);
    return 2;
  }
  std::ifstream modele(argv[1]);
  if (!modele) {
    std::fprintf(stderr, "%s: cannot read %s\n", argv[0], argv[1]);
    return 1;
  }
  std::ostringstream lu;
  lu << modele.rdbuf();
  std::string texte = lu.str();
  // The mark includes its line end because the inserted arms bring their own; otherwise an empty
  // line would remain.
  remplace(texte, "@VALEURS@\n", lignesDesValeurs());
  remplace(texte, "@OPTIONS@", motsDesOptions());
  std::ofstream sortie(argv[2], std::ios::binary | std::ios::trunc);
  sortie << texte;
  // Closing before the test flushes the buffer, so a late write error such as a full disk still
  // gives exit code 1.
  sortie.close();
  if (!sortie) {
    std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[2]);
    return 1;
  }
  return 0;
}
