// Per-run output state (ContexteExport), the per-format strings, the append
// operations that build a row field by field, the date fields that start a
// row, and exporteLaLigne, which wraps a finished row as a CSV line, an SQL
// value tuple or an HTML table row.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "base/settings.h"

namespace brumex {

// Longest data row, in characters: the append operations never grow a row
// past it.
inline constexpr std::size_t kLimiteLigne = 1503;

// The header texts of one kind, and how many cells a row of that kind
// carries after its start cells (station, date): the combined resume123
// lines pad a missing part with that many missing values.
struct EnteteExport {
  std::string ligne_noms, ligne_unites, colonnes_sql;
  int nb_colonnes = 0;
};

struct ContexteExport {
  FormatExport format = FormatExport::csv;
  TypeExport type_export = TypeExport::wdata;
  std::string separateur_valeurs, separateur_entete, valeur_manquante, prefixe_ligne, station;
  char marque_decimale = '.';  // ',' only in CSV, on request
  bool avec_station = false;
  std::string nom_champ_date, nom_champ_datetime;
  EnteteExport entete_resume1, entete_resume2, entete_resume3, entete_wdata;
  std::string texte_periode;
  int decalage_utc_minutes = 0;  // of the latest processed record (local = UTC + it)
  std::string nom_final_wdata, nom_final_resume1, nom_final_resume2, nom_final_resume3,
      nom_final_resume123;
  std::string nom_tmp_wdata, nom_tmp_resume1, nom_tmp_resume2, nom_tmp_resume3;
  std::FILE* tmp_wdata = nullptr;
  std::FILE* tmp_resume1 = nullptr;
  std::FILE* tmp_resume2 = nullptr;
  std::FILE* tmp_resume3 = nullptr;
  bool fait_wdata = false, fait_resume1 = false, fait_resume2 = false, fait_resume3 = false;
};

// Format, kind, station, missing-value text and the SQL names
// of the date columns.
void prepareValeurManquante(ContexteExport& ctx, const ConfigTraitement& cfg);
// The value and header separators of the format, and the
// decimal mark (a comma only for CSV with csv_virgule_decimale).
void prepareSeparateurs(ContexteExport& ctx, const ConfigTraitement& cfg);

// Each appends one field followed by separateur_valeurs.
// ajouteNombre gives exactly printf "%.*f" of the value promoted to double,
// with ctx.marque_decimale in place of the point.
void ajouteNombre(const ContexteExport& ctx, std::string& ligne, int decimales, float valeur);
void ajouteValeurManquante(const ContexteExport& ctx, std::string& ligne);
void ajouteHeure(const ContexteExport& ctx, std::string& ligne, int minutes);
void ajouteEntier(const ContexteExport& ctx, std::string& ligne, long valeur);
void ajouteTexte(const ContexteExport& ctx, std::string& ligne, std::string_view texte);

// The date field (daily rows) and date-time field (wdata rows), each followed
// by the separator; in SQL followed by the instant (tstamp column) too.
void champDate(const ContexteExport& ctx, std::string& ligne, int jour, std::string_view mois,
               std::string_view annee, std::int64_t instant);
void champDateHeure(const ContexteExport& ctx, std::string& ligne, int jour, std::string_view mois,
                    std::string_view annee, int heure, int minute, std::int64_t instant);

// Writes the finished row to the scratch file in the wrapping of the format.
// derniere: SQL, closes the statement; partie: 1, 2, 3 for the parts of a
// resume123 HTML line, 0 for a whole row. The row is modified in place.
void exporteLaLigne(std::FILE* fichier, std::string& ligne, std::string_view separateur,
                    FormatExport format, int derniere, int partie);

// "%.*f" of the value, appended to the text (no separator).
void formateNombre(std::string& texte, int decimales, float valeur);

// Outside texts in SQL and HTML: a single quote or a backslash doubled inside
// a quoted value, a backtick doubled inside an identifier; &, <, >, ", ' as
// entities.
std::string echappeSqlTexte(std::string_view texte);
std::string echappeSqlIdentifiant(std::string_view texte);
std::string echappeHtml(std::string_view texte);

}  // namespace brumex
