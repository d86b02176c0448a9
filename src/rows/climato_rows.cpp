// The climatological table's rows: a day's values from its windows and its
// records, the closing values of a month or a year, and the typed rows.
#include "rows/climato_rows.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "base/run_log.h"
#include "base/text.h"
#include "base/time_base.h"
#include "rows/measured_rows.h"
#include "rows/row_sink.h"
#include "rows/wmo_daily.h"
#include "station/catalogue.h"
#include "rows/table_description.h"
#include "station/no_data.h"
#include "station/plausibility.h"
#include "station/units.h"

namespace brumex {

namespace {

// kUniteIndice and kUniteDegre select how a wind direction is written (see
// ajouteDirectionClimato); kUnitePouce serves the second rain total of accumuleJourLocal.
constexpr int kUniteWm2 = 44, kUniteIndiceUv = 43, kUniteIndice = 23, kUniteDegre = 25, kUnitePouce = 26;

// The value as written with `decimales` decimals.
float arrondi(double v, int decimales) {
  // std::round takes halves away from zero: 2.25 with one decimal is 22.5, then 23, so 2.3, and
  // -2.25 gives -2.3.
  const double p = std::pow(10.0, decimales);
  return static_cast<float>(std::round(v * p) / p);
}

ValeurClimato arrondiOpt(std::optional<double> v, int decimales) {
  // A missing value stays missing instead of becoming 0.
  if (!v) return std::nullopt;
  return arrondi(*v, decimales);
}

// A temperature in deg C in the run's unit: the conversions are linear in
// the raw tenths of deg F they take.
float temperatureDepuisCelsius(double celsius, int unite) {
  // The line is found from two points of the station's own conversion, raw 0 and raw 1000, so the
  // thresholds follow the same formula as the measured values. The raw value of a Celsius
  // temperature is celsius * 18 + 320: 25 deg C gives 770, that is 77.0 deg F.
  const double zero = getValeurTemperature(0, unite);
  const double pente = (static_cast<double>(getValeurTemperature(1000, unite)) - zero) / 1000.0;
  return static_cast<float>(zero + pente * (celsius * 18.0 + 320.0));
}
// A rain height in mm in the run's unit (thousandths of an inch raw).
float pluieDepuisMm(double mm, int unite) {
  // One point is enough here because no rain is 0 in any unit. 10 mm is 10 / 25.4 * 1000 = 393.7
  // thousandths of an inch, then multiplied by the slope.
  const double pente = static_cast<double>(getValeurET(1000, unite)) / 1000.0;
  return static_cast<float>(pente * mm / 25.4 * 1000.0);
}

int decimalesTemperature(const ReglagesLignes& cfg) { return getPrecisionFloat(cfg.colonnes.unite_temperature); }

// The same two tests decide the optional columns in decritTableClimato and the optional fields in
// ligneJourneeClimato; if they differed, the later fields would slip under the wrong headings.
bool avecRayonnement(const ReglagesLignes& cfg) { return cfg.colonnes.capteur_present[8]; }
bool avecUv(const ReglagesLignes& cfg) { return cfg.colonnes.capteur_present[9]; }

// Gives an empty text for a code that the unit table does not hold.
std::string_view descriptionUnite(int code) {
  for (const Unite& u : mes_unites) {
    if (u.code == code) return u.description;
  }
  return {};
}

}  // namespace

// Expresses the thresholds, set in deg C and mm, in the run's units, because bilanDuMois compares
// them directly with day values already converted. It also gathers the decimals used for the
// closing means and totals. The threshold values themselves are not rounded.
SeuilsClimato seuilsClimato(const ReglagesLignes& cfg) {
  const int t = cfg.colonnes.unite_temperature, p = cfg.colonnes.unite_precipitation;
  SeuilsClimato s;
  s.base_dju = temperatureDepuisCelsius(cfg.climato_base_dju, t);
  s.gel = temperatureDepuisCelsius(0.0, t);
  s.ete = temperatureDepuisCelsius(25.0, t);
  s.chaleur = temperatureDepuisCelsius(30.0, t);
  s.nuit_tropicale = temperatureDepuisCelsius(20.0, t);
  s.pluie_1 = pluieDepuisMm(1.0, p);
  s.pluie_10 = pluieDepuisMm(10.0, p);
  s.decimales_temperature = getPrecisionFloat(t);
  s.decimales_pluie = getPrecisionFloat(p);
  s.decimales_humidite = getPrecisionFloat(cfg.colonnes.unite_humidite);
  s.decimales_pression = getPrecisionFloat(cfg.colonnes.unite_pression);
  s.decimales_vent = getPrecisionFloat(cfg.colonnes.unite_vent_force);
  return s;
}

// Adds one archive record to the totals of its local day. A quantity counts when its sensor is
// present and its raw value is not an absence marker, and it has its own counter, so that
// journeeClimato divides by the values really seen and not by the number of records.
void accumuleJourLocal(CumulJourLocal& c, const weatherDataRecord& r, const ReglagesLignes& cfg) {
  // Counted before any test: a record whose measures are all absent still makes the day one with
  // data and raises its coverage.
  ++c.enregistrements;
  if (cfg.colonnes.capteur_present[0]) {
    if (!isTemperatureAbsente(r.outsideTemp)) {
      // Kept in raw tenths of deg F, without conversion or rounding; litMoisClimato hands these
      // totals back in MoisClimato::locaux.
      c.somme_temperature += r.outsideTemp;
      ++c.n_temperature;
    }
    // The first record of the extreme gives its time.
    if (!isTemperatureAbsente(r.hiOutsideTemp) && (c.minute_haute < 0 || r.hiOutsideTemp > c.temperature_haute)) {
      c.temperature_haute = r.hiOutsideTemp;
      c.minute_haute = r.packedTime;
    }
    // A negative minute means that no extreme is held yet, so the first value present is taken
    // whatever temperature_basse contains; after that, a strictly lower one is needed.
    if (!isTemperatureAbsente(r.lowOutsideTemp) && (c.minute_basse < 0 || r.lowOutsideTemp < c.temperature_basse)) {
      c.temperature_basse = r.lowOutsideTemp;
      c.minute_basse = r.packedTime;
    }
  }
  if (cfg.colonnes.capteur_present[2] && r.rain != kMotifAbsent) {
    // The two heights are each converted from the raw value and summed separately, so neither
    // total carries the rounding of a conversion from the other.
    const float mm = getValeurPluie(r.rain, kUniteMm);
    const float pouces = getValeurPluie(r.rain, kUnitePouce);
    if (mm >= 0.0f) c.pluie_mm += mm;
    if (pouces >= 0.0f) c.pluie_pouces += pouces;
    // Tells a dry day (records present, total 0) from a day on which rain was not measured.
    c.avec_pluie = c.avec_pluie || mm >= 0.0f;
  }
  if (cfg.colonnes.capteur_present[6] && r.windSpeed != kAbsent16 && r.windSpeed >= 0) {
    // This total stays in raw speed, beside the vector components below; somme_vent, further down,
    // is the one in the run's unit.
    c.somme_vent_brut += r.windSpeed;
    // A record without a direction adds its speed to the raw total but nothing to the vector.
    if (r.windDirection <= 15) {
      // Sectors are 22.5 degrees apart, clockwise from north: sector 4 is 90 degrees, so the whole
      // speed goes to vent_est and practically nothing to vent_nord.
      const double angle = r.windDirection * 22.5 * 3.14159265358979323846 / 180.0;
      c.vent_est += r.windSpeed * std::sin(angle);
      c.vent_nord += r.windSpeed * std::cos(angle);
    }
  }
  // Humidity may carry the marker of a 16-bit field or that of a byte; both mean absent.
  if (cfg.colonnes.capteur_present[4] && r.outsideHum != kAbsent16 && r.outsideHum != kAbsentOctet) {
    c.somme_humidite += getValeurHumidite(r.outsideHum, cfg.colonnes.unite_humidite);
    ++c.n_humidite;
  }
  // A barometer reading of 0 is treated as absent too: averaged in, it would drag the day's
  // pressure far down.
  if (cfg.colonnes.capteur_present[3] && r.barometer != kAbsent16 && r.barometer != 0) {
    c.somme_pression += getValeurPression(r.barometer, cfg.colonnes.unite_pression);
    ++c.n_pression;
  }
  if (cfg.colonnes.capteur_present[6]) {
    if (r.windSpeed != kAbsent16 && r.windSpeed >= 0) {
      c.somme_vent += getValeurVitesseVent(r.windSpeed, cfg.colonnes.unite_vent_force);
      ++c.n_vent;
    }
    // The first record of the highest gust gives its time: a later equal
    // gust does not move it.
    if (r.hiWindSpeed != kAbsent16 && r.hiWindSpeed >= 0 && r.hiWindSpeed > c.rafale) {
      // Speed, direction and minute change together, so that they describe the same record.
      c.rafale = r.hiWindSpeed;
      c.direction_rafale = r.hiWindDirection;
      c.minute_rafale = r.packedTime;
    }
  }
  // Negative readings are left out along with the marker, and do not count in the divisor.
  if (avecRayonnement(cfg) && r.solarRad != kAbsent16 && r.solarRad >= 0) {
    c.somme_rayonnement += r.solarRad;
    ++c.n_rayonnement;
  }
  if (avecUv(cfg) && r.hiUV != kAbsentOctet && r.hiUV > c.uv_max) c.uv_max = r.hiUV;
}

// Builds a day from two sources: Tn, Tx and RR from the UTC windows, the rest from the records of
// the local day. The values come out in the run's units, already rounded as they will be written,
// and bilanDuMois works from these rounded values.
JourneeClimato journeeClimato(int jour, const FenetresOMMDuJour& omm, const CumulJourLocal& local, int attendus,
                              const ReglagesLignes& cfg, const SeuilsClimato& seuils) {
  JourneeClimato j;
  j.jour = jour;
  j.avec_donnees = local.enregistrements > 0;
  // A day without any record has its row, every value missing, even where
  // its UTC windows reach into the days around it.
  if (!j.avec_donnees) {
    // A coverage of 0 needs a known number of expected records; without one the coverage is
    // missing like the rest.
    if (attendus > 0) j.couverture = 0.0f;
    return j;
  }
  const int dt = decimalesTemperature(cfg);
  const int dp = getPrecisionFloat(cfg.colonnes.unite_precipitation);
  if (omm.tn) {
    j.tn = arrondi(*omm.tn, dt);
    // The time goes in with its value, never alone.
    j.heure_tn = omm.heure_tn;
  }
  if (omm.tx) {
    j.tx = arrondi(*omm.tx, dt);
    j.heure_tx = omm.heure_tx;
  }
  if (omm.rr) j.rr = arrondi(*omm.rr, dp);
  if (j.tn && j.tx) {
    // Computed from the rounded Tn and Tx, so the row agrees with itself. With Tn 4.0 and Tx 11.0,
    // Tm is 7.5 and the range 7.0.
    j.tm = arrondi((static_cast<double>(*j.tn) + *j.tx) / 2.0, dt);
    j.ampl = arrondi(static_cast<double>(*j.tx) - *j.tn, dt);
    // Against a base of 18, a Tm of 7.5 gives 10.5 heating and 0 cooling degree days. One of the
    // two is 0 on any day, and a day lacking Tn or Tx has neither.
    j.dju_ch = arrondi(std::max(0.0, static_cast<double>(seuils.base_dju) - *j.tm), dt);
    j.dju_cl = arrondi(std::max(0.0, static_cast<double>(*j.tm) - seuils.base_dju), dt);
  }
  const auto moyenne = [](double somme, int n) -> std::optional<double> {
    // No value at all gives a missing mean, not 0, and avoids the division by zero.
    if (n == 0) return std::nullopt;
    return somme / n;
  };
  j.umoy = arrondiOpt(moyenne(local.somme_humidite, local.n_humidite), getPrecisionFloat(cfg.colonnes.unite_humidite));
  j.pmoy = arrondiOpt(moyenne(local.somme_pression, local.n_pression), getPrecisionFloat(cfg.colonnes.unite_pression));
  j.vmoy = arrondiOpt(moyenne(local.somme_vent, local.n_vent), getPrecisionFloat(cfg.colonnes.unite_vent_force));
  // A negative gust means that none was recorded; its direction and minute are then left at their
  // defaults.
  if (local.rafale >= 0) {
    j.rafale = arrondi(getValeurVitesseVent(local.rafale, cfg.colonnes.unite_vent_force), getPrecisionFloat(cfg.colonnes.unite_vent_force));
    // 255 stands for "no direction" from here on; the writing functions turn anything above 15
    // into a missing field.
    j.direction_rafale = local.direction_rafale <= 15 ? local.direction_rafale : 255;
    j.minute_rafale = local.minute_rafale;
  }
  if (avecRayonnement(cfg)) j.ray = arrondiOpt(moyenne(local.somme_rayonnement, local.n_rayonnement), 0);
  if (avecUv(cfg) && local.uv_max >= 0) j.uv_max = static_cast<float>(local.uv_max);
  // 144 records out of 288 expected give 50. The cap holds the result at 100 when the day has more
  // records than the interval announces.
  if (attendus > 0) j.couverture = arrondi(std::min(100.0, 100.0 * local.enregistrements / attendus), 0);
  return j;
}

namespace {

// Running mean, sum and extremes over the days (or months) of a table.
struct Moyenne {
  // The weight is 1 for a day in a month's table and the number of days with data for a month in
  // the year's. A month of 31 days at 10 and one of 10 days at 20 give 510 / 41 = 12.4, not 15.
  double somme = 0.0;
  double poids = 0.0;
  void ajoute(const ValeurClimato& v, double p = 1.0) {
    // A missing value adds no weight either, so it does not pull the mean towards 0. A month
    // without data has weight 0 and drops out.
    if (!v || p <= 0.0) return;
    somme += static_cast<double>(*v) * p;
    poids += p;
  }
  ValeurClimato valeur(int decimales) const {
    if (poids <= 0.0) return std::nullopt;
    return arrondi(somme / poids, decimales);
  }
};

struct Somme {
  double somme = 0.0;
  // Separates a total of 0 (a month without rain) from a total with nothing to add up, which stays
  // missing.
  bool vue = false;
  void ajoute(const ValeurClimato& v) {
    if (!v) return;
    somme += *v;
    vue = true;
  }
  ValeurClimato valeur(int decimales) const {
    if (!vue) return std::nullopt;
    return arrondi(somme, decimales);
  }
};

// Keeps v when it beats the extreme held (strictly: the first date wins a
// tie). Returns whether it was kept.
bool extreme(ValeurClimato& tenu, const ValeurClimato& v, bool plus_grand) {
  if (!v) return false;
  // The comparison is negated on purpose of order: an equal value is refused, and so is a NaN once
  // a value is held. The first value present is accepted without comparison.
  if (tenu && (plus_grand ? !(*v > *tenu) : !(*v < *tenu))) return false;
  tenu = v;
  return true;
}

}  // namespace

// Goes once through the days and fills means, totals, extremes, counts and gaps together. The days
// must come in calendar order: ties between extremes go to the earlier day, and a gap is measured
// by consecutive entries of the vector.
BilanClimato bilanDuMois(const std::vector<JourneeClimato>& jours, int annee, int mois, const SeuilsClimato& seuils) {
  BilanClimato b;
  Moyenne tn, tx, tm, ampl, umoy, pmoy, vmoy;
  Somme rr, dju_ch, dju_cl;
  int lacune = 0;
  for (const JourneeClimato& j : jours) {
    tn.ajoute(j.tn);
    tx.ajoute(j.tx);
    tm.ajoute(j.tm);
    ampl.ajoute(j.ampl);
    umoy.ajoute(j.umoy);
    pmoy.ajoute(j.pmoy);
    vmoy.ajoute(j.vmoy);
    rr.ajoute(j.rr);
    dju_ch.ajoute(j.dju_ch);
    dju_cl.ajoute(j.dju_cl);
    const BilanClimato::Date date{annee, mois, j.jour};
    // Date and time are copied when the value is accepted, and at no other moment, so they belong
    // to the extreme held.
    if (extreme(b.min_tn, j.tn, false)) {
      b.date_min_tn = date;
      b.heure_min_tn = j.heure_tn;
    }
    if (extreme(b.max_tx, j.tx, true)) {
      b.date_max_tx = date;
      b.heure_max_tx = j.heure_tx;
    }
    if (extreme(b.max_rr, j.rr, true)) b.date_max_rr = date;
    if (extreme(b.max_rafale, j.rafale, true)) {
      b.date_max_rafale = date;
      b.direction_max_rafale = j.direction_rafale;
      b.minute_max_rafale = j.minute_rafale;
    }
    // The order of these seven counts is shared with the labels in lignesBilanClimato and the
    // columns in decritTableClimatoAnnuel, which address them by index. The counts overlap: a day
    // at 31 deg C adds to both [2] and [3]. A missing value counts nowhere.
    if (j.tn && *j.tn <= seuils.gel) ++b.nombres[0];
    if (j.tx && *j.tx <= seuils.gel) ++b.nombres[1];
    if (j.tx && *j.tx >= seuils.ete) ++b.nombres[2];
    if (j.tx && *j.tx >= seuils.chaleur) ++b.nombres[3];
    if (j.tn && *j.tn >= seuils.nuit_tropicale) ++b.nombres[4];
    if (j.rr && *j.rr >= seuils.pluie_1) ++b.nombres[5];
    if (j.rr && *j.rr >= seuils.pluie_10) ++b.nombres[6];
    if (j.avec_donnees) {
      ++b.jours_avec_donnees;
      // A day with data ends the current gap.
      lacune = 0;
    } else {
      ++b.jours_manquants;
      // The gap grows before it is compared: days 4, 5 and 6 missing give 1, 2, then 3.
      b.plus_longue_lacune = std::max(b.plus_longue_lacune, ++lacune);
    }
  }
  // A mean or total is written with the decimals of the values it sums up.
  b.moy_tn = tn.valeur(seuils.decimales_temperature);
  b.moy_tx = tx.valeur(seuils.decimales_temperature);
  b.moy_tm = tm.valeur(seuils.decimales_temperature);
  b.moy_ampl = ampl.valeur(seuils.decimales_temperature);
  b.moy_umoy = umoy.valeur(seuils.decimales_humidite);
  b.moy_pmoy = pmoy.valeur(seuils.decimales_pression);
  b.moy_vmoy = vmoy.valeur(seuils.decimales_vent);
  b.total_rr = rr.valeur(seuils.decimales_pluie);
  b.total_dju_ch = dju_ch.valeur(seuils.decimales_temperature);
  b.total_dju_cl = dju_cl.valeur(seuils.decimales_temperature);
  // The 3/5 rule holds with at most 5 missing days, of which at most 3 in a row: 5 missing with a
  // longest gap of 3 passes, 4 consecutive missing days fail. A day is missing here when it has no
  // record at all.
  b.regle_3_5 = b.jours_manquants <= 5 && b.plus_longue_lacune <= 3;
  return b;
}

// Builds the year from the months' closing values, without going back to the days. Means are
// weighted, totals and counts are added, and extremes bring along the date and time their month
// found. The months must come in order for the earliest date to win a tie.
BilanClimato bilanDeLAnnee(const std::vector<BilanClimato>& mois, const SeuilsClimato& seuils) {
  BilanClimato b;
  Moyenne tn, tx, tm, ampl, umoy, pmoy, vmoy;
  Somme rr, dju_ch, dju_cl;
  for (const BilanClimato& m : mois) {
    // The mean of a month with few days weighs less, which brings the result close to a mean over
    // the days themselves.
    const double poids = m.jours_avec_donnees;
    tn.ajoute(m.moy_tn, poids);
    tx.ajoute(m.moy_tx, poids);
    tm.ajoute(m.moy_tm, poids);
    ampl.ajoute(m.moy_ampl, poids);
    umoy.ajoute(m.moy_umoy, poids);
    pmoy.ajoute(m.moy_pmoy, poids);
    vmoy.ajoute(m.moy_vmoy, poids);
    rr.ajoute(m.total_rr);
    dju_ch.ajoute(m.total_dju_ch);
    dju_cl.ajoute(m.total_dju_cl);
    if (extreme(b.min_tn, m.min_tn, false)) {
      b.date_min_tn = m.date_min_tn;
      b.heure_min_tn = m.heure_min_tn;
    }
    if (extreme(b.max_tx, m.max_tx, true)) {
      b.date_max_tx = m.date_max_tx;
      b.heure_max_tx = m.heure_max_tx;
    }
    if (extreme(b.max_rr, m.max_rr, true)) b.date_max_rr = m.date_max_rr;
    if (extreme(b.max_rafale, m.max_rafale, true)) {
      b.date_max_rafale = m.date_max_rafale;
      b.direction_max_rafale = m.direction_max_rafale;
      b.minute_max_rafale = m.minute_max_rafale;
    }
    // The counts are added index by index, so the months and the year share one meaning per
    // position.
    for (std::size_t i = 0; i < b.nombres.size(); ++i) b.nombres[i] += m.nombres[i];
    b.jours_avec_donnees += m.jours_avec_donnees;
    b.jours_manquants += m.jours_manquants;
    // The greatest of the months' own longest gaps.
    b.plus_longue_lacune = std::max(b.plus_longue_lacune, m.plus_longue_lacune);
  }
  b.moy_tn = tn.valeur(seuils.decimales_temperature);
  b.moy_tx = tx.valeur(seuils.decimales_temperature);
  b.moy_tm = tm.valeur(seuils.decimales_temperature);
  b.moy_ampl = ampl.valeur(seuils.decimales_temperature);
  b.moy_umoy = umoy.valeur(seuils.decimales_humidite);
  b.moy_pmoy = pmoy.valeur(seuils.decimales_pression);
  b.moy_vmoy = vmoy.valeur(seuils.decimales_vent);
  b.total_rr = rr.valeur(seuils.decimales_pluie);
  b.total_dju_ch = dju_ch.valeur(seuils.decimales_temperature);
  b.total_dju_cl = dju_cl.valeur(seuils.decimales_temperature);
  // Without any month the rule fails; otherwise one failing month among those given is enough to
  // fail the year.
  b.regle_3_5 = !mois.empty();
  for (const BilanClimato& m : mois) b.regle_3_5 = b.regle_3_5 && m.regle_3_5;
  return b;
}

namespace {

// Describes a value column from its unit, which settles the decimals, the unit texts and the SQL
// type. The column is marked as belonging to the daily table; the yearly table changes that mark
// after the call.
DescriptionColonne colonneValeur(std::string_view nom, std::string_view long_fr, std::string_view long_en,
                                 int unite, const ReglagesLignes& cfg) {
  DescriptionColonne c;
  c.role = RoleColonne::valeur;
  // A sector is written as a name, hence a text; other units give a number. The callers correct
  // the case of a direction written as an index.
  c.genre = unite == kUniteSecteur ? GenreChamp::texte : GenreChamp::nombre;
  c.decimales = getPrecisionFloat(unite);
  c.nom = nom;
  c.nom_long = cfg.locale == 'f' ? long_fr : long_en;
  c.unite = unite;
  c.texte_unite = getNomUnite(unite);
  c.description_unite = descriptionUnite(unite);
  c.type_sql = getTypeSql(unite);
  c.origine = SorteDonnees::climato;
  return c;
}

// Describes the time column that follows an extreme. UTC times arrive as ready text from the
// windows, local ones as minutes of the day, hence the two kinds of field.
DescriptionColonne colonneHeure(std::string_view parametre, bool utc, char locale) {
  DescriptionColonne h;
  h.role = RoleColonne::heure_extreme;
  h.genre = utc ? GenreChamp::texte : GenreChamp::heure;
  h.nom = utc ? "UTC" : (locale == 'f' ? "Heure" : "Time");
  // Ties the time to its value: the Tn and Tx time columns are both called "UTC", so
  // LignesBilan::colonne looks them up by this name.
  h.nom_parametre = parametre;
  h.texte_unite = "hh:mm";
  h.origine = SorteDonnees::climato;
  return h;
}

}  // namespace

// The order of the columns is a contract with ligneJourneeClimato, which adds its fields by
// position. The names "Tn", "RR", "Rafale" and so on are also the keys by which lignesBilanClimato
// finds its columns.
DescriptionTable decritTableClimato(const ReglagesLignes& cfg, const PeriodeMois& periode) {
  DescriptionTable t;
  t.sorte = SorteDonnees::climato;
  t.nom_table = cfg.sql_table_climato;
  if (cfg.avec_id_station) t.station = copieLimitee(cfg.id_station, kLimiteIdStation);
  t.texte_periode = periode.texte_periode;
  t.locale = cfg.locale;
  ajouteColonnesDeDebut(t, SorteDonnees::climato, cfg.avec_id_station, cfg.locale);
  const int temp = cfg.colonnes.unite_temperature, pluie = cfg.colonnes.unite_precipitation;
  const char l = cfg.locale;
  auto& c = t.colonnes;
  c.push_back(colonneValeur("Tn", "Temperature minimale (18-18 UTC)", "Low temperature (18-18 UTC)", temp, cfg));
  c.push_back(colonneHeure("Tn", true, l));
  c.push_back(colonneValeur("Tx", "Temperature maximale (06-06 UTC)", "High temperature (06-06 UTC)", temp, cfg));
  c.push_back(colonneHeure("Tx", true, l));
  c.push_back(colonneValeur("Tm", "Temperature moyenne (Tn+Tx)/2", "Mean temperature (Tn+Tx)/2", temp, cfg));
  c.push_back(colonneValeur("Ampl", "Amplitude thermique Tx-Tn", "Temperature range Tx-Tn", temp, cfg));
  c.push_back(colonneValeur("RR", "Precipitations (06-06 UTC)", "Rainfall (06-06 UTC)", pluie, cfg));
  c.push_back(colonneValeur("DJUch", "Degres-jours de chauffage", "Heating degree days", temp, cfg));
  c.push_back(colonneValeur("DJUcl", "Degres-jours de climatisation", "Cooling degree days", temp, cfg));
  c.push_back(colonneValeur("Umoy", "Humidite moyenne", "Mean humidity", cfg.colonnes.unite_humidite, cfg));
  c.push_back(colonneValeur("Pmoy", "Pression moyenne au niveau de la mer", "Mean sea-level pressure",
                            cfg.colonnes.unite_pression, cfg));
  c.push_back(colonneValeur("Vmoy", "Vent moyen", "Mean wind speed", cfg.colonnes.unite_vent_force, cfg));
  c.push_back(colonneValeur("Rafale", "Rafale maximale", "Highest gust", cfg.colonnes.unite_vent_force, cfg));
  DescriptionColonne direction =
      colonneValeur("DirRafale", "Direction de la rafale maximale", "Direction of the highest gust",
                    cfg.colonnes.unite_vent_direction, cfg);
  // colonneValeur would announce a decimal number for this unit, while ajouteDirectionClimato
  // writes an integer.
  if (cfg.colonnes.unite_vent_direction == kUniteIndice) direction.genre = GenreChamp::entier;
  c.push_back(std::move(direction));
  c.push_back(colonneHeure("Rafale", false, l));
  if (avecRayonnement(cfg))
    c.push_back(colonneValeur("Ray", "Rayonnement solaire moyen", "Mean solar radiation", kUniteWm2, cfg));
  if (avecUv(cfg)) c.push_back(colonneValeur("UVmax", "Indice UV maximal", "High UV index", kUniteIndiceUv, cfg));
  c.push_back(colonneValeur("Couverture", "Part des enregistrements attendus presents",
                            "Share of the expected records present", kUnitePourcent, cfg));
  // Replaces the decimals that the percent unit gave: journeeClimato rounds the coverage to a
  // whole number.
  c.back().decimales = 0;
  return t;
}

namespace {

// Adds one field in both cases, so that a missing value does not shift those that follow.
void ajouteValeur(LigneTypee& l, const ValeurClimato& v, int decimales) {
  if (v) {
    l.ajoute(Champ::nombre(*v, decimales));
  } else {
    l.ajoute(Champ::manquant());
  }
}

void ajouteDirectionClimato(LigneTypee& l, int secteur, const ReglagesLignes& cfg) {
  // Takes in the 255 that marks an absent direction.
  if (secteur < 0 || secteur > 15) {
    l.ajoute(Champ::manquant());
    return;
  }
  switch (cfg.colonnes.unite_vent_direction) {
    case kUniteIndice: l.ajoute(Champ::entier(secteur)); break;
    // Sector 4 becomes 90 degrees. Odd sectors fall on a half degree (sector 3 is 67.5), while the
    // field asks for 0 decimals.
    case kUniteDegre: l.ajoute(Champ::nombre(static_cast<float>(secteur) * 22.5f, 0)); break;
    default: l.ajoute(Champ::deTexte(getNomDirection(secteur, cfg.locale))); break;
  }
}

void ajouteHeureUtc(LigneTypee& l, const std::string& heure) {
  if (heure.empty()) {
    l.ajoute(Champ::manquant());
  } else {
    l.ajoute(Champ::deTexte(heure));
  }
}

void ajouteHeureLocale(LigneTypee& l, int minute) {
  if (minute < 0) {
    l.ajoute(Champ::manquant());
  } else {
    // The record that closes the day is at minute 1440; it is shown as 00:00 because 24:00 lies
    // outside the hours of a day.
    l.ajoute(Champ::heure(minute == 1440 ? 0 : minute));
  }
}

}  // namespace

// Fills one row in the exact order of decritTableClimato. The row is cleared first, so the same
// object can serve for all days. The conditions on the station, the radiation and the UV index
// must stay those of the description.
void ligneJourneeClimato(LigneTypee& l, const JourneeClimato& j, const ReglagesLignes& cfg, std::string_view station,
                         int annee, int mois, std::int64_t instant) {
  l.vide(SorteDonnees::climato);
  if (cfg.avec_id_station) l.ajoute(Champ::deTexte(station));
  l.ajoute(Champ::date(annee, mois, j.jour, instant));
  const int dt = getPrecisionFloat(cfg.colonnes.unite_temperature);
  ajouteValeur(l, j.tn, dt);
  ajouteHeureUtc(l, j.heure_tn);
  ajouteValeur(l, j.tx, dt);
  ajouteHeureUtc(l, j.heure_tx);
  ajouteValeur(l, j.tm, dt);
  ajouteValeur(l, j.ampl, dt);
  ajouteValeur(l, j.rr, getPrecisionFloat(cfg.colonnes.unite_precipitation));
  ajouteValeur(l, j.dju_ch, dt);
  ajouteValeur(l, j.dju_cl, dt);
  ajouteValeur(l, j.umoy, getPrecisionFloat(cfg.colonnes.unite_humidite));
  ajouteValeur(l, j.pmoy, getPrecisionFloat(cfg.colonnes.unite_pression));
  ajouteValeur(l, j.vmoy, getPrecisionFloat(cfg.colonnes.unite_vent_force));
  ajouteValeur(l, j.rafale, getPrecisionFloat(cfg.colonnes.unite_vent_force));
  // Without a gust, the direction and the minute are forced to their absent marks, so no default
  // value is written as if it had been measured.
  ajouteDirectionClimato(l, j.rafale ? j.direction_rafale : 255, cfg);
  ajouteHeureLocale(l, j.rafale ? j.minute_rafale : -1);
  if (avecRayonnement(cfg)) ajouteValeur(l, j.ray, 0);
  if (avecUv(cfg)) ajouteValeur(l, j.uv_max, 0);
  ajouteValeur(l, j.couverture, 0);
}

namespace {

// A threshold as a label shows it: its decimals, without trailing zeros.
std::string texteSeuil(float v) {
  char texte[32];
  // One decimal, whatever the unit's own precision: 25.0 becomes "25", 18.5 stays "18.5".
  std::snprintf(texte, sizeof texte, "%.1f", static_cast<double>(v));
  std::string t(texte);
  if (t.size() > 2 && t.compare(t.size() - 2, 2, ".0") == 0) t.resize(t.size() - 2);
  // A value just below zero prints as "-0.0" and loses its ".0" above; the sign is removed so that
  // the label reads "0".
  if (t == "-0") t = "0";
  return t;
}

// Builds the closing rows of a table, each field put in the column of its
// quantity.
class LignesBilan {
 public:
  // Remembers the first date column, which receives the labels, and the first value column, which
  // receives the counts. The tests on a negative index keep the later ones from replacing them.
  LignesBilan(const DescriptionTable& table, std::deque<std::string>& textes) : table_(table), textes_(textes) {
    for (std::size_t i = 0; i < table.colonnes.size(); ++i) {
      const DescriptionColonne& c = table.colonnes[i];
      if (c.role == RoleColonne::date && date_ < 0) date_ = static_cast<int>(i);
      if (c.role == RoleColonne::valeur && premiere_ < 0) premiere_ = static_cast<int>(i);
    }
  }

  LigneTypee& nouvelle(std::string libelle) {
    // The reference returned points into a vector: the next call may move the rows, so a row has
    // to be finished before another is started.
    LigneTypee& l = lignes_.emplace_back();
    l.sorte = table_.sorte;
    // The row has its full width from the start, all missing, and the fields are then placed by
    // index instead of being added in order.
    l.champs.assign(table_.colonnes.size(), Champ::manquant());
    if (!table_.station.empty() && table_.colonnes.front().role == RoleColonne::station)
      l.champs.front() = Champ::deTexte(table_.station);
    // The label is stored in textes_, a deque, where adding an element leaves the earlier strings
    // at their addresses; a field can go on referring to its text while others are added.
    if (date_ >= 0) l.champs[static_cast<std::size_t>(date_)] = Champ::deTexte(textes_.emplace_back(std::move(libelle)));
    return l;
  }
  // The column of a value (heure: its time column), -1 when the table has
  // none.
  int colonne(std::string_view nom, bool heure = false) const {
    for (std::size_t i = 0; i < table_.colonnes.size(); ++i) {
      const DescriptionColonne& c = table_.colonnes[i];
      if (!heure && c.role == RoleColonne::valeur && c.nom == nom) return static_cast<int>(i);
      if (heure && c.role == RoleColonne::heure_extreme && c.nom_parametre == nom) return static_cast<int>(i);
    }
    return -1;
  }
  void met(LigneTypee& l, int colonne, const Champ& c) {
    // A column that the table lacks has index -1 and is skipped, so the callers need not test for
    // it.
    if (colonne >= 0) l.champs[static_cast<std::size_t>(colonne)] = c;
  }
  void metValeur(LigneTypee& l, std::string_view nom, const ValeurClimato& v) {
    const int i = colonne(nom);
    // Uses the decimals of the column, so a closing value is written like the daily values above
    // it.
    if (i >= 0 && v) met(l, i, Champ::nombre(*v, table_.colonnes[static_cast<std::size_t>(i)].decimales));
  }
  void metTexte(LigneTypee& l, int colonne, std::string texte) {
    if (colonne >= 0) met(l, colonne, Champ::deTexte(textes_.emplace_back(std::move(texte))));
  }
  int premiere() const { return premiere_; }
  // Moves the rows out: the builder has none left and serves no further.
  std::vector<LigneTypee> prends() { return std::move(lignes_); }

 private:
  // Both references belong to the caller. The table must stay unchanged while the builder works,
  // since the indexes found at construction point into its columns.
  const DescriptionTable& table_;
  std::deque<std::string>& textes_;
  std::vector<LigneTypee> lignes_;
  int date_ = -1, premiere_ = -1;
};

Champ dateExtreme(const BilanClimato::Date& d, const ReglagesLignes& cfg) {
  // Day 0 means that no extreme was found in the period.
  if (d.jour == 0) return Champ::manquant();
  return Champ::date(d.annee, d.mois, d.jour, instantLocal(cfg.fuseau, d.annee, d.mois, d.jour, 0, 0));
}

}  // namespace

// Makes the fourteen closing rows under a daily table: means, totals, extremes, the days of the
// extremes, seven threshold counts, the days with and without data, and the 3/5 rule. The caller
// supplies textes, which holds the labels and times and must be kept as long as the rows are used.
std::vector<LigneTypee> lignesBilanClimato(const BilanClimato& b, const ReglagesLignes& cfg,
                                           const DescriptionTable& table, std::deque<std::string>& textes) {
  const bool fr = cfg.locale == 'f';
  LignesBilan lb(table, textes);
  // A pointer rather than a reference, because it is pointed at a new row for each part, after the
  // earlier one is complete.
  LigneTypee* l = &lb.nouvelle(fr ? "Moyenne" : "Mean");
  lb.metValeur(*l, "Tn", b.moy_tn);
  lb.metValeur(*l, "Tx", b.moy_tx);
  lb.metValeur(*l, "Tm", b.moy_tm);
  lb.metValeur(*l, "Ampl", b.moy_ampl);
  lb.metValeur(*l, "Umoy", b.moy_umoy);
  lb.metValeur(*l, "Pmoy", b.moy_pmoy);
  lb.metValeur(*l, "Vmoy", b.moy_vmoy);

  l = &lb.nouvelle("Total");
  lb.metValeur(*l, "RR", b.total_rr);
  lb.metValeur(*l, "DJUch", b.total_dju_ch);
  lb.metValeur(*l, "DJUcl", b.total_dju_cl);

  l = &lb.nouvelle("Extreme");
  // In this row the Tn column holds the lowest Tn and the Tx column the highest Tx.
  lb.metValeur(*l, "Tn", b.min_tn);
  if (!b.heure_min_tn.empty()) lb.metTexte(*l, lb.colonne("Tn", true), b.heure_min_tn);
  lb.metValeur(*l, "Tx", b.max_tx);
  if (!b.heure_max_tx.empty()) lb.metTexte(*l, lb.colonne("Tx", true), b.heure_max_tx);
  lb.metValeur(*l, "RR", b.max_rr);
  lb.metValeur(*l, "Rafale", b.max_rafale);
  if (b.max_rafale && b.direction_max_rafale <= 15) {
    // A temporary row of one field, to reuse the choice between index, degrees and name made by
    // ajouteDirectionClimato; the field is then copied into its column.
    LigneTypee direction;
    ajouteDirectionClimato(direction, b.direction_max_rafale, cfg);
    lb.met(*l, lb.colonne("DirRafale"), direction.champs.front());
  }
  if (b.max_rafale && b.minute_max_rafale >= 0)
    lb.met(*l, lb.colonne("Rafale", true), Champ::heure(b.minute_max_rafale == 1440 ? 0 : b.minute_max_rafale));

  l = &lb.nouvelle(fr ? "Jour" : "Day");
  // Dates placed in value columns: a writer has to go by the kind of the field here, not by that
  // of the column. ligneDeTableBilan turns them into day numbers for the separate table.
  lb.met(*l, lb.colonne("Tn"), dateExtreme(b.date_min_tn, cfg));
  lb.met(*l, lb.colonne("Tx"), dateExtreme(b.date_max_tx, cfg));
  lb.met(*l, lb.colonne("RR"), dateExtreme(b.date_max_rr, cfg));
  lb.met(*l, lb.colonne("Rafale"), dateExtreme(b.date_max_rafale, cfg));

  const SeuilsClimato s = seuilsClimato(cfg);
  const std::string nombre = fr ? "Nombre " : "Count ";
  // Same order as BilanClimato::nombres. The thresholds appear in the run's unit, so the 25 deg C
  // limit reads 77 in a run in deg F.
  const std::array<std::string, 7> libelles = {
      nombre + "Tn<=" + texteSeuil(s.gel),           nombre + "Tx<=" + texteSeuil(s.gel),
      nombre + "Tx>=" + texteSeuil(s.ete),           nombre + "Tx>=" + texteSeuil(s.chaleur),
      nombre + "Tn>=" + texteSeuil(s.nuit_tropicale), nombre + "RR>=" + texteSeuil(s.pluie_1),
      nombre + "RR>=" + texteSeuil(s.pluie_10)};
  const auto compte = [&](std::string libelle, int n) {
    LigneTypee& ligne = lb.nouvelle(std::move(libelle));
    // A count has no column of its own; it goes into the first value column, Tn in the daily
    // table, and its meaning is in the label.
    lb.met(ligne, lb.premiere(), Champ::nombre(static_cast<float>(n), 0));
  };
  for (std::size_t i = 0; i < libelles.size(); ++i) compte(libelles[i], b.nombres[i]);
  compte(fr ? "Jours avec donnees" : "Days with data", b.jours_avec_donnees);
  compte(fr ? "Jours manquants" : "Days missing", b.jours_manquants);
  l = &lb.nouvelle(fr ? "Regle 3/5" : "3/5 rule");
  // A word in a numeric column; ligneDeTableBilan recognises these four words and replaces them
  // with 1 or 0.
  lb.metTexte(*l, lb.premiere(), b.regle_3_5 ? (fr ? "oui" : "yes") : (fr ? "non" : "no"));
  return lb.prends();
}

namespace {

// Takes the resume3 rows of the record loop: the day's Tn_1818, Tx_0606
// and RR_0606 with their UTC times.
class CollecteurOMM final : public SortieLignes {
 public:
  // jours is indexed by day of the month, entry 0 unused. The catalogue must be the one, with the
  // same selection, that produced the rows, as the position of a field is worked out from it.
  CollecteurOMM(const Catalogue& cat, std::vector<FenetresOMMDuJour>& jours) : cat_(cat), jours_(jours) {}
  bool attend(SorteDonnees sorte) const override { return sorte == SorteDonnees::resume3; }
  void recoit(const LigneTypee& ligne) override {
    // The date must be the first field, which is why litMoisClimato turns the station column off.
    if (ligne.champs.empty() || ligne.champs.front().genre != GenreChamp::date) return;
    const std::size_t jour = ligne.champs.front().jour;
    // Drops a day that has no entry in the vector.
    if (jour < 1 || jour >= jours_.size()) return;
    FenetresOMMDuJour& f = jours_[jour];
    // A cursor over the fields, starting after the date. Both lambdas advance it even when the
    // field is missing or of another kind; otherwise every later value would be read from the
    // wrong place.
    std::size_t i = 1;
    const auto valeur = [&](std::optional<float>& v) {
      if (i < ligne.champs.size() && ligne.champs[i].genre == GenreChamp::nombre) v = ligne.champs[i].valeur;
      ++i;
    };
    const auto heure = [&](std::string& h) {
      if (i < ligne.champs.size() && ligne.champs[i].genre == GenreChamp::texte) h = ligne.champs[i].texte;
      ++i;
    };
    // The columns of the selection, in the catalogue's order.
    for (std::size_t p = 0; p < cat_.res3.size(); ++p) {
      // A column left out of the selection has no field in the row, so the cursor does not move.
      if (!cat_.res3[p].inclus) continue;
      std::optional<float> ignoree;
      std::string heure_ignoree;
      const bool a_heure = isParamQuotAvecHeure(kCodeBaseRes3 + static_cast<int>(p));
      if (p == kPosTn1818) {
        // Value and time are two consecutive fields for Tn and Tx, and must be read in this order.
        valeur(f.tn);
        heure(f.heure_tn);
      } else if (p == kPosTx0606) {
        valeur(f.tx);
        heure(f.heure_tx);
      } else if (p == kPosRr0606) {
        // The RR window is read as a value without a time.
        valeur(f.rr);
      } else {
        // The other columns are read into throwaway variables, just to move the cursor by one
        // field, or by two when the parameter has a time.
        valeur(ignoree);
        if (a_heure) heure(heure_ignoree);
      }
    }
  }

 private:
  const Catalogue& cat_;
  std::vector<FenetresOMMDuJour>& jours_;
};

// Minutes from 00:00 of the day to 00:00 of the next on the station clock.
int minutesDuJour(const ReglagesLignes& cfg, int annee, int mois, int jour) {
  // The difference between two instants takes clock changes into account: 1440 minutes on an
  // ordinary day, 1380 or 1500 when the clock moves by one hour. On the last day, jour + 1 is past
  // the end of the month and instantLocal has to carry it over.
  const std::int64_t debut = instantLocal(cfg.fuseau, annee, mois, jour, 0, 0);
  const std::int64_t fin = instantLocal(cfg.fuseau, annee, mois, jour + 1, 0, 0);
  return static_cast<int>((fin - debut) / 60);
}

}  // namespace

// Reads a month in a fixed order: the last day of the month before, the days of the month, the
// first day of the month after, then the closing of the measures. The UTC windows overlap the
// local days, so the first and last days need those neighbours. The records feed both the windows,
// through the collector, and the local totals; the two are joined day by day at the end.
MoisClimato litMoisClimato(const ReglagesLignes& cfg, FichierWlk& fichier, int annee, int mois,
                           const std::string& chemin_precedent, const std::string& chemin_suivant) {
  // The windows are resume3's: its record loop, on every record of the
  // month, with each window value and its time.
  ReglagesLignes omm = cfg;
  // These changes are made on a copy: the local totals and the rounding below still follow the
  // caller's settings.
  omm.type_export = TypeExport::resume3;
  // The collector expects a time after Tn and Tx.
  omm.heure_extremes = true;
  omm.avec_id_station = false;
  // The user's choice of columns is dropped so that it cannot leave out one of the three windows
  // needed here.
  omm.colonnes.parametres_resume3.clear();
  omm.colonnes.exclus_resume3.clear();
  Catalogue cat = creeCatalogue();
  selectionneColonnes(cat, omm.colonnes);

  MoisClimato m;
  m.annee = annee;
  m.mois = mois;
  const int dernier = dernierJourDuMois(annee, mois);
  char debut[16], fin[16];
  std::snprintf(debut, sizeof debut, "%04d%02d010000", annee, mois);
  // The end is written as 24:00 of the last day: "202402292400" for February 2024.
  std::snprintf(fin, sizeof fin, "%04d%02d%02d2400", annee, mois, dernier);
  const PeriodeMois periode = periodeDuMois(omm.fuseau, omm.locale, debut, fin);

  // One entry more than the month has days, so that the day number is the index.
  std::vector<FenetresOMMDuJour> fenetres(static_cast<std::size_t>(dernier) + 1);
  std::vector<CumulJourLocal> locaux(static_cast<std::size_t>(dernier) + 1);
  CollecteurOMM collecteur(cat, fenetres);
  JournalTraitement sans_journal;
  EtatMesures etat;
  initialiseMesures(etat, cat, omm, periode);
  const auto voisin = [&](const std::string& chemin, int jour, VoisinOMM position) {
    // An empty path means that there is no neighbouring file; the windows then do without it.
    if (chemin.empty()) return;
    FichierWlk f;
    // That day alone is read, and so checked (see nourritVoisinOMM).
    if (ouvreFichierWlkJours(chemin, f, jour, jour)) {
      // The month's plausibility checks give the neighbour's day its marks.
      if (fichier.controles)
        f.controles = position == VoisinOMM::precedent ? fichier.controles->precedent() : fichier.controles->suivant();
      traiteJourVoisinOMM(etat, collecteur, cat, omm, f, jour, position);
    }
    fermeFichierWlk(f);
  };
  // January is treated apart, since month 0 has no length: the day before is 31 December.
  voisin(chemin_precedent, mois == 1 ? 31 : dernierJourDuMois(annee, mois - 1), VoisinOMM::precedent);
  for (int jour = 1; jour <= dernier; ++jour) {
    // The two daily summary records are taken off the count, leaving the archive records.
    const int n = nbEnregistrementsDuJour(fichier, jour) - 2;
    // A day without records keeps an empty total, from which journeeClimato makes a row of missing
    // values.
    if (n <= 0) continue;
    // The day is read twice: here for the UTC windows, then record by record for the local totals.
    traiteJourMesures(etat, collecteur, cat, omm, fichier, jour, sans_journal);
    weatherDataRecord r;
    for (int i = 0; i < n; ++i) {
      if (!litWeatherDataRecord(fichier, jour, i, r)) break;
      accumuleJourLocal(locaux[static_cast<std::size_t>(jour)], r, cfg);
    }
  }
  // Has to come after the last day: the 06-06 UTC windows of that day end on the morning of the
  // next month.
  voisin(chemin_suivant, 1, VoisinOMM::suivant);
  // Closes the measures while the collector can still receive rows, so fenetres is read after this
  // call and the messages are taken after it.
  termineMesures(etat, collecteur, cat, omm);
  m.messages = prendsMessages(etat);

  const int intervalle = intervalleEnregistrement(fichier);
  const SeuilsClimato seuils = seuilsClimato(cfg);
  for (int jour = 1; jour <= dernier; ++jour) {
    // With a record every 5 minutes, 1440 / 5 = 288 are expected, and 276 on a day of 23 hours. An
    // unknown interval gives 0, and the coverage is then missing.
    const int attendus = intervalle > 0 ? minutesDuJour(cfg, annee, mois, jour) / intervalle : 0;
    m.jours.push_back(journeeClimato(jour, fenetres[static_cast<std::size_t>(jour)],
                                     locaux[static_cast<std::size_t>(jour)], attendus, cfg, seuils));
  }
  m.bilan = bilanDuMois(m.jours, annee, mois, seuils);
  // Moved last, once every day has been built from these totals.
  m.locaux = std::move(locaux);
  return m;
}

namespace {

// A text column of the yearly table, for the dates of the extremes and the 3/5 rule. The ten
// characters of its SQL type are the length of a date such as 2024-02-29.
DescriptionColonne colonneTexte(std::string_view nom, std::string_view long_fr, std::string_view long_en,
                                const ReglagesLignes& cfg) {
  DescriptionColonne c;
  c.role = RoleColonne::valeur;
  c.genre = GenreChamp::texte;
  c.nom = nom;
  c.nom_long = cfg.locale == 'f' ? long_fr : long_en;
  c.unite = kUniteSansUnite;
  c.type_sql = "char(10) DEFAULT NULL";
  c.origine = SorteDonnees::climato_annuel;
  return c;
}

// A column for a number of days: a numeric field without decimals, declared as an integer in SQL.
DescriptionColonne colonneNombre(std::string_view nom, std::string_view long_fr, std::string_view long_en,
                                 const ReglagesLignes& cfg) {
  DescriptionColonne c;
  c.role = RoleColonne::valeur;
  c.genre = GenreChamp::nombre;
  c.decimales = 0;
  c.nom = nom;
  c.nom_long = cfg.locale == 'f' ? long_fr : long_en;
  c.unite = kUniteSansUnite;
  c.texte_unite = "";
  c.type_sql = "int DEFAULT NULL";
  c.origine = SorteDonnees::climato_annuel;
  return c;
}

std::string texteDate(const BilanClimato::Date& d) {
  // An extreme that was not found gives an empty text.
  if (d.jour == 0) return {};
  char texte[16];
  // The remainders bound the width of each part, so that the date fits in the buffer.
  std::snprintf(texte, sizeof texte, "%04d-%02d-%02d", d.annee % 10000, d.mois % 100, d.jour % 100);
  return texte;
}

}  // namespace

// Describes the table whose rows are whole closing statements, one BilanClimato per row. Each
// extreme is followed by its day, and the gust by its direction and then its day.
// ligneBilanClimato fills the fields by position in this same order.
DescriptionTable decritTableClimatoAnnuel(const ReglagesLignes& cfg, int annee, const std::string& texte_periode) {
  DescriptionTable t;
  t.sorte = SorteDonnees::climato_annuel;
  t.nom_table = cfg.sql_table_climato_annuel;
  if (cfg.avec_id_station) t.station = copieLimitee(cfg.id_station, kLimiteIdStation);
  t.texte_periode = texte_periode;
  t.locale = cfg.locale;
  ajouteColonnesDeDebut(t, SorteDonnees::climato_annuel, cfg.avec_id_station, cfg.locale);
  (void)annee;
  const int temp = cfg.colonnes.unite_temperature, pluie = cfg.colonnes.unite_precipitation;
  auto& c = t.colonnes;
  const auto valeur = [&](std::string_view nom, std::string_view fr, std::string_view en, int unite) {
    DescriptionColonne d = colonneValeur(nom, fr, en, unite, cfg);
    // colonneValeur marks its columns as those of the daily table; the mark is corrected here.
    d.origine = SorteDonnees::climato_annuel;
    c.push_back(std::move(d));
  };
  valeur("Tn", "Moyenne des Tn", "Mean of Tn", temp);
  valeur("Tx", "Moyenne des Tx", "Mean of Tx", temp);
  valeur("Tm", "Moyenne des Tm", "Mean of Tm", temp);
  valeur("Ampl", "Moyenne des amplitudes", "Mean range", temp);
  valeur("Umoy", "Humidite moyenne", "Mean humidity", cfg.colonnes.unite_humidite);
  valeur("Pmoy", "Pression moyenne", "Mean pressure", cfg.colonnes.unite_pression);
  valeur("Vmoy", "Vent moyen", "Mean wind speed", cfg.colonnes.unite_vent_force);
  valeur("RR", "Total des precipitations", "Total rainfall", pluie);
  valeur("DJUch", "Total des degres-jours de chauffage", "Heating degree days", temp);
  valeur("DJUcl", "Total des degres-jours de climatisation", "Cooling degree days", temp);
  valeur("TnMin", "Tn la plus basse", "Lowest Tn", temp);
  c.push_back(colonneTexte("JourTnMin", "Jour de la Tn la plus basse", "Day of the lowest Tn", cfg));
  valeur("TxMax", "Tx la plus haute", "Highest Tx", temp);
  c.push_back(colonneTexte("JourTxMax", "Jour de la Tx la plus haute", "Day of the highest Tx", cfg));
  valeur("RRMax", "Plus forte pluie du jour", "Highest daily rainfall", pluie);
  c.push_back(colonneTexte("JourRRMax", "Jour de la plus forte pluie", "Day of the highest rainfall", cfg));
  valeur("RafaleMax", "Rafale la plus forte", "Highest gust", cfg.colonnes.unite_vent_force);
  {
    DescriptionColonne d = colonneValeur("DirRafaleMax", "Direction de la rafale la plus forte",
                                         "Direction of the highest gust", cfg.colonnes.unite_vent_direction, cfg);
    // As in the daily table: the index of a sector is written as an integer.
    if (cfg.colonnes.unite_vent_direction == kUniteIndice) d.genre = GenreChamp::entier;
    d.origine = SorteDonnees::climato_annuel;
    c.push_back(std::move(d));
  }
  c.push_back(colonneTexte("JourRafaleMax", "Jour de la rafale la plus forte", "Day of the highest gust", cfg));
  const SeuilsClimato s = seuilsClimato(cfg);
  // In the order of BilanClimato::nombres. The threshold is part of the column name, so the names
  // change with the run's units: 25 deg C gives "NbTx>=25", and "NbTx>=77" in deg F.
  const std::array<std::string, 7> comptes = {
      "NbTn<=" + texteSeuil(s.gel),  "NbTx<=" + texteSeuil(s.gel),   "NbTx>=" + texteSeuil(s.ete),
      "NbTx>=" + texteSeuil(s.chaleur), "NbTn>=" + texteSeuil(s.nuit_tropicale), "NbRR>=" + texteSeuil(s.pluie_1),
      "NbRR>=" + texteSeuil(s.pluie_10)};
  for (const std::string& nom : comptes) c.push_back(colonneNombre(nom, "Nombre de jours", "Number of days", cfg));
  c.push_back(colonneNombre("JoursAvecDonnees", "Jours avec donnees", "Days with data", cfg));
  c.push_back(colonneNombre("JoursManquants", "Jours manquants", "Days missing", cfg));
  c.push_back(colonneTexte("Regle35", "Regle OMM des 3/5", "WMO 3/5 rule", cfg));
  return t;
}

// Writes one closing statement as a row of the yearly table; debut is the date field that opens
// it. The dates of the extremes become texts kept in textes, which must be held as long as the row
// is used.
void ligneBilanClimato(LigneTypee& l, const BilanClimato& b, const ReglagesLignes& cfg, std::string_view station,
                       const Champ& debut, std::deque<std::string>& textes) {
  l.vide(SorteDonnees::climato_annuel);
  if (cfg.avec_id_station) l.ajoute(Champ::deTexte(station));
  l.ajoute(debut);
  const int dt = getPrecisionFloat(cfg.colonnes.unite_temperature), dp = getPrecisionFloat(cfg.colonnes.unite_precipitation);
  const int dv = getPrecisionFloat(cfg.colonnes.unite_vent_force);
  const auto date = [&](const BilanClimato::Date& d) {
    if (d.jour == 0) {
      // The field is added even without a date, to keep the following ones in their columns.
      l.ajoute(Champ::manquant());
    } else {
      l.ajoute(Champ::deTexte(textes.emplace_back(texteDate(d))));
    }
  };
  ajouteValeur(l, b.moy_tn, dt);
  ajouteValeur(l, b.moy_tx, dt);
  ajouteValeur(l, b.moy_tm, dt);
  ajouteValeur(l, b.moy_ampl, dt);
  ajouteValeur(l, b.moy_umoy, getPrecisionFloat(cfg.colonnes.unite_humidite));
  ajouteValeur(l, b.moy_pmoy, getPrecisionFloat(cfg.colonnes.unite_pression));
  ajouteValeur(l, b.moy_vmoy, dv);
  ajouteValeur(l, b.total_rr, dp);
  ajouteValeur(l, b.total_dju_ch, dt);
  ajouteValeur(l, b.total_dju_cl, dt);
  ajouteValeur(l, b.min_tn, dt);
  date(b.date_min_tn);
  ajouteValeur(l, b.max_tx, dt);
  date(b.date_max_tx);
  ajouteValeur(l, b.max_rr, dp);
  date(b.date_max_rr);
  ajouteValeur(l, b.max_rafale, dv);
  // As in the daily row, a period without a gust gives a missing direction.
  ajouteDirectionClimato(l, b.max_rafale ? b.direction_max_rafale : 255, cfg);
  date(b.date_max_rafale);
  // Seven fields, in the order of the columns built from the thresholds.
  for (const int n : b.nombres) l.ajoute(Champ::nombre(static_cast<float>(n), 0));
  l.ajoute(Champ::nombre(static_cast<float>(b.jours_avec_donnees), 0));
  l.ajoute(Champ::nombre(static_cast<float>(b.jours_manquants), 0));
  const bool fr = cfg.locale == 'f';
  l.ajoute(Champ::deTexte(b.regle_3_5 ? (fr ? "oui" : "yes") : (fr ? "non" : "no")));
}

// Derives the table of closing rows from the daily one. The date column splits in two, the month
// and the label of the row; the other columns are kept as they are, so ligneDeTableBilan must make
// the same split in the fields.
DescriptionTable decritTableBilan(const DescriptionTable& table) {
  DescriptionTable b = table;
  b.nom_table = table.nom_table + "_BILAN";
  b.colonnes.clear();
  for (const DescriptionColonne& c : table.colonnes) {
    if (c.role != RoleColonne::date) {
      b.colonnes.push_back(c);
      continue;
    }
    // A copy of the date column, keeping its kind and its other properties under another name.
    DescriptionColonne mois = c;
    mois.nom = "mois";
    b.colonnes.push_back(std::move(mois));
    DescriptionColonne ligne;
    ligne.role = RoleColonne::valeur;
    ligne.genre = GenreChamp::texte;
    ligne.nom = "ligne";
    ligne.nom_long = table.locale == 'f' ? "Libelle de la ligne de bilan" : "Label of the closing row";
    ligne.unite = kUniteSansUnite;
    ligne.type_sql = "varchar(40) NOT NULL";
    ligne.origine = c.origine;
    // A month has several closing rows, so the month alone does not identify one; the label
    // completes the key.
    ligne.cle = true;
    b.colonnes.push_back(std::move(ligne));
  }
  return b;
}

// Converts a row of lignesBilanClimato to the layout of decritTableBilan. The table passed is the
// daily description, not the derived one: its columns line up with the fields of the row received,
// and the output has one field more for each date column.
void ligneDeTableBilan(LigneTypee& sortie, const LigneTypee& ligne, const DescriptionTable& table, const Champ& mois,
                  bool regle_3_5) {
  sortie.vide(ligne.sorte);
  // Stops at the shorter of the two, so neither vector is read past its end.
  for (std::size_t i = 0; i < ligne.champs.size() && i < table.colonnes.size(); ++i) {
    const Champ& c = ligne.champs[i];
    const DescriptionColonne& colonne = table.colonnes[i];
    if (colonne.role == RoleColonne::date) {
      sortie.ajoute(mois);
      // In a closing row the date column holds the label, which comes second here, after the
      // month.
      sortie.ajoute(c);
    } else if (colonne.role == RoleColonne::valeur && c.genre == GenreChamp::date) {
      // The day of an extreme, placed in a numeric column, is reduced to its number: 14 July gives
      // 14. The month is already in the row.
      sortie.ajoute(Champ::nombre(static_cast<float>(c.jour), 0));
    } else if (colonne.role == RoleColonne::valeur && c.genre == GenreChamp::texte &&
               colonne.genre != GenreChamp::texte &&
               (c.texte == "oui" || c.texte == "non" || c.texte == "yes" || c.texte == "no")) {
      // The answer to the 3/5 rule must be a number in a numeric column: 1 when it holds, 0 when
      // not. The value comes from the parameter; the word serves to recognise the field.
      sortie.ajoute(Champ::nombre(regle_3_5 ? 1.0f : 0.0f, 0));
    } else {
      sortie.ajoute(c);
    }
  }
}

}  // namespace brumex
