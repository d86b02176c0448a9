// Unit lookups and the conversions of raw archive values. The arithmetic is
// kept in float, in the order written, because the printed decimals of a few
// values depend on it; the offsets marked "double" are added in double and
// rounded once to float.
#include "station/units.h"

#include <algorithm>
#include <string>

#include "base/export_kind.h"
#include "base/text.h"

namespace brumex {

namespace {

constexpr float kMetresParMile = 1609.344f;
constexpr float kMetresParMilleNautique = 1852.0f;
// Outside the code range of every family in kFamilles, so isUniteDeLaFamille refuses it and a
// missing or misspelt unit cannot pass as a real one.
constexpr int kUniteAbsente = 45;

struct CorrespondanceUnite {
  int depuis, vers;
};

// Wind speed unit -> wind run unit.
constexpr std::array<CorrespondanceUnite, 9> kDistanceDuVent = {{
    {14, 34}, {15, 35}, {16, 38}, {17, 39}, {18, 36}, {19, 37}, {20, 40}, {21, 41}, {22, 40},
}};
// Code 35 leaves the raw tenths of a mile as they are in getValeurDistanceVent.
constexpr int kDistanceParDefaut = 35;

// Rain amount unit -> rain rate unit.
constexpr std::array<CorrespondanceUnite, 4> kIntensiteDeLaPluie = {{
    {26, 30}, {27, 31}, {28, 32}, {29, 33},
}};
constexpr int kIntensiteParDefaut = 31;

int correspondance(const auto& table, int code, int defaut) {
  for (const auto& c : table)
    if (c.depuis == code) return c.vers;
  return defaut;
}

float versFloat(double valeur) { return static_cast<float>(valeur); }

// 770 gives 77.0 deg F, then 45 / 1.8 = 25 deg C.
float celsiusDepuisDixiemesF(float r) {
  const float f = r / 10.0f;
  return (f - 32.0f) / 1.8f;
}

// Tip size of each collector, per rain unit (amount and rate units share
// their factors: a rate counts tips per hour).
float pluieCollecteur01Pouce(float t, int unite) {
  switch (unite) {
    case 26: case 30: return t * 0.1f;
    case 27: case 31: return t * 100.0f;
    case 28: case 32: return t * 2.54f;
    case 29: case 33: return t * 25.4f;
    default: return t * 0.1f;
  }
}

float pluieCollecteur001Pouce(float t, int unite) {
  switch (unite) {
    case 26: case 30: return t * 0.01f;
    case 27: case 31: return t * 10.0f;
    case 28: case 32: return t * 0.254f;
    case 29: case 33: return t * 2.54f;
    default: return t * 1.0f;
  }
}

float pluieCollecteur02Mm(float t, int unite) {
  // Tips are multiplied before the division by 25.4, and that order decides the last float digits:
  // 5 tips are 1 mm, or 1 / 25.4 = 0.0394 inch.
  switch (unite) {
    case 26: case 30: return t * 0.2f / 25.4f;
    case 27: case 31: return t * 200.0f / 25.4f;
    case 28: case 32: return t * 0.2f;
    case 29: case 33: return t * 2.0f;
    default: return t * 0.2f;
  }
}

}  // namespace

int getUnitFromString(std::string_view texte) {
  if (texte.empty()) return kUniteAbsente;
  // Only the searched text is lowered, so a key of mes_unites has to be in lower case to be found.
  const std::string cle = enMinuscules(texte);
  for (const Unite& u : mes_unites)
    if (u.cle == cle) return u.code;
  return kUniteAbsente;
}

namespace {

struct DescriptionFamille {
  FamilleUnite famille;
  int premier, dernier;  // codes of the family, a range of the table
  // Text for the user only, not in code order: the temperature list starts with C, while code 0 is
  // the raw tenths of deg F.
  std::string_view noms;
};

constexpr std::array<DescriptionFamille, 6> kFamilles = {{
    {FamilleUnite::temperature, 0, 5, "C, F, K, C10, F10, K10"},
    {FamilleUnite::humidite, 6, 7, "U, U10"},
    {FamilleUnite::pression, 8, 13, "hpa, mmHg, inHg, hpa10, mmHg10, inHg1000"},
    {FamilleUnite::vent_force, 14, 22, "kmph, mps, Kt, Mph, Bft, kmph10, mps10, Kt10, Mph10"},
    {FamilleUnite::vent_direction, 23, 25, "secteur, degre, indice"},
    {FamilleUnite::precipitation, 26, 29, "mm, inch, mm10, inch1000"},
}};

const DescriptionFamille& description(FamilleUnite famille) {
  for (const DescriptionFamille& d : kFamilles)
    if (d.famille == famille) return d;
  return kFamilles[0];
}

}  // namespace

// The ranges cover codes 0 to 29; the rain rate codes (30 to 33) and wind run codes (34 to 41)
// belong to no family and are always refused here.
bool isUniteDeLaFamille(int code, FamilleUnite famille) {
  const DescriptionFamille& d = description(famille);
  return code >= d.premier && code <= d.dernier;
}

std::string_view unitesPossibles(FamilleUnite famille) { return description(famille).noms; }

// Takes the code as a position in mes_unites, where getTypeSql searches by code: the entry for
// code n must stay at index n. A code out of range gets the symbol of the last entry.
std::string_view getNomUnite(int code) {
  if (code < 0 || code >= kNombreUnites) return mes_unites[kNombreUnites - 1].symbole;
  return mes_unites[static_cast<std::size_t>(code)].symbole;
}

std::string_view getTypeSql(int code) {
  for (const Unite& u : mes_unites)
    if (u.code == code) return u.type_sql;
  return {};
}

// The code returned is meant for getValeurDistanceVent: speed in m/s (18) gives a run in metres
// (36), and Beaufort (22), which has no distance of its own, shares nautical miles (40) with
// knots.
int getUnitDistanceFromUnit(int unite_vent) {
  return correspondance(kDistanceDuVent, unite_vent, kDistanceParDefaut);
}

int getUnitIntensitePluieFromUnit(int unite_pluie) {
  return correspondance(kIntensiteDeLaPluie, unite_pluie, kIntensiteParDefaut);
}

// No-data markers are converted like any reading, so isTemperatureAbsente has to be asked first.
float getValeurTemperature(std::int16_t r, int unite) {
  const float brut = r;
  const float c = celsiusDepuisDixiemesF(brut);
  switch (unite) {
    case 0: return brut;
    case 1: return brut / 10.0f;
    // The 0.5 makes a later cut to a whole number round a positive value: 725 is 22.5 deg C and
    // gives 225.5, cut to 225.
    case 2: return c * 10.0f + 0.5f;
    case 3: return c;
    case 4: return versFloat(static_cast<double>(c) + 273.15) * 10.0f + 0.5f;
    case 5: return versFloat(static_cast<double>(c) + 273.15);
    default: return kValeurErreur;
  }
}

float getValeurDegreJour(std::int16_t r, int unite) {
  // Zero must leave before the offsets: in unit 3 it would otherwise come out as -17.78 + 18.3,
  // about 0.5. It also gives 0 for an unknown unit.
  if (r == 0) return 0.0f;
  const float brut = r;
  const float c = celsiusDepuisDixiemesF(brut);
  switch (unite) {
    case 0: return brut;
    case 1: return brut / 10.0f;
    case 2: return versFloat(static_cast<double>(c * 10.0f + 0.5f) + 183.3);
    case 3: return versFloat(static_cast<double>(c) + 18.3);
    case 4: return versFloat(static_cast<double>(c * 10.0f + 0.5f) + 183.3 + 2731.5);
    case 5: return versFloat(static_cast<double>(c) + 18.33 + 273.15);
    default: return kValeurErreur;
  }
}

// Two different failure values: a negative reading gives kValeurErreur, an unknown unit
// kValeurErreurHumidite.
float getValeurHumidite(std::int16_t r, int unite) {
  if (r < 0) return kValeurErreur;
  const float brut = r;
  switch (unite) {
    case 6: return brut;
    case 7: return brut / 10.0f;
    default: return kValeurErreurHumidite;
  }
}

// Raw thousandths of inHg: 29920 is 29.92 inHg, 759.97 mmHg (12) or 1013.2 hPa (10). The
// plausibility checks repeat these two factors in kHpaParMillieme, so both must change together.
float getValeurPression(std::int16_t r, int unite) {
  if (r < 0) return kValeurErreur;
  const float brut = r;
  switch (unite) {
    case 8: return brut / 1000.0f;
    case 9: return brut;
    case 10: return brut * 0.0254f / 0.7500617f;
    case 11: return brut * 0.254f / 0.7500617f;
    case 12: return brut * 0.0254f;
    case 13: return brut * 0.254f;
    default: return kValeurErreur;
  }
}

// Each threshold is the first speed of the next force: 10.9 knots is below 11 and gives 3, 11
// gives 4, and 64 or more passes the whole table and gives 12.
float getForceBeaufort(float noeuds) {
  constexpr std::array<float, 12> kSeuils = {1, 4, 7, 11, 17, 22, 28, 34, 41, 48, 56, 64};
  for (std::size_t force = 0; force < kSeuils.size(); ++force)
    if (noeuds < kSeuils[force]) return static_cast<float>(force);
  return 12.0f;
}

float getValeurVitesseVent(std::int16_t r, int unite) {
  const float brut = r;
  // A negative reading comes back unchanged, not as kValeurErreur as in the pressure and distance
  // conversions; a caller has to test the sign.
  if (r < 0) return brut;
  const float mph = brut / 10.0f;
  switch (unite) {
    case 14: return mph;
    case 15: return brut;
    case 16: return mph * kMetresParMile / 1000.0f;
    case 17: return brut * kMetresParMile / 1000.0f;
    case 18: return mph * kMetresParMile / 3600.0f;
    case 19: return brut * kMetresParMile / 3600.0f;
    case 20: return mph * kMetresParMile / kMetresParMilleNautique;
    case 21: return brut * kMetresParMile / kMetresParMilleNautique;
    // Beaufort goes through knots: raw 100 is 10 mph, 8.69 knots, force 3.
    case 22: return getForceBeaufort(mph * kMetresParMile / kMetresParMilleNautique);
    default: return kValeurErreur;
  }
}

float getValeurDistanceVent(std::int16_t r, int unite) {
  if (r < 0) return kValeurErreur;
  const float brut = r;
  const float miles = brut / 10.0f;
  switch (unite) {
    case 34: return miles;
    case 35: return brut;
    case 36: return miles * kMetresParMile;
    case 37: return brut * kMetresParMile;
    case 38: return miles * kMetresParMile / 1000.0f;
    case 39: return brut * kMetresParMile / 1000.0f;
    case 40: return miles * kMetresParMile / kMetresParMilleNautique;
    case 41: return brut * kMetresParMile / kMetresParMilleNautique;
    default: return kValeurErreur;
  }
}

float getValeurPluie(std::uint16_t motif, int unite) {
  const float basculements = static_cast<float>(motif & 0x0FFFu);
  switch (motif & 0xF000u) {
    case 0x0000u: return pluieCollecteur01Pouce(basculements, unite);
    case 0x1000u: return pluieCollecteur001Pouce(basculements, unite);
    case 0x2000u: return pluieCollecteur02Mm(basculements, unite);
    default: return kValeurErreur;
  }
}

float getValeurET(std::int16_t r, int unite) {
  if (r < 0) return kValeurErreur;
  const float brut = r;
  switch (unite) {
    case 26: return brut / 1000.0f;
    case 27: return brut;
    case 28: return brut * 0.0254f;
    case 29: return brut * 0.254f;
    default: return kValeurErreur;
  }
}

// Takes plain hundredths of an inch per hour, without collector bits: 50 gives 12.7 mm/h in unit
// 32.
float getValeurIntensitePluieCentiemes(std::int16_t r, int unite) {
  if (r < 0) return kValeurErreur;
  const float brut = r;
  switch (unite) {
    case 30: return brut / 100.0f;
    case 31: return brut * 10.0f;
    case 32: return brut * 0.254f;
    case 33: return brut * 2.54f;
    default: return kValeurErreur;
  }
}

// A rate without collector bits borrows those of the rain amount: 0x000A with rain 0x1003 becomes
// 0x100A, 10 tips of 0.01 inch. Left alone it would be read as 0.1 inch tips, ten times too much.
std::uint16_t motifIntensiteAvecCollecteur(std::uint16_t hiRainRate, std::uint16_t rain) {
  if ((hiRainRate & 0xF000u) != 0) return hiRainRate;
  return static_cast<std::uint16_t>((rain & 0xF000u) | (hiRainRate & 0x0FFFu));
}

std::string_view getNomDirection(int secteur, char locale) {
  // The size of directions guards both tables, so directions_fr must be at least as long.
  if (secteur < 0 || secteur >= static_cast<int>(directions.size())) return {};
  const auto i = static_cast<std::size_t>(secteur);
  return locale == 'e' ? directions[i] : directions_fr[i];
}

// Temperatures can be truly negative, so the sign test used for the other quantities cannot serve;
// only the two extremes of the type mean no data.
bool isTemperatureAbsente(std::int16_t r) { return r == -32768 || r == 32767; }

}  // namespace brumex
