// The export period: completing and checking -d1/-d2, cutting the period
// into its months, the period text of the titles and the day, record and
// last-day tests of the day loop.
#include "base/period.h"

#include <cstdio>
#include <ctime>
#include <string>
#include <string_view>

#include "base/time_base.h"

namespace brumex {

namespace {

// An end given as a day closes at its record stamped 24:00, which the month
// file keeps in that day's block: 23:59 would lose the day's last interval.
constexpr const char* kFinDuJour = "2400";

// getUTCsysteme gives the local clock as AAAAMMJJHHmmss for the codes it does
// not reserve to UTC.
constexpr int kCodeHeureLocale = 99;

bool longueurAdmise(std::string_view date) {
  return date.size() == 6 || date.size() == 8 || date.size() == 12;
}

// The date letters are digits too: a non-digit would otherwise become a
// garbage time value and a wrong archive file name.
bool dateBienFormee(std::string_view date) {
  if (!longueurAdmise(date)) return false;
  for (char c : date)
    if (c < '0' || c > '9') return false;
  return true;
}

int nombre(std::string_view texte) {
  int n = 0;
  for (char c : texte) n = n * 10 + (c - '0');
  return n;
}

// The year of a 4-digit text as chaineDateEnDate reads it (century pair,
// then year pair).
int anneeDuTexte(std::string_view annee) {
  if (annee.size() != 4) return nombre(annee);
  const int siecle = nombre(annee.substr(0, 2));
  const int annee_siecle = nombre(annee.substr(2, 2));
  return siecle > 19 ? 1900 + annee_siecle + 100 * (siecle - 19) : 1900 + annee_siecle;
}

std::string deuxChiffres(int n) {
  char tampon[16];
  std::snprintf(tampon, sizeof tampon, "%02d", n);
  return tampon;
}

Statut erreurDateDebut(const std::string& date) {
  return Statut::echec("Erreur sur la date de debut : " + date +
                       " (format AAAAMM ou AAAAMMJJ ou AAAAMMJJHHmm).\nArret du programme!\n");
}

Statut erreurDateFin(const std::string& date) {
  return Statut::echec("Erreur sur la date de fin : " + date +
                       " (format AAAAMM ou AAAAMMJJ ou AAAAMMJJHHmm).\nArret du programme!\n");
}

Statut erreurFinAvantDebut(const std::string& fin, const std::string& debut) {
  return Statut::echec("La date de fin " + fin + " precede la date de debut " + debut + ".\nArret du programme!\n");
}

// "JJ/MM/AAAA" in French, "MM/JJ/AAAA" in English, from a 12-char text.
std::string dateDuTitre(const std::string& date, char locale) {
  const std::string jour = date.substr(6, 2), mois = date.substr(4, 2), annee = date.substr(0, 4);
  return locale == 'e' ? mois + "/" + jour + "/" + annee : jour + "/" + mois + "/" + annee;
}

std::string texteDePeriode(const std::string& debut, const std::string& fin, char locale) {
  if (locale == 'e') return dateDuTitre(debut, locale) + " to " + dateDuTitre(fin, locale);
  return "du " + dateDuTitre(debut, locale) + " au " + dateDuTitre(fin, locale);
}

Statut completeDebut(std::string& debut) {
  if (!dateBienFormee(debut)) return erreurDateDebut(debut);
  if (debut.size() == 6) debut += "01";
  if (debut.size() == 8) debut += "0000";
  return Statut::succes();
}

// "AAAAMMJJ2400" of the month's last day, from its "AAAAMM".
std::string finDuMois(const std::string& annee_mois) {
  return annee_mois +
         deuxChiffres(dernierJourDuMois(anneeDuTexte(annee_mois.substr(0, 4)), nombre(annee_mois.substr(4, 2)))) +
         kFinDuJour;
}

Statut completeFin(std::string& fin) {
  if (!dateBienFormee(fin)) return erreurDateFin(fin);
  if (fin.size() == 6) fin = finDuMois(fin);
  if (fin.size() == 8) fin += kFinDuJour;
  return Statut::succes();
}

// "AAAAMM" of the month after the one of `annee_mois`.
std::string moisSuivant(const std::string& annee_mois) {
  int annee = nombre(annee_mois.substr(0, 4));
  int mois = nombre(annee_mois.substr(4, 2)) + 1;
  if (mois > 12) {
    mois = 1;
    ++annee;
  }
  char tampon[32];
  std::snprintf(tampon, sizeof tampon, "%04d%02d", annee, mois);
  return tampon;
}

// The period's time values come from the digits themselves: a completed text
// is always 12 digits, so no conversion can be refused here.
std::int64_t instantDuTexte(const FuseauHoraire& fuseau, const std::string& date) {
  return instantLocal(fuseau, anneeDuTexte(date.substr(0, 4)), nombre(date.substr(4, 2)), nombre(date.substr(6, 2)),
                      nombre(date.substr(8, 2)), nombre(date.substr(10, 2)));
}

// A well-formed text that names a real instant of the calendar.
bool isDateDuCalendrier(std::string_view date) {
  if (!dateBienFormee(date)) return false;
  const int mois = nombre(date.substr(4, 2));
  if (mois < 1 || mois > 12) return false;
  if (date.size() == 6) return true;
  const int jour = nombre(date.substr(6, 2));
  if (jour < 1 || jour > dernierJourDuMois(anneeDuTexte(date.substr(0, 4)), mois)) return false;
  if (date.size() == 8) return true;
  const int heure = nombre(date.substr(8, 2));
  const int minute = nombre(date.substr(10, 2));
  return minute <= 59 && (heure < 24 || (heure == 24 && minute == 0));
}

// The earliest and the latest instant a date text covers, as 12 digits that
// compare as instants.
std::string premierInstant(const std::string& date) {
  if (date.size() == 6) return date + "010000";
  if (date.size() == 8) return date + "0000";
  return date;
}
std::string dernierInstant(const std::string& date) {
  if (date.size() == 6) return date + "312400";
  if (date.size() == 8) return date + "2400";
  return date;
}

std::int64_t bornesDuJour(const FuseauHoraire& fuseau, const PeriodeMois& periode, int jour, int heure, int minute) {
  return instantLocal(fuseau, anneeDuTexte(periode.annee), nombre(periode.mois), jour, heure, minute);
}

}  // namespace

Statut verifieDatesPeriode(const ReglagesPeriode& cfg) {
  if (cfg.type_export == TypeExport::last_forecast) return Statut::succes();
  if (!cfg.date_debut.empty() && !isDateDuCalendrier(cfg.date_debut)) return erreurDateDebut(cfg.date_debut);
  if (!cfg.date_fin.empty() && !isDateDuCalendrier(cfg.date_fin)) return erreurDateFin(cfg.date_fin);
  if (!cfg.date_debut.empty() && !cfg.date_fin.empty() &&
      dernierInstant(cfg.date_fin) < premierInstant(cfg.date_debut)) {
    return erreurFinAvantDebut(cfg.date_fin, cfg.date_debut);
  }
  return Statut::succes();
}

PeriodeMois periodeDuMois(const FuseauHoraire& fuseau, char locale, const std::string& debut, const std::string& fin) {
  PeriodeMois m;
  m.date_debut = debut;
  m.date_fin = fin;
  m.annee = debut.substr(0, 4);
  m.mois = debut.substr(4, 2);
  m.temps_debut = instantDuTexte(fuseau, debut);
  m.temps_fin = instantDuTexte(fuseau, fin);
  m.texte_periode = texteDePeriode(debut, fin, locale);
  return m;
}

Statut normalisePeriode(const ReglagesPeriode& cfg, PeriodeTraitement& periode, std::int64_t maintenant) {
  periode = PeriodeTraitement{};
  if (cfg.type_export == TypeExport::last_forecast) return Statut::succes();
  std::string debut = cfg.date_debut;
  std::string fin = cfg.date_fin;
  if (!debut.empty()) {
    if (Statut s = completeDebut(debut); !s) return s;
  } else {
    // The station's clock, the one its record stamps are read in: a run just
    // after midnight on the 1st is already in the new month there.
    const std::string local = getUTCsysteme(cfg.fuseau, kCodeHeureLocale, maintenant);
    debut = local.substr(0, 6) + "010000";
    fin = local.substr(0, 12);
  }
  if (fin.empty()) {
    fin = finDuMois(debut.substr(0, 6));
  } else if (!cfg.date_debut.empty()) {
    if (Statut s = completeFin(fin); !s) return s;
  }
  if (fin.compare(0, 6, debut, 0, 6) < 0) return erreurFinAvantDebut(cfg.date_fin, cfg.date_debut);
  periode.date_debut = debut;
  periode.date_fin = fin;
  const std::string dernier = fin.substr(0, 6);
  for (std::string mois = debut.substr(0, 6);; mois = moisSuivant(mois)) {
    const std::string debut_mois = mois == debut.substr(0, 6) ? debut : mois + "010000";
    const std::string fin_mois = mois == dernier ? fin : finDuMois(mois);
    periode.mois.push_back(periodeDuMois(cfg.fuseau, cfg.locale, debut_mois, fin_mois));
    if (mois == dernier) break;
  }
  return Statut::succes();
}

Statut normalisePeriode(const ReglagesPeriode& cfg, PeriodeTraitement& periode) {
  return normalisePeriode(cfg, periode, static_cast<std::int64_t>(std::time(nullptr)));
}

std::string nomDuMois(const PeriodeMois& mois) { return mois.annee + "-" + mois.mois; }

bool isJourDansPeriode(const FuseauHoraire& fuseau, const PeriodeMois& periode, int jour) {
  const std::int64_t debut_jour = bornesDuJour(fuseau, periode, jour, 0, 0);
  const std::int64_t fin_jour = bornesDuJour(fuseau, periode, jour, 23, 59);
  // An end at 24:00 is 00:00 of the next day as a time, yet that next day is
  // not in the period: the day of the end text is the last one.
  const std::string jour_texte = periode.annee + periode.mois + deuxChiffres(jour);
  const bool apres_dernier_jour =
      periode.date_fin.size() >= 8 && jour_texte.compare(0, 8, periode.date_fin, 0, 8) > 0;
  return debut_jour <= periode.temps_fin && periode.temps_debut <= fin_jour && !apres_dernier_jour;
}

bool isEnregistrementDansPeriode(const PeriodeMois& periode, std::int64_t t) {
  return periode.temps_debut <= t && t <= periode.temps_fin;
}

bool isDernierJour(const PeriodeMois& periode, int jour) {
  const std::string jour_texte = periode.annee + periode.mois + deuxChiffres(jour);
  return periode.date_fin.size() >= 8 && jour_texte.compare(0, 8, periode.date_fin, 0, 8) == 0;
}

}  // namespace brumex
