// The options of the command line and their help lines.
#include "run/option_table.h"

#include <array>

namespace brumex {

namespace {

using V = ValeurOption;

// Each entry is a name, then the detail that the arrow style prints after it. The array size is
// written by hand: one entry too many does not compile, while one too few leaves an empty value
// that the help would show as ''.
inline constexpr std::array<V, 8> kFormats = {{
    {"csv", "les donnees sont exportees vers un fichier au format CSV (pour tableur comme Excel, Libre Office)"},
    {"html", "les donnees sont exportees vers un fichier au format HTML (tableau lisible par tout navigateur)"},
    {"sql", "les donnees sont exportees vers un fichier au format SQL (pour alimenter une base de donnees)"},
    {"json", "les donnees sont exportees vers un document JSON (pour le script d'une page web ou tout programme)"},
    {"xml", "les donnees sont exportees vers un document XML (pour tout programme qui lit le XML)"},
    {"svg", "un graphique SVG par fichier de resultats (image pour une page web)"},
    {"sqlite", "les donnees sont ajoutees a une base SQLite (cle sqlite.fichier : tout l'historique dans un fichier)"},
    {"weewx", "tous les enregistrements sont ajoutes a une base au format de weewx (cles weewx.fichier, weewx.unites)"},
}};

// The entry for resume3 has a third field, a continuation that lignesAideOption puts on a line of
// its own under the detail. In the climatic entry the accented letter is written as its two UTF-8
// bytes; a hex escape runs on through any hex digits that follow, and it ends properly here
// because the next letter is an s.
inline constexpr std::array<V, 12> kTypes = {{
    {"wdata", "les parametres 'temps reel' directement mesures par la station"},
    {"resume1", "les parametres quotidiens principaux releves sur la journee du fichier WLK (tempe., pluie, vent, ...)"},
    {"resume2", "les parametres quotidiens secondaires releves sur la journee du fichier WLK (rayon., DJU, ET, ...)"},
    {"resume3", "les parametres quotidiens Tn, Tx, RR recalcules selon la norme OMM (Tn-1818, Tx-0606, RR-0606)",
     "ou sur la journee locale (Tn-0024, Tx-0024, RR-0024)"},
    {"all", "export de l'ensemble des fichiers 'wdata' + 'resume1' + 'resume2' + 'resume3'"},
    {"resume123", "les 3 resumes 'resume1', 'resume2', 'resume3' sont exportes dans le MEME fichier"},
    {"lastForecast", "le dernier message de prevision disponible en clair"},
    {"climatic", "donnees pour l'alimentation des relev\xC3\xA9s journaliers ClimatIC d'Infoclimat (format csv, a importer sur le site d'Infoclimat)"},
    {"climato", "tableau climatologique du mois (Tn 18-18, Tx et RR 06-06 UTC, moyennes, DJU, vent, couverture) et son bilan"},
    {"climatoAnnuel", "tableau climatologique de l'annee, un mois par ligne (tous les mois de l'annee trouves)"},
    {"noaa", "rapports climatologiques NOAA du mois et de l'annee (fichiers texte NOAA-AAAA-MM.txt, NOAA-AAAA.txt)"},
    {"qualite", "rapport de qualite par jour (couverture, trous, enregistrements edites, capteurs sans donnee, resumes)"},
}};
// Every interval divides the 1440 minutes of a day, for example 1440 / 180 = 8. The values have no
// detail, since the option that uses them prints names only.
inline constexpr std::array<V, 15> kIntervalles = {{{"1"},   {"2"},   {"3"},   {"5"},   {"10"},
                                                     {"15"},  {"20"},  {"30"},  {"60"},  {"120"},
                                                     {"180"}, {"240"}, {"360"}, {"720"}, {"1440"}}};

// These values go with the aligned style, where the detail follows the quoted name directly and so
// has to read as the rest of the sentence.
inline constexpr std::array<V, 2> kHeureMinMax = {{
    {"oui", "pour afficher l'heure des parametres extremes quotidiens"},
    {"non", "pour ne pas afficher l'heure des parametres extremes quotidiens"},
}};
inline constexpr std::array<V, 2> kLocales = {{
    {"fr", "pour exporter les textes en francais (nom court des parametres, titre de colonne, message de prevision)"},
    {"en", "pour exporter les textes en anglais"},
}};
// The unit lists hold bare names. They are shown on a single line after "parmi", a style that
// never reads a detail, so one added here would not appear in the help.
inline constexpr std::array<V, 6> kUnitesT = {{{"C"}, {"F"}, {"K"}, {"C10"}, {"F10"}, {"K10"}}};
inline constexpr std::array<V, 2> kUnitesU = {{{"U"}, {"U10"}}};
inline constexpr std::array<V, 9> kUnitesV = {
    {{"kmph"}, {"mps"}, {"Kt"}, {"Mph"}, {"Bft"}, {"kmph10"}, {"mps10"}, {"Kt10"}, {"Mph10"}}};
inline constexpr std::array<V, 3> kUnitesD = {{{"secteur"}, {"degre"}, {"indice"}}};
inline constexpr std::array<V, 4> kUnitesR = {{{"mm"}, {"inch"}, {"mm10"}, {"inch1000"}}};
inline constexpr std::array<V, 6> kUnitesP = {{{"hpa"}, {"mmHg"}, {"inHg"}, {"hpa10"}, {"mmHg10"}, {"inHg1000"}}};
// Notes are printed exactly as typed, so their margin is part of the text. The 9 spaces match the
// width of "-Punit : " and have to be changed by hand if that option is renamed.
inline constexpr std::array<std::string_view, 1> kNotesUnites = {
    "         !! Plus d'informations sur les unites dans le fichier de configuration 'Brumex.conf' !!"};
inline constexpr std::array<V, 2> kDecimales = {{
    {"virgule", "pour ecrire les nombres des fichiers CSV avec une virgule decimale (tableurs en francais)"},
    {"point", "pour le point decimal (par defaut)"},
}};

inline constexpr std::array<V, 2> kFtp = {{
    {"oui", "pour envoyer les resultats vers un serveur distant"},
    {"non", "pour bloquer l'envoi que demande le fichier de configuration"},
}};
// The margin of 7 spaces is the width of "-ftp : ", which puts the note under the values.
inline constexpr std::array<std::string_view, 1> kNotesFtp = {
    "       !! Initialisation des parametres ftp dans le fichier de configuration 'Brumex.conf' !!"};
inline constexpr std::array<V, 2> kConfirmations = {{
    {"oui", "pour afficher une demande de confirmation avant traitement"},
    {"non", "pour supprimer la demande de confirmation avant traitement (mode automatique)"},
}};
// The margin is the width of "-parallele : ", so that '1' lines up with the start of the
// description above it.
inline constexpr std::array<std::string_view, 1> kNotesParallele = {
    "             '1' pour convertir les mois l'un apres l'autre"};
// The 4 spaces and the arrow copy the look of the value lines that lignesAideOption builds,
// although this option has no list of values.
inline constexpr std::array<std::string_view, 1> kNotesIdentifiant = {
    "    --> ajoute un champ lors d'un export csv ou sql, ou un titre en html."};

using C = ChampOption;
using G = GroupeAide;
using K = CompletionValeur;
using S = StyleValeurs;

// The fields are positional: name, alias, field, group, completion, style, label, values, notes,
// and last the flag that drops the quotes. An empty pair of braces holds the place of a field that
// is not used, as the notes do in -intervalWdata so that its true reaches the flag. The style
// decides which fields are shown: the free style ignores the values and the aligned one ignores
// the label, which is why those are empty in such entries. The size must follow the number of
// entries, as a missing one would leave an option with an empty name.
inline constexpr std::array<DescriptionOption, 24> mes_options = {{
    {"-to", {}, C::format, G::principal, K::liste, S::fleches, "format en sortie", kFormats},
    {"-export", {}, C::type, G::principal, K::liste, S::fleches, "type de fichier a creer", kTypes},
    {"-d1", {}, C::date_debut, G::principal, K::mois_wlk, S::libre,
     "date de debut au format AAAAMM ou AAAAMMJJ ou AAAAMMJJHHmm (= 1er du mois en cours a 00:00 si omis)", {}},
    {"-d2", {}, C::date_fin, G::principal, K::mois_wlk, S::libre,
     "date de fin au format AAAAMM ou AAAAMMJJ ou AAAAMMJJHHmm (= fin du mois de d1 a 24:00 si omis)", {}},
    {"-id", {}, C::identifiant, G::principal, K::aucune, S::libre,
     "identifiant de station = numero ou nom (facultatif, 10 caracteres maxi sans espace)", {}, kNotesIdentifiant},
    {"-intervalWdata", {}, C::intervalle, G::mise_en_forme, K::liste, S::parmi,
     "intervalle d'export des parametres mesures en minutes", kIntervalles, {}, true},
    {"-heureMinMax", {}, C::heure_extremes, G::mise_en_forme, K::liste, S::alignees, {}, kHeureMinMax},
    {"-locale", {}, C::locale, G::mise_en_forme, K::liste, S::alignees, {}, kLocales},
    {"-Tunit", {}, C::unite_t, G::mise_en_forme, K::liste, S::parmi, "choix de l'unite de temperature", kUnitesT},
    {"-Uunit", {}, C::unite_u, G::mise_en_forme, K::liste, S::parmi, "choix de l'unite d'humidite", kUnitesU},
    {"-Vunit", {}, C::unite_v, G::mise_en_forme, K::liste, S::parmi, "choix de l'unite de force du vent", kUnitesV},
    {"-Dunit", {}, C::unite_d, G::mise_en_forme, K::liste, S::parmi, "choix de l'unite de direction du vent",
     kUnitesD},
    {"-Runit", {}, C::unite_r, G::mise_en_forme, K::liste, S::parmi, "choix de l'unite de mesure de pluie",
     kUnitesR},
    {"-Punit", {}, C::unite_p, G::mise_en_forme, K::liste, S::parmi, "choix de l'unite de pression", kUnitesP,
     kNotesUnites},
    {"-decimale", {}, C::decimale, G::mise_en_forme, K::liste, S::alignees, {}, kDecimales},
    {"-ftp", {}, C::ftp, G::autre, K::liste, S::alignees, {}, kFtp, kNotesFtp},
    {"-conf", {}, C::conf, G::autre, K::fichier_conf, S::libre,
     "nom du fichier de configuration a utiliser (lu dans le repertoire ./conf ou donner le nom complet)", {}},
    {"-confirm", {}, C::confirmation, G::autre, K::liste, S::alignees, {}, kConfirmations},
    {"-parallele", {}, C::parallele, G::autre, K::aucune, S::libre,
     "nombre de mois convertis a la fois sur une periode de plusieurs mois, de 0 a 256 (0 : un par coeur, par "
     "defaut)",
     {}, kNotesParallele},
    {"-q", {}, C::silencieux, G::autre, K::aucune, S::libre,
     "mode silencieux : rien sur la sortie standard si le traitement reussit (avertissements et erreurs sur la "
     "sortie d'erreur, journal inchange)",
     {}},
    {"-licence", {}, C::licence, G::autre, K::aucune, S::libre, "licence d'utilisation du programme", {}},
    {"-v", "-version", C::version, G::autre, K::aucune, S::libre, "version du programme", {}},
    {"-h", {}, C::aide, G::autre, K::aucune, S::libre, "cette aide", {}},
    {"-mf", {}, C::aide_batch, G::autre, K::aucune, S::libre,
     "cette aide en lignes de commentaire d'un fichier de commandes Windows", {}},
}};

// For -Uunit this gives "'U', 'U10'"; with the quotes dropped, as for -intervalWdata, it gives
// "1,2,3" and so on without spaces. An option without values gives an empty string.
std::string listeValeurs(const DescriptionOption& option) {
  std::string liste;
  for (const ValeurOption& valeur : option.valeurs) {
    // The separator goes before each value except the first, so none is left at the end.
    if (!liste.empty()) liste += option.sans_guillemets ? "," : ", ";
    if (option.sans_guillemets)
      liste += valeur.nom;
    else
      liste += "'" + std::string(valeur.nom) + "'";
  }
  return liste;
}

}  // namespace

// The span views the static table, so it stays valid for the whole run and keeps the table's
// order.
std::span<const DescriptionOption> optionsLigneDeCommande() { return mes_options; }

// The match is exact and case-sensitive, dash included: "-version" finds the "-v" entry through
// its alias. An empty alias is never compared, otherwise an empty name would match the first
// option that has none. The pointer leads into the static table and must not be freed; an unknown
// name gives nullptr.
const DescriptionOption* chercheDescriptionOption(std::string_view nom) {
  for (const DescriptionOption& option : mes_options)
    if (option.nom == nom || (!option.alias.empty() && option.alias == nom)) return &option;
  return nullptr;
}

// Builds the head "-name : " or "-name, alias : ", lays out the label and values by style, then
// adds the notes. For -v the result is the single line "-v, -version : version du programme".
std::vector<std::string> lignesAideOption(const DescriptionOption& option) {
  std::string tete(option.nom);
  if (!option.alias.empty()) tete += ", " + std::string(option.alias);
  tete += " : ";
  std::vector<std::string> lignes;
  switch (option.style) {
    case StyleValeurs::libre: lignes.push_back(tete + std::string(option.libelle)); break;
    case StyleValeurs::parmi:
    case StyleValeurs::fleches:
      // Both styles share this first line with the list of names; the arrow style then repeats
      // each name with its detail. So -to gives one line and then 8 more, one per format.
      lignes.push_back(tete + std::string(option.libelle) + " parmi " + listeValeurs(option));
      if (option.style == StyleValeurs::fleches)
        for (const ValeurOption& valeur : option.valeurs) {
          // The prefix is kept apart because its length sets the indent of the continuation: for
          // resume3 it is 19 characters long, so the second line starts with 19 spaces.
          const std::string fleche = "    --> '" + std::string(valeur.nom) + "': ";
          lignes.push_back(fleche + std::string(valeur.detail));
          if (!valeur.suite_detail.empty())
            lignes.push_back(std::string(fleche.size(), ' ') + std::string(valeur.suite_detail));
        }
      break;
    case StyleValeurs::alignees: {
      // The values stand one under the other, after the name.
      const std::string marge(tete.size(), ' ');
      // The head is used only while no line exists yet, and later values get spaces of the same
      // width: for -ftp, 'non' stands 7 columns in, right under 'oui'. An option of this style
      // with no values would get no line with its name.
      for (const ValeurOption& valeur : option.valeurs)
        lignes.push_back((lignes.empty() ? tete : marge) + "'" + std::string(valeur.nom) + "' " +
                         std::string(valeur.detail));
      break;
    }
  }
  // Notes come last in every style, after the values they refer to.
  for (std::string_view note : option.notes) lignes.emplace_back(note);
  return lignes;
}

}  // namespace brumex
