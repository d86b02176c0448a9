// The rows of the two daily summaries: one resume1 row from a day's
// dailySummary1 and one resume2 row from its dailySummary2, every field
// converted into the run's units, with its time of extreme when asked for,
// and the first two parts of a combined resume123 line.
#pragma once

#include <string>

#include "rows/row_sink.h"
#include "base/period.h"
#include "base/run_log.h"
#include "rows/row_settings.h"
#include "station/catalogue.h"
#include "station/wlk_file.h"

namespace brumex {

// The day loop calls these for every day whose index entry counts at least
// one record, right after reading the day's summary. Each hands the day's
// row to the run's outputs when they take rows of its kind and the day
// passes isJourDansPeriode; otherwise it does nothing. Unknown direction
// units are logged.
void exporteResume1(SortieLignes& sortie, const Catalogue& cat, const ReglagesLignes& cfg, const PeriodeMois& periode, int jour,
                    const dailySummary1& ds, JournalTraitement& journal);
void exporteResume2(SortieLignes& sortie, const Catalogue& cat, const ReglagesLignes& cfg, const PeriodeMois& periode, int jour,
                    const dailySummary2& ds);

// The day's row: station (when the run has one), date and fields. In a
// RESUME123 run the resume2 row has neither station nor date: it continues
// the day's resume1 line.
void construitLigneResume1(LigneTypee& ligne, std::string_view station, const Catalogue& cat,
                           const ReglagesLignes& cfg, const PeriodeMois& periode, int jour, const dailySummary1& ds,
                           JournalTraitement& journal);
void construitLigneResume2(LigneTypee& ligne, std::string_view station, const Catalogue& cat,
                           const ReglagesLignes& cfg, const PeriodeMois& periode, int jour, const dailySummary2& ds);

// Number of value and time fields of a row of each kind in this run, without
// the station prefix and the date field: one per included entry, plus one per
// included entry with a time of extreme when heure_extremes is on. It is the
// number of fields of the resume2 and resume3 parts of a resume123 line, and
// the number of missing values that pad a part absent from a line.
int nombreChampsResume1(const Catalogue& cat, const ReglagesLignes& cfg);
int nombreChampsResume2(const Catalogue& cat, const ReglagesLignes& cfg);
int nombreChampsResume3(const Catalogue& cat, const ReglagesLignes& cfg);

}  // namespace brumex
