// The plausibility checks of a month's archive records: each value within
// the limits of its sensor (range), no value leaving both its neighbours in
// the same direction by more than a step (a spike), no sensor holding one
// value for hours (stuck), and each record agreeing with itself (a high
// below the mean, a gust below the mean speed). The checks run once per
// month over its records, with the edges of the neighbour months when the
// period holds them, and give each record the quantities that failed;
// with the action "manquant" the reader of the month file then gives those
// fields their no-data marker as each record is read, so that every export
// leaves them out.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "station/wlk_file.h"

namespace brumex {

// The quantities checked, in the order of their configuration names.
enum class Grandeur : int { temperature_ext, temperature_int, humidite, pression, vent, pluie_intensite, rayonnement, uv };
inline constexpr std::size_t kNombreGrandeurs = 8;
inline constexpr std::array<std::string_view, kNombreGrandeurs> kNomsGrandeurs = {
    "temperature_ext", "temperature_int", "humidite", "pression", "vent", "pluie_intensite", "rayonnement", "uv"};

// The checks, in the report's column order.
enum class Controle : int { limites, saut, bloque, coherence };
inline constexpr std::size_t kNombreControles = 4;

struct LimitesGrandeur {
  double min = 0.0, max = 0.0;
  bool operator==(const LimitesGrandeur&) const = default;
};

// Limits in deg C, %, hPa (sea level), m/s, mm/h, W/m2 and UV index: the
// published ranges of the Davis Vantage sensors.
inline constexpr std::array<LimitesGrandeur, kNombreGrandeurs> kLimitesParDefaut = {{
    {-40.0, 65.0}, {0.0, 60.0}, {1.0, 100.0}, {880.0, 1080.0}, {0.0, 80.0}, {0.0, 2000.0}, {0.0, 1800.0}, {0.0, 16.0}}};
// The quantities whose spikes are looked for, and their default step (0:
// none).
inline constexpr std::array<bool, kNombreGrandeurs> kAvecSaut = {true, false, true, true, false, false, false, false};
inline constexpr std::array<double, kNombreGrandeurs> kSautsParDefaut = {3.0, 0.0, 20.0, 3.0, 0.0, 0.0, 0.0, 0.0};
inline constexpr double kBloqueHeuresParDefaut = 6.0;
// A wind speed and gust of zero for this long while the pressure moves by
// at least kPressionQuiBouge: an anemometer that stopped.
inline constexpr double kVentBloqueHeures = 48.0;
inline constexpr double kPressionQuiBouge = 1.0;  // hPa
// Fog holds the humidity at saturation for hours: a humidity this high
// (percent) is never called stuck.
inline constexpr double kHumiditeSaturee = 98.0;

// What the checks use, built by the run from its configuration.
struct ReglagesControles {
  std::array<LimitesGrandeur, kNombreGrandeurs> limites = kLimitesParDefaut;
  std::array<double, kNombreGrandeurs> sauts = kSautsParDefaut;
  double bloque_heures = kBloqueHeuresParDefaut;
  // Values failing a check are read as missing (qc.action=manquant).
  bool retire = false;
};

// What the checks found in one record: the quantities that failed any
// check (bits of Grandeur), the checks failed (bits of Controle), and the
// quantities out of their limits.
struct MarquesControle {
  std::uint8_t grandeurs = 0, controles = 0, hors_limites = 0;
  bool operator==(const MarquesControle&) const = default;
};

inline constexpr std::uint8_t bitGrandeur(Grandeur g) { return static_cast<std::uint8_t>(1u << static_cast<int>(g)); }
inline constexpr std::uint8_t bitControle(Controle c) { return static_cast<std::uint8_t>(1u << static_cast<int>(c)); }

// The marks of every archive record of one month file, by day and place.
class ControlesMois {
 public:
  ControlesMois(bool retire, std::array<std::uint32_t, kNombreJoursIndex + 1> debut, std::vector<MarquesControle> marques)
      : retire_(retire), debut_(debut), marques_(std::move(marques)) {}
  // Record i (0 for the day's first archive record) of day `jour`; no mark
  // outside the file.
  MarquesControle marques(int jour, int i) const {
    if (jour < 1 || jour >= kNombreJoursIndex || i < 0) return {};
    const std::uint32_t place = debut_[static_cast<std::size_t>(jour)] + static_cast<std::uint32_t>(i);
    return place < debut_[static_cast<std::size_t>(jour) + 1] ? marques_[place] : MarquesControle{};
  }
  bool retire() const { return retire_; }
  // The marks of the neighbour months' records that the checks read (null
  // without that neighbour): a reader of a neighbour's boundary day for
  // this month attaches them to that file.
  const std::shared_ptr<const ControlesMois>& precedent() const { return precedent_; }
  const std::shared_ptr<const ControlesMois>& suivant() const { return suivant_; }
  void bords(std::shared_ptr<const ControlesMois> precedent, std::shared_ptr<const ControlesMois> suivant) {
    precedent_ = std::move(precedent);
    suivant_ = std::move(suivant);
  }

 private:
  bool retire_;
  std::shared_ptr<const ControlesMois> precedent_, suivant_;
  std::array<std::uint32_t, kNombreJoursIndex + 1> debut_;
  std::vector<MarquesControle> marques_;
};

// The days at each end of a neighbour month that the checks read.
int joursDeBord(const ReglagesControles& reglages);

// The checks over the records of days 1 to `dernier_jour` of `mois` (the
// days the month has), with the last days of `precedent` and the first of
// `suivant` (null: none) so that a spike or a stuck run at a month end is
// seen whole; `jours_precedent` is the number of days of the previous
// month. The month's records receive their marks, and so do the
// neighbours' records read (precedent(), suivant()). The files are read
// without moving their streams.
std::shared_ptr<const ControlesMois> calculeControles(const ReglagesControles& reglages, const FichierWlk& mois,
                                                      int dernier_jour, const FichierWlk* precedent,
                                                      int jours_precedent, const FichierWlk* suivant);

// The fields of the quantities marked take their no-data markers (the
// direction of a gust goes with its speed).
void retireValeursDouteuses(MarquesControle marques, weatherDataRecord& r);

}  // namespace brumex
