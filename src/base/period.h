// The export period: the -d1/-d2 texts completed and checked, their time
// values, the year and month of the archive file, the period text of the
// titles, and the tests by which the day loop picks days and records.
#pragma once

#include <cstdint>

#include "base/console.h"
#include "base/settings.h"

namespace brumex {

// Checks the -d1/-d2 texts as given, before they are completed: each one
// must be a calendar date (month 01 to 12, day 01 to the month's last day,
// hour 00 to 24, minute 00 to 59, 24 only as 24:00), and the end must not
// precede the start. Prints the refusal on console.erreur and returns false;
// nothing is checked for the last-forecast kind, which has no period.
bool verifieDatesPeriode(const ConfigTraitement& cfg, Console& console);

// Completes cfg.date_debut/date_fin to 12 chars and fills cfg.temps_debut,
// temps_fin, annee, mois, texte_periode. Prints the error on console.erreur
// and returns false when a date is refused. An end given as a month or a day
// is that day's 24:00 (text AAAAMMJJ2400), so the record stamped 24:00 is in
// the period; a 12-digit end is kept as typed. Without -d1 the period is the
// current month up to the current time, both on the local (station) clock.
bool normalisePeriode(ConfigTraitement& cfg, Console& console);
// The same with the current time given (seconds since 1970).
bool normalisePeriode(ConfigTraitement& cfg, Console& console, std::int64_t maintenant);

// A day overlaps the period and is not after the day of the end text (an end
// at 24:00 does not bring in the next day).
bool isJourDansPeriode(const ConfigTraitement& cfg, int jour);
bool isEnregistrementDansPeriode(const ConfigTraitement& cfg, std::int64_t t);
bool isDernierJour(const ConfigTraitement& cfg, int jour);

}  // namespace brumex
