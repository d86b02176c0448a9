// The settings of one run (ConfigTraitement: what the configuration file and
// the options say, read-only once they are read), the export kinds and output
// formats with their label tables, and the field limits of the texts.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/time_zone.h"

namespace brumex {

enum class TypeExport : int {
  resume1 = 0,
  resume2 = 1,
  wdata = 2,
  all = 3,
  last_forecast = 4,
  resume3 = 5,
  resume123 = 6,
  climatic = 7,
  climato = 8,
  climato_annuel = 9,
  noaa = 10,
  qualite = 11,
};

// sqlite writes into one database file (sqlite.fichier) instead of result files;
// weewx writes every archive record into a database in weewx's own layout
// (weewx.fichier).
enum class FormatExport : int { csv = 0, sql = 1, html = 2, json = 3, xml = 4, sqlite = 5, svg = 6, weewx = 7 };

inline constexpr int kNombreTypesExport = 12;
inline constexpr int kNombreFormats = 8;

// French labels (messages), English labels, and the format names, which are
// also the extensions of the result files.
inline constexpr std::array<std::string_view, kNombreTypesExport> kLibellesTypes = {
    "Donnees quotidiennes Resume 1",
    "Donnees quotidiennes Resume 2",
    "Donnees mesurees",
    "Donnees mesurees & quotidiennes",
    "Dernier message de prevision",
    "Donnees quotidiennes Resume 3",
    "Donnees quotidiennes Resumes 1,2,3",
    "Donnees quotidiennes pour ClimatIC (c)Infoclimat",
    "Tableaux climatologiques mensuels",
    "Tableaux climatologiques annuels",
    "Rapports climatologiques NOAA",
    "Donnees du rapport de qualite",
};
inline constexpr std::array<std::string_view, kNombreTypesExport> kLibellesTypesEn = {
    "Daily data (resume1)",
    "Daily data (resume2)",
    "Measured data",
    "Measured data and all daily data",
    "Last post forecast",
    "Daily data (resume3)",
    "Daily data (resume1, resume2, resume3)",
    "Daily data for ClimatIC (c)Infoclimat",
    "Monthly climatological summaries",
    "Yearly climatological summaries",
    "NOAA climatological reports",
    "Data quality report",
};
inline constexpr std::array<std::string_view, kNombreFormats> kNomsFormats = {
    "csv", "sql", "html", "json", "xml", "sqlite", "svg", "weewx"};

// Position of a kind or format in the tables above (their codes are the
// positions).
constexpr std::size_t indice(TypeExport type) { return static_cast<std::size_t>(type); }
constexpr std::size_t indice(FormatExport format) { return static_cast<std::size_t>(format); }
constexpr std::string_view libelleType(TypeExport type) { return kLibellesTypes[indice(type)]; }
constexpr std::string_view nomFormat(FormatExport format) { return kNomsFormats[indice(format)]; }

inline constexpr std::string_view kVersionCourte = "1.2";
inline constexpr std::string_view kVersionLongue = "1.2 du 25/10/2017";

// Longest text each field holds (characters, without a terminating zero).
inline constexpr std::size_t kLimiteChemin = 271;
inline constexpr std::size_t kLimiteDate = 15;
inline constexpr std::size_t kLimiteIdStation = 10;
inline constexpr std::size_t kLimiteListe = 799;
inline constexpr std::size_t kLimiteListeResume3 = 207;
inline constexpr std::size_t kLimiteSeparateur = 15;
inline constexpr std::size_t kLimiteValeurManquante = 9;
inline constexpr std::size_t kLimiteStyleHtml = 207;
inline constexpr std::size_t kLimiteTableSql = 47;
inline constexpr std::size_t kLimiteTexteFtp = 47;
inline constexpr std::string_view kCommandeFtpParDefaut = "C:\\Windows\\system32\\ftp.exe";

inline constexpr int kNombreCapteurs = 46;

// Unit codes of the defaults (rows of the units table).
inline constexpr int kUniteF10 = 0;
inline constexpr int kUniteCelsius = 3;
inline constexpr int kUnitePourcent = 7;
inline constexpr int kUniteHpa = 10;
inline constexpr int kUniteKmph = 16;
inline constexpr int kUniteSecteur = 24;
inline constexpr int kUniteMm = 28;
inline constexpr int kUniteMmParHeure = 32;
inline constexpr int kUniteKm = 38;
inline constexpr int kUniteSansUnite = 45;

enum class InsertionSql { insert, replace, ignore };

struct ConfigTraitement {
  // Files and directories.
  std::string fichier_conf = "conf/Brumex.conf";
  std::string repertoire_wlk = "./";
  std::string repertoire_destination = "./";
  bool avec_noms_parametres = false;
  std::string fichier_noms_parametres = "conf/nom_des_parametres.conf";

  // Export choice.
  TypeExport type_export = TypeExport::wdata;
  FormatExport format_export = FormatExport::csv;
  std::string date_debut;
  std::string date_fin;
  std::string id_station;
  bool avec_id_station = false;
  int intervalle_wdata = 1;
  char locale = 'f';
  bool heure_extremes = true;
  bool mode_automatique = false;

  // Time base. fuseau is the clock the records are stamped on: the
  // machine's zone unless station.fuseau_horaire names one (UTC when the
  // files hold UTC stamps).
  bool wlk_en_utc = false;
  bool decalage_ete_hiver = false;
  FuseauHoraire fuseau;

  // Units (codes of the units table).
  int unite_temperature = kUniteCelsius;
  int unite_humidite = kUnitePourcent;
  int unite_pression = kUniteHpa;
  int unite_vent_force = kUniteKmph;
  int unite_vent_distance = kUniteKm;
  int unite_vent_direction = kUniteSecteur;
  int unite_precipitation = kUniteMm;
  int unite_intensite_pluie = kUniteMmParHeure;

  // Column selection.
  std::string parametres_resume1;
  std::string parametres_resume2;
  std::string parametres_resume3;
  std::string parametres_wdata;
  std::string exclus_resume1;
  std::string exclus_resume2;
  std::string exclus_resume3;
  std::string exclus_wdata;
  std::array<bool, kNombreCapteurs> capteur_present = capteursParDefaut();

  // Output texts.
  bool entete_noms = true;
  bool entete_unites = true;
  std::string csv_separateur = ";";
  std::string csv_valeur_manquante = "-999";
  bool csv_virgule_decimale = false;  // decimal comma in the CSV numbers
  std::string html_style;
  bool html_titre = true;
  std::string html_valeur_manquante = "-";
  std::string sql_valeur_manquante = "NULL";
  std::string sql_table_resume1 = "RESUME1";
  std::string sql_table_resume2 = "RESUME2";
  std::string sql_table_resume3 = "RESUME3";
  std::string sql_table_resume123 = "RESUME123";
  std::string sql_table_wdata = "WEATHERDATA";
  std::string sql_table_climatic = "CLIMATIC";
  std::string sql_table_climato = "CLIMATO";
  std::string sql_table_climato_annuel = "CLIMATO_ANNUEL";
  // Base of the climatological tables' degree days, in deg C
  // (climato.base_dju).
  double climato_base_dju = 18.0;
  // The NOAA reports: degree-day base in deg C (noaa.base_dju), US units
  // (noaa.unites=us: deg F, in, mph) instead of deg C, mm, km/h.
  double noaa_base_dju = 18.3;
  bool noaa_unites_us = false;
  // The station as the NOAA reports' header names it (texts as written;
  // altitude in metres, latitude and longitude in decimal degrees).
  std::string station_nom, station_altitude, station_latitude, station_longitude;
  InsertionSql sql_insertion = InsertionSql::insert;
  // The database of -to sqlite; empty: <repertoire_destination>/brumex.sqlite.
  std::string sqlite_fichier;
  // The database of -to weewx; empty: <repertoire_destination>/weewx.sdb
  // (<id>_weewx.sdb with -id). Its unit system: US, METRIC or METRICWX.
  std::string weewx_fichier;
  std::string weewx_unites = "METRICWX";
  // The charts' size in pixels (svg.taille).
  int svg_largeur = 1200;
  int svg_hauteur = 600;

  // Run log and delivery.
  bool trace_all = true;
  // Days the run logs log/brumex_*.log are kept (journal.conserver); 0 keeps
  // them all.
  int journal_conserver = 0;
  // Nothing on standard output when the run succeeds (-q, export.silencieux).
  bool silencieux = false;
  bool ftp = false;
  std::string ftp_serveur;
  std::string ftp_repertoire;
  std::string ftp_utilisateur;
  std::string ftp_motdepasse;
  std::string ftp_commande = std::string(kCommandeFtpParDefaut);  // empty or this: in-process upload
  std::string ftp_protocole = "ftp";  // "ftp", "ftps" or "sftp", checked before a send
  std::string ftp_port;               // empty: the protocol's usual port
  std::string ftp_certificat_ca;      // ftps: authorities to trust; empty: the system's
  std::string ftp_known_hosts;        // sftp: known host keys; empty: ~/.ssh/known_hosts
  // Bounds of each file's upload: its deadline, and the pace under which
  // it is given up when it lasts delai_lent seconds (0: no such pace).
  int ftp_delai = 120;           // seconds
  int ftp_vitesse_min = 1024;    // bytes per second
  int ftp_delai_lent = 20;       // seconds

  // Months converted at once in a run over several months; 0: as many as
  // the machine has cores.
  int parallele = 0;
  // Seconds a run waits for another run writing in its destination
  // (traitement.attente) before it gives up.
  int attente_verrou = 60;

  static constexpr std::array<bool, kNombreCapteurs> capteursParDefaut() {
    std::array<bool, kNombreCapteurs> present{};
    for (int i = 0; i < 12; ++i) present[i] = true;
    return present;
  }
};

// Which result files a kind produces.
struct Productions {
  bool wdata = false;
  bool resume1 = false;
  bool resume2 = false;
  bool resume3 = false;
  bool resume123 = false;
};
Productions getProductions(TypeExport type);

// The text cut to at most `limite` characters: fields never hold more.
std::string copieLimitee(std::string_view texte, std::size_t limite);
// Is `texte` well-formed UTF-8 (no overlong form, no surrogate, nothing past
// U+10FFFF)?
bool isUtf8Valide(std::string_view texte);
// The characters of a UTF-8 text, each counted once whatever its bytes.
std::size_t nombreCaracteresUtf8(std::string_view texte);
// The station identifier as the results use it: its first kLimiteIdStation
// characters, cut between two characters, never inside one (a lone byte
// would end up in the file names).
std::string coupeIdStation(std::string_view identifiant);

// Lower-cased and upper-cased copies (ASCII only, as the settings are).
std::string enMinuscules(std::string_view texte);
std::string enMajuscules(std::string_view texte);

// Most months a run converts at once (traitement.parallele, -parallele).
inline constexpr int kParalleleMax = 256;

// The number of months converted at once, as written: digits only, 0 (one
// per core) to kParalleleMax; false for any other text.
bool litParallele(std::string_view valeur, int& parallele);

// The yes-words ("oui", "true", "yes") and no-words ("non", "false", "no"),
// compared in lower case.
bool evalBoolean(std::string_view valeur);
bool evalNegation(std::string_view valeur);

}  // namespace brumex
