// The NOAA reports laid out column by column: every value field is six
// characters wide ("%6.1f", a missing value "   N/A"), fields one blank
// apart; a day's row is " DD" and twelve fields (87 characters, the width
// of its rules), the month's summary row puts each extreme's day ("DD") in
// the place of its time. The year's three tables give a row per month
// ("AAAA MM") and the year's row, each extreme with its day (" DD") or, in
// the year's row, its month (" Mmm").
#include "writers/noaa_report.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "station/units.h"

namespace brumex {

namespace {

// Turns a month's local-day totals into the monthly report text, and a list of such months into
// the yearly one. Each day is converted and rounded to its printed precision, then folded into a
// sum; the months' sums fold into the year's the same way. Mean temperature and mean wind speed
// come from raw sums and record counts carried alongside, while extremes, degree days, rain totals
// and threshold counts come from the rounded day values. The text is built last, from those sums,
// with an empty optional standing for a missing value throughout.
constexpr int kUniteFahrenheit = 1, kUniteMph = 14, kUnitePouce = 26;
constexpr std::array<const char*, 12> kMois = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                               "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

using Valeur = std::optional<double>;

// The report's units.
struct UnitesNoaa {
  bool us = false;
  int temperature = kUniteCelsius, pluie = kUniteMm, vent = kUniteKmph;
  // Held in the report's own temperature unit, so it can be subtracted directly from a converted
  // mean.
  double base = 18.3;
  const char* format_pluie = "%6.1f";
};

UnitesNoaa unitesNoaa(const ReglagesNoaa& cfg) {
  UnitesNoaa u;
  u.us = cfg.unites_us;
  if (u.us) {
    u.temperature = kUniteFahrenheit;
    u.pluie = kUnitePouce;
    u.vent = kUniteMph;
    u.format_pluie = "%6.2f";
    // The whole degree nearest to the base: 65 deg F for the default 18.3.
    u.base = std::round(cfg.base_dju * 1.8 + 32.0);
  } else {
    u.base = cfg.base_dju;
  }
  return u;
}

// Raw tenths of deg F (or of mph) as the unit's value: the conversions are
// linear in the raw value.
double temperature(double brut, int unite) {
  // Two sample points fix the line, which lets a fractional average be converted. In deg C the
  // samples are about -17.78 and 37.78, so a raw mean of 725 (72.5 deg F) gives -17.78 + 55.56 *
  // 0.725 = 22.5.
  const double zero = getValeurTemperature(0, unite);
  return zero + (getValeurTemperature(1000, unite) - zero) * brut / 1000.0;
}
double vitesse(double brut, int unite) {
  const double zero = getValeurVitesseVent(0, unite);
  return zero + (getValeurVitesseVent(1000, unite) - zero) * brut / 1000.0;
}

// Halves go away from zero: 2.25 to one decimal becomes 2.3, where printf alone would print 2.2.
// Callers round with the same number of decimals as the print format, so the text shows exactly
// the value used in later sums and comparisons.
double arrondi(double v, int decimales) {
  const double p = std::pow(10.0, decimales);
  return std::round(v * p) / p;
}

std::string champ(const Valeur& v, const char* format = "%6.1f") {
  if (!v) return "   N/A";
  char texte[32];
  // Rounding a small negative such as -0.04 leaves a negative zero, which compares equal to 0.0
  // and is replaced here. This works only on values already rounded: an unrounded -0.04 would
  // still print its sign.
  std::snprintf(texte, sizeof texte, format, *v == 0.0 ? 0.0 : *v);  // never "-0.0"
  return texte;
}

std::string compte(int n) {
  char texte[16];
  std::snprintf(texte, sizeof texte, "%6d", n);
  return texte;
}

// " hh:mm" of a local minute of the day (the 24:00 record shows 00:00).
std::string heure(int minute) {
  // A negative minute is the mark for "no time". The leading blank below brings hh:mm to the six
  // characters of a field: 875 gives " 14:35".
  if (minute < 0) return "   N/A";
  char texte[16];
  const int m = minute % 1440;
  std::snprintf(texte, sizeof texte, " %02d:%02d", m / 60, m % 60);
  return texte;
}

// `avant` carries the padding: one blank in the monthly report, two in the yearly tables, where "
// 07" must be as wide as a month name such as " Jul".
std::string jourDeux(int jour, const char* avant) {
  char texte[16];
  std::snprintf(texte, sizeof texte, "%s%02d", avant, jour);
  return texte;
}

// One day of the report, in its units, each value as printed.
struct JourNoaa {
  // Stays false for a day without records; its other members then keep their empty defaults and
  // the row shows only the day number.
  bool present = false;
  Valeur moyenne, haute, basse, chauffe, refroidit, pluie, vent, rafale, direction;
  int minute_haute = -1, minute_basse = -1, minute_rafale = -1;
};

// Angle of the summed wind vector in whole degrees, clockwise from north. With est = -1 and nord =
// 0, atan2 gives -90, which becomes 270. A zero vector has no angle, so the result is empty
// instead of a misleading 0.
Valeur direction(double est, double nord) {
  if (est == 0.0 && nord == 0.0) return std::nullopt;
  double d = std::atan2(est, nord) * 180.0 / 3.14159265358979323846;
  if (d < 0.0) d += 360.0;
  d = std::round(d);
  // An angle such as 359.6 rounds up to 360, which is the same heading as 0; the result therefore
  // stays within 0 to 359.
  return d >= 360.0 ? 0.0 : d;
}

// Each measure has its own test, so a day with records may still lack some of its values.
JourNoaa jourNoaa(const CumulJourLocal& c, const UnitesNoaa& u) {
  JourNoaa j;
  j.present = c.enregistrements > 0;
  if (!j.present) return j;
  if (c.n_temperature > 0) {
    j.moyenne = arrondi(temperature(c.somme_temperature / c.n_temperature, u.temperature), 1);
    // Degree days start from the rounded mean, so a reader can recompute them from the row: with
    // base 18.3 and mean 15.2, heating is 3.1 and cooling 0.0. At most one of the two is above
    // zero.
    j.chauffe = arrondi(std::max(0.0, u.base - *j.moyenne), 1);
    j.refroidit = arrondi(std::max(0.0, *j.moyenne - u.base), 1);
  }
  if (c.minute_haute >= 0) {
    j.haute = arrondi(getValeurTemperature(c.temperature_haute, u.temperature), 1);
    j.minute_haute = c.minute_haute;
  }
  if (c.minute_basse >= 0) {
    j.basse = arrondi(getValeurTemperature(c.temperature_basse, u.temperature), 1);
    j.minute_basse = c.minute_basse;
  }
  // `avec_pluie` separates a dry day, printed as zero, from a day without rain data, printed as
  // N/A. Inches keep two decimals, millimetres one.
  if (c.avec_pluie) j.pluie = arrondi(u.us ? c.pluie_pouces : c.pluie_mm, u.us ? 2 : 1);
  if (c.n_vent > 0) j.vent = arrondi(vitesse(c.somme_vent_brut / c.n_vent, u.vent), 1);
  if (c.rafale >= 0) {
    j.rafale = arrondi(vitesse(c.rafale, u.vent), 1);
    j.minute_rafale = c.minute_rafale;
  }
  j.direction = direction(c.vent_est, c.vent_nord);
  return j;
}

// What a month (or a year) sums up, for the summary rows and the yearly
// tables.
struct SommeNoaa {
  // Kept raw with its count so that a month's or year's mean weighs each record equally; averaging
  // the daily means would give a day with few records as much weight as a full one.
  double somme_temperature = 0.0;  // raw, over every record
  int n_temperature = 0;
  double somme_vent = 0.0;
  int n_vent = 0;
  double est = 0.0, nord = 0.0;
  Valeur haute, basse, rafale, pluie_max, chauffe, refroidit, pluie;
  // Meaningful only when the matching extreme above has a value; 0 otherwise.
  int date_haute = 0, date_basse = 0, date_rafale = 0, date_pluie_max = 0;  // day (month) of each
  // Sums of the rounded daily highs and lows, already in the report's unit, for the yearly table's
  // MEAN MAX and MEAN MIN.
  double somme_hautes = 0.0, somme_basses = 0.0;
  int n_hautes = 0, n_basses = 0;
  std::array<int, 4> comptes_temperature{};  // HIGH >= hot, HIGH <= cold, LOW <= cold, LOW <= very cold
  std::array<int, 3> comptes_pluie{};        // >= trace, some rain, soaking rain
  bool present = false;
};

// The sum stays empty until a first value arrives. A dry month thus totals 0.0, while a month
// without rain data stays N/A.
void ajoute(Valeur& somme, const Valeur& v) {
  if (v) somme = somme.value_or(0.0) + *v;
}
// Keeps the extreme, the first date on a tie.
bool extreme(Valeur& tenu, const Valeur& v, bool plus_grand) {
  // The comparison is strict, so an equal value is refused. Days and months must therefore be fed
  // in ascending order for the first date to win. A true result tells the caller to store the date
  // that goes with the new extreme.
  if (!v || (tenu && (plus_grand ? !(*v > *tenu) : !(*v < *tenu)))) return false;
  tenu = v;
  return true;
}

struct Seuils {
  double chaud, froid, tres_froid, trace, pluie, forte;
};
Seuils seuils(const UnitesNoaa& u) {
  // Round limits chosen per unit system, not conversions of each other: 90 deg F is about 32.2 deg
  // C, against 30 here. The same days can therefore give different counts in the two systems.
  if (u.us) return {90.0, 32.0, 0.0, 0.01, 0.1, 1.0};
  return {30.0, 0.0, -20.0, 0.3, 3.0, 30.0};
}

// Takes the day twice: `c` supplies the raw sums and counts for the means, `j` the rounded values
// for the rest. Both must describe the same day.
void ajouteJour(SommeNoaa& s, const JourNoaa& j, const CumulJourLocal& c, int date, const Seuils& seuil) {
  if (!j.present) return;
  s.present = true;
  s.somme_temperature += c.somme_temperature;
  s.n_temperature += c.n_temperature;
  s.somme_vent += c.somme_vent_brut;
  s.n_vent += c.n_vent;
  s.est += c.vent_est;
  s.nord += c.vent_nord;
  if (extreme(s.haute, j.haute, true)) s.date_haute = date;
  if (extreme(s.basse, j.basse, false)) s.date_basse = date;
  if (extreme(s.rafale, j.rafale, true)) s.date_rafale = date;
  if (extreme(s.pluie_max, j.pluie, true)) s.date_pluie_max = date;
  ajoute(s.chauffe, j.chauffe);
  ajoute(s.refroidit, j.refroidit);
  ajoute(s.pluie, j.pluie);
  if (j.haute) {
    s.somme_hautes += *j.haute;
    ++s.n_hautes;
    // The classes overlap: in metric, a low of -25 counts under both the cold and the very cold
    // limit, just as 35 mm of rain counts in all three rain classes.
    if (*j.haute >= seuil.chaud) ++s.comptes_temperature[0];
    if (*j.haute <= seuil.froid) ++s.comptes_temperature[1];
  }
  if (j.basse) {
    s.somme_basses += *j.basse;
    ++s.n_basses;
    if (*j.basse <= seuil.froid) ++s.comptes_temperature[2];
    if (*j.basse <= seuil.tres_froid) ++s.comptes_temperature[3];
  }
  if (j.pluie) {
    // The small tolerance keeps a rounded amount that equals the limit, such as 0.3 mm, from being
    // missed through binary representation.
    if (*j.pluie >= seuil.trace - 1e-9) ++s.comptes_pluie[0];
    if (*j.pluie >= seuil.pluie - 1e-9) ++s.comptes_pluie[1];
    if (*j.pluie >= seuil.forte - 1e-9) ++s.comptes_pluie[2];
  }
}

// A month's days into the year's sums, the month standing as the date.
void ajouteMois(SommeNoaa& annee, const SommeNoaa& m, int mois) {
  // A month without any record changes nothing, not even the year's `present` flag.
  if (!m.present) return;
  annee.present = true;
  annee.somme_temperature += m.somme_temperature;
  annee.n_temperature += m.n_temperature;
  annee.somme_vent += m.somme_vent;
  annee.n_vent += m.n_vent;
  annee.est += m.est;
  annee.nord += m.nord;
  if (extreme(annee.haute, m.haute, true)) annee.date_haute = mois;
  if (extreme(annee.basse, m.basse, false)) annee.date_basse = mois;
  if (extreme(annee.rafale, m.rafale, true)) annee.date_rafale = mois;
  // Still the wettest single day, now dated by its month; it is not the wettest month's total.
  if (extreme(annee.pluie_max, m.pluie_max, true)) annee.date_pluie_max = mois;
  ajoute(annee.chauffe, m.chauffe);
  ajoute(annee.refroidit, m.refroidit);
  ajoute(annee.pluie, m.pluie);
  // Adding sums and day counts, not monthly means, makes the year's mean high an average over
  // days: a month with 5 days of data weighs less than one with 31.
  annee.somme_hautes += m.somme_hautes;
  annee.n_hautes += m.n_hautes;
  annee.somme_basses += m.somme_basses;
  annee.n_basses += m.n_basses;
  for (std::size_t i = 0; i < 4; ++i) annee.comptes_temperature[i] += m.comptes_temperature[i];
  for (std::size_t i = 0; i < 3; ++i) annee.comptes_pluie[i] += m.comptes_pluie[i];
}

Valeur moyenneTemperature(const SommeNoaa& s, const UnitesNoaa& u) {
  if (s.n_temperature == 0) return std::nullopt;
  return arrondi(temperature(s.somme_temperature / s.n_temperature, u.temperature), 1);
}
Valeur moyenneVent(const SommeNoaa& s, const UnitesNoaa& u) {
  if (s.n_vent == 0) return std::nullopt;
  return arrondi(vitesse(s.somme_vent / s.n_vent, u.vent), 1);
}
// For values already in the report's unit, so only the division and the rounding remain.
Valeur moyenne(double somme, int n) {
  if (n == 0) return std::nullopt;
  return arrondi(somme / n, 1);
}
// Adding many one- or two-decimal values lets binary error creep in (0.1 + 0.2 is not exactly
// 0.3); rounding the total again removes it before printing.
Valeur arrondie(const Valeur& v, int decimales) {
  if (!v) return v;
  return arrondi(*v, decimales);
}


// Degrees and minutes ("DD-MM.mm H"), blank when the setting is not a
// number.
std::string texteCoordonnee(const std::string& texte, int chiffres, char positif, char negatif) {
  char* fin = nullptr;
  const double v = std::strtod(texte.c_str(), &fin);
  // strtod leaves `fin` at the start when it reads no number, and it also accepts "inf" and "nan",
  // hence the finite test. Text after a leading number is ignored.
  if (texte.empty() || fin == texte.c_str() || !std::isfinite(v)) return {};
  const double a = std::fabs(v);
  // Works on the magnitude, leaving the sign to the hemisphere letter: with three digits, -1.5083
  // becomes "001-30.50 W".
  int degres = static_cast<int>(a);
  double minutes = arrondi((a - degres) * 60.0, 2);
  // Rounding can bring the minutes to 60: 47.99999 gives 59.9994, rounded to 60.00, which must
  // carry over to 48-00.00.
  if (minutes >= 60.0) {
    ++degres;
    minutes = 0.0;
  }
  char sortie[32];
  std::snprintf(sortie, sizeof sortie, "%0*d-%05.2f %c", chiffres, degres, minutes, v < 0 ? negatif : positif);
  return sortie;
}

// The altitude setting is in metres and is divided by 0.3048 for feet: 100 prints as "328 feet".
// If it is not a number, the label stays with nothing after it.
std::string entete(const ReglagesNoaa& cfg, const UnitesNoaa& u) {
  std::string altitude;
  char* fin = nullptr;
  const double metres = std::strtod(cfg.station_altitude.c_str(), &fin);
  if (!cfg.station_altitude.empty() && fin != cfg.station_altitude.c_str() && std::isfinite(metres)) {
    char texte[32];
    std::snprintf(texte, sizeof texte, u.us ? "%.0f feet" : "%.0f meters", u.us ? metres / 0.3048 : metres);
    altitude = texte;
  }
  return "NAME: " + cfg.station_nom + std::string(18, ' ') + "\nELEV: " + altitude +
         "    LAT: " + texteCoordonnee(cfg.station_latitude, 2, 'N', 'S') +
         "    LONG: " + texteCoordonnee(cfg.station_longitude, 3, 'E', 'W') + "\n";
}

// The degree sign is written as its two UTF-8 bytes. The literal is split because F and C are hex
// digits and would otherwise be read as part of the preceding \x escape.
const char* libelleTemperature(const UnitesNoaa& u) { return u.us ? "\xC2\xB0" "F" : "\xC2\xB0" "C"; }
const char* libellePluie(const UnitesNoaa& u) { return u.us ? "in" : "mm"; }
const char* libelleVent(const UnitesNoaa& u) { return u.us ? "mph" : "km/h"; }

struct MoisNoaa {
  std::vector<JourNoaa> jours;  // [jour], 0 unused
  SommeNoaa somme;
};

MoisNoaa moisNoaa(const MoisClimato& m, const UnitesNoaa& u) {
  MoisNoaa r;
  const Seuils s = seuils(u);
  // Same size and indexing as `locaux`, so the number of day rows printed follows the month given.
  r.jours.resize(m.locaux.size());
  for (std::size_t d = 1; d < m.locaux.size(); ++d) {
    r.jours[d] = jourNoaa(m.locaux[d], u);
    // Runs in day order, which the first-date-on-a-tie rule depends on.
    ajouteJour(r.somme, r.jours[d], m.locaux[d], static_cast<int>(d), s);
  }
  return r;
}

// Tests the value and not the date, since a missing extreme leaves its date at 0.
std::string jourOuNa(const Valeur& v, int jour, const char* avant) {
  if (!v) return std::string(avant) + "N/A";
  return jourDeux(jour, avant);
}

}  // namespace

// `m.mois` must be 1 to 12, as it indexes the month names directly.
std::string texteNoaaMois(const ReglagesNoaa& cfg, const MoisClimato& m) {
  const UnitesNoaa u = unitesNoaa(cfg);
  const MoisNoaa n = moisNoaa(m, u);
  std::string t = std::string(19, ' ') + "MONTHLY CLIMATOLOGICAL SUMMARY for " +
                  kMois[static_cast<std::size_t>(m.mois - 1)] + ". " + std::to_string(m.annee) + "\n\n\n";
  t += entete(cfg, u) + "\n\n";
  t += std::string(19, ' ') + "TEMPERATURE (" + libelleTemperature(u) + "), RAIN (" + libellePluie(u) +
       "), WIND SPEED (" + libelleVent(u) + ")\n\n";
  t += "                                         HEAT   COOL         AVG\n";
  t += "      MEAN                               DEG    DEG          WIND                   DOM\n";
  t += "DAY   TEMP   HIGH   TIME    LOW   TIME   DAYS   DAYS   RAIN  SPEED   HIGH   TIME    DIR\n";
  const std::string regle(87, '-');
  t += regle + "\n";
  for (std::size_t d = 1; d < n.jours.size(); ++d) {
    const JourNoaa& j = n.jours[d];
    t += jourDeux(static_cast<int>(d), " ");
    if (j.present) {
      t += " " + champ(j.moyenne) + " " + champ(j.haute) + " " + heure(j.minute_haute) + " " + champ(j.basse) +
           " " + heure(j.minute_basse) + " " + champ(j.chauffe) + " " + champ(j.refroidit) + " " +
           champ(j.pluie, u.format_pluie) + " " + champ(j.vent) + " " + champ(j.rafale) + " " +
           heure(j.minute_rafale) + " " + champ(j.direction, "%6.0f");
    }
    t += "\n";
  }
  t += regle + "\n";
  const SommeNoaa& s = n.somme;
  // Four blanks stand for the day label and its separator. After each extreme, four more and " DD"
  // fill the seven characters that a separator and a time take in the rows above.
  t += "    " + champ(moyenneTemperature(s, u)) + " " + champ(s.haute) + "    " + jourOuNa(s.haute, s.date_haute, " ") +
       " " + champ(s.basse) + "    " + jourOuNa(s.basse, s.date_basse, " ") + " " + champ(arrondie(s.chauffe, 1)) +
       " " + champ(arrondie(s.refroidit, 1)) + " " + champ(arrondie(s.pluie, u.us ? 2 : 1), u.format_pluie) + " " +
       champ(moyenneVent(s, u)) + " " + champ(s.rafale) + "    " + jourOuNa(s.rafale, s.date_rafale, " ") + " " +
       champ(direction(s.est, s.nord), "%6.0f") + "\n    \n";
  return t;
}

// `annee` serves only for the title and row labels; the months in `liste` are not compared with
// it.
std::string texteNoaaAnnee(const ReglagesNoaa& cfg, int annee, const std::vector<const MoisClimato*>& liste) {
  const UnitesNoaa u = unitesNoaa(cfg);
  const Seuils s = seuils(u);
  // Indexed by month number, slot 0 unused. Null entries and months outside 1 to 12 are skipped
  // below, and a repeated month would replace the earlier one.
  std::array<std::optional<MoisNoaa>, 13> mois;
  for (const MoisClimato* m : liste)
    if (m != nullptr && m->mois >= 1 && m->mois <= 12) mois[static_cast<std::size_t>(m->mois)] = moisNoaa(*m, u);
  SommeNoaa an;
  // Ascending order gives a tied yearly extreme to the earlier month.
  for (int m = 1; m <= 12; ++m)
    if (mois[static_cast<std::size_t>(m)]) ajouteMois(an, mois[static_cast<std::size_t>(m)]->somme, m);
  const auto ym = [annee](int m) {
    char texte[16];
    std::snprintf(texte, sizeof texte, "%04d %02d", annee, m);
    return std::string(texte);
  };
  const auto nomMois = [](const Valeur& v, int m) {
    if (!v || m < 1 || m > 12) return std::string(" N/A");
    return std::string(" ") + kMois[static_cast<std::size_t>(m - 1)];
  };
  // A month that was given but holds no records counts as absent, so it prints just its label,
  // like one not given.
  const auto present = [&](int m) {
    return mois[static_cast<std::size_t>(m)] && mois[static_cast<std::size_t>(m)]->somme.present;
  };

  std::string t = std::string(21, ' ') + "CLIMATOLOGICAL SUMMARY for year " + std::to_string(annee) + "\n\n\n";
  t += entete(cfg, u) + "\n\n";
  t += std::string(39, ' ') + "TEMPERATURE (" + libelleTemperature(u) + ")\n\n";
  t += "                              HEAT    COOL                              MAX    MAX    MIN    MIN\n";
  t += "          MEAN   MEAN         DEG     DEG                                >=     <=     <=     <=\n";
  // The temperature limits are whole numbers in both unit systems, so the cast loses nothing. The
  // cold limit appears twice because it applies to the highs and then to the lows.
  t += " YR  MO   MAX    MIN    MEAN  DAYS    DAYS      HI  DAY     LOW  DAY " + compte(static_cast<int>(s.chaud)) +
       " " + compte(static_cast<int>(s.froid)) + " " + compte(static_cast<int>(s.froid)) + " " +
       compte(static_cast<int>(s.tres_froid)) + "\n";
  t += std::string(96, '-') + "\n";
  // Shared by the month rows and the year's row so their columns agree. The caller supplies a
  // seven-character lead ("AAAA MM" or blanks) and the dates, the only parts that differ.
  const auto ligneTemperature = [&](const SommeNoaa& x, std::string debut, std::string date_haute,
                                    std::string date_basse) {
    return debut + " " + champ(moyenne(x.somme_hautes, x.n_hautes)) + " " + champ(moyenne(x.somme_basses, x.n_basses)) +
           " " + champ(moyenneTemperature(x, u)) + " " + champ(arrondie(x.chauffe, 1)) + " " +
           champ(arrondie(x.refroidit, 1)) + "  " + champ(x.haute) + " " + date_haute + "  " + champ(x.basse) + " " +
           date_basse + " " + compte(x.comptes_temperature[0]) + " " + compte(x.comptes_temperature[1]) + " " +
           compte(x.comptes_temperature[2]) + " " + compte(x.comptes_temperature[3]) + "\n";
  };
  for (int m = 1; m <= 12; ++m) {
    if (!present(m)) {
      t += ym(m) + "\n";
      continue;
    }
    const SommeNoaa& x = mois[static_cast<std::size_t>(m)]->somme;
    t += ligneTemperature(x, ym(m), jourOuNa(x.haute, x.date_haute, "  "), jourOuNa(x.basse, x.date_basse, "  "));
  }
  t += std::string(96, '-') + "\n";
  t += ligneTemperature(an, std::string(7, ' '), nomMois(an.haute, an.date_haute), nomMois(an.basse, an.date_basse));

  char seuils_pluie[64];
  // The limits show two decimals in both unit systems, so metric headings read 0.30, 3.00 and
  // 30.00 above amounts with one decimal.
  std::snprintf(seuils_pluie, sizeof seuils_pluie, "%6.2f %6.2f %6.2f", s.trace, s.pluie, s.forte);
  t += "\n\n" + std::string(18, ' ') + "PRECIPITATION (" + libellePluie(u) + ")\n\n";
  t += "                  MAX         ---DAYS OF RAIN---\n";
  t += "                  OBS.               OVER\n";
  t += " YR  MO  TOTAL    DAY  DATE " + std::string(seuils_pluie) + "\n";
  t += std::string(48, '-') + "\n";
  // Decimals for re-rounding the total, matching those the daily rain was rounded to.
  const int dp = u.us ? 2 : 1;
  const auto lignePluie = [&](const SommeNoaa& x, std::string debut, std::string date) {
    return debut + " " + champ(arrondie(x.pluie, dp), u.format_pluie) + " " + champ(x.pluie_max, u.format_pluie) +
           "  " + date + " " + compte(x.comptes_pluie[0]) + " " + compte(x.comptes_pluie[1]) + " " +
           compte(x.comptes_pluie[2]) + "\n";
  };
  for (int m = 1; m <= 12; ++m) {
    if (!present(m)) {
      t += ym(m) + "\n";
      continue;
    }
    const SommeNoaa& x = mois[static_cast<std::size_t>(m)]->somme;
    t += lignePluie(x, ym(m), jourOuNa(x.pluie_max, x.date_pluie_max, "  "));
  }
  t += std::string(48, '-') + "\n";
  t += lignePluie(an, std::string(7, ' '), nomMois(an.pluie_max, an.date_pluie_max));

  t += "\n\n" + std::string(11, ' ') + "WIND SPEED (" + libelleVent(u) + ")\n\n";
  t += "                                DOM\n";
  t += " YR  MO    AVG     HI   DATE    DIR\n";
  t += std::string(35, '-') + "\n";
  // The dominant direction comes from the summed vectors of the whole period, since averaging
  // angles would fail around north: 350 and 10 would average to 180.
  const auto ligneVent = [&](const SommeNoaa& x, std::string debut, std::string date) {
    return debut + " " + champ(moyenneVent(x, u)) + " " + champ(x.rafale) + "   " + date + " " +
           champ(direction(x.est, x.nord), "%6.0f") + "\n";
  };
  for (int m = 1; m <= 12; ++m) {
    if (!present(m)) {
      t += ym(m) + "\n";
      continue;
    }
    const SommeNoaa& x = mois[static_cast<std::size_t>(m)]->somme;
    t += ligneVent(x, ym(m), jourOuNa(x.rafale, x.date_rafale, "  "));
  }
  t += std::string(35, '-') + "\n";
  t += ligneVent(an, std::string(7, ' '), nomMois(an.rafale, an.date_rafale));
  return t;
}

}  // namespace brumex
