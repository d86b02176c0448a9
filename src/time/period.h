// The export period: the -d1/-d2 texts completed and checked, their time
// values, the year and month of the archive file, the period text of the
// titles, and the tests by which the day loop picks days and records.
#pragma once

#include <cstdint>

#include "run/console.h"
#include "run/settings.h"

namespace brumex {

// Completes cfg.date_debut/date_fin to 12 chars and fills cfg.temps_debut,
// temps_fin, annee, mois, texte_periode. Prints the error on console.erreur
// and returns false when a date is refused. Without -d1 the period is the
// current UTC month up to the current UTC time.
bool normalisePeriode(ConfigTraitement& cfg, Console& console);
// The same with the current time given (seconds since 1970).
bool normalisePeriode(ConfigTraitement& cfg, Console& console, std::int64_t maintenant);

bool isJourDansPeriode(const ConfigTraitement& cfg, int jour);
bool isEnregistrementDansPeriode(const ConfigTraitement& cfg, std::int64_t t);
bool isDernierJour(const ConfigTraitement& cfg, int jour);

}  // namespace brumex
