// The units table, the wind-sector names and the conversions of raw archive
// values into the units the user chose. Every conversion works in single
// precision, as the written decimals depend on it.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace brumex {

// Returned when a conversion has no value to give (unit not handled, raw
// value out of range); the rows write it like any number.
inline constexpr float kValeurErreur = -9999.999f;
// The humidity conversion's own error value for a unit it does not handle.
inline constexpr float kValeurErreurHumidite = -999.0f;

struct Unite {
  int code;
  std::string_view cle, symbole, description, type_sql;
};

inline constexpr int kNombreUnites = 47;

inline constexpr std::array<Unite, kNombreUnites> mes_unites = {{
    {0, "f10", "deg.F/10", "dixiemes de degre Fahrenheit", "int DEFAULT NULL"},
    {1, "f", "deg.F", "degre Farenheit", "float DEFAULT NULL"},
    {2, "c10", "deg.C/10", "dixiemes de degre Celsius", "int DEFAULT NULL"},
    {3, "c", "deg.C", "degre Celsius", "float DEFAULT NULL"},
    {4, "k10", "K/10", "dixiemes de Kelvin", "int DEFAULT NULL"},
    {5, "k", "K", "degre Kelvin", "float DEFAULT NULL"},
    {6, "u10", "%/10", "dixiemes de pourcent", "int DEFAULT NULL"},
    {7, "u", "%", "pourcent", "float DEFAULT NULL"},
    {8, "inhg", "inchHg", "pouces de Hg", "float DEFAULT NULL"},
    {9, "inhg1000", "inchHg/1000", "milliemes de pouces de Hg", "int DEFAULT NULL"},
    {10, "hpa", "hPa", "hectoPascal", "float DEFAULT NULL"},
    {11, "hpa10", "hPa/10", "dixiemes de hectoPascal", "int DEFAULT NULL"},
    {12, "mmhg", "mmHg", "millimetres de Hg", "float DEFAULT NULL"},
    {13, "mmhg10", "mmHg/10", "dixiemes de millimetres de Hg", "int DEFAULT NULL"},
    {14, "mph", "mile/h", "mile par heure", "float DEFAULT NULL"},
    {15, "mph10", "mile/10/h", "dixiemes de mile par heure", "int DEFAULT NULL"},
    {16, "kmph", "km/h", "kilometre par heure", "float DEFAULT NULL"},
    {17, "kmph10", "km/10/h", "dixiemes de kilometre par heure", "int DEFAULT NULL"},
    {18, "mps", "m/s", "metre par seconde", "float DEFAULT NULL"},
    {19, "mps10", "m/10/s", "dixiemes de metre par seconde", "int DEFAULT NULL"},
    {20, "kt", "kt", "noeuds", "float DEFAULT NULL"},
    {21, "kt10", "kt/10", "dixiemes de noeuds", "int DEFAULT NULL"},
    {22, "bft", "bft", "Beaufort", "int DEFAULT NULL"},
    {23, "indice", "indice", "indice de direction", "int DEFAULT NULL"},
    {24, "secteur", "secteur", "secteur", "char(5) DEFAULT NULL"},
    {25, "degre", "deg.", "degre", "int DEFAULT NULL"},
    {26, "inch", "in", "pouce", "float DEFAULT NULL"},
    {27, "inch1000", "inch/1000", "milliemes de pouce", "int DEFAULT NULL"},
    {28, "mm", "mm", "millimetre", "float DEFAULT NULL"},
    {29, "mm10", "mm/10", "dixiemes de millimetre", "int DEFAULT NULL"},
    {30, "unused", "inch/h", "pouce par heure", "float DEFAULT NULL"},
    {31, "unused", "inch/1000/h", "dixiemes de pouce par heure", "int DEFAULT NULL"},
    {32, "unused", "mm/h", "millimetre par heure", "float DEFAULT NULL"},
    {33, "unused", "mm/10/h", "dixiemes de millimetre par heure", "int DEFAULT NULL"},
    {34, "unused", "mile", "mile", "float DEFAULT NULL"},
    {35, "unused", "mile/10", "dixiemes de mile", "int DEFAULT NULL"},
    {36, "unused", "m", "metre", "float DEFAULT NULL"},
    {37, "unused", "m/10", "dixiemes de metre", "int DEFAULT NULL"},
    {38, "unused", "km", "kilometre", "float DEFAULT NULL"},
    {39, "unused", "km/10", "dixiemes de kilometre", "int DEFAULT NULL"},
    {40, "unused", "MN", "mille nautique", "float DEFAULT NULL"},
    {41, "unused", "MN/10", "dixiemes de mille nautique", "int DEFAULT NULL"},
    {42, "unused", "min", "minutes", "int DEFAULT NULL"},
    {43, "unused", "ind.UV", "indice UV", "int DEFAULT NULL"},
    {44, "unused", "W/m2", "watts par metre carre", "float DEFAULT NULL"},
    {45, "unused", ".", "sans unite", "int DEFAULT NULL"},
    {46, "unused", "?", "unite inconnue", "char(3) DEFAULT NULL"},
}};

// Sector names by the archive's direction index 0 to 15.
inline constexpr std::array<std::string_view, 16> directions = {
    "N", "NNE", "NE", "ENE", "E", "ESE", "SE", "SSE",
    "S", "SSW", "SW", "WSW", "W", "WNW", "NW", "NNW"};
inline constexpr std::array<std::string_view, 16> directions_fr = {
    "N", "NNE", "NE", "ENE", "E", "ESE", "SE", "SSE",
    "S", "SSO", "SO", "OSO", "O", "ONO", "NO", "NNO"};

// Unit lookups. An unknown key, or the empty text, gives 45 ("sans unite").
int getUnitFromString(std::string_view texte);
// The six families a unit is chosen in, each with its own codes.
enum class FamilleUnite { temperature, humidite, pression, vent_force, vent_direction, precipitation };

// True when `code` is one of the family's units (an unknown name, 45, is in
// none of them).
bool isUniteDeLaFamille(int code, FamilleUnite famille);
// The names a user may give for the family, as the help text spells them,
// separated by ", ".
std::string_view unitesPossibles(FamilleUnite famille);

// The symbol of row `code`; "?" (row 46) for a code outside the table.
std::string_view getNomUnite(int code);
// The SQL type of the unit; empty for a code that is not in the table.
std::string_view getTypeSql(int code);
int getUnitDistanceFromUnit(int unite_vent);
int getUnitIntensitePluieFromUnit(int unite_pluie);
// The decimals of a value of unit `code`: one for the units below, three
// for inch, none for every other. Inline: it runs for most values of every
// row.
inline constexpr std::array<int, 12> kUnitesAUneDecimale = {1, 3, 5, 7, 8, 10, 12, 14, 16, 18, 20, 28};
inline constexpr int kUnitePrecisionInch = 26;
inline int getPrecisionFloat(int code) {
  if (code == kUnitePrecisionInch) return 3;
  constexpr std::uint64_t kUneDecimale = [] {
    std::uint64_t masque = 0;
    for (const int c : kUnitesAUneDecimale) masque |= std::uint64_t{1} << c;
    return masque;
  }();
  return code >= 0 && code < 64 && ((kUneDecimale >> code) & 1u) != 0 ? 1 : 0;
}

// Conversions of raw archive values (the no-data values are tested by the
// callers, before converting).
float getValeurTemperature(std::int16_t r, int unite);   // tenths of deg F
float getValeurDegreJour(std::int16_t r, int unite);     // tenths of degree-day
float getValeurHumidite(std::int16_t r, int unite);      // tenths of percent
float getValeurPression(std::int16_t r, int unite);      // thousandths of inHg
float getValeurVitesseVent(std::int16_t r, int unite);   // tenths of mph
float getValeurDistanceVent(std::int16_t r, int unite);  // tenths of a mile
float getValeurPluie(std::uint16_t motif, int unite);    // collector + tips
float getValeurET(std::int16_t r, int unite);            // thousandths of inch

// Beaufort force (0 to 12) of a speed in knots.
float getForceBeaufort(float noeuds);

// Daily highest rain rate of the first daily summary, stored in hundredths
// of an inch per hour without collector bits.
float getValeurIntensitePluieCentiemes(std::int16_t r, int unite);

// An archive record's hiRainRate holds tips per hour without collector bits:
// the collector is the one of the same record's rain field, unless the rate
// carries collector bits of its own.
std::uint16_t motifIntensiteAvecCollecteur(std::uint16_t hiRainRate, std::uint16_t rain);

// The sector's name, English for locale 'e', French otherwise; empty for an
// index outside 0 to 15.
std::string_view getNomDirection(int secteur, char locale);

// Both -32768 and 32767 mean that no temperature was recorded.
bool isTemperatureAbsente(std::int16_t r);

}  // namespace brumex
