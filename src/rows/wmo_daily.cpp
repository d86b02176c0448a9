// The WMO daily values: window bounds on the station clock, accumulation of
// the extremes and rain sums, and the resume3 row of a day.
#include "rows/wmo_daily.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "station/units.h"
#include "base/period.h"
#include "base/time_base.h"

namespace brumex {

namespace {

constexpr MinuteDuMois kMinutesParJour = 1440;

MinuteDuMois divisionPlancher(MinuteDuMois a, MinuteDuMois b) {
  const MinuteDuMois q = a / b;
  return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

// An offset in seconds as whole minutes (rounded down).
MinuteDuMois enMinutes(std::int32_t secondes) { return divisionPlancher(secondes, 60); }

// A record holds what was measured in the minutes before its stamp: the
// windows are (start, end] on record stamps, so the record stamped at a
// bound is the last of the window that ends there. Each record is placed by
// the last minute it covers, one before its stamp; a bound at or before that
// minute lies behind the record.
MinuteDuMois minuteCouverte(int jour, int packed_time) {
  return (jour - 1) * kMinutesParJour + packed_time - 1;
}

// On a named zone a bound is the instant heure_utc:00 UTC of UTC date `jour`
// of the month, at its place on the station clock (offset at that instant).
// Far from Greenwich it may fall on the station day before or after.
MinuteDuMois borneUTCsurFuseau(const CumulsOMM& c, const ReglagesLignes& cfg, int jour, int heure_utc) {
  const std::int64_t instant = instantUTC(c.decalages.annee, c.decalages.mois, jour, heure_utc, 0);
  return (jour - 1) * kMinutesParJour + heure_utc * 60 + enMinutes(cfg.fuseau.decalageA(instant));
}

// The bound at `heure_utc` of station day `jour`: the record stamped
// (heure_utc + offset of that day):00.
MinuteDuMois borneUTCduJour(CumulsOMM& c, const ReglagesLignes& cfg, int jour, int heure_utc) {
  if (!cfg.fuseau.isMachine()) return borneUTCsurFuseau(c, cfg, jour, heure_utc);
  const int decalage = decalageDuJour(c.decalages, jour, c.messages);
  return (jour - 1) * kMinutesParJour + (heure_utc + decalage) * 60;
}

// The latest daily UTC bound at or before minute k.
MinuteDuMois derniereBorneUTC(CumulsOMM& c, const ReglagesLignes& cfg, MinuteDuMois k, int heure_utc) {
  const int jour = static_cast<int>(divisionPlancher(k, kMinutesParJour)) + 1;
  if (!cfg.fuseau.isMachine()) {
    // Offsets stay within a day: the bound is of one of these four dates.
    MinuteDuMois borne = 0;
    for (int j = jour + 1; j >= jour - 2; --j) {
      borne = borneUTCsurFuseau(c, cfg, j, heure_utc);
      if (borne <= k) break;
    }
    return borne;
  }
  const MinuteDuMois borne = borneUTCduJour(c, cfg, jour, heure_utc);
  if (borne <= k) return borne;
  return borneUTCduJour(c, cfg, jour - 1, heure_utc);
}

// The latest local midnight at or before minute k.
MinuteDuMois derniereBorneLocale(MinuteDuMois k) {
  return divisionPlancher(k, kMinutesParJour) * kMinutesParJour;
}

// The bound of the same kind on the station day after the one of `borne`.
MinuteDuMois borneSuivanteUTC(CumulsOMM& c, const ReglagesLignes& cfg, MinuteDuMois borne, int heure_utc) {
  const int jour = static_cast<int>(divisionPlancher(borne, kMinutesParJour)) + 1;
  if (!cfg.fuseau.isMachine()) {
    MinuteDuMois suivante = 0;
    for (int j = jour - 1; j <= jour + 2; ++j) {
      suivante = borneUTCsurFuseau(c, cfg, j, heure_utc);
      if (suivante > borne) break;
    }
    return suivante;
  }
  return borneUTCduJour(c, cfg, jour + 1, heure_utc);
}

// The day whose 06-06 window ends at `borne` (a 06:00 UTC bound).
int jourDeLaFenetre0606(const CumulsOMM& c, const ReglagesLignes& cfg, MinuteDuMois borne) {
  const int jour = static_cast<int>(divisionPlancher(borne, kMinutesParJour));
  if (cfg.fuseau.isMachine()) return jour;
  // The UTC date of the bound, less one.
  for (int j = jour - 1; j <= jour + 2; ++j)
    if (borneUTCsurFuseau(c, cfg, j + 1, 6) == borne) return j;
  return jour;
}

void noteProchainesBornes(CumulsOMM& c, const ReglagesLignes& cfg) {
  c.prochaine_0606 = borneSuivanteUTC(c, cfg, c.borne_0606, 6);
  c.prochaine_1818 = borneSuivanteUTC(c, cfg, c.borne_1818, 18);
  c.prochaine_0024 = c.borne_0024 + kMinutesParJour;
}

void fermeFenetre0606(CumulsOMM& c, SortieLignes& sortie, const Catalogue& cat,
                      const ReglagesLignes& cfg, MinuteDuMois borne) {
  // The window that ends at 06:00 UTC of day B is the one of day B - 1.
  const int jour_ligne = jourDeLaFenetre0606(c, cfg, borne);
  if (jour_ligne >= 1 && jour_ligne <= c.jour_limite_lignes && isJourDansPeriode(cfg.fuseau, *c.periode, jour_ligne) &&
      !c.derniere_ecrite) {
    // West of Greenwich the last day's window may end before its last
    // record: its row is then the last one.
    const bool derniere = !cfg.fuseau.isMachine() && isDernierJour(*c.periode, jour_ligne);
    ecritLigneOMM(c, sortie, cat, cfg, jour_ligne);
    c.derniere_ecrite = derniere;
  }
  c.tx_0606 = kFermeMaximumOMM;
  c.heure_tx_0606.clear();
  c.rr_0606 = 0.0f;
}

void fermeFenetre1818(CumulsOMM& c) {
  c.existe_tn_1818_clos = true;
  c.tn_1818_clos = c.tn_1818;
  c.heure_tn_1818_clos = c.heure_tn_1818;
  c.tn_1818 = kFermeMinimumOMM;
  c.heure_tn_1818.clear();
}

void fermeJourLocal(CumulsOMM& c) {
  c.existe_0024_clos = c.nb_0024 > 0;
  c.nb_0024 = 0;
  c.tx_0024_clos = c.tx_0024;
  c.tn_0024_clos = c.tn_0024;
  c.heure_tx_0024_clos = c.heure_tx_0024;
  c.heure_tn_0024_clos = c.heure_tn_0024;
  c.rr_0024_clos = c.rr_0024;
  c.tn_0024 = kFermeMinimumOMM;
  c.tx_0024 = kFermeMaximumOMM;
  c.heure_tn_0024.clear();
  c.heure_tx_0024.clear();
  c.rr_0024 = 0.0f;
}

bool isMaximumVu(std::int16_t v) { return v != kDebutMaximumOMM && v != kFermeMaximumOMM; }
bool isMinimumVu(std::int16_t v) { return v != kDebutMinimumOMM && v != kFermeMinimumOMM; }

bool avecHeure(const ReglagesLignes& cfg, std::size_t position) {
  return cfg.heure_extremes && isParamQuotAvecHeure(kCodeBaseRes3 + static_cast<int>(position));
}

// One temperature value and, when the parameter has one, its time column.
void ajouteTemperatureOMM(LigneTypee& ligne, const Parametre& p,
                          bool avec_heure, bool vu, std::int16_t brut, const std::string& heure) {
  if (vu) {
    ajouteNombre(ligne, getPrecisionFloat(p.unite), getValeurTemperature(brut, p.unite));
    if (avec_heure) ajouteTexte(ligne, heure);
  } else {
    ajouteValeurManquante(ligne);
    if (avec_heure) ajouteValeurManquante(ligne);
  }
}

void heureUTC(std::string& texte, int packed_time, int decalage_minutes) {
  const MinuteDuMois brut = packed_time - decalage_minutes;
  const MinuteDuMois utc = brut - divisionPlancher(brut, kMinutesParJour) * kMinutesParJour;
  // Set for most records of a warming morning: no printf here.
  const char hh_mm[5] = {static_cast<char>('0' + utc / 600), static_cast<char>('0' + utc / 60 % 10), ':',
                         static_cast<char>('0' + utc % 60 / 10), static_cast<char>('0' + utc % 10)};
  texte.assign(hh_mm, 5);
}

// The values of one row, each taken from the window its source names.
struct ValeursOMM {
  bool vu_tx_0606 = false, vu_tn_1818 = false, vu_tx_0024 = false, vu_tn_0024 = false;
  bool existe_rr_0606 = false, existe_0024 = false;
  std::int16_t tx_0606 = kFermeMaximumOMM, tn_1818 = kFermeMinimumOMM;
  std::int16_t tx_0024 = kFermeMaximumOMM, tn_0024 = kFermeMinimumOMM;
  const std::string* heure_tx_0606 = nullptr;
  const std::string* heure_tn_1818 = nullptr;
  const std::string* heure_tx_0024 = nullptr;
  const std::string* heure_tn_0024 = nullptr;
  float rr_0606 = 0.0f, rr_0024 = 0.0f;
};

ValeursOMM valeursDeLaLigne(const CumulsOMM& c, const SourcesLigneOMM& s) {
  static const std::string kSansHeure;
  ValeursOMM v;
  v.heure_tx_0606 = v.heure_tn_1818 = v.heure_tx_0024 = v.heure_tn_0024 = &kSansHeure;
  if (s.fenetre_0606 != SourceOMM::manquante) {
    // The 06-06 window is never kept once closed: its row is written then.
    v.tx_0606 = c.tx_0606;
    v.heure_tx_0606 = &c.heure_tx_0606;
    v.vu_tx_0606 = isMaximumVu(c.tx_0606);
    v.rr_0606 = c.rr_0606;
    v.existe_rr_0606 = true;
  }
  if (s.fenetre_1818 == SourceOMM::fermee) {
    v.tn_1818 = c.tn_1818_clos;
    v.heure_tn_1818 = &c.heure_tn_1818_clos;
    v.vu_tn_1818 = c.existe_tn_1818_clos && isMinimumVu(c.tn_1818_clos);
  } else if (s.fenetre_1818 == SourceOMM::ouverte) {
    v.tn_1818 = c.tn_1818;
    v.heure_tn_1818 = &c.heure_tn_1818;
    v.vu_tn_1818 = isMinimumVu(c.tn_1818);
  }
  if (s.jour_local == SourceOMM::fermee) {
    v.tx_0024 = c.tx_0024_clos;
    v.tn_0024 = c.tn_0024_clos;
    v.heure_tx_0024 = &c.heure_tx_0024_clos;
    v.heure_tn_0024 = &c.heure_tn_0024_clos;
    v.vu_tx_0024 = c.existe_0024_clos && isMaximumVu(c.tx_0024_clos);
    v.vu_tn_0024 = c.existe_0024_clos && isMinimumVu(c.tn_0024_clos);
    v.rr_0024 = c.rr_0024_clos;
    v.existe_0024 = c.existe_0024_clos;
  } else if (s.jour_local == SourceOMM::ouverte) {
    v.tx_0024 = c.tx_0024;
    v.tn_0024 = c.tn_0024;
    v.heure_tx_0024 = &c.heure_tx_0024;
    v.heure_tn_0024 = &c.heure_tn_0024;
    v.vu_tx_0024 = isMaximumVu(c.tx_0024);
    v.vu_tn_0024 = isMinimumVu(c.tn_0024);
    v.rr_0024 = c.rr_0024;
    v.existe_0024 = c.nb_0024 > 0;
  }
  return v;
}

// Back to the state before any record, the offsets already computed and the
// messages not yet shown kept.
void oublieFenetres(CumulsOMM& c) {
  CumulsOMM neuf;
  neuf.decalages = c.decalages;
  neuf.messages = std::move(c.messages);
  neuf.periode = c.periode;
  neuf.jour_limite_lignes = c.jour_limite_lignes;
  neuf.ligne = std::move(c.ligne);
  c = std::move(neuf);
}

// Apart from decalageDuJour, which every record calls, so that its known
// case stays a few instructions.
[[gnu::noinline]] int calculeDecalageDuJour(DecalagesDuMois& decalages, std::size_t i, Messages& messages) {
  // Midday stands for the whole date: the offset changes by whole days.
  decalages.valeurs[i] =
      getDecalageUTCloc(instantLocal(decalages.annee, decalages.mois, static_cast<int>(i), 12, 0), messages);
  decalages.connus[i] = true;
  return decalages.valeurs[i];
}

}  // namespace

int decalageDuJour(DecalagesDuMois& decalages, int jour, Messages& messages) {
  const auto i = static_cast<std::size_t>(std::clamp(jour, 0, 33));
  return decalages.connus[i] ? decalages.valeurs[i] : calculeDecalageDuJour(decalages, i, messages);
}

int decalageEnregistrement(DecalagesDuMois& decalages, const ReglagesLignes& cfg, int jour_date,
                           std::int64_t t, Messages& messages) {
  if (cfg.fuseau.isMachine()) return 60 * decalageDuJour(decalages, jour_date, messages);
  // Consecutive records nearly always share one interval of the zone.
  FuseauHoraire::Intervalle& i = decalages.intervalle;
  if (!decalages.intervalle_connu || t < i.debut || t >= i.fin) {
    i = cfg.fuseau.intervalleA(t);
    decalages.intervalle_connu = true;
  }
  return enMinutes(i.decalage);
}

void initialiseCumulsOMM(CumulsOMM& cumuls, const PeriodeMois& periode) {
  cumuls = CumulsOMM{};
  cumuls.periode = &periode;
  cumuls.decalages.annee = std::atoi(periode.annee.c_str());
  cumuls.decalages.mois = std::atoi(periode.mois.c_str());
}

bool isSortieOMM(const ReglagesLignes& cfg) {
  return getProductions(cfg.type_export).resume3 || cfg.type_export == TypeExport::resume123;
}

namespace {

// gereBornesOMM past its common case: the first record, the first after the
// previous month's, or one that reaches a bound.
[[gnu::noinline]] void franchitBornesOMM(CumulsOMM& c, SortieLignes& sortie, const Catalogue& cat,
                                         const ReglagesLignes& cfg, int jour, int packed_time) {
  if (c.amorce) {
    // Previous-month records that do not lead up to this one would give
    // their window's contents to a later day's row: start afresh here.
    if (isSautDeFenetreOMM(c, cfg, jour, packed_time)) oublieFenetres(c);
    c.amorce = false;
  }
  const MinuteDuMois k = minuteCouverte(jour, packed_time);
  c.jour_dernier = jour;
  if (!c.bornes_initialisees) {
    c.borne_0606 = derniereBorneUTC(c, cfg, k, 6);
    c.borne_1818 = derniereBorneUTC(c, cfg, k, 18);
    c.borne_0024 = derniereBorneLocale(k);
    c.bornes_initialisees = true;
    noteProchainesBornes(c, cfg);
  }
  if (k < c.prochaine_0606 && k < c.prochaine_1818 && k < c.prochaine_0024) return;
  const MinuteDuMois b0606 = derniereBorneUTC(c, cfg, k, 6);
  const MinuteDuMois b1818 = derniereBorneUTC(c, cfg, k, 18);
  const MinuteDuMois b0024 = derniereBorneLocale(k);
  bool due_0606 = b0606 > c.borne_0606, due_1818 = b1818 > c.borne_1818,
       due_0024 = b0024 > c.borne_0024;
  // After a gap several bounds are due at once. The open windows close in
  // the order of their ends (the first bound after each), so that a row
  // holds the 18-18 and local-day windows that ended before its own 06-06
  // window did; each later 18:00 UTC and local midnight passed then closes
  // an empty window of its own, so that a day without records shows none
  // of another day's values. The 06-06 window closes once, its row dated by
  // the last 06:00 UTC passed.
  while (due_0606 || due_1818 || due_0024) {
    const MinuteDuMois t0606 = due_0606 ? c.prochaine_0606 : INT32_MAX;
    const MinuteDuMois t1818 = due_1818 ? c.prochaine_1818 : INT32_MAX;
    const MinuteDuMois t0024 = due_0024 ? c.prochaine_0024 : INT32_MAX;
    if (t0024 <= t0606 && t0024 <= t1818) {
      fermeJourLocal(c);
      c.borne_0024 = c.prochaine_0024;
      c.prochaine_0024 = c.borne_0024 + kMinutesParJour;
      due_0024 = b0024 > c.borne_0024;
    } else if (t1818 <= t0606) {
      fermeFenetre1818(c);
      c.borne_1818 = c.prochaine_1818;
      c.prochaine_1818 = borneSuivanteUTC(c, cfg, c.borne_1818, 18);
      due_1818 = b1818 > c.borne_1818;
    } else {
      fermeFenetre0606(c, sortie, cat, cfg, b0606);
      c.borne_0606 = b0606;
      due_0606 = false;
    }
  }
  noteProchainesBornes(c, cfg);
}

}  // namespace

void gereBornesOMM(CumulsOMM& c, SortieLignes& sortie, const Catalogue& cat,
                   const ReglagesLignes& cfg, int jour, int packed_time) {
  const MinuteDuMois k = minuteCouverte(jour, packed_time);
  if (!c.amorce && c.bornes_initialisees && k < c.prochaine_0606 && k < c.prochaine_1818 &&
      k < c.prochaine_0024) {
    c.jour_dernier = jour;
    return;
  }
  franchitBornesOMM(c, sortie, cat, cfg, jour, packed_time);
}

bool isSautDeFenetreOMM(CumulsOMM& c, const ReglagesLignes& cfg, int jour, int packed_time) {
  if (!c.bornes_initialisees) return false;
  const MinuteDuMois k = minuteCouverte(jour, packed_time);
  return derniereBorneUTC(c, cfg, k, 6) > c.prochaine_0606;
}

bool isFenetre0606FermeeOMM(const CumulsOMM& c, const ReglagesLignes& cfg, int jour) {
  return c.bornes_initialisees && jourDeLaFenetre0606(c, cfg, c.borne_0606) >= jour;
}

void accumuleOMM(CumulsOMM& c, const Catalogue& cat, const ReglagesLignes& cfg,
                 const weatherDataRecord& r, int decalage_minutes) {
  ++c.nb_0024;
  if (cfg.colonnes.capteur_present[0]) {
    const std::int16_t hi = r.hiOutsideTemp;
    if (!isTemperatureAbsente(hi)) {
      if (cat.res3[kPosTx0606].inclus && hi > c.tx_0606) {
        c.tx_0606 = hi;
        heureUTC(c.heure_tx_0606, r.packedTime, decalage_minutes);
      }
      if (cat.res3[kPosTx0024].inclus && hi > c.tx_0024) {
        c.tx_0024 = hi;
        heureUTC(c.heure_tx_0024, r.packedTime, decalage_minutes);
      }
    }
    const std::int16_t low = r.lowOutsideTemp;
    if (!isTemperatureAbsente(low)) {
      if (cat.res3[kPosTn1818].inclus && low < c.tn_1818) {
        c.tn_1818 = low;
        heureUTC(c.heure_tn_1818, r.packedTime, decalage_minutes);
      }
      if (cat.res3[kPosTn0024].inclus && low < c.tn_0024) {
        c.tn_0024 = low;
        heureUTC(c.heure_tn_0024, r.packedTime, decalage_minutes);
      }
    }
  }
  // A rain field at 0x8000 holds nothing to add, and an error value of the
  // conversion (unknown collector) must not be summed as rain.
  if (cfg.colonnes.capteur_present[2] && r.rain != kMotifAbsent) {
    if (cat.res3[kPosRr0606].inclus) {
      const float pluie = getValeurPluie(r.rain, cat.res3[kPosRr0606].unite);
      if (pluie > 0.0f) c.rr_0606 += pluie;
    }
    if (cat.res3[kPosRr0024].inclus) {
      const float pluie = getValeurPluie(r.rain, cat.res3[kPosRr0024].unite);
      if (pluie > 0.0f) c.rr_0024 += pluie;
    }
  }
}

void ecritLigneOMM(CumulsOMM& c, SortieLignes& sortie, const Catalogue& cat,
                   const ReglagesLignes& cfg, int jour, const SourcesLigneOMM& sources) {
  if (!isSortieOMM(cfg) || !sortie.attend(SorteDonnees::resume3)) return;
  LigneTypee& ligne = c.ligne;
  ligne.vide(SorteDonnees::resume3);
  if (!sortie.suite_de_ligne) {
    if (cfg.avec_id_station) ajouteTexte(ligne, sortie.station);
    const int annee = c.decalages.annee, mois = c.decalages.mois;
    ligne.ajoute(Champ::date(annee, mois, jour, instantLocal(cfg.fuseau, annee, mois, jour, 0, 0)));
  }
  const ValeursOMM v = valeursDeLaLigne(c, sources);
  const auto& p = cat.res3;
  if (p[kPosTx0606].inclus) {
    ajouteTemperatureOMM(ligne, p[kPosTx0606], avecHeure(cfg, kPosTx0606), v.vu_tx_0606,
                         v.tx_0606, *v.heure_tx_0606);
  }
  if (p[kPosTn1818].inclus) {
    ajouteTemperatureOMM(ligne, p[kPosTn1818], avecHeure(cfg, kPosTn1818), v.vu_tn_1818,
                         v.tn_1818, *v.heure_tn_1818);
  }
  if (p[kPosRr0606].inclus) {
    if (v.existe_rr_0606) {
      ajouteNombre(ligne, getPrecisionFloat(p[kPosRr0606].unite), v.rr_0606);
    } else {
      ajouteValeurManquante(ligne);
    }
  }
  if (p[kPosTx0024].inclus) {
    ajouteTemperatureOMM(ligne, p[kPosTx0024], avecHeure(cfg, kPosTx0024), v.vu_tx_0024,
                         v.tx_0024, *v.heure_tx_0024);
  }
  if (p[kPosTn0024].inclus) {
    ajouteTemperatureOMM(ligne, p[kPosTn0024], avecHeure(cfg, kPosTn0024), v.vu_tn_0024,
                         v.tn_0024, *v.heure_tn_0024);
  }
  if (p[kPosRr0024].inclus) {
    if (v.existe_0024) {
      ajouteNombre(ligne, getPrecisionFloat(p[kPosRr0024].unite), v.rr_0024);
    } else {
      ajouteValeurManquante(ligne);
    }
  }
  sortie.recoit(ligne);
}

void termineOMM(CumulsOMM& c, SortieLignes& sortie, const Catalogue& cat, const ReglagesLignes& cfg) {
  if (!c.bornes_initialisees || c.derniere_ecrite || c.amorce) return;
  int jour = c.jour_dernier;
  // West of Greenwich the 06-06 window left open may be the next day's: that
  // day's row is then the last one, the day's own row being written.
  if (!cfg.fuseau.isMachine()) jour = std::max(jour, jourDeLaFenetre0606(c, cfg, c.borne_0606) + 1);
  // Bounds count as handled from the first record on (see gereBornesOMM),
  // so a handled bound of the day before means the open window is the day's.
  const bool passee_0606 = c.borne_0606 >= borneUTCduJour(c, cfg, jour, 6);
  const bool passee_1818 = c.borne_1818 >= borneUTCduJour(c, cfg, jour, 18);
  const bool passee_1818_veille = c.borne_1818 >= borneUTCduJour(c, cfg, jour - 1, 18);
  const bool passee_0024 = c.borne_0024 >= jour * kMinutesParJour;
  const bool passee_0024_veille = c.borne_0024 >= (jour - 1) * kMinutesParJour;
  const auto source = [](bool passee, bool passee_veille) {
    return passee ? SourceOMM::fermee : passee_veille ? SourceOMM::ouverte : SourceOMM::manquante;
  };
  SourcesLigneOMM sources;
  if (passee_0606) {
    sources.fenetre_0606 = SourceOMM::ouverte;
    sources.fenetre_1818 = source(passee_1818, passee_1818_veille);
    sources.jour_local = source(passee_0024, passee_0024_veille);
  } else {
    // The open 06-06 window is still the day before's: its row comes first,
    // with the windows of that day the end cut short.
    if (jour > 1 && jour - 1 <= c.jour_limite_lignes && isJourDansPeriode(cfg.fuseau, *c.periode, jour - 1)) {
      const SourcesLigneOMM veille{SourceOMM::ouverte, source(passee_1818_veille, true),
                                   source(passee_0024_veille, true)};
      ecritLigneOMM(c, sortie, cat, cfg, jour - 1, veille);
    }
    sources.fenetre_0606 = SourceOMM::manquante;
    sources.fenetre_1818 = passee_1818_veille ? SourceOMM::ouverte : SourceOMM::manquante;
    sources.jour_local = passee_0024_veille ? SourceOMM::ouverte : SourceOMM::manquante;
  }
  if (jour <= c.jour_limite_lignes) ecritLigneOMM(c, sortie, cat, cfg, jour, sources);
}

}  // namespace brumex
