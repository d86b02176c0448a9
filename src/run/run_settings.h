// The settings of one run (ConfigTraitement: what the configuration file and
// the options say, read-only once they are read), and the settings each
// layer below the run takes, made from them once: every one holds only what
// its layer uses.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "base/export_kind.h"
#include "base/period.h"
#include "base/run_log.h"
#include "base/text.h"
#include "base/time_zone.h"
#include "base/version.h"
#include "conversion/conversion_settings.h"
#include "delivery/ftp.h"
#include "station/catalogue.h"

namespace brumex {

struct ConfigTraitement {
  // Files and directories.
  std::string fichier_conf = "conf/Brumex.conf";
  std::string repertoire_wlk = "./";
  std::string repertoire_destination = "./";
  bool avec_noms_parametres = false;
  std::string fichier_noms_parametres = "conf/nom_des_parametres.conf";

  // Export choice.
  TypeExport type_export = TypeExport::wdata;
  FormatExport format_export = FormatExport::csv;
  std::string date_debut;
  std::string date_fin;
  std::string id_station;
  bool avec_id_station = false;
  int intervalle_wdata = 1;
  char locale = 'f';
  bool heure_extremes = true;
  bool mode_automatique = false;

  // Time base. fuseau is the clock the records are stamped on: the
  // machine's zone unless station.fuseau_horaire names one (UTC when the
  // files hold UTC stamps).
  bool wlk_en_utc = false;
  bool decalage_ete_hiver = false;
  FuseauHoraire fuseau;

  // Units (codes of the units table).
  int unite_temperature = kUniteCelsius;
  int unite_humidite = kUnitePourcent;
  int unite_pression = kUniteHpa;
  int unite_vent_force = kUniteKmph;
  int unite_vent_distance = kUniteKm;
  int unite_vent_direction = kUniteSecteur;
  int unite_precipitation = kUniteMm;
  int unite_intensite_pluie = kUniteMmParHeure;

  // Column selection.
  std::string parametres_resume1;
  std::string parametres_resume2;
  std::string parametres_resume3;
  std::string parametres_wdata;
  std::string exclus_resume1;
  std::string exclus_resume2;
  std::string exclus_resume3;
  std::string exclus_wdata;
  std::array<bool, kNombreCapteurs> capteur_present = capteursParDefaut();

  // Output texts.
  bool entete_noms = true;
  bool entete_unites = true;
  std::string csv_separateur = ";";
  std::string csv_valeur_manquante = "-999";
  bool csv_virgule_decimale = false;  // decimal comma in the CSV numbers
  std::string html_style;
  bool html_titre = true;
  std::string html_valeur_manquante = "-";
  std::string sql_valeur_manquante = "NULL";
  std::string sql_table_resume1 = "RESUME1";
  std::string sql_table_resume2 = "RESUME2";
  std::string sql_table_resume3 = "RESUME3";
  std::string sql_table_resume123 = "RESUME123";
  std::string sql_table_wdata = "WEATHERDATA";
  std::string sql_table_climatic = "CLIMATIC";
  std::string sql_table_climato = "CLIMATO";
  std::string sql_table_climato_annuel = "CLIMATO_ANNUEL";
  // Base of the climatological tables' degree days, in deg C
  // (climato.base_dju).
  double climato_base_dju = 18.0;
  // The NOAA reports: degree-day base in deg C (noaa.base_dju), US units
  // (noaa.unites=us: deg F, in, mph) instead of deg C, mm, km/h.
  double noaa_base_dju = 18.3;
  bool noaa_unites_us = false;
  // The station as the NOAA reports' header names it (texts as written;
  // altitude in metres, latitude and longitude in decimal degrees).
  std::string station_nom, station_altitude, station_latitude, station_longitude;
  InsertionSql sql_insertion = InsertionSql::insert;
  // The database of -to sqlite; empty: <repertoire_destination>/brumex.sqlite.
  std::string sqlite_fichier;
  // The database of -to weewx; empty: <repertoire_destination>/weewx.sdb
  // (<id>_weewx.sdb with -id). Its unit system: US, METRIC or METRICWX.
  std::string weewx_fichier;
  std::string weewx_unites = "METRICWX";
  // The charts' size in pixels (svg.taille).
  int svg_largeur = 1200;
  int svg_hauteur = 600;

  // Run log and delivery.
  bool trace_all = true;
  // Days the run logs log/brumex_*.log are kept (journal.conserver); 0 keeps
  // them all.
  int journal_conserver = 0;
  // Nothing on standard output when the run succeeds (-q, export.silencieux).
  bool silencieux = false;
  bool ftp = false;
  std::string ftp_serveur;
  std::string ftp_repertoire;
  std::string ftp_utilisateur;
  std::string ftp_motdepasse;
  std::string ftp_commande = std::string(kCommandeFtpParDefaut);  // empty or this: in-process upload
  std::string ftp_protocole = "ftp";  // "ftp", "ftps" or "sftp", checked before a send
  std::string ftp_port;               // empty: the protocol's usual port
  std::string ftp_certificat_ca;      // ftps: authorities to trust; empty: the system's
  std::string ftp_known_hosts;        // sftp: known host keys; empty: ~/.ssh/known_hosts
  // Bounds of each file's upload: its deadline, and the pace under which
  // it is given up when it lasts delai_lent seconds (0: no such pace).
  int ftp_delai = 120;           // seconds
  int ftp_vitesse_min = 1024;    // bytes per second
  int ftp_delai_lent = 20;       // seconds

  // The plausibility checks of the records, as the configuration gives them
  // (qc.*), in fixed units (deg C, %, hPa, m/s, mm/h, W/m2, UV index), by
  // quantity in the order of station/plausibility.h; an empty entry keeps
  // that quantity's default. qc_manquant: a value failing a check is
  // written as missing (qc.action=manquant) rather than only reported.
  std::array<std::optional<std::pair<double, double>>, kNombreGrandeursControlees> qc_limites{};
  std::array<std::optional<double>, kNombreGrandeursControlees> qc_sauts{};
  std::optional<double> qc_bloque_heures;
  bool qc_manquant = false;

  // Months converted at once in a run over several months; 0: as many as
  // the machine has cores.
  int parallele = 0;
  // Seconds a run waits for another run writing in its destination
  // (traitement.attente) before it gives up.
  int attente_verrou = 60;
};

// Most months a run converts at once (traitement.parallele, -parallele).
inline constexpr int kParalleleMax = 256;

// The number of months converted at once, as written: digits only, 0 (one
// per core) to kParalleleMax; nothing for any other text.
std::optional<int> litParallele(std::string_view valeur);

// The settings of each layer, from the run's.
ReglagesPeriode reglagesPeriode(const ConfigTraitement& cfg);
ReglagesJournal reglagesJournal(const ConfigTraitement& cfg);
ReglagesCatalogue reglagesCatalogue(const ConfigTraitement& cfg);
ReglagesEnvoi reglagesEnvoi(const ConfigTraitement& cfg);
ReglagesLignes reglagesLignes(const ConfigTraitement& cfg);
ChoixSortie choixSortie(const ConfigTraitement& cfg);
ReglagesConversion reglagesConversion(const ConfigTraitement& cfg);

}  // namespace brumex
