// The help, version and licence texts, line by line.
#include "run/texts.h"

#include <array>
#include <string>

#include "base/settings.h"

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

// One entry is one printed line, even where it spans two source lines, as for 'climatic'. The size
// must follow each line added or removed: too small does not compile, too large leaves empty
// entries that print as blank lines at the end. Nothing ties this text to the tables in
// options.cpp, so an option or a format changed there has to be changed here by hand. The frame
// around the title has a fixed width, so the length of kVersionCourte decides whether its right
// edge lines up.
inline constexpr std::array<LigneTexte, 73> mes_lignes_aide = {{
    {"+--------------------+"},
    {"| Brumex ", kVersionCourte, " |"},
    {"+--------------------+"},
    {"  Utilitaire de recodage des fichiers 'aaaa-mm.wlk' du logiciel (c)Weatherlink de Davis Instrument,"},
    {"  permettant la creation de fichiers 'texte' personnalises dans les formats CSV, HTML, SQL."},
    {"  Il est possible de definir :"},
    {"\t - la periode"},
    {"\t - les parametres meteos"},
    {"\t - l'unite des parametres meteos"},
    {"\t - le format de la ligne de texte"},
    {"\t - l'intervalle d'export entre 2 parametres mesures"},
    {"\t - le libelle des noms de parametres (CSV, HTML) ou des noms de champs SQL (anglais ou francais)"},
    {"\t - un identifiant de station"},
    {"  Par ailleurs, l'envoi par ftp des fichiers produits vers un serveur distant peut etre defini."},
    // The blank line after it carries the prefix too, so that a batch file
    // made from the "-mf" text holds no bare empty line.
    {""},
    {"  Pour plus de details sur la configuration du traitement, se reporter au fichier '", kFichierConf, "'."},
    tirets(kTiretsAide),
    {"  Syntaxe :\tBrumex -to ... -export ... [-d1 ...] [-d2 ...] [-id ...] ..."},
    tirets(kTiretsAide),
    {"Arguments principaux :"},
    {"\t-to : format en sortie parmi 'csv', 'html', 'sql', 'json', 'xml', 'svg', 'sqlite'"},
    {"\t    --> 'csv': les donnees sont exportees vers un fichier au format CSV (pour tableur comme Excel, Libre Office)"},
    {"\t    --> 'html': les donnees sont exportees vers un fichier au format HTML (tableau lisible par tout navigateur)"},
    {"\t    --> 'sql': les donnees sont exportees vers un fichier au format SQL (pour alimenter une base de donnees)"},
    {"\t-export : type de fichier a creer, parmi 'wdata', 'resume1', 'resume2', 'resume3', 'all', 'resume123', 'lastForecast'"},
    {"\t    --> 'wdata': les parametres 'temps reel' directement mesures par la station"},
    {"\t    --> 'resume1': les parametres quotidiens principaux releves sur la journee du fichier WLK (tempe., pluie, vent, ...)"},
    {"\t    --> 'resume2': les parametres quotidiens secondaires releves sur la journee du fichier WLK (rayon., DJU, ET, ...)"},
    {"\t    --> 'resume3': les parametres quotidiens Tn, Tx, RR recalcules selon la norme OMM (Tn-1818, Tx-0606, RR-0606)"},
    {"\t                   ou sur la journee UTC (Tn-0024, Tx-0024, RR-0024)"},
    {"\t    --> 'all': export de l'ensemble des fichiers 'wdata' + 'resume1' + 'resume2' + 'resume3'"},
    {"\t    --> 'resume123': les 3 resumes 'resume1', 'resume2', 'resume3' sont exportes dans le MEME fichier"},
    {"\t    --> 'lastForecast': le dernier message de prevision disponible en clair"},
    {"\t    --> 'climatic': donnees pour l'alimentation des relev\xC3\xA9s journaliers ClimatIC d'Infoclimat (format csv, import sur ",
     kDomaineImportClimatic, ")"},
    {"\t-d1 : date de debut au format AAAAMM ou AAAAMMJJ ou AAAAMMJJHHmm (= 1er du mois en cours a 00:00 si omis)"},
    {"\t-d2 : date de fin au format AAAAMM ou AAAAMMJJ ou AAAAMMJJHHmm (= fin du mois de d1 a 24:00 si omis)"},
    {"\t-id : identifiant de station = numero ou nom (facultatif, 10 caracteres maxi sans espace)"},
    {"\t    --> ajoute un champ lors d'un export csv ou sql, ou un titre en html."},
    {""},
    {"Arguments de mise en forme de l'export :"},
    {"\t-intervalWdata : intervalle d'export des parametres mesures en minutes parmi 1,2,5,10,15,30,60,120,180,240,360,720,1440"},
    {"\t-heureMinMax : 'oui' pour afficher l'heure des parametres extremes quotidiens"},
    {"\t               'non' pour ne pas afficher l'heure des parametres extremes quotidiens"},
    {"\t-locale : 'fr' pour exporter les textes en francais (nom court des parametres, titre de colonne, message de prevision)"},
    {"\t          'en' pour exporter les textes en anglais"},
    {"\t-Tunit : choix de l'unite de temperature parmi 'C', 'F', 'K', 'C10', 'F10', 'K10'"},
    {"\t-Uunit : choix de l'unite d'humidite parmi 'U', 'U10'"},
    {"\t-Vunit : choix de l'unite de force du vent parmi 'kmph', 'mps', 'Kt', 'Mph', 'Bft', kmph10', 'mps10', 'Kt10', 'Mph10'"},
    {"\t-Dunit : choix de l'unite de direction du vent parmi 'secteur', 'degre', 'indice'"},
    {"\t-Runit : choix de l'unite de mesure de pluie parmi 'mm', 'inch', 'mm10', 'inch1000'"},
    {"\t-Punit : choix de l'unite de pression parmi 'hpa', 'mmHg', 'inHg', 'hpa10', 'mmHg10', 'inHg1000'"},
    {"\t         !! Plus d'informations sur les unites dans le fichier de configuration '", kFichierConf, "' !!"},
    {""},
    {"Autres arguments facultatifs :"},
    {"\t-ftp : 'oui' pour envoyer les resultats vers un serveur distant. ('non' pour bloquer l'envoi)"},
    {"\t       !! Initialisation des parametres ftp dans le fichier de configuration '", kFichierConf, "' !!"},
    {"\t-conf : nom du fichier de configuration a utiliser (lu dans le repertoire ./conf ou donner le nom complet)"},
    {"\t-confirm : 'oui' pour afficher une demande de confirmation avant traitement"},
    {"\t           'non' pour supprimer la demande de confirmation avant traitement (mode automatique)"},
    {"\t-decimale : 'virgule' pour ecrire les nombres des fichiers CSV avec une virgule decimale (tableurs en francais)"},
    {"\t            'point' pour le point decimal (par defaut)"},
    {"\t-parallele : nombre de mois convertis a la fois sur une periode de plusieurs mois, de 0 a 256 (0 : un par coeur, par defaut)"},
    {"\t             '1' pour convertir les mois l'un apres l'autre"},
    {"\t-licence : licence d'utilisation du programme"},
    {"\t-v, -version : version du programme"},
    {"\t-h : this help"},
    {""},
    {"Exemple: export au format SQL des donnees quotidennes de 02/2014 (permet d'alimenter une base de donnees)"},
    {"Brumex -to sql -export resume1 -d1 201402"},
    {""},
    {"Composer sa ligne de commande : voir la section des options du README.md du projet Brumex"},
    {"Documentation : README.md et dossier doc/ du depot du projet Brumex"},
    {"Contact : ouvrir un ticket (issue) sur le depot du projet Brumex"},
}};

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

// One table serves "-h", "-mf" and the answer to an invalid command line; only the prefix differs.
// The text goes to the standard output stream even when it follows an error.
void print_usage(bool avec_prefixe, Console& console) {
  ecritLignes(console, avec_prefixe ? "@rem " : "", mes_lignes_aide);
  console.sortie.flush();
}

void print_version(Console& console) {
  ecritEnteteVersion(console);
  // Both macros are fixed when this source file is compiled, so the date shown is that of its own
  // last compilation: rebuilding only other files leaves it unchanged.
  console.sortie << "Date de compilation : " << __DATE__ << " a " << __TIME__ << '\n';
  // Closes the text with a rule of the heading's width. The full order is blank line, rule,
  // version, rights, rule, compilation date, rule.
  ecritLigne(console, "", tirets(kTiretsVersion));
  console.sortie.flush();
}

// Same heading as print_version but without the compilation date; the closing rule comes from the
// table itself.
void print_licence(Console& console) {
  ecritEnteteVersion(console);
  ecritLignes(console, "", mes_lignes_licence);
  // Flushed here because the run ends right after this text, and because output written without
  // line flushes could otherwise appear after messages sent to the error stream.
  console.sortie.flush();
}

}  // namespace brumex
