// The fields of a wdata row, in column order, for any row sink: the typed
// row the writers take (LigneTypee), or a format's own text written in
// place (the CSV lines of writers/csv_writer.h, in the record loop or on
// worker threads). A sink L gives, found by overload:
//   commenceLigneWdata(L&)
//   ajouteDateHeure(L&, int annee, int mois, int jour, int minutes, std::int64_t instant)
//   ajouteNombre(L&, int decimales, float valeur)   printf "%.*f" of the value
//   ajouteEntier(L&, std::int64_t valeur)
//   ajouteTexte(L&, std::string_view texte)          valid until the row is written
//   ajouteValeurManquante(L&)
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "rows/measured_rows.h"
#include "rows/row_sink.h"
#include "station/no_data.h"
#include "station/units.h"

namespace brumex {

namespace champs_wdata {

constexpr int kMinutesParJour = 1440;

// Positions in the wdata catalogue (also the indices of the statistics).
enum PositionWdata : std::size_t {
  kOutsideTemp = 1, kHiOutsideTemp = 2, kLowOutsideTemp = 3, kInsideTemp = 4, kBarometer = 5,
  kOutsideHum = 6, kInsideHum = 7, kRain = 8, kHiRainRate = 9, kWindSpeed = 10,
  kHiWindSpeed = 11, kWindDirection = 12, kHiWindDirection = 13, kNumWindSamples = 14,
  kSolarRad = 15, kHisolarRad = 16, kET = 17, kUV = 18, kHiUV = 19, kForecast = 20,
  kLeafTemp1 = 22, kLeafWetness1 = 26, kSoilTemp1 = 30, kSoilMoisture1 = 36,
  kExtraTemp1 = 42, kExtraHum1 = 49,
};

constexpr int kUniteIndice = 23, kUniteSecteur = 24, kUniteDegre = 25;
constexpr int kUniteWm2 = 44, kUniteIndiceUv = 43;

inline bool isDirectionConnue(int unite) {
  return unite == kUniteIndice || unite == kUniteSecteur || unite == kUniteDegre;
}

}  // namespace champs_wdata

// The LigneTypee sink.
inline void commenceLigneWdata(LigneTypee& ligne) { ligne.vide(SorteDonnees::wdata); }
inline void ajouteDateHeure(LigneTypee& ligne, int annee, int mois, int jour, int minutes, std::int64_t instant) {
  ligne.ajoute(Champ::dateHeure(annee, mois, jour, minutes, instant));
}

namespace champs_wdata {

template <typename L>
void ajouteStat(L& ligne, const StatParametre& stat,
                int decimales) {
  if (isStatSansValeur(stat)) {
    ajouteValeurManquante(ligne);
  } else {
    ajouteNombre(ligne, decimales, stat.valeur);
  }
}

template <typename L>
void ajouteDirection(L& ligne, int code, int unite,
                     char locale) {
  if (code > 15) {
    ajouteValeurManquante(ligne);
    return;
  }
  switch (unite) {
    case kUniteIndice: ajouteEntier(ligne, code); break;
    case kUniteSecteur: ajouteTexte(ligne, getNomDirection(code, locale)); break;
    case kUniteDegre: ajouteNombre(ligne, 0, static_cast<float>(code) * 22.5f); break;
    default: ajouteTexte(ligne, ""); break;
  }
}

// 8-bit temperatures: whole deg F plus 90.
template <typename L>
void ajouteTemperature8(L& ligne, std::uint8_t octet,
                        int unite) {
  if (octet == kAbsentOctet) {
    ajouteValeurManquante(ligne);
  } else {
    const auto dixiemes = static_cast<std::int16_t>(octet * 10 - 900);
    ajouteNombre(ligne, getPrecisionFloat(unite), getValeurTemperature(dixiemes, unite));
  }
}

template <typename L>
void ajouteOctet(L& ligne, std::uint8_t octet) {
  if (octet == kAbsentOctet) {
    ajouteValeurManquante(ligne);
  } else {
    ajouteEntier(ligne, octet);
  }
}

template <typename L>
void ajouteTemperature16(L& ligne, std::int16_t brut,
                         int unite) {
  if (isTemperatureAbsente(brut)) {
    ajouteValeurManquante(ligne);
  } else {
    ajouteNombre(ligne, getPrecisionFloat(unite), getValeurTemperature(brut, unite));
  }
}

template <typename L>
void ajouteHumidite16(L& ligne, std::int16_t brut,
                      int unite) {
  if (brut == kAbsent16) {
    ajouteValeurManquante(ligne);
  } else {
    ajouteNombre(ligne, getPrecisionFloat(unite), getValeurHumidite(brut, unite));
  }
}

// The eleven groups of a row, in column order.
template <typename L>
void ajouteGroupes(L& ligne, const Catalogue& cat,
                   const ReglagesLignes& cfg, const StatsWdata& stats,
                   const weatherDataRecord& r) {
  const auto& w = cat.wdata;
  // temperature
  if (w[kOutsideTemp].inclus) ajouteTemperature16(ligne, r.outsideTemp, w[kOutsideTemp].unite);
  if (w[kHiOutsideTemp].inclus) {
    ajouteStat(ligne, stats[kHiOutsideTemp], getPrecisionFloat(w[kHiOutsideTemp].unite));
  }
  if (w[kLowOutsideTemp].inclus) {
    ajouteStat(ligne, stats[kLowOutsideTemp], getPrecisionFloat(w[kLowOutsideTemp].unite));
  }
  if (w[kInsideTemp].inclus) ajouteTemperature16(ligne, r.insideTemp, w[kInsideTemp].unite);
  // pressure
  if (w[kBarometer].inclus) {
    if (r.barometer == kAbsent16) {
      ajouteValeurManquante(ligne);
    } else {
      const int unite = w[kBarometer].unite;
      ajouteNombre(ligne, getPrecisionFloat(unite), getValeurPression(r.barometer, unite));
    }
  }
  // humidity
  if (w[kOutsideHum].inclus) ajouteHumidite16(ligne, r.outsideHum, w[kOutsideHum].unite);
  if (w[kInsideHum].inclus) ajouteHumidite16(ligne, r.insideHum, w[kInsideHum].unite);
  // rain
  if (w[kRain].inclus) ajouteStat(ligne, stats[kRain], 3);
  if (w[kHiRainRate].inclus) ajouteStat(ligne, stats[kHiRainRate], 3);
  // wind
  if (w[kWindSpeed].inclus) {
    const int unite = w[kWindSpeed].unite;
    if (r.windSpeed == kAbsent16) {
      ajouteValeurManquante(ligne);
    } else {
      ajouteNombre(ligne, getPrecisionFloat(unite), getValeurVitesseVent(r.windSpeed, unite));
    }
  }
  if (w[kHiWindSpeed].inclus) {
    ajouteStat(ligne, stats[kHiWindSpeed], getPrecisionFloat(w[kHiWindSpeed].unite));
  }
  // direction
  if (w[kWindDirection].inclus) {
    ajouteDirection(ligne, r.windDirection, w[kWindDirection].unite, cfg.locale);
  }
  if (w[kHiWindDirection].inclus) {
    ajouteDirection(ligne, stats[kHiWindSpeed].direction_max, w[kHiWindDirection].unite,
                    cfg.locale);
  }
  // transmission
  if (w[kNumWindSamples].inclus) ajouteStat(ligne, stats[kNumWindSamples], 0);
  // solar
  if (w[kSolarRad].inclus) {
    if (r.solarRad == kAbsent16) {
      ajouteValeurManquante(ligne);
    } else {
      ajouteEntier(ligne, r.solarRad);
    }
  }
  if (w[kHisolarRad].inclus) ajouteStat(ligne, stats[kHisolarRad], 0);
  if (w[kET].inclus) ajouteStat(ligne, stats[kET], getPrecisionFloat(w[kET].unite));
  // UV
  if (w[kUV].inclus) ajouteOctet(ligne, r.UV);
  if (w[kHiUV].inclus) ajouteStat(ligne, stats[kHiUV], 0);
  // forecast
  if (w[kForecast].inclus) ajouteOctet(ligne, r.forecast);
  // extra sensors
  for (std::size_t i = 0; i < r.leafTemp.size(); ++i) {
    if (w[kLeafTemp1 + i].inclus) ajouteTemperature8(ligne, r.leafTemp[i], w[kLeafTemp1 + i].unite);
  }
  for (std::size_t i = 0; i < r.leafWetness.size(); ++i) {
    if (w[kLeafWetness1 + i].inclus) ajouteOctet(ligne, r.leafWetness[i]);
  }
  for (std::size_t i = 0; i < r.soilTemp.size(); ++i) {
    if (w[kSoilTemp1 + i].inclus) ajouteTemperature8(ligne, r.soilTemp[i], w[kSoilTemp1 + i].unite);
  }
  for (std::size_t i = 0; i < r.soilMoisture.size(); ++i) {
    if (w[kSoilMoisture1 + i].inclus) ajouteOctet(ligne, r.soilMoisture[i]);
  }
  for (std::size_t i = 0; i < r.extraTemp.size(); ++i) {
    if (w[kExtraTemp1 + i].inclus) ajouteTemperature8(ligne, r.extraTemp[i], w[kExtraTemp1 + i].unite);
  }
  for (std::size_t i = 0; i < r.extraHum.size(); ++i) {
    const auto& p = w[kExtraHum1 + i];
    if (!p.inclus) continue;
    if (r.extraHum[i] == kAbsentOctet) {
      ajouteValeurManquante(ligne);
    } else {
      const auto dixiemes = static_cast<std::int16_t>(r.extraHum[i] * 10);
      ajouteNombre(ligne, getPrecisionFloat(p.unite), getValeurHumidite(dixiemes, p.unite));
    }
  }
}

// The record stamped 24:00 is 00:00 of the next day (of the next month, of
// the next year).
template <typename L>
void ajouteLigne(L& ligne, const ContexteWdata& ctx, const StatsWdata& stats, int jour,
                 const weatherDataRecord& r, std::int64_t t) {
  commenceLigneWdata(ligne);
  if (ctx.cfg->avec_id_station) ajouteTexte(ligne, ctx.station);
  int heure = r.packedTime / 60;
  const int minute = r.packedTime % 60;
  int annee = ctx.annee, mois = ctx.mois, jour_date = jour;
  if (r.packedTime == kMinutesParJour) {
    heure = 0;
    if (jour >= ctx.dernier_jour) {
      annee = ctx.annee_suivante;
      mois = ctx.mois_suivant;
      jour_date = 1;
    } else {
      jour_date = jour + 1;
    }
  }
  ajouteDateHeure(ligne, annee, mois, jour_date, heure * 60 + minute, t);
  ajouteGroupes(ligne, *ctx.cat, *ctx.cfg, stats, r);
}

}  // namespace champs_wdata

// The row of an interval of `stats`: `r` its last record under the stamp of
// the interval's end, `jour` the day block of that end, `instant` its Unix
// time.
template <typename L>
void construitLigneWdata(L& ligne, const ContexteWdata& ctx, const StatsWdata& stats, int jour,
                         const weatherDataRecord& r, std::int64_t instant) {
  champs_wdata::ajouteLigne(ligne, ctx, stats, jour, r, instant);
}

}  // namespace brumex
