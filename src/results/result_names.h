// The names of a run's results: the file of each kind of rows for a month,
// the databases, the ClimatIC sheet, the climatological tables, the quality
// report and the NOAA reports, and the list of the files a kind writes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/export_kind.h"
#include "base/period.h"
#include "rows/row.h"

namespace brumex {

// What the names take from the run's settings.
struct ReglagesNoms {
  std::string repertoire_destination;
  FormatExport format = FormatExport::csv;
  bool avec_station = false;
  std::string id_station;  // as the settings give it
  std::string sqlite_fichier, weewx_fichier;
};

// The result files a kind produces, in the order they are written, from the
// kind's productions (getProductions, base/export_kind.h).
std::vector<SorteDonnees> fichiersDuType(TypeExport type);
// The kind of rows as a file name ends ("resume1", ... "wdata").
std::string_view suffixeDuFichier(SorteDonnees sorte);

// The final name of the result of one kind:
// "<destination>/[<station>_]<year>-<month>_<kind>.<format>"; with -to
// sqlite, the database that holds every kind (nomBaseSqlite).
std::string nomFichierFinal(const ReglagesNoms& r, const PeriodeMois& periode, SorteDonnees sorte);
// sqlite.fichier, by default "<destination>/brumex.sqlite".
std::string nomBaseSqlite(const ReglagesNoms& r);
// weewx.fichier, by default "<destination>/weewx.sdb" ("<id>_weewx.sdb"
// with a station identifier).
std::string nomBaseWeewx(const ReglagesNoms& r);
// "<destination>/[<station>_]<annee>-<mois>_climatIC.csv" for the month.
std::string nomFichierClimatic(const ReglagesNoms& r, const PeriodeMois& periode);
// "<destination>/[<station>_]<annee>[-<mois>]_climato.<format>"; mois
// empty: the year's table.
std::string nomFichierClimato(const ReglagesNoms& r, const std::string& annee, const std::string& mois);
// "<destination>/[<station>_]<annee>-<mois>_qualite.<format>", the database
// with -to sqlite.
std::string nomFichierQualite(const ReglagesNoms& r, const PeriodeMois& periode);
// "<destination>/[<station>_]NOAA-AAAA-MM.txt", or NOAA-AAAA.txt for mois 0.
std::string nomFichierNoaa(const ReglagesNoms& r, int annee, int mois);

}  // namespace brumex
