// The quality report: each day's records walked once, their stamps on the
// grid of the recording interval, their marks, the sensors without data,
// and the daily summary held against the values the records give.
#include "rows/quality_rows.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <vector>

#include "base/text.h"
#include "base/time_base.h"
#include "rows/table_description.h"
#include "station/no_data.h"
#include "station/plausibility.h"
#include "station/units.h"

namespace brumex {

namespace {

// The families' column names, and the values compared with the summary.
inline constexpr std::array<std::string_view, kNombreFamilles> kNomsFamilles = {
    "sans_temp_ext", "sans_humidite", "sans_pression", "sans_vent",
    "sans_pluie",    "sans_rayonnement", "sans_uv",   "sans_extra"};
inline constexpr std::array<std::string_view, kNombreFamilles> kLibellesFamilles = {
    "Enregistrements sans temperature exterieure", "Enregistrements sans humidite exterieure",
    "Enregistrements sans pression",               "Enregistrements sans vent",
    "Enregistrements sans pluie",                  "Enregistrements sans rayonnement solaire",
    "Enregistrements sans indice UV",              "Enregistrements sans une des sondes declarees"};
// The order follows the numeric values of Controle, because compteControles indexes the counts
// with them; a reordered enum would put counts under the wrong column.
inline constexpr std::array<std::string_view, kNombreControles> kNomsControles = {"hors_limites", "sauts", "bloques",
                                                                                "incoherents"};
inline constexpr std::array<std::string_view, kNombreControles> kLibellesControles = {
    "Enregistrements hors des limites des capteurs", "Enregistrements a un saut isole (pic)",
    "Enregistrements d'un capteur bloque", "Enregistrements incoherents (haute sous la moyenne, rafale sous le vent)"};
// The report's family of each checked quantity (the inside temperature has
// none: it counts in the checks' columns only).
inline constexpr std::array<int, kNombreGrandeurs> kFamilleDeLaGrandeur = {
    static_cast<int>(FamilleCapteur::temperature_ext), -1, static_cast<int>(FamilleCapteur::humidite),
    static_cast<int>(FamilleCapteur::pression),        static_cast<int>(FamilleCapteur::vent),
    static_cast<int>(FamilleCapteur::pluie),           static_cast<int>(FamilleCapteur::rayonnement),
    static_cast<int>(FamilleCapteur::uv)};
// The order is fixed by position: compareJour fills comparaisons[0] to [3] as tx, tn, rr, rafale,
// and decimales, kFamilleDeLaValeur and the units chosen in decritTableQualite rely on the same
// indexes.
inline constexpr std::array<std::string_view, kNombreValeursComparees> kNomsValeurs = {"tx", "tn", "rr", "rafale"};
inline constexpr std::array<std::string_view, kNombreValeursComparees> kLibellesValeurs = {
    "Tx", "Tn", "RR", "Rafale"};

// The extra sensors of the configuration (capteur_present from 12 on) and
// the byte of the record each reads.
bool extraSansDonnee(const ReglagesLignes& cfg, const weatherDataRecord& r) {
  // A sensor the configuration does not declare is never reported as lacking, whatever its byte
  // holds.
  const auto absent = [&cfg](int capteur, std::uint8_t octet) {
    return cfg.colonnes.capteur_present[static_cast<std::size_t>(capteur)] && octet == kAbsentOctet;
  };
  // The offsets cut capteur_present into runs: leaf temperatures 12-15, leaf wetness 16-19, soil
  // temperatures 20-25, soil moisture 26-31, extra temperatures 32-38, extra humidities 39-45. One
  // declared sensor without data is enough to mark the whole family.
  for (int i = 0; i < 4; ++i)
    if (absent(12 + i, r.leafTemp[static_cast<std::size_t>(i)]) ||
        absent(16 + i, r.leafWetness[static_cast<std::size_t>(i)]))
      return true;
  for (int i = 0; i < 6; ++i)
    if (absent(20 + i, r.soilTemp[static_cast<std::size_t>(i)]) ||
        absent(26 + i, r.soilMoisture[static_cast<std::size_t>(i)]))
      return true;
  for (int i = 0; i < 7; ++i)
    if (absent(32 + i, r.extraTemp[static_cast<std::size_t>(i)]) ||
        absent(39 + i, r.extraHum[static_cast<std::size_t>(i)]))
      return true;
  return false;
}

// The initialisers must stay in the order of FamilleCapteur, since the result is indexed by
// family. Wind counts as lacking when either the speed or the gust is absent.
std::array<bool, kNombreFamilles> famillesSansDonnee(const ReglagesLignes& cfg, const weatherDataRecord& r) {
  return {isTemperatureAbsente(r.outsideTemp),
          r.outsideHum == kAbsent16,
          r.barometer == kAbsent16,
          r.hiWindSpeed == kAbsent16 || r.windSpeed == kAbsent16,
          r.rain == kMotifAbsent,
          r.solarRad == kAbsent16,
          r.UV == kAbsentOctet,
          extraSansDonnee(cfg, r)};
}

// Only divisors of 1440 pass, so that a day holds a whole number of steps and the grid ends
// exactly at 24:00: 30 is accepted, 7 is not. The lower bound is tested first and keeps a zero
// byte away from the modulo.
bool isIntervallePlausible(int minutes) { return minutes >= 1 && minutes <= 1440 && 1440 % minutes == 0; }

// One compared value of a day: the summary's and the records', in the run's
// unit, and whether they differ beyond the tolerance.
struct Comparaison {
  // Either side stays empty when its value is absent or could not be converted.
  std::optional<float> station, releves;
  bool hors_tolerance = false;
  // Both sides must be set before this is called; callers test station and releves first. A
  // positive result means the records give more than the summary.
  float ecart() const { return *releves - *station; }
};

struct JourQualite {
  int jour = 0;
  int intervalle = 0;  // 0: unknown
  // Both stay 0 when the interval is unknown, since there is then no grid to count on.
  long attendus = 0, presents = 0;
  int trou_debut = 0, trou_fin = 0, trou_minutes = 0;  // minutes of the day
  long editees = 0, notes = 0;
  std::array<long, kNombreFamilles> sans{};
  std::array<long, kNombreControles> controles{};  // records failing each check
  // Counts values, not records: a record with two quantities out of limits adds 2 here.
  long valeurs_hors_limites = 0;
  std::array<bool, kNombreFamilles> famille_douteuse{};  // a record of the family failed a check
  std::array<Comparaison, kNombreValeursComparees> comparaisons{};
};

// Adds one record's marks to the day: one count per failed check, one per quantity out of limits,
// and a lasting doubt on the family of each marked quantity, which ligneVerdict reads later.
void compteControles(MarquesControle m, JourQualite& j) {
  if (m.controles == 0) return;
  for (std::size_t c = 0; c < kNombreControles; ++c)
    if ((m.controles & bitControle(static_cast<Controle>(c))) != 0) ++j.controles[c];
  for (std::size_t q = 0; q < kNombreGrandeurs; ++q) {
    const std::uint8_t bit = bitGrandeur(static_cast<Grandeur>(q));
    if ((m.hors_limites & bit) != 0) ++j.valeurs_hors_limites;
    // The table gives -1 for a quantity without a family, which must be skipped before the cast to
    // an unsigned index.
    if ((m.grandeurs & bit) != 0 && kFamilleDeLaGrandeur[q] >= 0)
      j.famille_douteuse[static_cast<std::size_t>(kFamilleDeLaGrandeur[q])] = true;
  }
}

// The tolerances: 0.1 deg.C, one tip of the day's collector, 1 km/h; a hair
// above, so that a difference of exactly the tolerance is not flagged.
bool depasseTemperature(std::int16_t a, std::int16_t b) {
  // Both raw values are converted to Celsius whatever the run's unit, so the same file gets the
  // same flags in a Fahrenheit run.
  return std::fabs(getValeurTemperature(a, kUniteCelsius) - getValeurTemperature(b, kUniteCelsius)) > 0.1f + 1e-4f;
}

// What the day's records give, gathered by analyseJour for compareJour. Temperatures and gust stay
// raw so that the tolerance can be tested in a fixed unit; the optionals tell "no data" from a
// real 0.
struct Releves {
  std::optional<std::int16_t> tx, tn, rafale;
  float pluie = 0.0f;  // run's unit
  bool pluie_vue = false;
  // The top four bits of the last rain value that could be converted; they select the size of a
  // tip in compareJour.
  std::uint16_t collecteur = 0;
};

// Fills the records' side first, then the station's side, and flags a value only when both are
// known. A day without a summary therefore still shows what its records give.
void compareJour(const ReglagesLignes& cfg, const std::optional<dailySummary1>& ds, const Releves& rel,
                 JourQualite& j) {
  const int ut = cfg.colonnes.unite_temperature;
  const auto temperature = [ut](std::int16_t r) -> std::optional<float> {
    if (isTemperatureAbsente(r)) return std::nullopt;
    const float v = getValeurTemperature(r, ut);
    // A failed conversion becomes an empty value, so that the error constant is never written or
    // compared as a temperature.
    return v == kValeurErreur ? std::nullopt : std::optional<float>(v);
  };
  Comparaison& tx = j.comparaisons[0];
  Comparaison& tn = j.comparaisons[1];
  Comparaison& rr = j.comparaisons[2];
  Comparaison& rafale = j.comparaisons[3];
  if (rel.tx) tx.releves = temperature(*rel.tx);
  if (rel.tn) tn.releves = temperature(*rel.tn);
  if (rel.pluie_vue) rr.releves = rel.pluie;
  if (rel.rafale) {
    const float v = getValeurVitesseVent(*rel.rafale, cfg.colonnes.unite_vent_force);
    if (v != kValeurErreur) rafale.releves = v;
  }
  if (!ds) return;
  tx.station = temperature(ds->hiOutTemp);
  tn.station = temperature(ds->lowOutTemp);
  if (ds->dailyRainTotal != kAbsent16) {
    // The summary's total goes through the ET conversion; getValeurPluie is kept for the records'
    // rain words, which carry the collector in their top bits.
    const float v = getValeurET(ds->dailyRainTotal, cfg.colonnes.unite_precipitation);
    if (v != kValeurErreur) rr.station = v;
  }
  if (ds->hiSpeed != kAbsent16) {
    const float v = getValeurVitesseVent(ds->hiSpeed, cfg.colonnes.unite_vent_force);
    if (v != kValeurErreur) rafale.station = v;
  }
  // The test takes the raw values again, not the converted ones, which are in the run's unit.
  if (tx.station && tx.releves) tx.hors_tolerance = depasseTemperature(ds->hiOutTemp, *rel.tx);
  if (tn.station && tn.releves) tn.hors_tolerance = depasseTemperature(ds->lowOutTemp, *rel.tn);
  if (rr.station && rr.releves) {
    // Setting the lowest bit of the bare collector bits makes a rain word of a single tip, which
    // converts to the tip's size in the run's unit. With a tip of 0.2 mm the limit is 0.2002: a
    // difference of one tip passes, two tips are flagged.
    const float basculement = getValeurPluie(static_cast<std::uint16_t>(rel.collecteur | 1u), cfg.colonnes.unite_precipitation);
    if (basculement != kValeurErreur) rr.hors_tolerance = std::fabs(rr.ecart()) > basculement * 1.001f;
  }
  if (rafale.station && rafale.releves) {
    rafale.hors_tolerance = std::fabs(getValeurVitesseVent(ds->hiSpeed, kUniteKmph) -
                                      getValeurVitesseVent(*rel.rafale, kUniteKmph)) > 1.0f + 1e-4f;
  }
}

// The interval of the month: the first plausible interval byte of its
// records, else the spacing of its first records; 0 when it has none.
int intervalleDuMois(FichierWlk& fichier, int dernier_jour) {
  // All the days of the month are searched, including those outside the period, so a short period
  // still gets its interval from a neighbouring day.
  for (int jour = 1; jour <= dernier_jour; ++jour) {
    // Two of the day's counted entries are left out of the record indexes; an empty day gives a
    // negative n and the loop does not run.
    const int n = nbEnregistrementsDuJour(fichier, jour) - 2;
    for (int i = 0; i < n; ++i) {
      const int octet = litIntervalleArchive(fichier, jour, i);
      if (isIntervallePlausible(octet)) return octet;
    }
  }
  // The spacing must pass the same test as the byte, since analyseJour divides 1440 by the result.
  const int espacement = intervalleEnregistrement(fichier);
  return isIntervallePlausible(espacement) ? espacement : 0;
}

// Walks the day's records once, noting the stamps seen and the extremes, then lays the interval's
// grid over the stamps to count the present records and find the longest gap, and last compares
// with the summary.
JourQualite analyseJour(const ReglagesLignes& cfg, FichierWlk& fichier, int jour, int intervalle_mois) {
  JourQualite j;
  j.jour = jour;
  const int n = std::max(nbEnregistrementsDuJour(fichier, jour) - 2, 0);
  // The day's own interval: the byte of its first record that holds a
  // plausible one (a station reprogrammed during the month).
  j.intervalle = intervalle_mois;
  // When no record of the day holds a plausible byte, the month's interval stands.
  for (int i = 0; i < n; ++i) {
    const int octet = litIntervalleArchive(fichier, jour, i);
    if (isIntervallePlausible(octet)) {
      j.intervalle = octet;
      break;
    }
  }
  // Indexed by minute of the day up to 1440 included, because the last record of a day is stamped
  // 24:00.
  std::vector<bool> vu(1441, false);
  Releves rel;
  weatherDataRecord r;
  for (int i = 0; i < n; ++i) {
    // The first record that cannot be read ends the walk; those after it are not seen and show up
    // as missing on the grid.
    if (!litWeatherDataRecord(fichier, jour, i, r)) break;
    // The checks are optional: without them the check counts stay 0 and only the summary
    // comparison can make a family doubtful.
    if (fichier.controles) compteControles(fichier.controles->marques(jour, i), j);
    const int marques = litMarquesArchive(fichier, jour, i);
    // The sign is tested before the mask because a negative int has high bits set and could match
    // a mark by accident.
    if (marques > 0 && (marques & kMarqueEditee) != 0) ++j.editees;
    if (marques > 0 && (marques & kMarqueNote) != 0) ++j.notes;
    const std::array<bool, kNombreFamilles> sans = famillesSansDonnee(cfg, r);
    // This counts before the stamp is tested, so a record with a stamp outside the day or off the
    // grid counts here but not in presents; couvertureFamille allows for that.
    for (std::size_t f = 0; f < kNombreFamilles; ++f)
      if (sans[f]) ++j.sans[f];
    // The day's values come from the records stamped in (00:00, 24:00].
    if (r.packedTime < 1 || r.packedTime > 1440) continue;
    // A flag rather than a count: two records with the same stamp make one present record.
    vu[static_cast<std::size_t>(r.packedTime)] = true;
    // A record without its own high or low lends its outside temperature instead; when both are
    // absent it leaves the extremes untouched.
    const std::int16_t haute = isTemperatureAbsente(r.hiOutsideTemp) ? r.outsideTemp : r.hiOutsideTemp;
    const std::int16_t basse = isTemperatureAbsente(r.lowOutsideTemp) ? r.outsideTemp : r.lowOutsideTemp;
    if (!isTemperatureAbsente(haute) && (!rel.tx || haute > *rel.tx)) rel.tx = haute;
    if (!isTemperatureAbsente(basse) && (!rel.tn || basse < *rel.tn)) rel.tn = basse;
    if (r.hiWindSpeed != kAbsent16 && (!rel.rafale || r.hiWindSpeed > *rel.rafale)) rel.rafale = r.hiWindSpeed;
    if (r.rain != kMotifAbsent) {
      const float v = getValeurPluie(r.rain, cfg.colonnes.unite_precipitation);
      if (v != kValeurErreur) {
        rel.pluie += v;
        // Set even for a rain of 0, so that a dry day compares as 0 while a day without rain data
        // has nothing to compare.
        rel.pluie_vue = true;
        rel.collecteur = static_cast<std::uint16_t>(r.rain & 0xF000u);
      }
    }
  }
  if (j.intervalle > 0) {
    const int pas = j.intervalle;
    j.attendus = 1440 / pas;
    int debut_trou = -1;
    // The loop makes one pass beyond the last step to close a gap that lasts until 24:00. With a
    // step of 30, k = 49 gives an end of 1440; the bound is tested before vu is read, which would
    // otherwise be indexed at 1470.
    for (int k = 1; k <= 1440 / pas + 1; ++k) {
      const bool present = k <= 1440 / pas && vu[static_cast<std::size_t>(k * pas)];
      if (k <= 1440 / pas && present) ++j.presents;
      if (k <= 1440 / pas && !present) {
        // A gap starts at the last step before the first missing one. With a step of 30 and
        // records missing at 90 and 120, it runs from 60 to 120 and lasts 60 minutes, the missing
        // records times the step.
        if (debut_trou < 0) debut_trou = (k - 1) * pas;
        continue;
      }
      if (debut_trou >= 0) {
        const int fin = (k - 1) * pas;
        // The strict comparison keeps the earliest of several gaps of equal length.
        if (fin - debut_trou > j.trou_minutes) {
          j.trou_debut = debut_trou;
          j.trou_fin = fin;
          j.trou_minutes = fin - debut_trou;
        }
        debut_trou = -1;
      }
    }
  }
  std::optional<dailySummary1> ds;
  dailySummary1 lu{};
  // An unreadable summary leaves ds empty, and the day then has no station values and no flags.
  if (litDailySummary1(fichier, jour, lu)) ds = lu;
  compareJour(cfg, ds, rel, j);
  return j;
}

// Nothing expected gives 0 and not a division by zero, so a day of unknown interval falls below
// any coverage threshold.
double pourcentage(long part, long tout) { return tout > 0 ? 100.0 * static_cast<double>(part) / static_cast<double>(tout) : 0.0; }

// The share of a family's expected records that hold its data, in percent.
double couvertureFamille(const JourQualite& j, std::size_t f) {
  // The clamp is needed because sans also counts records that presents does not. With 48 expected,
  // 48 present and 6 without data, 42 / 48 gives 87.5, below the 90 required.
  return pourcentage(std::max(j.presents - j.sans[f], 0L), j.attendus);
}

// The families a summary value belongs to (the verdict's "douteux").
inline constexpr std::array<FamilleCapteur, kNombreValeursComparees> kFamilleDeLaValeur = {
    FamilleCapteur::temperature_ext, FamilleCapteur::temperature_ext, FamilleCapteur::pluie, FamilleCapteur::vent};

// Builds the report's rows in one reused LigneTypee: debut empties it, the fields are appended
// strictly in the column order of decritTableQualite, then the sink receives it. Each kind of row
// must append the same number of fields, with missing ones where it has nothing to say. The
// settings and the sink are held by reference and must outlive the object.
class Constructeur {
 public:
  Constructeur(const ReglagesLignes& cfg, const PeriodeMois& periode, SortieLignes& sortie)
      : cfg_(cfg), sortie_(sortie), annee_(std::stoi(periode.annee)), mois_(std::stoi(periode.mois)) {}

  void ligneJour(const JourQualite& j) {
    debut("jour", Champ::date(annee_, mois_, j.jour, instantLocal(cfg_.fuseau, annee_, mois_, j.jour, 0, 0)));
    ajouteComptes(j.intervalle > 0, j.attendus, j.presents);
    // A day without a gap has no start or end but a length of 0; with an unknown interval the
    // length is missing too.
    if (j.intervalle > 0 && j.trou_minutes > 0) {
      ligne_.ajoute(Champ::heure(j.trou_debut));
      ligne_.ajoute(Champ::heure(j.trou_fin));
    } else {
      ligne_.ajoute(Champ::manquant());
      ligne_.ajoute(Champ::manquant());
    }
    ligne_.ajoute(j.intervalle > 0 ? Champ::entier(j.trou_minutes) : Champ::manquant());
    ligne_.ajoute(Champ::entier(j.editees));
    ligne_.ajoute(Champ::entier(j.notes));
    for (const long s : j.sans) ligne_.ajoute(Champ::entier(s));
    for (const long c : j.controles) ligne_.ajoute(Champ::entier(c));
    ajouteComparaisons(j.comparaisons);
    sortie_.recoit(ligne_);
  }

  void ligneTotal(const std::vector<JourQualite>& jours, std::array<Comparaison, kNombreValeursComparees>& pires) {
    long attendus = 0, presents = 0, editees = 0, notes = 0;
    int trou = 0;
    bool connus = true;
    std::array<long, kNombreFamilles> sans{};
    std::array<long, kNombreControles> controles{};
    for (const JourQualite& j : jours) {
      for (std::size_t c = 0; c < kNombreControles; ++c) controles[c] += j.controles[c];
      // One day of unknown interval makes the month's expected count, coverage and gap missing,
      // since the sums would be partial; the other counts are still written.
      connus = connus && j.intervalle > 0;
      attendus += j.attendus;
      presents += j.presents;
      editees += j.editees;
      notes += j.notes;
      // Gaps are measured within a day, so one that crosses midnight is not joined. The start and
      // end are left missing in this row, as a time without its day would locate nothing.
      trou = std::max(trou, j.trou_minutes);
      for (std::size_t f = 0; f < kNombreFamilles; ++f) sans[f] += j.sans[f];
    }
    debut("total", Champ::manquant());
    // With no day at all connus is still true, hence the test on jours.
    ajouteComptes(connus && !jours.empty(), attendus, presents);
    ligne_.ajoute(Champ::manquant());
    ligne_.ajoute(Champ::manquant());
    ligne_.ajoute(connus ? Champ::entier(trou) : Champ::manquant());
    ligne_.ajoute(Champ::entier(editees));
    ligne_.ajoute(Champ::entier(notes));
    for (const long s : sans) ligne_.ajoute(Champ::entier(s));
    for (const long c : controles) ligne_.ajoute(Champ::entier(c));
    ajouteComparaisons(pires);
    sortie_.recoit(ligne_);
  }

  void ligneSous90(const std::vector<JourQualite>& jours) {
    long sous = 0;
    std::array<long, kNombreFamilles> familles{};
    for (const JourQualite& j : jours) {
      // A day of unknown interval has a coverage of 0 here and is counted as lacking.
      if (pourcentage(j.presents, j.attendus) < kCouvertureSuffisante) ++sous;
      for (std::size_t f = 0; f < kNombreFamilles; ++f)
        if (couvertureFamille(j, f) < kCouvertureSuffisante) ++familles[f];
    }
    debut("jours_sous_90", Champ::manquant());
    ligne_.ajoute(Champ::manquant());
    ligne_.ajoute(Champ::manquant());
    // The number of lacking days is written in the coverage column, and each family's number in
    // that family's column; these are days, not percentages.
    ligne_.ajoute(Champ::entier(sous));
    // Stands for the gap's start, end and length, then edites and notes.
    for (int i = 0; i < 5; ++i) ligne_.ajoute(Champ::manquant());
    for (const long n : familles) ligne_.ajoute(Champ::entier(n));
    for (std::size_t c = 0; c < kNombreControles; ++c) ligne_.ajoute(Champ::manquant());
    ajouteVides();
    sortie_.recoit(ligne_);
  }

  void ligneVerdict(const std::vector<JourQualite>& jours) {
    std::array<std::string_view, kNombreFamilles> verdicts{};
    for (std::size_t f = 0; f < kNombreFamilles; ++f) {
      // A month without days is lacunaire from the start, as no day can show it complete.
      bool douteux = false, lacunaire = jours.empty();
      for (const JourQualite& j : jours) {
        lacunaire = lacunaire || couvertureFamille(j, f) < kCouvertureSuffisante;
        douteux = douteux || j.famille_douteuse[f];
        // A summary value out of tolerance casts doubt on its family: tx and tn on the outside
        // temperature, rr on the rain, rafale on the wind. The extra sensors have neither a
        // compared value nor a checked quantity, so they are never douteux.
        for (std::size_t v = 0; v < kNombreValeursComparees; ++v)
          douteux = douteux || (j.comparaisons[v].hors_tolerance && static_cast<std::size_t>(kFamilleDeLaValeur[v]) == f);
      }
      // Doubt outranks gaps: a family that is both is reported as douteux, and a single lacking
      // day rules out bon.
      verdicts[f] = douteux ? "douteux" : (lacunaire ? "lacunaire" : "bon");
    }
    debut("verdict", Champ::manquant());
    // Covers the columns from attendus to notes.
    for (int i = 0; i < 8; ++i) ligne_.ajoute(Champ::manquant());
    for (const std::string_view v : verdicts) ligne_.ajoute(Champ::deTexte(v));
    for (std::size_t c = 0; c < kNombreControles; ++c) ligne_.ajoute(Champ::manquant());
    ajouteVides();
    sortie_.recoit(ligne_);
  }

 private:
  void debut(std::string_view sorte, const Champ& jour) {
    ligne_.vide(SorteDonnees::qualite);
    // This field depends on the sink's station while the table's column depends on
    // cfg.avec_id_station; the two must agree or every following field shifts by one.
    if (!sortie_.station.empty()) ligne_.ajoute(Champ::deTexte(sortie_.station));
    ligne_.ajoute(jour);
    ligne_.ajoute(Champ::deTexte(sorte));
  }

  void ajouteComptes(bool connus, long attendus, long presents) {
    ligne_.ajoute(connus ? Champ::entier(attendus) : Champ::manquant());
    ligne_.ajoute(Champ::entier(presents));
    ligne_.ajoute(connus ? Champ::nombre(static_cast<float>(pourcentage(presents, attendus)), 1) : Champ::manquant());
  }

  // Appends station, records and difference for each value, then the number of flagged values and
  // their names: 3 x 4 + 2 = 14 fields, which ajouteVides must match.
  void ajouteComparaisons(const std::array<Comparaison, kNombreValeursComparees>& c) {
    // textes_ is a member, so its characters are still there when the caller hands the row to the
    // sink; it is cleared because the previous row used it too.
    textes_.clear();
    long ecarts = 0;
    for (std::size_t v = 0; v < kNombreValeursComparees; ++v) {
      const int d = decimales(v);
      ligne_.ajoute(c[v].station ? Champ::nombre(*c[v].station, d) : Champ::manquant());
      ligne_.ajoute(c[v].releves ? Champ::nombre(*c[v].releves, d) : Champ::manquant());
      if (c[v].station && c[v].releves) {
        // A difference that rounds to nothing is written 0, not -0.
        const float e = c[v].ecart();
        // With one decimal the limit is 0.05, so -0.04 is written as 0.0.
        ligne_.ajoute(Champ::nombre(std::fabs(e) < 0.5f * std::pow(10.0f, static_cast<float>(-d)) ? 0.0f : e, d));
      } else {
        ligne_.ajoute(Champ::manquant());
      }
      if (c[v].hors_tolerance) {
        ++ecarts;
        textes_ += (textes_.empty() ? "" : " ") + std::string(kLibellesValeurs[v]);
      }
    }
    ligne_.ajoute(Champ::entier(ecarts));
    ligne_.ajoute(Champ::deTexte(textes_));
  }

  void ajouteVides() {
    for (std::size_t i = 0; i < 3 * kNombreValeursComparees + 2; ++i) ligne_.ajoute(Champ::manquant());
  }

  int decimales(std::size_t v) const {
    switch (v) {
      case 0:
      case 1: return getPrecisionFloat(cfg_.colonnes.unite_temperature);
      case 2: return getPrecisionFloat(cfg_.colonnes.unite_precipitation);
      default: return getPrecisionFloat(cfg_.colonnes.unite_vent_force);
    }
  }

  const ReglagesLignes& cfg_;
  SortieLignes& sortie_;
  int annee_, mois_;
  LigneTypee ligne_;
  std::string textes_;
};

}  // namespace

// Describes the columns by position: they must match, in number and order, the fields Constructeur
// appends to each row.
DescriptionTable decritTableQualite(const ReglagesLignes& cfg, const PeriodeMois& periode) {
  DescriptionTable t;
  t.sorte = SorteDonnees::qualite;
  t.nom_table = "QUALITE";
  if (cfg.avec_id_station) t.station = coupeIdStation(cfg.id_station);
  t.texte_periode = periode.texte_periode;
  // The report's column names are French whatever the run's locale.
  t.locale = cfg.locale;
  ajouteColonnesDeDebut(t, SorteDonnees::qualite, cfg.avec_id_station, 'f');
  // A unit of -1 means none, and leaves texte_unite empty.
  const auto colonne = [&t](std::string_view nom, std::string_view libelle, GenreChamp genre, int unite,
                            int decimales) {
    DescriptionColonne c;
    c.role = RoleColonne::valeur;
    c.genre = genre;
    c.decimales = decimales;
    c.nom = std::string(nom);
    c.nom_long = std::string(libelle);
    c.unite = unite;
    if (unite >= 0) c.texte_unite = std::string(getNomUnite(unite));
    // The longest list of flagged names, "Tx Tn RR Rafale", has 15 characters and fits the 40 of
    // the text type. Times first get the integer type here and are corrected on the next line.
    c.type_sql = genre == GenreChamp::nombre ? "float" : (genre == GenreChamp::texte ? "varchar(40)" : "int(11)");
    if (genre == GenreChamp::heure) c.type_sql = "time";
    c.origine = SorteDonnees::qualite;
    t.colonnes.push_back(std::move(c));
  };
  using G = GenreChamp;
  colonne("ligne", "Sorte de ligne", G::texte, -1, 0);
  colonne("attendus", "Enregistrements attendus", G::entier, -1, 0);
  colonne("presents", "Enregistrements presents", G::entier, -1, 0);
  colonne("couverture", "Couverture", G::nombre, kUnitePourcent, 1);
  colonne("trou_debut", "Debut du plus long trou", G::heure, -1, 0);
  colonne("trou_fin", "Fin du plus long trou", G::heure, -1, 0);
  colonne("trou_minutes", "Duree du plus long trou (minutes)", G::entier, -1, 0);
  colonne("edites", "Enregistrements edites a la main", G::entier, -1, 0);
  colonne("notes", "Enregistrements avec une note", G::entier, -1, 0);
  for (std::size_t f = 0; f < kNombreFamilles; ++f) colonne(kNomsFamilles[f], kLibellesFamilles[f], G::entier, -1, 0);
  for (std::size_t c = 0; c < kNombreControles; ++c) colonne(kNomsControles[c], kLibellesControles[c], G::entier, -1, 0);
  for (std::size_t v = 0; v < kNombreValeursComparees; ++v) {
    const int unite = v < 2 ? cfg.colonnes.unite_temperature : (v == 2 ? cfg.colonnes.unite_precipitation : cfg.colonnes.unite_vent_force);
    const std::string nom(kNomsValeurs[v]);
    const std::string libelle(kLibellesValeurs[v]);
    colonne(nom + "_station", libelle + " du resume quotidien de la station", G::nombre, unite, getPrecisionFloat(unite));
    colonne(nom + "_releves", libelle + " recalcule des enregistrements", G::nombre, unite, getPrecisionFloat(unite));
    colonne(nom + "_ecart", libelle + " : enregistrements moins resume", G::nombre, unite, getPrecisionFloat(unite));
  }
  colonne("ecarts", "Valeurs du resume hors tolerance", G::entier, -1, 0);
  colonne("ecarts_valeurs", "Valeurs du resume hors tolerance (noms)", G::texte, -1, 0);
  return t;
}

BilanQualite ecritLignesQualite(const ReglagesLignes& cfg, const PeriodeMois& periode, FichierWlk& fichier,
                                SortieLignes& sortie, bool avec_cloture) {
  const int annee = std::stoi(periode.annee), mois = std::stoi(periode.mois);
  // Falls back on 31 when the month's last day cannot be determined.
  const int dernier = dernierJourDuMois(annee, mois) > 0 ? dernierJourDuMois(annee, mois) : 31;
  const int intervalle = intervalleDuMois(fichier, dernier);
  std::vector<JourQualite> jours;
  Constructeur lignes(cfg, periode, sortie);
  BilanQualite bilan;
  std::array<Comparaison, kNombreValeursComparees> pires{};
  for (int jour = 1; jour <= dernier; ++jour) {
    if (!isJourDansPeriode(cfg.fuseau, periode, jour)) continue;
    // The reference holds only until the next emplace_back, which may move the vector's contents;
    // nothing may keep it beyond this pass of the loop.
    const JourQualite& j = jours.emplace_back(analyseJour(cfg, fichier, jour, intervalle));
    lignes.ligneJour(j);
    bilan.attendus += j.attendus;
    bilan.presents += j.presents;
    bilan.editees += j.editees;
    bilan.notes += j.notes;
    bilan.hors_limites += j.valeurs_hors_limites;
    for (std::size_t v = 0; v < kNombreValeursComparees; ++v) {
      const Comparaison& c = j.comparaisons[v];
      // Counts each flagged value of each day, whereas the total row counts a value at most once,
      // from its worst day.
      if (c.hors_tolerance) ++bilan.ecarts;
      if (!c.station || !c.releves) continue;
      Comparaison& pire = pires[v];
      // Keeps the day with the largest difference in absolute value, flagged or not, and the
      // earliest on a tie; the first test lets the first complete comparison in before ecart is
      // called on an empty one.
      if (!pire.station || std::fabs(c.ecart()) > std::fabs(pire.ecart())) pire = c;
    }
  }
  // The month's interval is enough to decide: a positive one is every day's starting value, and 0
  // means that no record of the month holds a plausible byte.
  bilan.couverture_connue = intervalle > 0 && !jours.empty();
  // Computed from the sums, so days weigh by their expected records and the result is not the mean
  // of the daily percentages.
  bilan.couverture = pourcentage(bilan.presents, bilan.attendus);
  if (avec_cloture) {
    lignes.ligneTotal(jours, pires);
    lignes.ligneSous90(jours);
    lignes.ligneVerdict(jours);
  }
  return bilan;
}

std::string ligneConsoleQualite(const PeriodeMois& periode, const BilanQualite& bilan) {
  std::string couverture = "inconnue";
  if (bilan.couverture_connue) {
    char texte[16];
    std::snprintf(texte, sizeof texte, "%.1f", bilan.couverture);
    couverture = texte;
    std::replace(couverture.begin(), couverture.end(), '.', ',');
    couverture += " %";
  }
  const auto compte = [](long n, std::string_view un, std::string_view plusieurs) {
    // French keeps the singular for 0 as for 1, so the plural starts at 2.
    return std::to_string(n) + " " + std::string(n > 1 ? plusieurs : un);
  };
  return periode.annee + "-" + periode.mois + " : couverture " + couverture + ", " +
         compte(bilan.editees, "enregistrement edite", "enregistrements edites") + ", " +
         compte(bilan.notes, "note", "notes") + ", " +
         compte(bilan.hors_limites, "valeur hors limites", "valeurs hors limites") + ", " +
         compte(bilan.ecarts, "ecart au resume quotidien", "ecarts au resume quotidien") + "\n";
}

}  // namespace brumex
