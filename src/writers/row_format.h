// The per-format strings of a run (ContexteExport), the append operations
// that build a row text field by field, the date fields that start a row,
// number formatting and the escaping of outside texts.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "writers/writer_settings.h"

namespace brumex {

// Longest data row, in characters: the append operations never grow a row
// past it.
inline constexpr std::size_t kLimiteLigne = 1503;

struct ContexteExport {
  FormatExport format = FormatExport::csv;
  std::string separateur_valeurs, valeur_manquante;
  char marque_decimale = '.';  // ',' only in CSV, on request
};

// The format and its missing-value text.
void prepareValeurManquante(ContexteExport& ctx, const ChoixSortie& cfg);
// The value separator of the format, and the decimal mark (a comma only for CSV with csv_virgule_decimale).
void prepareSeparateurs(ContexteExport& ctx, const ChoixSortie& cfg);

// Each appends one field followed by separateur_valeurs.
// ajouteNombre gives exactly printf "%.*f" of the value promoted to double,
// with ctx.marque_decimale in place of the point.
void ajouteNombre(const ContexteExport& ctx, std::string& ligne, int decimales, float valeur);
void ajouteValeurManquante(const ContexteExport& ctx, std::string& ligne);
void ajouteEntier(const ContexteExport& ctx, std::string& ligne, long valeur);
void ajouteTexte(const ContexteExport& ctx, std::string& ligne, std::string_view texte);

// "%.*f" of the value, appended to the text (no separator).
void formateNombre(std::string& texte, int decimales, float valeur);
// The same text written at `p`, with `marque` in place of the decimal point;
// returns the end. It may write up to placeNombre(decimales) characters
// from `p`, past the end it returns.
char* ecritNombre(char* p, int decimales, float valeur, char marque);
inline constexpr std::size_t kMargeNombre = 16;
// Sign, 39 integer digits of the largest float, point, decimals, and the
// margin past the end that ecritNombre may write over.
inline std::size_t placeNombre(int decimales) {
  return 41 + kMargeNombre + static_cast<std::size_t>(decimales > 0 ? decimales : 0);
}

// Outside texts in SQL and HTML: a single quote or a backslash doubled inside
// a quoted value, a backtick doubled inside an identifier; &, <, >, ", ' as
// entities.
std::string echappeSqlTexte(std::string_view texte);
std::string echappeSqlIdentifiant(std::string_view texte);
std::string echappeHtml(std::string_view texte);

}  // namespace brumex
