// The export period: completing and checking -d1/-d2, the period text of the
// titles and the day, record and last-day tests of the day loop.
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

void erreurDateDebut(const std::string& date, Console& console) {
  console.erreur << "Erreur sur la date de debut : " << date
                 << " (format AAAAMM ou AAAAMMJJ ou AAAAMMJJHHmm).\nArret du programme!\n";
}

void erreurDateFin(const std::string& date, Console& console) {
  console.erreur << "Erreur sur la date de fin : " << date
                 << " (format AAAAMM ou AAAAMMJJ ou AAAAMMJJHHmm).\nArret du programme!\n";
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

bool completeDebut(std::string& debut, Console& console) {
  if (!dateBienFormee(debut)) {
    erreurDateDebut(debut, console);
    return false;
  }
  if (debut.size() == 6) debut += "01";
  if (debut.size() == 8) debut += "0000";
  return true;
}

bool completeFin(std::string& fin, const std::string& debut, Console& console) {
  if (!dateBienFormee(fin)) {
    erreurDateFin(fin, console);
    return false;
  }
  if (fin.compare(0, 6, debut, 0, 6) != 0) {
    console.erreur << "Pour l'instant, le traitement est limite aux donnees d'un meme mois.\n"
                      "Veuillez modifier l'une des 2 dates SVP.\nArret du programme!\n";
    return false;
  }
  if (fin.size() == 6)
    fin += deuxChiffres(dernierJourDuMois(anneeDuTexte(fin.substr(0, 4)), nombre(fin.substr(4, 2))));
  if (fin.size() == 8) fin += kFinDuJour;
  return true;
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

std::int64_t bornesDuJour(const ConfigTraitement& cfg, int jour, int heure, int minute) {
  return instantLocal(cfg.fuseau, anneeDuTexte(cfg.annee), nombre(cfg.mois), jour, heure, minute);
}

}  // namespace

bool verifieDatesPeriode(const ConfigTraitement& cfg, Console& console) {
  if (cfg.type_export == TypeExport::last_forecast) return true;
  if (!cfg.date_debut.empty() && !isDateDuCalendrier(cfg.date_debut)) {
    erreurDateDebut(cfg.date_debut, console);
    return false;
  }
  if (!cfg.date_fin.empty() && !isDateDuCalendrier(cfg.date_fin)) {
    erreurDateFin(cfg.date_fin, console);
    return false;
  }
  if (!cfg.date_debut.empty() && !cfg.date_fin.empty() &&
      dernierInstant(cfg.date_fin) < premierInstant(cfg.date_debut)) {
    console.erreur << "La date de fin " << cfg.date_fin << " precede la date de debut " << cfg.date_debut
                   << ".\nArret du programme!\n";
    return false;
  }
  return true;
}

bool normalisePeriode(ConfigTraitement& cfg, Console& console, std::int64_t maintenant) {
  if (cfg.type_export == TypeExport::last_forecast) return true;
  std::string debut = cfg.date_debut;
  std::string fin = cfg.date_fin;
  if (!debut.empty()) {
    if (!completeDebut(debut, console)) return false;
  } else {
    // The station's clock, the one its record stamps are read in: a run just
    // after midnight on the 1st is already in the new month there.
    const std::string local = getUTCsysteme(cfg.fuseau, kCodeHeureLocale, maintenant);
    debut = local.substr(0, 6) + "010000";
    fin = local.substr(0, 12);
  }
  const std::string annee = debut.substr(0, 4);
  const std::string mois = debut.substr(4, 2);
  if (fin.empty()) {
    fin = annee + mois + deuxChiffres(dernierJourDuMois(anneeDuTexte(annee), nombre(mois))) + kFinDuJour;
  } else if (!cfg.date_debut.empty()) {
    if (!completeFin(fin, debut, console)) return false;
  }
  cfg.date_debut = debut;
  cfg.date_fin = fin;
  cfg.annee = annee;
  cfg.mois = mois;
  cfg.temps_debut = chaineDateEnDate(cfg.fuseau, debut, console);
  cfg.temps_fin = chaineDateEnDate(cfg.fuseau, fin, console);
  cfg.texte_periode = texteDePeriode(debut, fin, cfg.locale);
  return true;
}

bool normalisePeriode(ConfigTraitement& cfg, Console& console) {
  return normalisePeriode(cfg, console, static_cast<std::int64_t>(std::time(nullptr)));
}

bool isJourDansPeriode(const ConfigTraitement& cfg, int jour) {
  const std::int64_t debut_jour = bornesDuJour(cfg, jour, 0, 0);
  const std::int64_t fin_jour = bornesDuJour(cfg, jour, 23, 59);
  // An end at 24:00 is 00:00 of the next day as a time, yet that next day is
  // not in the period: the day of the end text is the last one.
  const std::string jour_texte = cfg.annee + cfg.mois + deuxChiffres(jour);
  const bool apres_dernier_jour =
      cfg.date_fin.size() >= 8 && jour_texte.compare(0, 8, cfg.date_fin, 0, 8) > 0;
  return debut_jour <= cfg.temps_fin && cfg.temps_debut <= fin_jour && !apres_dernier_jour;
}

bool isEnregistrementDansPeriode(const ConfigTraitement& cfg, std::int64_t t) {
  return cfg.temps_debut <= t && t <= cfg.temps_fin;
}

bool isDernierJour(const ConfigTraitement& cfg, int jour) {
  const std::string jour_texte = cfg.annee + cfg.mois + deuxChiffres(jour);
  return cfg.date_fin.size() >= 8 && jour_texte.compare(0, 8, cfg.date_fin, 0, 8) == 0;
}

}  // namespace brumex
