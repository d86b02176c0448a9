// What the conversion of the run's months takes from the run's settings,
// made once per run: the kind and format, the folders of the month files
// and of the results, the station's clock, language and name, the wdata
// interval, the parameter names file (named by the refusals), the
// databases and their SQL verb, the ClimatIC table, the NOAA reports'
// settings; and the settings it hands to the row builders and the writers.
#pragma once

#include <string>

#include "base/export_kind.h"
#include "base/time_zone.h"
#include "rows/row_settings.h"
#include "writers/writer_settings.h"

namespace brumex {

struct ReglagesConversion {
  TypeExport type_export = TypeExport::wdata;
  FormatExport format_export = FormatExport::csv;
  std::string repertoire_wlk = "./";
  std::string repertoire_destination = "./";
  FuseauHoraire fuseau;
  bool wlk_en_utc = false;
  char locale = 'f';
  std::string id_station;
  bool avec_id_station = false;
  int intervalle_wdata = 1;
  bool avec_noms_parametres = false;
  std::string fichier_noms_parametres;
  InsertionSql sql_insertion = InsertionSql::insert;
  // The database of -to sqlite; empty: <repertoire_destination>/brumex.sqlite.
  std::string sqlite_fichier;
  // The database of -to weewx; empty: <repertoire_destination>/weewx.sdb
  // (<id>_weewx.sdb with -id).
  std::string weewx_fichier;
  std::string sql_table_climatic = "CLIMATIC";
  // The NOAA reports: degree-day base in deg C, US units, and the station
  // as their header names it.
  double noaa_base_dju = 18.3;
  bool noaa_unites_us = false;
  std::string station_nom, station_altitude, station_latitude, station_longitude;
  ReglagesLignes lignes;
  ChoixSortie sortie;
};

}  // namespace brumex
