// The record loop of the measured data: which archive records are processed,
// their time and UTC offset, the interval statistics and the wdata row of
// every interval of the clock that holds records, stamped at its end.
#include "rows/measured_rows.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <utility>

#include "rows/wdata_fields.h"
#include "station/impossible_values.h"
#include "station/units.h"
#include "base/period.h"
#include "base/time_base.h"

namespace brumex {

namespace {

using namespace champs_wdata;

constexpr std::string_view kAlerteDirection1 =
    "Warning: weatherDataRecord: unite1 de direction de vent inconnue !!";
constexpr std::string_view kAlerteDirection2 =
    "Warning: weatherDataRecord: unite2 de direction de vent inconnue !!";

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

// Can the gust's direction warn? Its unit has no text.
bool isAlerteRafalePossible(const Catalogue& cat) {
  const auto& w = cat.wdata;
  return w[kHiWindDirection].inclus && !isDirectionConnue(w[kHiWindDirection].unite);
}

// The warnings of a record, after its statistics are fed (the gust's
// direction is the interval's so far).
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

// The row of an interval, to whichever sink the run gives it, and the
// statistics made empty for the next interval. `r` is the interval's last
// record under the end's stamp.
void ecritLigneWdata(EtatMesures& etat, SortieLignes& sortie, int jour, const weatherDataRecord& r,
                     std::int64_t t) {
  if (FaiseurLignesWdata* faiseur = sortie.faiseurWdata()) {
    faiseur->ligne(etat.mes_params_stats_wdata, jour, r, t);
  } else if (sortie.attend(SorteDonnees::wdata)) {
    etat.contexte.station = sortie.station;
    construitLigneWdata(etat.ligne, etat.contexte, etat.mes_params_stats_wdata, jour, r, t);
    sortie.recoit(etat.ligne);
  }
  reinitialiseStatsWdata(etat.mes_params_stats_wdata);
}

void fermeIntervalleOuvert(EtatMesures& etat, SortieLignes& sortie) {
  IntervalleWdataOuvert& o = etat.intervalle_ouvert;
  if (!o.ouvert) return;
  o.ouvert = false;
  ecritLigneWdata(etat, sortie, o.place.jour_fin, o.dernier, o.instant_fin);
}

// Keeps `r` as the last record so far of the interval at `place`, whose
// end's time `instant_fin` gives when the interval opens with it.
template <typename InstantFin>
void retientDansIntervalle(IntervalleWdataOuvert& o, const PlaceIntervalleWdata& place, const weatherDataRecord& r,
                           InstantFin instant_fin) {
  if (!o.ouvert || !o.place.isMemeIntervalle(place)) o.instant_fin = instant_fin();
  o.ouvert = true;
  o.place = place;
  o.dernier = r;
  o.dernier.packedTime = static_cast<std::int16_t>(place.minutes_fin);
}

std::int64_t instantEnregistrement(EtatMesures& etat, const FuseauHoraire& fuseau, int jour, int heure,
                                   int minute) {
  return etat.heures.instant(fuseau, etat.annee, etat.mois, jour, heure, minute);
}

// A record of a neighbour month's boundary day, at its place (day 0 or the
// day after the month's last one): the WMO windows only.
void traiteEnregistrementVoisin(EtatMesures& etat, SortieLignes& sortie, const Catalogue& cat,
                                const ReglagesLignes& cfg, int jour, const weatherDataRecord& r) {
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

namespace {

std::int64_t divisionPlancher(std::int64_t a, std::int64_t b) {
  const std::int64_t q = a / b;
  return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

}  // namespace

PlaceIntervalleWdata placeIntervalleWdataHorsJour(int jour, int packed_time, int intervalle) {
  PlaceIntervalleWdata place;
  // Minutes since 00:00 of day 1, and the end: the first multiple of the
  // interval at or after them.
  const std::int64_t k = static_cast<std::int64_t>(jour - 1) * kMinutesParJour + packed_time;
  const std::int64_t fin = -divisionPlancher(-k, intervalle) * intervalle;
  // 24:00 is the last minute of its day's block.
  const std::int64_t jour_fin = divisionPlancher(fin - 1, kMinutesParJour) + 1;
  place.jour_fin = static_cast<int>(jour_fin);
  place.minutes_fin = static_cast<int>(fin - (jour_fin - 1) * kMinutesParJour);
  place.a_la_fin = fin == k;
  return place;
}

void reinitialiseStatsWdata(StatsWdata& stats) {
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

namespace {

// Every conversion of a maximum or minimum grows with the raw value, the
// rain rate's for one collector (the top four bits) only: a raw value that
// does not pass the one behind the aggregate cannot change it, nor the
// direction of the first record that reached it.
bool isBrutAuDela(int position, std::int16_t brut, std::int16_t reference, bool maximum) {
  if (position == kHiRainRate) {
    const auto motif = static_cast<std::uint16_t>(brut), motif_reference = static_cast<std::uint16_t>(reference);
    return (motif & 0xF000u) != (motif_reference & 0xF000u) || motif > motif_reference;
  }
  return maximum ? brut > reference : brut < reference;
}

}  // namespace

float getValeurMaximale(StatsWdata& stats, std::int16_t brut, int unite, int position,
                        std::uint8_t direction) {
  StatParametre& s = stats[static_cast<std::size_t>(position)];
  // Outside temperatures also use 32767 when the sensor was not heard.
  const bool absent = brut == kAbsent16 || (position == kHiOutsideTemp && brut == kAbsentMinimum);
  if (absent) {
    ++s.nb_manquantes;
    return s.valeur;
  }
  const bool maximum = s.type_stat == kStatMaximum;
  if (maximum && s.nb_valeurs > 0 && !isBrutAuDela(position, brut, s.brut, true)) {
    ++s.nb_valeurs;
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
  if (!maximum) return v;
  ++s.nb_valeurs;
  // The first valid value always opens the interval's maximum.
  if (s.nb_valeurs == 1 || v > s.valeur) {
    s.valeur = v;
    s.brut = brut;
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
  const bool minimum = s.type_stat == kStatMinimum;
  if (minimum && s.nb_valeurs > 0 && !isBrutAuDela(position, brut, s.brut, false)) {
    ++s.nb_valeurs;
    return s.valeur;
  }
  const float v = position == kLowOutsideTemp ? getValeurTemperature(brut, unite) : kValeurErreur;
  if (!minimum) return v;
  ++s.nb_valeurs;
  if (s.nb_valeurs == 1 || v < s.valeur) {
    s.valeur = v;
    s.brut = brut;
  }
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
    // No tip is no amount whatever the collector (or the error value, which
    // does not add either): most records of a month.
    case kRain:
      v = (static_cast<std::uint16_t>(brut) & 0x0FFFu) == 0 ? 0.0f
                                                             : getValeurPluie(static_cast<std::uint16_t>(brut), unite);
      break;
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

ContexteWdata contexteWdata(const Catalogue& cat, const ReglagesLignes& cfg, const PeriodeMois& periode,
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

void initialiseMesures(EtatMesures& etat, const Catalogue& cat, const ReglagesLignes& cfg,
                       const PeriodeMois& periode) {
  reinitialiseStatsWdata(etat.mes_params_stats_wdata);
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
                          const ReglagesLignes& cfg, int jour, int indice,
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
  const bool en_intervalles = etat.sortie_wdata && etat.intervalle > 0;
  PlaceIntervalleWdata place;
  if (en_intervalles) {
    // The clock, not the records, bounds the intervals: a record of a later
    // interval closes the open one, whether or not a record was stamped at
    // its end.
    place = placeIntervalleWdata(jour, packed, etat.intervalle);
    if (etat.intervalle_ouvert.ouvert && !etat.intervalle_ouvert.place.isMemeIntervalle(place)) {
      fermeIntervalleOuvert(etat, sortie);
    }
  }
  accumuleStatistiques(etat.mes_params_stats_wdata, cat, r);
  avertitDirections(etat.mes_params_stats_wdata, cat, r, journal);
  // The bounds are still followed without WMO rows: they compute the same
  // day offsets, and so give the same warnings, whatever the kind.
  if (etat.sortie_omm) accumuleOMM(etat.cumuls, cat, cfg, r, decalage);

  if (!en_intervalles) return;
  if (place.a_la_fin) {
    // Nothing later can fall in an interval whose end is this record's stamp.
    etat.intervalle_ouvert.ouvert = false;
    ecritLigneWdata(etat, sortie, jour, r, t);
  } else {
    retientDansIntervalle(etat.intervalle_ouvert, place, r, [&] {
      const int m = place.minutes_fin;
      return instantEnregistrement(etat, cfg.fuseau, place.jour_fin, m / 60, m % 60);
    });
  }
}

void traiteJourMesures(EtatMesures& etat, SortieLignes& sortie, const Catalogue& cat,
                       const ReglagesLignes& cfg, FichierWlk& fichier, int jour,
                       JournalTraitement& journal) {
  if (!etat.avec_enregistrements || !isJourDansPeriode(cfg.fuseau, *etat.periode, jour)) return;
  const int n = nbEnregistrementsDuJour(fichier, jour) - 2;
  if (n <= 0) return;
  weatherDataRecord r;
  for (int i = 0; i < n; ++i) {
    if (!litWeatherDataRecord(fichier, jour, i, r)) break;
    if (!isHorodatageLisible(r)) continue;
    traiteEnregistrement(etat, sortie, cat, cfg, jour, i, r, journal);
  }
}

void traiteJourVoisinOMM(EtatMesures& etat, SortieLignes& sortie, const Catalogue& cat,
                         const ReglagesLignes& cfg, FichierWlk& voisin, int jour_voisin,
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
    if (!isHorodatageLisible(r)) continue;
    if (suivant && isSautDeFenetreOMM(c, cfg, jour, r.packedTime)) break;
    traiteEnregistrementVoisin(etat, sortie, cat, cfg, jour, r);
    if (suivant && isFenetre0606FermeeOMM(c, cfg, etat.dernier_jour)) {
      c.derniere_ecrite = true;
      break;
    }
  }
  if (!suivant) c.amorce = c.bornes_initialisees;
}

Messages prendsMessages(EtatMesures& etat) {
  return std::exchange(etat.cumuls.messages, Messages{});
}

void termineMesures(EtatMesures& etat, SortieLignes& sortie, const Catalogue& cat,
                    const ReglagesLignes& cfg) {
  // The last interval is written even when the period or the data end
  // within it; the WMO windows still open are the last processed day's,
  // whether the period or the data ended there.
  fermeIntervalleOuvert(etat, sortie);
  termineOMM(etat.cumuls, sortie, cat, cfg);
}

}  // namespace brumex
