// The vocabulary every layer shares about what a run makes: the export
// kinds and output formats with their label tables, the result files each
// kind produces, the unit codes of the defaults, the sensors, and the
// longest text each field holds.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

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

inline constexpr int kNombreCapteurs = 46;
// Quantities the plausibility checks know (station/plausibility.h).
inline constexpr std::size_t kNombreGrandeursControlees = 8;

// The sensors a station has unless its settings say otherwise: the twelve
// of the console.
constexpr std::array<bool, kNombreCapteurs> capteursParDefaut() {
  std::array<bool, kNombreCapteurs> present{};
  for (int i = 0; i < 12; ++i) present[static_cast<std::size_t>(i)] = true;
  return present;
}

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

// How SQL rows meet rows already there (sql.insertion).
enum class InsertionSql { insert, replace, ignore };

// Which result files a kind produces.
struct Productions {
  bool wdata = false;
  bool resume1 = false;
  bool resume2 = false;
  bool resume3 = false;
  bool resume123 = false;
};
Productions getProductions(TypeExport type);

}  // namespace brumex
