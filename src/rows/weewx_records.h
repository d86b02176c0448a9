// The archive records of a month as weewx stores them: each Davis record
// becomes one row of weewx's archive table, at its UTC instant, its values
// converted into one of weewx's unit systems at full precision, with the
// dewpoint, wind chill and heat index that weewx derives itself from live
// data, by its own formulas. doc/weewx.md gives the mapping.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>
#include <vector>

#include "base/export_kind.h"
#include "base/time_zone.h"
#include "station/wlk_file.h"

namespace brumex {

// weewx's unit systems, by the codes its usUnits column holds.
enum class SystemeUnitesWeewx : std::uint8_t { us = 1, metric = 16, metricwx = 17 };

// "US", "METRIC" or "METRICWX", in any case; nothing for another name.
std::optional<SystemeUnitesWeewx> systemeUnitesWeewx(std::string_view nom);
std::string_view nomSystemeUnites(SystemeUnitesWeewx systeme);
constexpr int codeUsUnits(SystemeUnitesWeewx systeme) { return static_cast<int>(systeme); }

// The archive columns a Davis record fills, by their weewx names. Every
// other column of the schema stays NULL.
enum ColonneWeewx : std::size_t {
  kBarometerWx, kInTemp, kOutTemp, kInHumidity, kOutHumidity, kWindSpeedWx, kWindDir, kWindGust,
  kWindGustDir, kRainWx, kRainRate, kRadiation, kUvWx, kEtWx, kDewpoint, kWindchill, kHeatindex,
  kExtraTemp1Wx, kExtraHumid1Wx = kExtraTemp1Wx + 7, kSoilTemp1Wx = kExtraHumid1Wx + 7,
  kSoilMoist1Wx = kSoilTemp1Wx + 4, kLeafTemp1Wx = kSoilMoist1Wx + 4, kLeafWet1Wx = kLeafTemp1Wx + 2,
  kNombreColonnesWeewx = kLeafWet1Wx + 2,
};

inline constexpr std::array<std::string_view, kNombreColonnesWeewx> kNomsColonnesWeewx = {
    "barometer", "inTemp", "outTemp", "inHumidity", "outHumidity", "windSpeed", "windDir",
    "windGust", "windGustDir", "rain", "rainRate", "radiation", "UV", "ET", "dewpoint",
    "windchill", "heatindex",
    "extraTemp1", "extraTemp2", "extraTemp3", "extraTemp4", "extraTemp5", "extraTemp6", "extraTemp7",
    "extraHumid1", "extraHumid2", "extraHumid3", "extraHumid4", "extraHumid5", "extraHumid6", "extraHumid7",
    "soilTemp1", "soilTemp2", "soilTemp3", "soilTemp4",
    "soilMoist1", "soilMoist2", "soilMoist3", "soilMoist4",
    "leafTemp1", "leafTemp2", "leafWet1", "leafWet2",
};

// A value the record does not have (NULL in the database).
inline constexpr double kSansValeurWeewx = std::numeric_limits<double>::quiet_NaN();
inline bool aValeur(double v) { return v == v; }

struct EnregistrementWeewx {
  std::int64_t date_time = 0;  // Unix seconds, UTC, the end of the record's interval
  int intervalle = 0;          // minutes
  std::array<double, kNombreColonnesWeewx> valeurs{};
};

// What the conversion needs of the run's settings.
struct ReglagesWeewx {
  SystemeUnitesWeewx unites = SystemeUnitesWeewx::metricwx;
  FuseauHoraire fuseau;  // the station clock the stamps are read on
  std::array<bool, kNombreCapteurs> capteur_present = capteursParDefaut();
};

// One record's values in the settings' unit system; a sensor marked absent
// and every no-data value are kSansValeurWeewx.
EnregistrementWeewx convertitEnregistrementWeewx(const weatherDataRecord& r, std::int64_t instant, int intervalle,
                                                 const ReglagesWeewx& reglages);

// weewx's derived values in one unit system (NaN when an input is NaN or
// the formula has no value).
double pointDeRoseeWeewx(double temperature, double humidite, SystemeUnitesWeewx systeme);
double refroidissementEolienWeewx(double temperature, double vitesse, SystemeUnitesWeewx systeme);
double indiceDeChaleurWeewx(double temperature, double humidite, SystemeUnitesWeewx systeme);

struct MoisWeewx {
  // In increasing date_time, each instant once.
  std::vector<EnregistrementWeewx> enregistrements;
  // Records left out because an earlier one of the file has their instant.
  std::size_t doublons = 0;
};

// The records of the month `annee`-`mois` of the open file whose day is
// marked in `jours` (1 to 31). The night the clock goes back, the records
// of the repeated hour that come before the place where the stamps go back
// take the offset before the change, the others the offset after it.
MoisWeewx enregistrementsWeewx(FichierWlk& fichier, int annee, int mois, const std::array<bool, 32>& jours,
                               const ReglagesWeewx& reglages);

}  // namespace brumex
