// The export period: the -d1/-d2 texts completed and checked, the months the
// period covers with the time values, archive file year and month and title
// text of each, and the tests by which the day loop picks days and records.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/export_kind.h"
#include "base/status.h"
#include "base/time_zone.h"

namespace brumex {

// One month of a run's period, as its conversion sees it: the period's start
// in its first month, the period's end in its last, the whole month in
// between; each is what a run over that month alone would take.
struct PeriodeMois {
  std::string date_debut;  // AAAAMMJJHHmm
  std::string date_fin;    // AAAAMMJJHHmm; an end of day is HHmm 2400
  std::int64_t temps_debut = -1;
  std::int64_t temps_fin = -1;
  std::string annee;          // "AAAA", of the archive file
  std::string mois;           // "MM"
  std::string texte_periode;  // for the HTML titles
};

// What the period is made from: the kind (the last forecast has no period),
// the -d1/-d2 texts as given, the station's clock and the language of the
// titles.
struct ReglagesPeriode {
  TypeExport type_export = TypeExport::wdata;
  std::string date_debut;
  std::string date_fin;
  FuseauHoraire fuseau;
  char locale = 'f';
};

// The whole period of a run: its completed bounds and its months in order.
struct PeriodeTraitement {
  std::string date_debut;  // AAAAMMJJHHmm
  std::string date_fin;
  std::vector<PeriodeMois> mois;
};

// Checks the -d1/-d2 texts as given, before they are completed: each one
// must be a calendar date (month 01 to 12, day 01 to the month's last day,
// hour 00 to 24, minute 00 to 59, 24 only as 24:00), and the end must not
// precede the start. The failure holds the refusal to print; nothing is
// checked for the last-forecast kind, which has no period.
Statut verifieDatesPeriode(const ReglagesPeriode& cfg);

// Completes cfg.date_debut/date_fin to 12 chars and cuts the period into its
// months. A failure holds the message of the refused date. An end given as a
// month or a day is that day's 24:00 (text AAAAMMJJ2400), so the record
// stamped 24:00 is in the period; a 12-digit end is kept as typed. Without
// -d2 the period ends with the month of -d1; without -d1 it is the current
// month up to the current time, both on the local (station) clock. Nothing
// to do for the last-forecast kind (no month).
Statut normalisePeriode(const ReglagesPeriode& cfg, PeriodeTraitement& periode);
// The same with the current time given (seconds since 1970).
Statut normalisePeriode(const ReglagesPeriode& cfg, PeriodeTraitement& periode, std::int64_t maintenant);

// The month of a period that runs from `debut` to `fin` (12-char texts of the
// same month), on the station clock `fuseau`, its title in `locale`.
PeriodeMois periodeDuMois(const FuseauHoraire& fuseau, char locale, const std::string& debut, const std::string& fin);

// "AAAA-MM", the month's name in the run's messages.
std::string nomDuMois(const PeriodeMois& mois);

// A day overlaps the period and is not after the day of the end text (an end
// at 24:00 does not bring in the next day).
bool isJourDansPeriode(const FuseauHoraire& fuseau, const PeriodeMois& periode, int jour);
bool isEnregistrementDansPeriode(const PeriodeMois& periode, std::int64_t t);
bool isDernierJour(const PeriodeMois& periode, int jour);

}  // namespace brumex
