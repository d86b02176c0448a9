// The options of the command line, in the order of the help text: the one
// place where an option, or a value of one, is added. The command-line pass
// finds here what an option sets, the help text prints its lines from here,
// the bash completion takes its words from here, and the tests check that
// the manual page and doc/manual.md name every option and value listed here.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace brumex {

// What an option sets (the command-line pass acts on it).
enum class ChampOption {
  format, type, intervalle, unite_t, unite_u, unite_p, unite_v, unite_d, unite_r,
  date_debut, date_fin, identifiant, confirmation, heure_extremes, ftp, locale, conf, decimale, parallele,
  // Without a value:
  silencieux, licence, version, aide, aide_batch,
};

// The help text's three groups of options.
enum class GroupeAide { principal, mise_en_forme, autre };

// What the completion offers after the option.
enum class CompletionValeur {
  aucune,        // no value, or a free one
  liste,         // the values of the entry
  fichier_conf,  // the files of conf/
  mois_wlk,      // the months of the .wlk files of repertoire.wlk
};

// How the help text shows the values.
enum class StyleValeurs {
  libre,    // the label alone (a value without a list)
  parmi,    // "label parmi 'a', 'b'" (or without quotes, see sans_guillemets)
  fleches,  // "label parmi 'a', 'b'", then one "--> 'a': detail" line per value
  alignees, // "'a' detail" after the name, the other values aligned under it
};

struct ValeurOption {
  std::string_view nom;
  std::string_view detail = {};
  std::string_view suite_detail = {};  // a second line, aligned under the detail
};

struct DescriptionOption {
  std::string_view nom;
  std::string_view alias;  // a second name ("-version"), or empty
  ChampOption champ;
  GroupeAide groupe;
  CompletionValeur completion;
  StyleValeurs style;
  std::string_view libelle;
  std::span<const ValeurOption> valeurs;
  // Lines after the option's own, each printed after a tab as it stands.
  std::span<const std::string_view> notes = {};
  bool sans_guillemets = false;
};

// Every option, in the order of the help text.
std::span<const DescriptionOption> optionsLigneDeCommande();

// The option named `nom` (its name or its alias); nullptr for any other text.
const DescriptionOption* chercheDescriptionOption(std::string_view nom);

// True when the option takes the next argument as its value.
constexpr bool prendUneValeur(ChampOption champ) { return champ < ChampOption::silencieux; }

// The option's help lines, without the tab that starts each of them.
std::vector<std::string> lignesAideOption(const DescriptionOption& option);

}  // namespace brumex
