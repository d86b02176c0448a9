// The names of the results, in one table: each kind of result with and
// without a station, a separator in the station, a station past its length
// limit, and the databases by default and by their settings.
#include "results/result_names.h"

#include <gtest/gtest.h>

#include <string>

namespace brumex {
namespace {

// Builds the settings of a naming case and compares whole names, so that a change in the folder,
// the station prefix, the month or the extension shows. A case gives ReglagesNoms and a month to
// one of the naming functions. The database names are tried first with their settings empty, then
// with paths given. A last test fixes which kinds of file an export type produces, and in what
// order.
ReglagesNoms reglages(FormatExport format, std::string station) {
  ReglagesNoms r;
  r.repertoire_destination = "dest";
  r.format = format;
  // Must come before the next line, which moves the string away and leaves its content
  // unspecified.
  r.avec_station = !station.empty();
  r.id_station = std::move(station);
  return r;
}

TEST(ResultNames, EveryKindOfResult) {
  PeriodeMois octobre;
  octobre.annee = "2017";
  octobre.mois = "10";
  const ReglagesNoms csv = reglages(FormatExport::csv, "");
  // The station is cut to ten characters, and "/" and the single backslash become "_":
  // "ma_st_atio".
  const ReglagesNoms html_station = reglages(FormatExport::html, "ma/st\\ation longue");
  ReglagesNoms sqlite = reglages(FormatExport::sqlite, "st");
  ReglagesNoms weewx = reglages(FormatExport::weewx, "a/b");
  // The names are computed while the table is built, so the database paths set further down do not
  // touch these cases.
  const struct {
    const char* nom;
    std::string obtenu;
    const char* attendu;
  } cas[] = {
      {"month file", nomFichierFinal(csv, octobre, SorteDonnees::resume123), "dest/2017-10_resume123.csv"},
      {"month file, station cut and its separators replaced",
       nomFichierFinal(html_station, octobre, SorteDonnees::wdata), "dest/ma_st_atio_2017-10_wdata.html"},
      {"every kind in the database", nomFichierFinal(sqlite, octobre, SorteDonnees::resume1), "dest/brumex.sqlite"},
      {"weewx database with a station", nomFichierFinal(weewx, octobre, SorteDonnees::wdata), "dest/a_b_weewx.sdb"},
      {"ClimatIC sheet, always CSV", nomFichierClimatic(html_station, octobre),
       "dest/ma/st\\atio_2017-10_climatIC.csv"},
      {"month's climatological table", nomFichierClimato(html_station, "2017", "10"),
       "dest/ma_st_atio_2017-10_climato.html"},
      {"year's climatological table", nomFichierClimato(csv, "2017", ""), "dest/2017_climato.csv"},
      {"quality report", nomFichierQualite(html_station, octobre), "dest/ma_st_atio_2017-10_qualite.html"},
      {"quality report in the database", nomFichierQualite(sqlite, octobre), "dest/brumex.sqlite"},
      {"NOAA month", nomFichierNoaa(csv, 2017, 3), "dest/NOAA-2017-03.txt"},
      {"NOAA year", nomFichierNoaa(html_station, 2017, 0), "dest/ma_st_atio_NOAA-2017.txt"},
  };
  for (const auto& c : cas) EXPECT_EQ(c.obtenu, c.attendu) << c.nom;

  // A path given in the settings is used whole, without repertoire_destination in front.
  sqlite.sqlite_fichier = "/base/meteo.sqlite";
  weewx.weewx_fichier = "/base/weewx.sdb";
  EXPECT_EQ(nomBaseSqlite(sqlite), "/base/meteo.sqlite");
  // The quality report goes into the same database, so it follows the setting too.
  EXPECT_EQ(nomFichierQualite(sqlite, octobre), "/base/meteo.sqlite");
  EXPECT_EQ(nomBaseWeewx(weewx), "/base/weewx.sdb");
}

TEST(ResultNames, FilesOfEachKindInWritingOrder) {
  // Vectors compare in order, so a change of writing order fails as well as a missing kind.
  EXPECT_EQ(fichiersDuType(TypeExport::all), (std::vector<SorteDonnees>{SorteDonnees::resume1, SorteDonnees::resume2,
                                                                         SorteDonnees::resume3, SorteDonnees::wdata}));
  EXPECT_EQ(fichiersDuType(TypeExport::resume123), std::vector<SorteDonnees>{SorteDonnees::resume123});
  // No monthly data file belongs to this type; the sheet's name comes from nomFichierClimatic.
  EXPECT_EQ(fichiersDuType(TypeExport::climatic), std::vector<SorteDonnees>{});
}

}  // namespace
}  // namespace brumex
