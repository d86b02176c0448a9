// The rows of the two daily summaries: one resume1 row from a day's
// dailySummary1 and one resume2 row from its dailySummary2, every field
// converted into the run's units, with its time of extreme when asked for,
// and the first two parts of a combined resume123 line.
#pragma once

#include <string>

#include "output/row_format.h"
#include "run/run_log.h"
#include "run/settings.h"
#include "station/catalogue.h"
#include "station/wlk_file.h"

namespace brumex {

// The day loop calls these for every day whose index entry counts at least
// one record, right after reading the day's summary. Each writes the day's
// row to its scratch file (ctx.tmp_resume1 / ctx.tmp_resume2) when the kind
// produces it (resume1: RESUME1, ALL, RESUME123; resume2: RESUME2, ALL,
// RESUME123), the day passes isJourDansPeriode and the scratch file is open;
// otherwise they write nothing. The SQL statement is closed after the row of
// the period's last day (isDernierJour). Unknown direction units are logged.
void exporteResume1(ContexteExport& ctx, const Catalogue& cat, const ConfigTraitement& cfg,
                    int jour, const dailySummary1& ds, JournalTraitement& journal);
void exporteResume2(ContexteExport& ctx, const Catalogue& cat, const ConfigTraitement& cfg,
                    int jour, const dailySummary2& ds, JournalTraitement& journal);

// The row text before exporteLaLigne: prefix, date field and fields, each
// followed by separateur_valeurs. In a RESUME123 run the resume2 row has
// neither prefix nor date: it continues the day's resume1 line.
std::string construitLigneResume1(const ContexteExport& ctx, const Catalogue& cat,
                                  const ConfigTraitement& cfg, int jour, const dailySummary1& ds,
                                  JournalTraitement& journal);
std::string construitLigneResume2(const ContexteExport& ctx, const Catalogue& cat,
                                  const ConfigTraitement& cfg, int jour, const dailySummary2& ds);

// Number of value and time fields of a row of each kind in this run, without
// the station prefix and the date field: one per included entry, plus one per
// included entry with a time of extreme when heure_extremes is on. It is the
// number of fields of the resume2 and resume3 parts of a resume123 line, and
// the number of missing values that pad a part absent from a line.
int nombreChampsResume1(const Catalogue& cat, const ConfigTraitement& cfg);
int nombreChampsResume2(const Catalogue& cat, const ConfigTraitement& cfg);
int nombreChampsResume3(const Catalogue& cat, const ConfigTraitement& cfg);

}  // namespace brumex
