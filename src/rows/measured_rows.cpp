// The record loop of the measured data: which archive records are processed,
// their time and UTC offset, the interval statistics and the wdata row written
// at every multiple of the export interval.
#include "rows/measured_rows.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <utility>

#include "station/units.h"
#include "base/period.h"
#include "base/time_base.h"

namespace brumex {

namespace {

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

constexpr std::string_view kAlerteDirection1 =
    "Warning: weatherDataRecord: unite1 de direction de vent inconnue !!";
constexpr std::string_view kAlerteDirection2 =
    "Warning: weatherDataRecord: unite2 de direction de vent inconnue !!";

bool isDirectionConnue(int unite) {
  return unite == kUniteIndice || unite == kUniteSecteur || unite == kUniteDegre;
}

bool isTypeExportAvecEnregistrements(TypeExport type) {
  return type == TypeExport::wdata || type == TypeExport::resume3 || type == TypeExport::all || type == TypeExport::resume123;
}

// Feeds every aggregated column that the run exports with one record.
void accumuleStatistiques(StatsWdata& stats, const Catalogue& cat, const weatherDataRecord& r) {
  const auto& w = cat.wdata;
  if (w[kHiOutsideTemp].inclus) {
    getValeurMaximale(stats, r.hiOutsideTemp, w[kHiOutsideTemp].unite, kHiOutsideTemp,
                      kSansDirection);
  }
  if (w[kLowOutsideTemp].inclus) {
    getValeurMinimale(stats, r.lowOutsideTemp, w[kLowOutsideTemp].unite, kLowOutsideTemp);
  }
  if (w[kRain].inclus) {
    getValeurCumulee(stats, static_cast<std::int16_t>(r.rain), w[kRain].unite, kRain);
  }
  if (w[kHiRainRate].inclus) {
    // The rate holds tips per hour of the collector named by the rain field;
    // without a rain field there is no collector to convert it with.
    const bool sans_collecteur = (r.hiRainRate & 0xF000u) == 0 && r.rain == kMotifAbsent;
    const std::uint16_t motif = sans_collecteur
                                    ? kMotifAbsent
                                    : motifIntensiteAvecCollecteur(r.hiRainRate, r.rain);
    getValeurMaximale(stats, static_cast<std::int16_t>(motif), w[kHiRainRate].unite,
                      kHiRainRate, kSansDirection);
  }
  if (w[kHiWindSpeed].inclus) {
    getValeurMaximale(stats, r.hiWindSpeed, w[kHiWindSpeed].unite, kHiWindSpeed,
                      r.hiWindDirection);
  }
  if (w[kNumWindSamples].inclus) {
    getValeurCumulee(stats, r.numWindSamples, w[kNumWindSamples].unite, kNumWindSamples);
  }
  if (w[kHisolarRad].inclus) {
    getValeurMaximale(stats, r.hisolarRad, kUniteWm2, kHisolarRad, kSansDirection);
  }
  if (w[kET].inclus) getValeurCumulee(stats, r.ET, w[kET].unite, kET);
  if (w[kHiUV].inclus) {
    const std::int16_t uv = r.hiUV == kAbsentOctet ? kAbsent16 : r.hiUV;
    getValeurMaximale(stats, uv, kUniteIndiceUv, kHiUV, kSansDirection);
  }
}

// The warnings of a record, after its statistics are fed (the gust's
// direction is the interval's so far).
bool isAlerteRafalePossible(const Catalogue& cat) {
  const auto& w = cat.wdata;
  return w[kHiWindDirection].inclus && !isDirectionConnue(w[kHiWindDirection].unite);
}

void avertitDirections(const StatsWdata& stats, const Catalogue& cat, const weatherDataRecord& r,
                       JournalTraitement& journal) {
  const auto& w = cat.wdata;
  // The warnings of a direction unit that has no text: once per record that
  // has a direction, whether or not the record closes a row.
  if (w[kWindDirection].inclus && !isDirectionConnue(w[kWindDirection].unite) &&
      r.windDirection <= 15) {
    ecritLigneDansFichierLog(journal, kAlerteDirection1);
  }
  if (isAlerteRafalePossible(cat) && stats[kHiWindSpeed].direction_max <= 15) {
    ecritLigneDansFichierLog(journal, kAlerteDirection2);
  }
}

void ajouteStat(LigneTypee& ligne, const StatParametre& stat,
                int decimales) {
  if (isStatSansValeur(stat)) {
    ajouteValeurManquante(ligne);
  } else {
    ajouteNombre(ligne, decimales, stat.valeur);
  }
}

void ajouteDirection(LigneTypee& ligne, int code, int unite,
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
void ajouteTemperature8(LigneTypee& ligne, std::uint8_t octet,
                        int unite) {
  if (octet == kAbsentOctet) {
    ajouteValeurManquante(ligne);
  } else {
    const auto dixiemes = static_cast<std::int16_t>(octet * 10 - 900);
    ajouteNombre(ligne, getPrecisionFloat(unite), getValeurTemperature(dixiemes, unite));
  }
}

void ajouteOctet(LigneTypee& ligne, std::uint8_t octet) {
  if (octet == kAbsentOctet) {
    ajouteValeurManquante(ligne);
  } else {
    ajouteEntier(ligne, octet);
  }
}

void ajouteTemperature16(LigneTypee& ligne, std::int16_t brut,
                         int unite) {
  if (isTemperatureAbsente(brut)) {
    ajouteValeurManquante(ligne);
  } else {
    ajouteNombre(ligne, getPrecisionFloat(unite), getValeurTemperature(brut, unite));
  }
}

void ajouteHumidite16(LigneTypee& ligne, std::int16_t brut,
                      int unite) {
  if (brut == kAbsent16) {
    ajouteValeurManquante(ligne);
  } else {
    ajouteNombre(ligne, getPrecisionFloat(unite), getValeurHumidite(brut, unite));
  }
}

// The eleven groups of a row, in column order.
void ajouteGroupes(LigneTypee& ligne, const Catalogue& cat,
                   const ConfigTraitement& cfg, const StatsWdata& stats,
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
    ajouteNombre(ligne, getPrecisionFloat(unite), getValeurVitesseVent(r.windSpeed, unite));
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
void construitLigneWdata(LigneTypee& ligne, const ContexteWdata& ctx, const StatsWdata& stats, int jour,
                         const weatherDataRecord& r, std::int64_t t) {
  ligne.vide(SorteDonnees::wdata);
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
  ligne.ajoute(Champ::dateHeure(annee, mois, jour_date, heure * 60 + minute, t));
  ajouteGroupes(ligne, *ctx.cat, *ctx.cfg, stats, r);
}

// The row of the record that closes an interval, built here, or left to a
// sink that makes the wdata rows apart.
void ecritLigneWdata(EtatMesures& etat, SortieLignes& sortie, int jour, int indice, const weatherDataRecord& r,
                     std::int64_t t) {
  if (sortie.prendLigneWdataAPart(PositionEnregistrement{jour, indice})) return;
  etat.contexte.station = sortie.station;
  construitLigneWdata(etat.ligne, etat.contexte, etat.mes_params_stats_wdata, jour, r, t);
  sortie.recoit(etat.ligne);
}

std::int64_t instantEnregistrement(EtatMesures& etat, const FuseauHoraire& fuseau, int jour, int heure,
                                   int minute) {
  return etat.heures.instant(fuseau, etat.annee, etat.mois, jour, heure, minute);
}

// A record of a neighbour month's boundary day, at its place (day 0 or the
// day after the month's last one): the WMO windows only.
void traiteEnregistrementVoisin(EtatMesures& etat, SortieLignes& sortie, const Catalogue& cat,
                                const ConfigTraitement& cfg, int jour, const weatherDataRecord& r) {
  const int packed = r.packedTime;
  const std::int64_t t = instantEnregistrement(etat, cfg.fuseau, jour, packed / 60, packed % 60);
  const int jour_date = packed >= kMinutesParJour ? jour + 1 : jour;
  const int decalage =
      decalageEnregistrement(etat.cumuls.decalages, cfg, jour_date, t, etat.cumuls.messages);
  gereBornesOMM(etat.cumuls, sortie, cat, cfg, jour, packed);
  accumuleOMM(etat.cumuls, cat, cfg, r, decalage);
}

}  // namespace

std::int64_t HeuresDuJour::instant(const FuseauHoraire& fuseau, int annee, int mois, int jour, int heure,
                                   int minute) {
  if (heure < 0 || heure > 24 || minute < 0) return instantLocal(fuseau, annee, mois, jour, heure, minute);
  if (jour_ != jour) {
    jour_ = jour;
    heure_connue_.fill(false);
  }
  const auto h = static_cast<std::size_t>(heure);
  if (!heure_connue_[h]) {
    instant_heure_[h] = instantLocal(fuseau, annee, mois, jour, heure, 0);
    heure_connue_[h] = true;
  }
  return instant_heure_[h] + 60 * static_cast<std::int64_t>(minute);
}

void reinit_mes_params_stats_wdata(StatsWdata& stats) {
  // Once per row, every record at interval 1: one copy of the start values.
  static constexpr StatsWdata kDebut = [] {
    StatsWdata debut{};
    for (std::size_t i = 0; i < debut.size(); ++i) {
      StatParametre& s = debut[i];
      s.type_stat = mes_types_stats_wdata[i];
      s.valeur = s.type_stat == kStatMaximum ? kDebutMaximum
                 : s.type_stat == kStatMinimum ? kDebutMinimum
                                               : 0.0f;
    }
    return debut;
  }();
  stats = kDebut;
}

float getValeurMaximale(StatsWdata& stats, std::int16_t brut, int unite, int position,
                        std::uint8_t direction) {
  StatParametre& s = stats[static_cast<std::size_t>(position)];
  // Outside temperatures also use 32767 when the sensor was not heard.
  const bool absent = brut == kAbsent16 || (position == kHiOutsideTemp && brut == kAbsentMinimum);
  if (absent) {
    ++s.nb_manquantes;
    return s.valeur;
  }
  float v = kValeurErreur;
  switch (position) {
    case kHiOutsideTemp: v = getValeurTemperature(brut, unite); break;
    case kHiRainRate: v = getValeurPluie(static_cast<std::uint16_t>(brut), unite); break;
    case kHiWindSpeed: v = getValeurVitesseVent(brut, unite); break;
    case kHisolarRad:
    case kHiUV: v = static_cast<float>(brut); break;
    default: break;
  }
  if (s.type_stat != kStatMaximum) return v;
  ++s.nb_valeurs;
  // The first valid value always opens the interval's maximum.
  if (s.nb_valeurs == 1 || v > s.valeur) {
    s.valeur = v;
    if (position == kHiWindSpeed) s.direction_max = direction;
  }
  return s.valeur;
}

float getValeurMinimale(StatsWdata& stats, std::int16_t brut, int unite, int position) {
  StatParametre& s = stats[static_cast<std::size_t>(position)];
  const bool absent = brut == kAbsentMinimum || (position == kLowOutsideTemp && brut == kAbsent16);
  if (absent) {
    ++s.nb_manquantes;
    return s.valeur;
  }
  const float v = position == kLowOutsideTemp ? getValeurTemperature(brut, unite) : kValeurErreur;
  if (s.type_stat != kStatMinimum) return v;
  ++s.nb_valeurs;
  if (s.nb_valeurs == 1 || v < s.valeur) s.valeur = v;
  return s.valeur;
}

float getValeurCumulee(StatsWdata& stats, std::int16_t brut, int unite, int position) {
  StatParametre& s = stats[static_cast<std::size_t>(position)];
  if (brut == kAbsent16) {
    ++s.nb_manquantes;
    return s.valeur;
  }
  float v = kValeurErreur;
  switch (position) {
    case kRain: v = getValeurPluie(static_cast<std::uint16_t>(brut), unite); break;
    case kNumWindSamples: v = static_cast<float>(brut); break;
    case kET: v = getValeurET(brut, unite); break;
    default: break;
  }
  if (s.type_stat != kStatSomme) return s.valeur;
  // Every record that was not absent takes part; only positive amounts add.
  ++s.nb_valeurs;
  if (v > 0.0f) s.valeur += v;
  return s.valeur;
}

bool isStatSansValeur(const StatParametre& stat) {
  return stat.type_stat != kStatAucune && stat.nb_valeurs == 0;
}

ContexteWdata contexteWdata(const Catalogue& cat, const ConfigTraitement& cfg, const PeriodeMois& periode,
                            std::string_view station) {
  ContexteWdata ctx;
  ctx.cat = &cat;
  ctx.cfg = &cfg;
  ctx.station = station;
  ctx.annee = std::atoi(periode.annee.c_str());
  ctx.mois = std::atoi(periode.mois.c_str());
  const int dernier = dernierJourDuMois(ctx.annee, ctx.mois);
  ctx.dernier_jour = dernier > 0 ? dernier : 31;
  ctx.mois_suivant = ctx.mois >= 12 ? 1 : ctx.mois + 1;
  ctx.annee_suivante = ctx.mois >= 12 ? ctx.annee + 1 : ctx.annee;
  return ctx;
}

void initialiseMesures(EtatMesures& etat, const Catalogue& cat, const ConfigTraitement& cfg,
                       const PeriodeMois& periode) {
  reinit_mes_params_stats_wdata(etat.mes_params_stats_wdata);
  etat.contexte = contexteWdata(cat, cfg, periode, {});
  initialiseCumulsOMM(etat.cumuls, periode);
  etat.periode = &periode;
  etat.avec_enregistrements = isTypeExportAvecEnregistrements(cfg.type_export);
  etat.sortie_wdata = getProductions(cfg.type_export).wdata;
  etat.sortie_omm = isSortieOMM(cfg);
  etat.intervalle = cfg.intervalle_wdata;
  etat.annee = etat.contexte.annee;
  etat.mois = etat.contexte.mois;
  etat.dernier_jour = etat.contexte.dernier_jour;
  etat.heures = HeuresDuJour{};
  etat.ligne.champs.reserve(kNombreParamWdata + 2);
  etat.cumuls.ligne.champs.reserve(2 * kNombreParamRes3 + 2);
}

std::string texteIntervalleEnregistrement(int minutes) {
  return "  - Intervalle d'enregistrement entre 2 mesures : " + std::to_string(minutes) + " minute(s)\n\n";
}

void traiteEnregistrement(EtatMesures& etat, SortieLignes& sortie, const Catalogue& cat,
                          const ConfigTraitement& cfg, int jour, int indice,
                          const weatherDataRecord& r, JournalTraitement& journal) {
  const int packed = r.packedTime;
  const int heure = packed / 60, minute = packed % 60;
  if (jour == 1 && indice == 0) {
    etat.intervalle_a_annoncer = minute;
  }
  const std::int64_t t = instantEnregistrement(etat, cfg.fuseau, jour, heure, minute);
  if (!isEnregistrementDansPeriode(*etat.periode, t)) return;

  // The offset of the record's local date (24:00 is the next day's).
  const int jour_date = packed >= kMinutesParJour ? jour + 1 : jour;
  const int decalage =
      decalageEnregistrement(etat.cumuls.decalages, cfg, jour_date, t, etat.cumuls.messages);
  sortie.decalage_utc_minutes = decalage;

  gereBornesOMM(etat.cumuls, sortie, cat, cfg, jour, packed);
  // Rows made apart need no statistics here; the gust direction's warning
  // still reads its interval's.
  if (!sortie.lignesWdataAPart() || isAlerteRafalePossible(cat)) {
    accumuleStatistiques(etat.mes_params_stats_wdata, cat, r);
  }
  avertitDirections(etat.mes_params_stats_wdata, cat, r, journal);
  // The bounds are still followed without WMO rows: they compute the same
  // day offsets, and so give the same warnings, whatever the kind.
  if (etat.sortie_omm) accumuleOMM(etat.cumuls, cat, cfg, r, decalage);

  if (etat.sortie_wdata && etat.intervalle > 0 && packed % etat.intervalle == 0) {
    if (sortie.attend(SorteDonnees::wdata)) ecritLigneWdata(etat, sortie, jour, indice, r, t);
    reinit_mes_params_stats_wdata(etat.mes_params_stats_wdata);
  }
}

void traiteJourMesures(EtatMesures& etat, SortieLignes& sortie, const Catalogue& cat,
                       const ConfigTraitement& cfg, FichierWlk& fichier, int jour,
                       JournalTraitement& journal) {
  if (!etat.avec_enregistrements || !isJourDansPeriode(cfg, *etat.periode, jour)) return;
  const int n = nbEnregistrementsDuJour(fichier, jour) - 2;
  if (n <= 0) return;
  weatherDataRecord r;
  for (int i = 0; i < n; ++i) {
    if (!litWeatherDataRecord(fichier, jour, i, r)) break;
    traiteEnregistrement(etat, sortie, cat, cfg, jour, i, r, journal);
  }
}

void traiteJourVoisinOMM(EtatMesures& etat, SortieLignes& sortie, const Catalogue& cat,
                         const ConfigTraitement& cfg, FichierWlk& voisin, int jour_voisin,
                         VoisinOMM position) {
  if (!etat.avec_enregistrements || !isSortieOMM(cfg)) return;
  CumulsOMM& c = etat.cumuls;
  const bool suivant = position == VoisinOMM::suivant;
  if (suivant) {
    if (!c.bornes_initialisees || c.amorce || c.derniere_ecrite) return;
    c.jour_limite_lignes = etat.dernier_jour;
  }
  const int jour = suivant ? etat.dernier_jour + 1 : 0;
  const int n = nbEnregistrementsDuJour(voisin, jour_voisin) - 2;
  weatherDataRecord r;
  for (int i = 0; i < n; ++i) {
    if (!litWeatherDataRecord(voisin, jour_voisin, i, r)) break;
    if (suivant && isSautDeFenetreOMM(c, cfg, jour, r.packedTime)) break;
    traiteEnregistrementVoisin(etat, sortie, cat, cfg, jour, r);
    if (suivant && isFenetre0606FermeeOMM(c, cfg, etat.dernier_jour)) {
      c.derniere_ecrite = true;
      break;
    }
  }
  if (!suivant) c.amorce = c.bornes_initialisees;
}

std::size_t rejoueLignesWdata(const ContexteWdata& ctx, const PeriodeMois& periode,
                              LecteurEnregistrements& lecteur, PositionEnregistrement apres,
                              PositionEnregistrement jusqua, SortieLignes& sortie) {
  const ConfigTraitement& cfg = *ctx.cfg;
  const int intervalle = cfg.intervalle_wdata;
  if (intervalle <= 0) return 0;
  StatsWdata stats;
  reinit_mes_params_stats_wdata(stats);
  HeuresDuJour heures;
  LigneTypee ligne;
  ligne.champs.reserve(kNombreParamWdata + 2);
  std::size_t lignes = 0;
  for (int jour = std::max(apres.jour, 1); jour <= jusqua.jour; ++jour) {
    if (!isJourDansPeriode(cfg, periode, jour)) continue;
    const int n = nbEnregistrementsDuJour(lecteur.fichier(), jour) - 2;
    const int dernier = jour == jusqua.jour ? std::min(jusqua.indice + 1, n) : n;
    weatherDataRecord r;
    for (int i = jour == apres.jour ? apres.indice + 1 : 0; i < dernier; ++i) {
      if (!lecteur.lit(jour, i, r)) break;
      const int packed = r.packedTime;
      const std::int64_t t = heures.instant(cfg.fuseau, ctx.annee, ctx.mois, jour, packed / 60, packed % 60);
      if (!isEnregistrementDansPeriode(periode, t)) continue;
      accumuleStatistiques(stats, *ctx.cat, r);
      if (packed % intervalle != 0) continue;
      construitLigneWdata(ligne, ctx, stats, jour, r, t);
      sortie.recoit(ligne);
      ++lignes;
      reinit_mes_params_stats_wdata(stats);
    }
  }
  return lignes;
}

Messages prendsMessages(EtatMesures& etat) {
  return std::exchange(etat.cumuls.messages, Messages{});
}

void termineMesures(EtatMesures& etat, SortieLignes& sortie, const Catalogue& cat,
                    const ConfigTraitement& cfg) {
  // The wdata rows are all written by their closing records; the WMO windows
  // still open are the last processed day's, whether the period or the data
  // ended there.
  termineOMM(etat.cumuls, sortie, cat, cfg);
}

}  // namespace brumex
