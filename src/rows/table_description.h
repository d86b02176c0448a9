// The description of the table of one kind in a run: its start columns
// (station, date) and one column per included catalogue entry, with a time
// column after each daily extreme when the run asks for them. The column
// order is the order in which the row builders write the fields.
#pragma once

#include "rows/row.h"
#include "base/period.h"
#include "rows/row_settings.h"
#include "station/catalogue.h"

namespace brumex {

// sorte resume123 gives the resume1 table followed by the value columns of
// resume2 and resume3, each column marked with the part it belongs to.
DescriptionTable decritTable(SorteDonnees sorte, const Catalogue& cat, const ReglagesLignes& cfg,
                             const PeriodeMois& periode);

// The start columns of a table of `sorte`: the station (when the run has
// one), then the date-time of a wdata row or the day of a daily row, named
// in `locale` ('f': jourHeure, jour; else recdatTZ, recdat).
void ajouteColonnesDeDebut(DescriptionTable& t, SorteDonnees sorte, bool avec_station, char locale);

// The number of value and time columns of a kind, start columns excluded.
int nombreColonnesValeurs(const DescriptionTable& table, SorteDonnees origine);

}  // namespace brumex
