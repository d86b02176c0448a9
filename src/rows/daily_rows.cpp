// Building and writing the resume1 and resume2 rows: the kind of each field,
// its no-data test, its conversion and its time-of-extreme slot.
#include "rows/daily_rows.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <string_view>

#include "station/units.h"
#include "base/period.h"
#include "base/time_base.h"

namespace brumex {

namespace {

// Selects both the no-data test (estAbsente) and the conversion (ajouteValeur) of a field. A new
// kind needs a look at both switches: estAbsente falls back to the kAbsent16 test, whereas
// ajouteValeur writes nothing for a kind without a case, which leaves the row one field short.
// This enum is local to the file and has no date, heure or texte, unlike the GenreChamp that
// forecast_rows.cpp uses for its columns.
enum class GenreChamp {
  aucun,            // never a field (dataSpan)
  temperature,      // -32768 and 32767 both mean no data
  degre_jour,
  humidite,
  pression,
  vitesse_vent,
  distance_vent,
  direction,        // byte; above 15: no data
  pluie_quot,       // thousandths of an inch
  intensite_quot,   // hundredths of an inch per hour
  evapotranspiration,
  entier,           // signed 16-bit, -32768: no data
  entier_octet,     // unsigned 8-bit, 255: no data
  entier_u16,       // unsigned 16-bit, always a value
  entier_u16_absent,  // unsigned 16-bit, 0x8000: no data
};

// Negative, so it cannot be confused with a slot, as slots start at 0. An entry carrying it must
// be one whose code isParamQuotAvecHeure refuses, because ajouteChamps passes creneau on without
// testing it.
inline constexpr int kSansCreneau = -1;

// An entry's position in its table is also the field number in valeurBrute, the index in the
// catalogue table and the offset of the parameter code, so these must be reordered together. Slots
// do not always follow field order: in champs_res2, lowTHSW has 6, hiTHW 5 and lowTHW 4.
struct ChampResume {
  GenreChamp genre;
  int creneau;  // slot of heuresExtremes, kSansCreneau when none
};

// By position in mes_parametres_res1.
inline constexpr std::array<ChampResume, kNombreParamRes1> champs_res1 = {{
    {GenreChamp::aucun, kSansCreneau},              // dataSpan
    {GenreChamp::temperature, 0},                   // hiOutTemp
    {GenreChamp::temperature, 1},                   // lowOutTemp
    {GenreChamp::temperature, kSansCreneau},        // avgOutTemp
    {GenreChamp::temperature, 2},                   // hiInTemp
    {GenreChamp::temperature, 3},                   // lowInTemp
    {GenreChamp::temperature, kSansCreneau},        // avgInTemp
    {GenreChamp::temperature, 4},                   // hiChill
    {GenreChamp::temperature, 5},                   // lowChill
    {GenreChamp::temperature, kSansCreneau},        // avgChill
    {GenreChamp::temperature, 6},                   // hiDew
    {GenreChamp::temperature, 7},                   // lowDew
    {GenreChamp::temperature, kSansCreneau},        // avgDew
    {GenreChamp::humidite, 8},                      // hiOutHum
    {GenreChamp::humidite, 9},                      // lowOutHum
    {GenreChamp::humidite, kSansCreneau},           // avgOutHum
    {GenreChamp::humidite, 10},                     // hiInHum
    {GenreChamp::humidite, 11},                     // lowInHum
    {GenreChamp::pression, 12},                     // hiBar
    {GenreChamp::pression, 13},                     // lowBar
    {GenreChamp::pression, kSansCreneau},           // avgBar
    {GenreChamp::vitesse_vent, 14},                 // hiSpeed
    {GenreChamp::vitesse_vent, kSansCreneau},       // avgSpeed
    {GenreChamp::distance_vent, kSansCreneau},      // dailyWindRunTotal
    {GenreChamp::vitesse_vent, 15},                 // hi10MinSpeed
    {GenreChamp::direction, kSansCreneau},          // dirHiSpeed
    {GenreChamp::direction, kSansCreneau},          // hi10MinDir
    {GenreChamp::pluie_quot, kSansCreneau},         // dailyRainTotal
    {GenreChamp::intensite_quot, 16},               // hiRainRate_Q
    {GenreChamp::entier, kSansCreneau},             // dailyUVDose
    {GenreChamp::entier_octet, 17},                 // hiUV_Q
}};

// By position in mes_parametres_res2.
inline constexpr std::array<ChampResume, kNombreParamRes2> champs_res2 = {{
    {GenreChamp::entier_u16, kSansCreneau},         // todaysWeather
    {GenreChamp::entier_u16_absent, kSansCreneau},  // numWindPackets
    {GenreChamp::entier, 0},                        // hiSolar
    {GenreChamp::entier, kSansCreneau},             // dailySolarEnergy
    {GenreChamp::entier, kSansCreneau},             // minSunlight
    {GenreChamp::evapotranspiration, kSansCreneau}, // dailyETTotal
    {GenreChamp::temperature, 1},                   // hiHeat
    {GenreChamp::temperature, 2},                   // lowHeat
    {GenreChamp::temperature, kSansCreneau},        // avgHeat
    {GenreChamp::temperature, 3},                   // hiTHSW
    {GenreChamp::temperature, 6},                   // lowTHSW
    {GenreChamp::temperature, 5},                   // hiTHW
    {GenreChamp::temperature, 4},                   // lowTHW
    {GenreChamp::degre_jour, kSansCreneau},         // integratedHeatDD65
    {GenreChamp::degre_jour, kSansCreneau},         // integratedCoolDD65
    {GenreChamp::temperature, 7},                   // hiWetBulb
    {GenreChamp::temperature, 8},                   // lowWetBulb
    {GenreChamp::temperature, kSansCreneau},        // avgWetBulb
}};

// Raw value of each field, widened to int with the field's own signedness.
int valeurBrute(const dailySummary1& ds, std::size_t position) {
  // Position 0 (dataSpan) has no case because ajouteChamps skips its kind, aucun, before asking
  // for a value. A field added to champs_res1 needs a case here as well: the default 0 is not a
  // no-data mark, so it would be written as a real zero.
  switch (position) {
    case 1: return ds.hiOutTemp;
    case 2: return ds.lowOutTemp;
    case 3: return ds.avgOutTemp;
    case 4: return ds.hiInTemp;
    case 5: return ds.lowInTemp;
    case 6: return ds.avgInTemp;
    case 7: return ds.hiChill;
    case 8: return ds.lowChill;
    case 9: return ds.avgChill;
    case 10: return ds.hiDew;
    case 11: return ds.lowDew;
    case 12: return ds.avgDew;
    case 13: return ds.hiOutHum;
    case 14: return ds.lowOutHum;
    case 15: return ds.avgOutHum;
    case 16: return ds.hiInHum;
    case 17: return ds.lowInHum;
    case 18: return ds.hiBar;
    case 19: return ds.lowBar;
    case 20: return ds.avgBar;
    case 21: return ds.hiSpeed;
    case 22: return ds.avgSpeed;
    case 23: return ds.dailyWindRunTotal;
    case 24: return ds.hi10MinSpeed;
    case 25: return ds.dirHiSpeed;
    case 26: return ds.hi10MinDir;
    case 27: return ds.dailyRainTotal;
    case 28: return ds.hiRainRate_Q;
    case 29: return ds.dailyUVDose;
    case 30: return ds.hiUV_Q;
    default: return 0;
  }
}

// Chosen by the type of ds in ajouteChamps. Unlike in the first summary, position 0 is a real
// field here.
int valeurBrute(const dailySummary2& ds, std::size_t position) {
  switch (position) {
    case 0: return ds.todaysWeather;
    case 1: return ds.numWindPackets;
    case 2: return ds.hiSolar;
    case 3: return ds.dailySolarEnergy;
    case 4: return ds.minSunlight;
    case 5: return ds.dailyETTotal;
    case 6: return ds.hiHeat;
    case 7: return ds.lowHeat;
    case 8: return ds.avgHeat;
    case 9: return ds.hiTHSW;
    case 10: return ds.lowTHSW;
    case 11: return ds.hiTHW;
    case 12: return ds.lowTHW;
    case 13: return ds.integratedHeatDD65;
    case 14: return ds.integratedCoolDD65;
    case 15: return ds.hiWetBulb;
    case 16: return ds.lowWetBulb;
    case 17: return ds.avgWetBulb;
    default: return 0;
  }
}

// Expects r exactly as valeurBrute widened it, since the same 16 bits give different ints for
// signed and unsigned fields.
bool estAbsente(GenreChamp genre, int r) {
  switch (genre) {
    case GenreChamp::aucun: return true;
    case GenreChamp::temperature: return isTemperatureAbsente(static_cast<std::int16_t>(r));
    case GenreChamp::direction: return r > 15;
    case GenreChamp::entier_octet: return r == kAbsentOctet;
    case GenreChamp::entier_u16: return false;
    // An unsigned field holding 0x8000 widens to 32768, whereas a signed one gives -32768, so this
    // kind cannot share the default test.
    case GenreChamp::entier_u16_absent: return r == 0x8000;
    default: return r == kAbsent16;
  }
}

constexpr int kUniteIndice = 23;
constexpr int kUniteDegre = 25;

// Sector numbers reach this point only when they are 15 or less, as estAbsente treats higher ones
// as missing. Sector 4 is written as 4, as the name getNomDirection gives for the locale, or as
// 90, depending on the unit.
void ajouteDirection(LigneTypee& ligne, int r, int unite, char locale,
                     std::string_view alerte, JournalTraitement* journal) {
  if (unite == kUniteIndice) {
    ajouteEntier(ligne, r);
  } else if (unite == kUniteSecteur) {
    ajouteTexte(ligne, getNomDirection(r, locale));
  } else if (unite == kUniteDegre) {
    // Sixteen sectors of 22.5 degrees make the full circle: 8 gives 180 and 12 gives 270.
    ajouteNombre(ligne, 0, static_cast<float>(r) * 22.5f);
  } else {
    // The empty text holds the column's place, so the fields after it stay under their own
    // headings even when the unit is unknown.
    ajouteTexte(ligne, "");
    if (journal != nullptr && !alerte.empty()) ecritLigneDansFichierLog(*journal, alerte);
  }
}

// Writes one value field (the no-data test already passed).
void ajouteValeur(LigneTypee& ligne, const Parametre& p,
                  GenreChamp genre, int r, const ReglagesLignes& cfg,
                  std::string_view alerte_direction, JournalTraitement* journal) {
  // The conversions take a signed 16-bit value. The integer kinds below write r itself instead:
  // 40000 in an entier_u16 field stays 40000, while r16 would hold -25536.
  const auto r16 = static_cast<std::int16_t>(r);
  const int u = p.unite;
  switch (genre) {
    case GenreChamp::aucun: break;
    case GenreChamp::temperature:
      ajouteNombre(ligne, getPrecisionFloat(u), getValeurTemperature(r16, u));
      break;
    case GenreChamp::degre_jour:
      ajouteNombre(ligne, getPrecisionFloat(u), getValeurDegreJour(r16, u));
      break;
    case GenreChamp::humidite:
      ajouteNombre(ligne, getPrecisionFloat(u), getValeurHumidite(r16, u));
      break;
    case GenreChamp::pression:
      ajouteNombre(ligne, getPrecisionFloat(u), getValeurPression(r16, u));
      break;
    case GenreChamp::vitesse_vent:
      ajouteNombre(ligne, getPrecisionFloat(u), getValeurVitesseVent(r16, u));
      break;
    case GenreChamp::distance_vent:
      // Decimals of the speed unit: the wind run shows as many as the speeds.
      ajouteNombre(ligne, getPrecisionFloat(cfg.colonnes.unite_vent_force),
                   getValeurDistanceVent(r16, u));
      break;
    case GenreChamp::direction:
      ajouteDirection(ligne, r, u, cfg.locale, alerte_direction, journal);
      break;
    case GenreChamp::pluie_quot:
    // Both kinds go through the same conversion, so their raw values must be in the same unit.
    case GenreChamp::evapotranspiration:
      ajouteNombre(ligne, getPrecisionFloat(u), getValeurET(r16, u));
      break;
    // The number of decimals comes from the rain unit of the run, not from the rate's own unit u,
    // which only drives the conversion.
    case GenreChamp::intensite_quot:
      ajouteNombre(ligne, getPrecisionFloat(cfg.colonnes.unite_precipitation),
                   getValeurIntensitePluieCentiemes(r16, u));
      break;
    case GenreChamp::entier:
    case GenreChamp::entier_octet:
    case GenreChamp::entier_u16:
    case GenreChamp::entier_u16_absent:
      ajouteEntier(ligne, r);
      break;
  }
}

// The log line for a direction written with an unknown unit; empty: none.
std::string_view alerteDirectionResume1(std::size_t position) {
  // 25 and 26 are the positions of dirHiSpeed and hi10MinDir in champs_res1; they must follow
  // those entries if the table moves.
  if (position == 25) return "Warning: dailySummary1: unite1 de direction de vent inconnue !!";
  if (position == 26) return "Warning: dailySummary1: unite2 de direction de vent inconnue !!";
  return {};
}

// champs_res2 has no direction field, so resume2 has nothing to warn about.
std::string_view sansAlerte(std::size_t) { return {}; }

// Walks the catalogue table and the field table in step; sharing N makes the compiler refuse
// tables of different lengths. Each included entry adds one field, then possibly its time of
// extreme, and nombreChamps must count by the same rules.
template <std::size_t N, typename Resume>
void ajouteChamps(LigneTypee& ligne,
                  const std::array<Parametre, N>& table, const std::array<ChampResume, N>& champs,
                  int base_code, const Resume& ds, const ReglagesLignes& cfg,
                  std::string_view (*alerte)(std::size_t), JournalTraitement* journal) {
  for (std::size_t i = 0; i < N; ++i) {
    const Parametre& p = table[i];
    const ChampResume& c = champs[i];
    // An entry that is not included drops its time of extreme too, since the time is handled
    // further down in the same pass.
    if (!p.inclus || c.genre == GenreChamp::aucun) continue;
    const int r = valeurBrute(ds, i);
    const bool absente = estAbsente(c.genre, r);
    if (absente) {
      ajouteValeurManquante(ligne);
    } else {
      ajouteValeur(ligne, p, c.genre, r, cfg, alerte(i), journal);
    }
    // The test takes the parameter code, not the position: base_code is 0 for resume1 and
    // kCodeBaseRes2 for resume2, so hiSolar is tested as kCodeBaseRes2 + 2.
    if (cfg.heure_extremes && isParamQuotAvecHeure(base_code + static_cast<int>(i))) {
      if (absente) {
        // A missing extreme has no meaningful time, so its slot is not read, but the time column
        // is still filled. A hiOutTemp of 32767 thus gives two missing values when heure_extremes
        // is on.
        ajouteValeurManquante(ligne);
      } else {
        ajouteHeure(ligne, getHeurePourParametreQuot(c.creneau, ds.heuresExtremes.data()));
      }
    }
  }
}

// Reads the leading digits and ignores the rest: "07" gives 7. Text that does not start with a
// number, or a number too large for int, leaves 0, and no error is reported.
int litEntier(std::string_view texte) {
  int valeur = 0;
  std::from_chars(texte.data(), texte.data() + texte.size(), valeur);
  return valeur;
}

// Station and date fields of the day.
void debutDeLigne(LigneTypee& ligne, std::string_view station, const ReglagesLignes& cfg,
                  const PeriodeMois& periode, int jour) {
  const int annee = litEntier(periode.annee), mois = litEntier(periode.mois);
  if (cfg.avec_id_station) ajouteTexte(ligne, station);
  // The date field carries the calendar day and also the instant of its local midnight in the
  // run's time zone.
  ligne.ajoute(Champ::date(annee, mois, jour, instantLocal(cfg.fuseau, annee, mois, jour, 0, 0)));
}

// Mirrors the tests of ajouteChamps without needing a day's data. A change to either one must be
// made in both, or the padding of an absent part will no longer match the width of a real one.
template <std::size_t N>
int nombreChamps(const std::array<Parametre, N>& table, int base_code, std::size_t premier,
                 const ReglagesLignes& cfg) {
  int n = 0;
  for (std::size_t i = premier; i < N; ++i) {
    if (!table[i].inclus) continue;
    ++n;
    if (cfg.heure_extremes && isParamQuotAvecHeure(base_code + static_cast<int>(i))) ++n;
  }
  return n;
}

}  // namespace

void construitLigneResume1(LigneTypee& ligne, std::string_view station, const Catalogue& cat,
                           const ReglagesLignes& cfg, const PeriodeMois& periode, int jour, const dailySummary1& ds,
                           JournalTraitement& journal) {
  ligne.vide(SorteDonnees::resume1);
  debutDeLigne(ligne, station, cfg, periode, jour);
  // The base code is 0, so parameter codes equal positions in champs_res1.
  ajouteChamps(ligne, cat.res1, champs_res1, 0, ds, cfg, alerteDirectionResume1, &journal);
}

void construitLigneResume2(LigneTypee& ligne, std::string_view station, const Catalogue& cat,
                           const ReglagesLignes& cfg, const PeriodeMois& periode, int jour, const dailySummary2& ds) {
  ligne.vide(SorteDonnees::resume2);
  if (cfg.type_export != TypeExport::resume123) debutDeLigne(ligne, station, cfg, periode, jour);
  // The null journal is never used, because only direction fields write to it and champs_res2 has
  // none.
  ajouteChamps(ligne, cat.res2, champs_res2, kCodeBaseRes2, ds, cfg, sansAlerte, nullptr);
}

void exporteResume1(SortieLignes& sortie, const Catalogue& cat, const ReglagesLignes& cfg, const PeriodeMois& periode, int jour,
                    const dailySummary1& ds, JournalTraitement& journal) {
  // Tested before the row is built, so a refused day costs no conversion and logs no unit warning.
  if (!sortie.attend(SorteDonnees::resume1) || !isJourDansPeriode(cfg.fuseau, periode, jour)) return;
  LigneTypee ligne;
  construitLigneResume1(ligne, sortie.station, cat, cfg, periode, jour, ds, journal);
  sortie.recoit(ligne);
}

void exporteResume2(SortieLignes& sortie, const Catalogue& cat, const ReglagesLignes& cfg, const PeriodeMois& periode, int jour,
                    const dailySummary2& ds) {
  if (!sortie.attend(SorteDonnees::resume2) || !isJourDansPeriode(cfg.fuseau, periode, jour)) return;
  LigneTypee ligne;
  construitLigneResume2(ligne, sortie.station, cat, cfg, periode, jour, ds);
  sortie.recoit(ligne);
}

int nombreChampsResume1(const Catalogue& cat, const ReglagesLignes& cfg) {
  // Starts after dataSpan, which ajouteChamps never writes even if the catalogue marks it as
  // included.
  return nombreChamps(cat.res1, 0, kPositionDataSpan + 1, cfg);
}

int nombreChampsResume2(const Catalogue& cat, const ReglagesLignes& cfg) {
  return nombreChamps(cat.res2, kCodeBaseRes2, 0, cfg);
}

// Needs only the catalogue's res3 table and its base code, as the count depends on inclusion and
// times and not on field kinds.
int nombreChampsResume3(const Catalogue& cat, const ReglagesLignes& cfg) {
  return nombreChamps(cat.res3, kCodeBaseRes3, 0, cfg);
}

}  // namespace brumex
