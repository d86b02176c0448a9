// Time values from local calendar texts, the UTC/local offset of the station
// clock and month lengths.
//
// instantLocal is called for every archive record, so it avoids mktime on
// ordinary days: the local midnight of the last day asked is remembered (per
// thread, with the TZ it was computed for) and the hour and minute are added
// to it. Days on which the UTC offset changes always go through mktime, so
// the results are mktime's in every case. On a named zone the conversions
// search the zone's table of offsets instead, and never read TZ.
#include "base/time_base.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

namespace brumex {

namespace {

// Converts between calendar fields, 12-digit date texts and time values, on the machine's clock or
// on a named zone. Fields going in are folded by plieChamps into a day number and a minute, which
// instantUTC turns into seconds and instantLocal uses to find its remembered day. The overloads
// taking a FuseauHoraire pass the machine's zone on to the plain ones; otherwise they work on
// readings, the station clock's seconds counted as if it were UTC. The European summer time
// functions at the end work from dates alone.
constexpr std::int64_t kSecondesParJour = 86400;
constexpr std::int64_t kMinutesParJour = 1440;

// Rounds towards minus infinity where C++ rounds towards zero, so that times before 1970 land in
// the right day: -1 / 1440 gives -1, not 0.
std::int64_t divisionPlancher(std::int64_t a, std::int64_t b) {
  const std::int64_t q = a / b;
  return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

// Days since 1970-01-01 of a proleptic Gregorian date (month 1 to 12).
std::int64_t joursDepuisEpoque(std::int64_t annee, std::int64_t mois, std::int64_t jour) {
  // The year is counted from March, which puts the leap day last and keeps the month lengths
  // before it regular. For 1970-01-01 the year becomes 1969, `ere` 4, `annee_ere` 369 and
  // `jour_annee` 306; the sum is 719468, so the result is 0.
  annee -= mois <= 2 ? 1 : 0;
  const std::int64_t ere = divisionPlancher(annee, 400);
  const std::int64_t annee_ere = annee - ere * 400;
  const std::int64_t jour_annee = (153 * (mois + (mois > 2 ? -3 : 9)) + 2) / 5 + jour - 1;
  const std::int64_t jour_ere = annee_ere * 365 + annee_ere / 4 - annee_ere / 100 + jour_annee;
  return ere * 146097 + jour_ere - 719468;
}

// The inverse of joursDepuisEpoque, on the same year starting in March. Day 0 gives `annee_ere`
// 369, `jour_annee` 306 and `mp` 10, hence January; the year is then raised by one, back to 1970.
void dateDepuisJours(std::int64_t jours, int& annee, int& mois, int& jour) {
  jours += 719468;
  const std::int64_t ere = divisionPlancher(jours, 146097);
  const std::int64_t jour_ere = jours - ere * 146097;
  const std::int64_t annee_ere =
      (jour_ere - jour_ere / 1460 + jour_ere / 36524 - jour_ere / 146096) / 365;
  const std::int64_t jour_annee = jour_ere - (365 * annee_ere + annee_ere / 4 - annee_ere / 100);
  const std::int64_t mp = (5 * jour_annee + 2) / 153;
  jour = static_cast<int>(jour_annee - (153 * mp + 2) / 5 + 1);
  mois = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  annee = static_cast<int>(annee_ere + ere * 400 + (mois <= 2 ? 1 : 0));
}

std::int64_t parMktime(int annee, int mois, int jour, int heure, int minute) {
  std::tm tm{};
  tm.tm_year = annee - 1900;
  tm.tm_mon = mois - 1;
  tm.tm_mday = jour;
  tm.tm_hour = heure;
  tm.tm_min = minute;
  tm.tm_sec = 0;
  // -1 lets mktime decide whether summer time applies; 0 or 1 would impose an answer and shift the
  // result by the difference on the other half of the year.
  tm.tm_isdst = -1;
  return static_cast<std::int64_t>(std::mktime(&tm));
}

// Every field folded into a day number (days since 1970-01-01) and a minute
// of that day, as the platform normalises them.
void plieChamps(int annee, int mois, int jour, int heure, int minute, std::int64_t& numero_jour,
                std::int64_t& minute_du_jour) {
  // Months are counted from 0 for the division: month 13 becomes January of the next year, month 0
  // December of the year before.
  const std::int64_t mois0 = static_cast<std::int64_t>(mois) - 1;
  const std::int64_t annee_n = annee + divisionPlancher(mois0, 12);
  const std::int64_t mois_n = mois0 - divisionPlancher(mois0, 12) * 12 + 1;
  const std::int64_t minutes = static_cast<std::int64_t>(heure) * 60 + minute;
  // Counted from the first of the month, so a day past its end runs into the next one. 24:00 is
  // 1440 minutes, which adds one day and leaves minute 0: 31 January 24:00 is 1 February 00:00.
  numero_jour = joursDepuisEpoque(annee_n, mois_n, 1) + (jour - 1) + divisionPlancher(minutes, kMinutesParJour);
  minute_du_jour = minutes - divisionPlancher(minutes, kMinutesParJour) * kMinutesParJour;
}

// The calendar fields of a station clock reading (seconds since 1970-01-01
// 00:00 of the station calendar), as a struct tm holds them.
std::tm champsDeLecture(std::int64_t lecture) {
  std::tm tm{};
  // Floor division keeps the second of the day from 0 to 86399 before 1970 too: -60 is day -1,
  // second 86340, or 23:59.
  const std::int64_t jours = divisionPlancher(lecture, kSecondesParJour);
  const std::int64_t seconde_du_jour = lecture - jours * kSecondesParJour;
  int a = 0, m = 0, j = 0;
  dateDepuisJours(jours, a, m, j);
  tm.tm_year = a - 1900;
  tm.tm_mon = m - 1;
  tm.tm_mday = j;
  tm.tm_hour = static_cast<int>(seconde_du_jour / 3600);
  tm.tm_min = static_cast<int>(seconde_du_jour / 60 % 60);
  tm.tm_sec = static_cast<int>(seconde_du_jour % 60);
  return tm;
}

std::string texteDate(const std::tm& tm) {
  char tampon[32];
  std::snprintf(tampon, sizeof tampon, "%04d%02d%02d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
  return tampon;
}

// The offset is the one in force at `t` itself; adding it turns the time value into a clock
// reading.
std::tm champsSurFuseau(const FuseauHoraire& fuseau, std::int64_t t) {
  return champsDeLecture(t + fuseau.decalageA(t));
}

// The fields are filled together and hold only for the pair of `jour` and `fuseau`.
struct MemoireJour {
  bool valide = false;
  std::int64_t jour = 0;     // days since 1970 of the local date
  std::int64_t minuit = 0;   // its local 00:00 as a time value
  bool regulier = false;     // 24 hours long: no offset change that day
  std::string fuseau;        // TZ the values were computed for
};

// "\x01" marks an unset TZ, which has no text to compare; noteFuseau stores the same marker, and
// the two must agree.
bool memeFuseau(const MemoireJour& m) {
  const char* tz = std::getenv("TZ");
  return tz == nullptr ? m.fuseau == "\x01" : m.fuseau == tz;
}

void noteFuseau(MemoireJour& m) {
  const char* tz = std::getenv("TZ");
  m.fuseau = tz == nullptr ? std::string("\x01") : std::string(tz);
}

// The caller ensures that both characters exist; they are taken as digits without a check.
int paire(std::string_view texte, std::size_t position) {
  return (texte[position] - '0') * 10 + (texte[position + 1] - '0');
}

// The century pair then the year-in-century pair.
int anneeDuTexte(std::string_view texte) {
  const int siecle = paire(texte, 0);
  const int annee_siecle = paire(texte, 2);
  // "2017" is century 20 and year 17: 1900 + 17 + 100.
  return siecle > 19 ? 1900 + annee_siecle + 100 * (siecle - 19) : 1900 + annee_siecle;
}

std::string formate(const char* format, const std::tm& tm) {
  char tampon[64];
  // strftime returns 0 when the text does not fit, which gives an empty string.
  const std::size_t n = std::strftime(tampon, sizeof tampon, format, &tm);
  return std::string(tampon, n);
}

}  // namespace

// Codes 0, 1, 2, 10 and 11 are in UTC; other codes give local time on the machine's zone. The run
// log uses 0 in its file name and 1 at the head of each line.
std::string getUTCsysteme(int code, std::int64_t maintenant) {
  const auto t = static_cast<std::time_t>(maintenant);
  std::tm tm{};
  switch (code) {
    case 0: gmtime_r(&t, &tm); return formate("%Y%m%d-%H%M.%S", tm);
    case 1: gmtime_r(&t, &tm); return formate("%d/%m/%Y %H:%M:%S UTC", tm);
    case 2: gmtime_r(&t, &tm); return formate("%m/%d/%Y %H:%M:%S UTC", tm);
    case 10: gmtime_r(&t, &tm); return formate("%Y%m", tm);
    case 11: gmtime_r(&t, &tm); return formate("%Y%m%d%H%M", tm);
    default: localtime_r(&t, &tm); return formate("%Y%m%d%H%M%S", tm);
  }
}

std::string getUTCsysteme(int code) {
  return getUTCsysteme(code, static_cast<std::int64_t>(std::time(nullptr)));
}

std::int64_t instantLocal(int annee, int mois, int jour, int heure, int minute) {
  std::int64_t numero_jour = 0, minute_du_jour = 0;
  plieChamps(annee, mois, jour, heure, minute, numero_jour, minute_du_jour);

  thread_local MemoireJour memoire;
  // TZ is compared on each call, because a change of zone makes the remembered midnight wrong even
  // for the same day.
  if (!memoire.valide || memoire.jour != numero_jour || !memeFuseau(memoire)) {
    int a = 0, m = 0, j = 0;
    dateDepuisJours(numero_jour, a, m, j);
    memoire.valide = true;
    memoire.jour = numero_jour;
    memoire.minuit = parMktime(a, m, j, 0, 0);
    // `j + 1` may pass the month's end, which mktime normalises. A day with a clock change
    // measures 82800 or 90000 seconds, for a one-hour shift, and is not regular.
    memoire.regulier = parMktime(a, m, j + 1, 0, 0) - memoire.minuit == kSecondesParJour;
    noteFuseau(memoire);
  }
  // -1 is also what mktime returns on failure, so a midnight of that value is not built upon.
  if (memoire.regulier && memoire.minuit != -1) return memoire.minuit + minute_du_jour * 60;
  return parMktime(annee, mois, jour, heure, minute);
}

// Hour 24 is accepted: "201701312400" gives 1 February 00:00. A text of another length gives a
// warning and -1.
std::int64_t chaineDateEnDate(std::string_view texte, Messages& messages) {
  if (texte.size() != 12) {
    messages.erreur("Warning chaineDateEnDate(" + std::string(texte) + "): erreur interne\n");
    return -1;
  }
  const int annee = anneeDuTexte(texte);
  return instantLocal(annee, paire(texte, 4), paire(texte, 6), paire(texte, 8), paire(texte, 10));
}

std::string dateEnChaineDate(std::int64_t t) {
  const auto temps = static_cast<std::time_t>(t);
  std::tm tm{};
  localtime_r(&temps, &tm);
  return texteDate(tm);
}

std::int64_t instantLocal(const FuseauHoraire& fuseau, int annee, int mois, int jour, int heure,
                          int minute) {
  if (fuseau.isMachine()) return instantLocal(annee, mois, jour, heure, minute);
  // The fields are first counted as if they were UTC, which gives the reading; the zone then finds
  // the instant at which its clock shows it.
  return fuseau.instantDeLecture(instantUTC(annee, mois, jour, heure, minute));
}

std::int64_t instantUTC(int annee, int mois, int jour, int heure, int minute) {
  std::int64_t numero_jour = 0, minute_du_jour = 0;
  plieChamps(annee, mois, jour, heure, minute, numero_jour, minute_du_jour);
  return numero_jour * kSecondesParJour + minute_du_jour * 60;
}

std::int64_t chaineDateEnDate(const FuseauHoraire& fuseau, std::string_view texte, Messages& messages) {
  // A text of the wrong length also goes to the plain overload, which warns and returns -1 before
  // any character is read.
  if (fuseau.isMachine() || texte.size() != 12) return chaineDateEnDate(texte, messages);
  const int annee = anneeDuTexte(texte);
  return instantLocal(fuseau, annee, paire(texte, 4), paire(texte, 6), paire(texte, 8), paire(texte, 10));
}

std::string dateEnChaineDate(const FuseauHoraire& fuseau, std::int64_t t) {
  if (fuseau.isMachine()) return dateEnChaineDate(t);
  return texteDate(champsSurFuseau(fuseau, t));
}

std::string getUTCsysteme(const FuseauHoraire& fuseau, int code, std::int64_t maintenant) {
  switch (code) {
    // These codes are in UTC, so the station's zone plays no part.
    case 0: case 1: case 2: case 10: case 11: return getUTCsysteme(code, maintenant);
    default:
      if (fuseau.isMachine()) return getUTCsysteme(code, maintenant);
      return formate("%Y%m%d%H%M%S", champsSurFuseau(fuseau, maintenant));
  }
}

int dernierJourDuMois(int annee, int mois) {
  // 0 means no such month, or a year before 1980; callers must treat it as a refusal, not a
  // length.
  if (mois < 1 || mois > 12 || annee < 1980) return 0;
  constexpr std::array<int, 12> kJours = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool bissextile = (annee % 4 == 0 && annee % 100 != 0) || annee % 400 == 0;
  if (mois == 2 && bissextile) return 29;
  return kJours[static_cast<std::size_t>(mois - 1)];
}

int dernierDimancheDuMois(int annee, int mois) {
  const int mois_suivant = mois == 12 ? 1 : mois + 1;
  const int annee_suivante = mois == 12 ? annee + 1 : annee;
  // The last day is the eve of the next month's first, which spares a month length. 31 October
  // 2023 is day 19661, weekday 2, so the last Sunday is the 29th.
  const std::int64_t dernier = joursDepuisEpoque(annee_suivante, mois_suivant, 1) - 1;
  // 1970-01-01 was a Thursday: day 0 -> weekday 4 (Sunday = 0).
  const std::int64_t jour_semaine = (dernier % 7 + 7 + 4) % 7;
  int a = 0, m = 0, j = 0;
  dateDepuisJours(dernier - jour_semaine, a, m, j);
  return j;
}

// Gives hours ahead of UTC, 1 in winter and 2 in summer, whatever the station's zone.
int getDecalageUTClocDate(int annee, int mois, int jour, Messages& messages) {
  if (annee < kPremiereAnneeRegleEuropeenne) {
    messages.erreur("Warning: Le decalage UTC-local pour l'annee " + std::to_string(annee) +
                    " n'est pas pris en compte: getDecalageUTCloc() = 0 !\n");
    return 0;
  }
  int mois_ete = 3, jour_ete = 0, mois_hiver = 10, jour_hiver = 0;
  const int rang = annee - 2000;
  // Years outside the tables, on either side, fall back to the last Sundays of March and October.
  if (rang >= 0 && rang < static_cast<int>(_debut_heure_ete_depuis_2000.size())) {
    const auto& ete = _debut_heure_ete_depuis_2000[static_cast<std::size_t>(rang)];
    const auto& hiver = _debut_heure_hiver_depuis_2000[static_cast<std::size_t>(rang)];
    mois_ete = ete.mois;
    jour_ete = ete.jour;
    mois_hiver = hiver.mois;
    jour_hiver = hiver.jour;
  } else {
    jour_ete = dernierDimancheDuMois(annee, mois_ete);
    jour_hiver = dernierDimancheDuMois(annee, mois_hiver);
  }
  // Both change days count whole under the new offset: with `jour_hiver` 29, 28 October gives 2
  // and 29 October gives 1.
  const bool hiver = mois < mois_ete || mois > mois_hiver || (mois == mois_ete && jour < jour_ete) ||
                     (mois == mois_hiver && jour >= jour_hiver);
  return hiver ? 1 : 2;
}

int getDecalageUTCloc(std::int64_t t, Messages& messages) {
  // The local calendar date of t, as dateEnChaineDate gives it.
  const auto temps = static_cast<std::time_t>(t);
  std::tm tm{};
  localtime_r(&temps, &tm);
  // The hour is dropped, so all times of one local date get the same offset.
  return getDecalageUTClocDate(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, messages);
}

}  // namespace brumex
