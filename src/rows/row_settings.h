// What the row builders take from the run's settings, made once per run:
// the kind, the station's clock and language, the station column, the
// times of the extremes, the wdata interval, the degree-day base of the
// climatological tables, the SQL table names the descriptions carry, and
// the column selection (units and sensors included) for the builders that
// make a catalogue of their own.
#pragma once

#include <string>

#include "base/export_kind.h"
#include "base/time_zone.h"
#include "station/catalogue.h"

namespace brumex {

struct ReglagesLignes {
  TypeExport type_export = TypeExport::wdata;
  FuseauHoraire fuseau;
  char locale = 'f';
  std::string id_station;
  bool avec_id_station = false;
  bool avec_noms_parametres = false;
  bool heure_extremes = true;
  int intervalle_wdata = 1;
  double climato_base_dju = 18.0;
  std::string sql_table_resume1 = "RESUME1";
  std::string sql_table_resume2 = "RESUME2";
  std::string sql_table_resume3 = "RESUME3";
  std::string sql_table_resume123 = "RESUME123";
  std::string sql_table_wdata = "WEATHERDATA";
  std::string sql_table_climato = "CLIMATO";
  std::string sql_table_climato_annuel = "CLIMATO_ANNUEL";
  ReglagesCatalogue colonnes;
};

}  // namespace brumex
