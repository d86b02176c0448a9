// Davis records into weewx's archive rows. The conversions start from the
// record's own units (tenths of deg F, thousandths of inHg, tenths of mph,
// tips of the collector) and use the constants weewx converts with, so that
// a value is the one weewx would hold had it read the station itself.
#include "rows/weewx_records.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "base/time_base.h"
#include "rows/measured_rows.h"
#include "rows/wdata_fields.h"
#include "station/catalogue.h"
#include "station/no_data.h"
#include "station/units.h"

namespace brumex {

std::optional<SystemeUnitesWeewx> systemeUnitesWeewx(std::string_view nom) {
  std::string majuscules(nom);
  for (char& c : majuscules) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
  if (majuscules == "US") return SystemeUnitesWeewx::us;
  if (majuscules == "METRIC") return SystemeUnitesWeewx::metric;
  if (majuscules == "METRICWX") return SystemeUnitesWeewx::metricwx;
  return std::nullopt;
}

std::string_view nomSystemeUnites(SystemeUnitesWeewx systeme) {
  switch (systeme) {
    case SystemeUnitesWeewx::us: return "US";
    case SystemeUnitesWeewx::metric: return "METRIC";
    default: return "METRICWX";
  }
}

namespace {

using champs_wdata::PositionWdata;

constexpr double kInHgParMbar = 0.0295299875;
constexpr double kMmParPouce = 25.4;

double fahrenheitVersCelsius(double f) { return (f - 32.0) / 1.8; }
double celsiusVersFahrenheit(double c) { return c * 1.8 + 32.0; }

double temperature(double fahrenheit, SystemeUnitesWeewx s) {
  return s == SystemeUnitesWeewx::us ? fahrenheit : fahrenheitVersCelsius(fahrenheit);
}

double temperature16(std::int16_t brut, SystemeUnitesWeewx s) {
  if (isTemperatureAbsente(brut)) return kSansValeurWeewx;
  return temperature(brut / 10.0, s);
}

double temperature8(std::uint8_t octet, SystemeUnitesWeewx s) {
  if (octet == kAbsentOctet) return kSansValeurWeewx;
  return temperature(static_cast<double>(octet) - 90.0, s);
}

double humidite16(std::int16_t brut) {
  if (brut == kAbsent16 || brut < 0) return kSansValeurWeewx;
  return brut / 10.0;
}

double octet(std::uint8_t v) { return v == kAbsentOctet ? kSansValeurWeewx : static_cast<double>(v); }

double vitesse(std::int16_t brut, SystemeUnitesWeewx s) {
  if (brut < 0) return kSansValeurWeewx;
  const double mph = brut / 10.0;
  switch (s) {
    case SystemeUnitesWeewx::us: return mph;
    case SystemeUnitesWeewx::metric: return mph * 1.609344;
    default: return mph * 0.44704;
  }
}

double direction(std::uint8_t secteur) {
  return secteur > 15 ? kSansValeurWeewx : static_cast<double>(secteur) * 22.5;
}

// An amount of the collector named by the top four bits of `motif` (the
// project's three collectors), `basculements` tips of it, in the system's
// rain unit: inch, cm or mm. Collectors sized in inches convert from inches,
// the metric one from millimetres.
double quantitePluie(std::uint16_t motif, double basculements, SystemeUnitesWeewx s) {
  double pouces = 0.0;
  switch (motif & 0xF000u) {
    case 0x0000u: pouces = basculements * 0.1; break;
    case 0x1000u: pouces = basculements * 0.01; break;
    case 0x2000u: {
      const double mm = basculements * 0.2;
      if (s == SystemeUnitesWeewx::us) return mm / kMmParPouce;
      return s == SystemeUnitesWeewx::metric ? mm / 10.0 : mm;
    }
    default: return kSansValeurWeewx;
  }
  if (s == SystemeUnitesWeewx::us) return pouces;
  return s == SystemeUnitesWeewx::metric ? pouces * 2.54 : pouces * kMmParPouce;
}

double pluie(std::uint16_t motif, SystemeUnitesWeewx s) {
  if (motif == kMotifAbsent) return kSansValeurWeewx;
  return quantitePluie(motif, static_cast<double>(motif & 0x0FFFu), s);
}

// The rate holds tips per hour of the collector of the record's rain field
// unless it carries one of its own; without either there is no rate.
double intensitePluie(std::uint16_t taux, std::uint16_t motif_pluie, SystemeUnitesWeewx s) {
  if ((taux & 0xF000u) == 0 && motif_pluie == kMotifAbsent) return kSansValeurWeewx;
  const std::uint16_t motif = motifIntensiteAvecCollecteur(taux, motif_pluie);
  if (motif == kMotifAbsent) return kSansValeurWeewx;
  return quantitePluie(motif, static_cast<double>(motif & 0x0FFFu), s);
}

double evapotranspiration(std::uint8_t brut, SystemeUnitesWeewx s) {
  if (brut == kAbsentOctet) return kSansValeurWeewx;
  const double pouces = brut / 1000.0;
  if (s == SystemeUnitesWeewx::us) return pouces;
  return s == SystemeUnitesWeewx::metric ? pouces * 2.54 : pouces * kMmParPouce;
}

double pression(std::int16_t brut, SystemeUnitesWeewx s) {
  if (brut == kAbsent16 || brut <= 0) return kSansValeurWeewx;
  const double pouces = brut / 1000.0;
  return s == SystemeUnitesWeewx::us ? pouces : pouces / kInHgParMbar;
}

double rayonnement(std::int16_t brut) {
  if (brut < 0 || brut == kAbsentMinimum) return kSansValeurWeewx;
  return brut;
}

double indiceUv(std::uint8_t brut) { return brut == kAbsentOctet ? kSansValeurWeewx : brut / 10.0; }

bool present(const ReglagesWeewx& reglages, std::size_t position_wdata) {
  const int capteur = mes_parametres_wdata[position_wdata].capteur;
  return capteur < 0 || reglages.capteur_present[static_cast<std::size_t>(capteur)];
}

// weewx's dewpoint in deg C (its dewpointC): no value where the logarithm
// has none.
double pointDeRoseeCelsius(double t, double humidite) {
  const double r = humidite / 100.0;
  if (!(r > 0.0)) return kSansValeurWeewx;
  const double gamma = 17.27 * t / (237.7 + t) + std::log(r);
  return 237.7 * gamma / (17.27 - gamma);
}

// weewx's wind chill in deg F (its windchillF): the temperature itself
// outside the formula's range.
double refroidissementFahrenheit(double t, double mph) {
  if (t >= 50.0 || mph <= 3.0) return t;
  return 35.74 + 0.6215 * t + (-35.75 + 0.4275 * t) * std::pow(mph, 0.16);
}

// weewx's heat index in deg F, its default ("new") algorithm.
double indiceChaleurFahrenheit(double t, double r) {
  if (t <= 40.0) return t;
  double hi = 0.5 * (t + 61.0 + ((t - 68.0) * 1.2) + (r * 0.094));
  if ((hi + t) / 2.0 >= 80.0) {
    const double t2 = std::pow(t, 2.0), r2 = std::pow(r, 2.0);
    hi = -42.379 + 2.04901523 * t + 10.14333127 * r - 0.22475541 * t * r - 6.83783e-3 * t2 -
         5.481717e-2 * r2 + 1.22874e-3 * t2 * r + 8.5282e-4 * t * r2 - 1.99e-6 * t2 * r2;
    if (r < 13 && 80 < t && t < 112) {
      hi -= ((13 - r) / 4.0) * std::sqrt((17 - std::abs(t - 95.)) / 17.0);
    } else if (r > 85 && 80 <= t && t < 87) {
      hi += ((r - 85) / 10.0) * ((87 - t) / 5.0);
    }
  }
  return hi;
}

}  // namespace

double pointDeRoseeWeewx(double temperature, double humidite, SystemeUnitesWeewx systeme) {
  if (!aValeur(temperature) || !aValeur(humidite)) return kSansValeurWeewx;
  if (systeme != SystemeUnitesWeewx::us) return pointDeRoseeCelsius(temperature, humidite);
  const double c = pointDeRoseeCelsius(fahrenheitVersCelsius(temperature), humidite);
  return aValeur(c) ? celsiusVersFahrenheit(c) : kSansValeurWeewx;
}

double refroidissementEolienWeewx(double temperature, double vitesse, SystemeUnitesWeewx systeme) {
  if (!aValeur(temperature) || !aValeur(vitesse)) return kSansValeurWeewx;
  switch (systeme) {
    case SystemeUnitesWeewx::us: return refroidissementFahrenheit(temperature, vitesse);
    case SystemeUnitesWeewx::metric:
      return fahrenheitVersCelsius(refroidissementFahrenheit(celsiusVersFahrenheit(temperature), 0.621371192 * vitesse));
    default:
      return fahrenheitVersCelsius(refroidissementFahrenheit(celsiusVersFahrenheit(temperature), 2.237 * vitesse));
  }
}

double indiceDeChaleurWeewx(double temperature, double humidite, SystemeUnitesWeewx systeme) {
  if (!aValeur(temperature) || !aValeur(humidite)) return kSansValeurWeewx;
  if (systeme == SystemeUnitesWeewx::us) return indiceChaleurFahrenheit(temperature, humidite);
  return fahrenheitVersCelsius(indiceChaleurFahrenheit(celsiusVersFahrenheit(temperature), humidite));
}

EnregistrementWeewx convertitEnregistrementWeewx(const weatherDataRecord& r, std::int64_t instant, int intervalle,
                                                 const ReglagesWeewx& reglages) {
  using namespace champs_wdata;
  const SystemeUnitesWeewx s = reglages.unites;
  EnregistrementWeewx e;
  e.date_time = instant;
  e.intervalle = intervalle;
  e.valeurs.fill(kSansValeurWeewx);
  auto& v = e.valeurs;
  if (present(reglages, kBarometer)) v[kBarometerWx] = pression(r.barometer, s);
  if (present(reglages, kInsideTemp)) v[kInTemp] = temperature16(r.insideTemp, s);
  if (present(reglages, kOutsideTemp)) v[kOutTemp] = temperature16(r.outsideTemp, s);
  if (present(reglages, kInsideHum)) v[kInHumidity] = humidite16(r.insideHum);
  if (present(reglages, kOutsideHum)) v[kOutHumidity] = humidite16(r.outsideHum);
  if (present(reglages, champs_wdata::kWindSpeed)) {
    v[kWindSpeedWx] = vitesse(r.windSpeed, s);
    v[kWindGust] = vitesse(r.hiWindSpeed, s);
  }
  if (present(reglages, kWindDirection)) {
    v[kWindDir] = direction(r.windDirection);
    v[kWindGustDir] = direction(r.hiWindDirection);
  }
  if (present(reglages, champs_wdata::kRain)) {
    v[kRainWx] = pluie(r.rain, s);
    v[kRainRate] = intensitePluie(r.hiRainRate, r.rain, s);
  }
  if (present(reglages, kSolarRad)) v[kRadiation] = rayonnement(r.solarRad);
  if (present(reglages, champs_wdata::kUV)) v[kUvWx] = indiceUv(r.UV);
  if (present(reglages, champs_wdata::kET)) v[kEtWx] = evapotranspiration(r.ET, s);
  for (std::size_t i = 0; i < 7; ++i) {
    if (present(reglages, kExtraTemp1 + i)) v[kExtraTemp1Wx + i] = temperature8(r.extraTemp[i], s);
    if (present(reglages, kExtraHum1 + i)) v[kExtraHumid1Wx + i] = octet(r.extraHum[i]);
  }
  for (std::size_t i = 0; i < 4; ++i) {
    if (present(reglages, kSoilTemp1 + i)) v[kSoilTemp1Wx + i] = temperature8(r.soilTemp[i], s);
    if (present(reglages, kSoilMoisture1 + i)) v[kSoilMoist1Wx + i] = octet(r.soilMoisture[i]);
  }
  for (std::size_t i = 0; i < 2; ++i) {
    if (present(reglages, kLeafTemp1 + i)) v[kLeafTemp1Wx + i] = temperature8(r.leafTemp[i], s);
    if (present(reglages, kLeafWetness1 + i)) v[kLeafWet1Wx + i] = octet(r.leafWetness[i]);
  }
  v[kDewpoint] = pointDeRoseeWeewx(v[kOutTemp], v[kOutHumidity], s);
  v[kWindchill] = refroidissementEolienWeewx(v[kOutTemp], v[kWindSpeedWx], s);
  v[kHeatindex] = indiceDeChaleurWeewx(v[kOutTemp], v[kOutHumidity], s);
  return e;
}

namespace {

// The station clock's offset (seconds to add to UTC) at instant t of a
// local reading made at `lecture`: lecture - t, which holds for the reading
// the conversion gave.
std::int32_t decalage(std::int64_t lecture, std::int64_t t) { return static_cast<std::int32_t>(lecture - t); }

}  // namespace

MoisWeewx enregistrementsWeewx(FichierWlk& fichier, int annee, int mois, const std::array<bool, 32>& jours,
                               const ReglagesWeewx& reglages) {
  MoisWeewx resultat;
  std::vector<EnregistrementWeewx>& liste = resultat.enregistrements;
  // Beside each record: its stamp as seconds of the station calendar, its day.
  std::vector<std::int64_t> lectures;
  std::vector<int> jours_lus;
  const auto n_mois = static_cast<std::size_t>(std::max(0, fichier.entete.nbEnregistrements));
  liste.reserve(n_mois);
  lectures.reserve(n_mois);
  jours_lus.reserve(n_mois);
  const int intervalle_station = intervalleEnregistrement(fichier);
  HeuresDuJour heures;
  for (int jour = 1; jour <= 31; ++jour) {
    if (!jours[static_cast<std::size_t>(jour)]) continue;
    const int n = nbEnregistrementsDuJour(fichier, jour) - 2;
    for (int i = 0; i < n; ++i) {
      weatherDataRecord r;
      if (!litWeatherDataRecord(fichier, jour, i, r)) break;
      if (r.packedTime < 0 || r.packedTime > 1440) continue;
      int intervalle = litIntervalleArchive(fichier, jour, i);
      if (intervalle <= 0) intervalle = intervalle_station > 0 ? intervalle_station : 1;
      const int heure = r.packedTime / 60, minute = r.packedTime % 60;
      const std::int64_t t = heures.instant(reglages.fuseau, annee, mois, jour, heure, minute);
      liste.push_back(convertitEnregistrementWeewx(r, t, intervalle, reglages));
      lectures.push_back(instantUTC(annee, mois, jour, heure, minute));
      jours_lus.push_back(jour);
    }
  }
  // Where the stamps go back on a day whose offset falls, the records of the
  // repeated stretch before that place were made before the change.
  for (std::size_t g = 1; g < liste.size(); ++g) {
    if (lectures[g] >= lectures[g - 1]) continue;
    const int jour = jours_lus[g];
    const std::int64_t minuit = instantLocal(reglages.fuseau, annee, mois, jour, 0, 0);
    const std::int64_t lendemain = instantLocal(reglages.fuseau, annee, mois, jour + 1, 0, 0);
    const std::int32_t avant = decalage(instantUTC(annee, mois, jour, 0, 0), minuit);
    const std::int32_t apres = decalage(instantUTC(annee, mois, jour + 1, 0, 0), lendemain);
    if (avant <= apres || lectures[g - 1] - lectures[g] > avant - apres + 3600) continue;
    // The repeated stretch starts at most one offset change before the first
    // stamp after the place; a record before the stretch keeps its instant,
    // which both offsets give alike.
    for (std::size_t k = g; k-- > 0 && lectures[k] >= lectures[g] - (avant - apres);) {
      const std::int64_t plus_tot = lectures[k] - avant;
      if (plus_tot < liste[k].date_time) liste[k].date_time = plus_tot;
    }
  }
  const auto plus_tot = [](const EnregistrementWeewx& a, const EnregistrementWeewx& b) {
    return a.date_time < b.date_time;
  };
  // Files are in stamp order but for the nights the clock changes: most
  // months need no sort.
  if (!std::is_sorted(liste.begin(), liste.end(), plus_tot)) std::stable_sort(liste.begin(), liste.end(), plus_tot);
  // Of records with one instant, the first in the file stays.
  const auto fin = std::unique(liste.begin(), liste.end(), [](const EnregistrementWeewx& a, const EnregistrementWeewx& b) {
    return a.date_time == b.date_time;
  });
  resultat.doublons = static_cast<std::size_t>(liste.end() - fin);
  liste.erase(fin, liste.end());
  return resultat;
}

}  // namespace brumex
