// The help, version and licence texts, line by line.
#include "run/texts.h"

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "run/run_settings.h"
#include "run/option_table.h"

namespace brumex {

namespace {

// One line of a text: `debut`, then `valeur`, then `fin`, without the line
// end. A line of `tirets` hyphens instead when that count is not zero.
struct LigneTexte {
  // The three parts are views and copy nothing, so they must refer to literals or constants that
  // outlive the tables. Keeping the middle part apart lets a shared constant, such as the version,
  // stand inside a sentence without building a string.
  std::string_view debut;
  std::string_view valeur = {};
  std::string_view fin = {};
  // Takes precedence over the text: with a count above zero, ecritLigne ignores the three parts.
  int tirets = 0;
};

inline constexpr std::string_view kFichierConf = "Brumex.conf";
// Width of the rules in the help text, prefix not counted: with "@rem " in front, such a line is 5
// + 113 = 118 characters long.
inline constexpr int kTiretsAide = 113;
// Shared by the version and licence texts, so that the rules of the common heading and those
// printed after it have the same width.
inline constexpr int kTiretsVersion = 91;

// Being constexpr, it can build entries inside the constant tables as well as the single rule that
// closes the version text.
constexpr LigneTexte tirets(int n) { return LigneTexte{{}, {}, {}, n}; }

// The help text before the options: the title in its box, what the program
// does (the formats named from the option table), the syntax.
std::vector<std::string> lignesAide() {
  const std::string titre = "| Brumex " + std::string(kVersionCourte) + " |";
  const std::string cadre = "+" + std::string(titre.size() - 2, '-') + "+";
  const std::string tirets_aide(kTiretsAide, '-');
  std::string formats;
  for (const ValeurOption& format : chercheDescriptionOption("-to")->valeurs)
    formats += (formats.empty() ? "" : ", ") + enMajuscules(format.nom);
  std::vector<std::string> lignes = {
      cadre,
      titre,
      cadre,
      "  Utilitaire de recodage des fichiers 'aaaa-mm.wlk' du logiciel (c)Weatherlink de Davis Instrument,",
      "  permettant la creation de fichiers 'texte' personnalises dans les formats " + formats + ".",
      "  Il est possible de definir :",
      "\t - la periode",
      "\t - les parametres meteos",
      "\t - l'unite des parametres meteos",
      "\t - le format de la ligne de texte",
      "\t - l'intervalle d'export entre 2 parametres mesures",
      "\t - le libelle des noms de parametres (CSV, HTML) ou des noms de champs SQL (anglais ou francais)",
      "\t - un identifiant de station",
      "  Par ailleurs, l'envoi par ftp des fichiers produits vers un serveur distant peut etre defini.",
      // The blank line after it carries the prefix too, so that a batch file
      // made from the "-mf" text holds no bare empty line.
      "",
      "  Pour plus de details sur la configuration du traitement, se reporter au fichier '" +
          std::string(kFichierConf) + "'.",
      tirets_aide,
      "  Syntaxe :\tBrumex -to ... -export ... [-d1 ...] [-d2 ...] [-id ...] ...",
      tirets_aide,
  };
  // The options, group by group, as the option table gives them.
  constexpr std::array<std::pair<GroupeAide, std::string_view>, 3> kGroupes = {{
      {GroupeAide::principal, "Arguments principaux :"},
      {GroupeAide::mise_en_forme, "Arguments de mise en forme de l'export :"},
      {GroupeAide::autre, "Autres arguments facultatifs :"},
  }};
  for (const auto& [groupe, intitule] : kGroupes) {
    if (groupe != GroupeAide::principal) lignes.emplace_back();
    lignes.emplace_back(intitule);
    for (const DescriptionOption& option : optionsLigneDeCommande()) {
      if (option.groupe != groupe) continue;
      for (const std::string& ligne : lignesAideOption(option)) lignes.push_back("\t" + ligne);
    }
  }
  for (std::string_view ligne : {
           std::string_view{},
           std::string_view{"Exemple: export au format SQL des donnees quotidiennes de 02/2014 (permet d'alimenter une "
                            "base de donnees)"},
           std::string_view{"Brumex -to sql -export resume1 -d1 201402"},
           std::string_view{},
           std::string_view{"Composer sa ligne de commande : 'man brumex', ou doc/manual.md du projet Brumex"},
           std::string_view{"Documentation : README.md et dossier doc/ du depot du projet Brumex"},
           std::string_view{"Contact : ouvrir un ticket (issue) sur le depot du projet Brumex"},
       })
    lignes.emplace_back(ligne);
  return lignes;
}

// Kept apart from the table below, where it fills the first part of an entry and is printed as it
// stands.
inline constexpr std::string_view kLigneDroits =
    "(c) 2017 les contributeurs du projet Brumex - voir le README.md du depot du projet";

// Lines 1 to 4 of the version and licence texts (after their empty line).
inline constexpr std::array<LigneTexte, 4> mes_lignes_entete_version = {{
    tirets(kTiretsVersion),
    {"Brumex, Version ", kVersionLongue},
    {kLigneDroits},
    tirets(kTiretsVersion),
}};

// Printed straight after the common heading, which already ends with a rule; the first line
// therefore needs none above it.
inline constexpr std::array<LigneTexte, 4> mes_lignes_licence = {{
    {"Licence d'utilisation : voir le README.md du depot du projet Brumex."},
    tirets(kTiretsVersion),
    {"Ce programme est fourni tel quel, sans aucune garantie."},
    tirets(kTiretsVersion),
}};

// Writes the prefix first on all lines, rules and blank lines included: with "@rem " an empty
// entry gives "@rem " and not an empty line. The line ends with '\n' and no flush, so a long text
// goes out in few writes; the public functions flush once at the end.
void ecritLigne(Console& console, std::string_view prefixe, const LigneTexte& ligne) {
  console.sortie << prefixe;
  if (ligne.tirets > 0)
    console.sortie << std::string(static_cast<std::size_t>(ligne.tirets), '-');
  else
    console.sortie << ligne.debut << ligne.valeur << ligne.fin;
  console.sortie << '\n';
}

// The size is deduced from the table, so the same loop serves the help and the shorter tables
// without a count to keep in step.
template <std::size_t N>
void ecritLignes(Console& console, std::string_view prefixe, const std::array<LigneTexte, N>& lignes) {
  for (const LigneTexte& ligne : lignes) ecritLigne(console, prefixe, ligne);
}

// The leading blank line is written directly and not as a table entry. The version and licence
// texts both start here, so a change to the heading shows in both.
void ecritEnteteVersion(Console& console) {
  console.sortie << '\n';
  ecritLignes(console, "", mes_lignes_entete_version);
}

}  // namespace

void afficheAide(bool avec_prefixe, Console& console) {
  const std::string_view prefixe = avec_prefixe ? "@rem " : "";
  for (const std::string& ligne : lignesAide()) console.sortie << prefixe << ligne << '\n';
  console.sortie.flush();
}

void afficheVersion(Console& console) {
  ecritEnteteVersion(console);
  console.sortie << "Date de compilation : " << __DATE__ << " a " << __TIME__ << '\n';
  ecritLigne(console, "", tirets(kTiretsVersion));
  console.sortie.flush();
}

void afficheLicence(Console& console) {
  ecritEnteteVersion(console);
  ecritLignes(console, "", mes_lignes_licence);
  console.sortie.flush();
}

}  // namespace brumex
