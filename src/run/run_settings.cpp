/*
 * Splits the one large configuration of the run into smaller groups of settings, one for each use,
 * and reads the parallel count for the command line. The functions keep no state and read cfg as
 * it stands at the call, so the options must have been stored in it first. The groups nest: the
 * conversion settings contain those of the lines, which contain those of the catalogue, and the
 * output choices.
 */
#include "run/run_settings.h"

namespace brumex {

// Stricter than chiffresEnTete: one character that is not a digit refuses the whole value, so "4x"
// gives nothing instead of 4.
std::optional<int> litParallele(std::string_view valeur) {
  // Three digits at most keep n at 999 or below, so it cannot overflow; "0004" is refused for its
  // length alone.
  if (valeur.empty() || valeur.size() > 3) return std::nullopt;
  int n = 0;
  for (char c : valeur) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + (c - '0');
  }
  // Only the upper bound is tested: 0 is a valid result, distinct from nullopt.
  if (n > kParalleleMax) return std::nullopt;
  return n;
}

ReglagesPeriode reglagesPeriode(const ConfigTraitement& cfg) {
  // Filled by position: the values must follow the order ReglagesPeriode expects, and exchanging
  // the two dates could go unnoticed by the compiler.
  return ReglagesPeriode{cfg.type_export, cfg.date_debut, cfg.date_fin, cfg.fuseau, cfg.locale};
}

ReglagesJournal reglagesJournal(const ConfigTraitement& cfg) {
  return ReglagesJournal{cfg.trace_all, cfg.journal_conserver, cfg.ftp_motdepasse};
}

ReglagesCatalogue reglagesCatalogue(const ConfigTraitement& cfg) {
  // Filled field by field: a field added to the group keeps its initial state until a line here
  // copies it from cfg.
  ReglagesCatalogue r;
  r.unite_temperature = cfg.unite_temperature;
  r.unite_humidite = cfg.unite_humidite;
  r.unite_pression = cfg.unite_pression;
  r.unite_vent_force = cfg.unite_vent_force;
  r.unite_vent_distance = cfg.unite_vent_distance;
  r.unite_vent_direction = cfg.unite_vent_direction;
  r.unite_precipitation = cfg.unite_precipitation;
  r.unite_intensite_pluie = cfg.unite_intensite_pluie;
  r.parametres_resume1 = cfg.parametres_resume1;
  r.parametres_resume2 = cfg.parametres_resume2;
  r.parametres_resume3 = cfg.parametres_resume3;
  r.parametres_wdata = cfg.parametres_wdata;
  r.exclus_resume1 = cfg.exclus_resume1;
  r.exclus_resume2 = cfg.exclus_resume2;
  r.exclus_resume3 = cfg.exclus_resume3;
  r.exclus_wdata = cfg.exclus_wdata;
  r.capteur_present = cfg.capteur_present;
  return r;
}

ReglagesEnvoi reglagesEnvoi(const ConfigTraitement& cfg) {
  ReglagesEnvoi r;
  // The "ftp" switch of the configuration becomes actif; the other fields are filled even when it
  // is off.
  r.actif = cfg.ftp;
  r.serveur = cfg.ftp_serveur;
  r.repertoire = cfg.ftp_repertoire;
  r.utilisateur = cfg.ftp_utilisateur;
  r.motdepasse = cfg.ftp_motdepasse;
  r.commande = cfg.ftp_commande;
  r.protocole = cfg.ftp_protocole;
  r.port = cfg.ftp_port;
  r.certificat_ca = cfg.ftp_certificat_ca;
  r.known_hosts = cfg.ftp_known_hosts;
  r.delai = cfg.ftp_delai;
  r.vitesse_min = cfg.ftp_vitesse_min;
  r.delai_lent = cfg.ftp_delai_lent;
  r.fichier_conf = cfg.fichier_conf;
  return r;
}

ReglagesLignes reglagesLignes(const ConfigTraitement& cfg) {
  ReglagesLignes r;
  r.type_export = cfg.type_export;
  r.fuseau = cfg.fuseau;
  r.locale = cfg.locale;
  r.id_station = cfg.id_station;
  r.avec_id_station = cfg.avec_id_station;
  r.avec_noms_parametres = cfg.avec_noms_parametres;
  r.heure_extremes = cfg.heure_extremes;
  r.intervalle_wdata = cfg.intervalle_wdata;
  r.climato_base_dju = cfg.climato_base_dju;
  r.sql_table_resume1 = cfg.sql_table_resume1;
  r.sql_table_resume2 = cfg.sql_table_resume2;
  r.sql_table_resume3 = cfg.sql_table_resume3;
  r.sql_table_resume123 = cfg.sql_table_resume123;
  r.sql_table_wdata = cfg.sql_table_wdata;
  r.sql_table_climato = cfg.sql_table_climato;
  r.sql_table_climato_annuel = cfg.sql_table_climato_annuel;
  // Taken from reglagesCatalogue instead of copied again, so the lines get the same units and
  // parameter lists as its other callers.
  r.colonnes = reglagesCatalogue(cfg);
  return r;
}

ChoixSortie choixSortie(const ConfigTraitement& cfg) {
  ChoixSortie c;
  c.format_export = cfg.format_export;
  c.entete_noms = cfg.entete_noms;
  c.entete_unites = cfg.entete_unites;
  c.csv_separateur = cfg.csv_separateur;
  c.csv_valeur_manquante = cfg.csv_valeur_manquante;
  c.csv_virgule_decimale = cfg.csv_virgule_decimale;
  c.html_style = cfg.html_style;
  c.html_titre = cfg.html_titre;
  c.html_valeur_manquante = cfg.html_valeur_manquante;
  c.sql_valeur_manquante = cfg.sql_valeur_manquante;
  c.sql_insertion = cfg.sql_insertion;
  c.wlk_en_utc = cfg.wlk_en_utc;
  c.svg_largeur = cfg.svg_largeur;
  c.svg_hauteur = cfg.svg_hauteur;
  return c;
}

// Several values, such as fuseau and id_station, stand both here and in r.lignes, and
// format_export also stands in r.sortie. They agree because all come from the same cfg; changing
// one copy alone in the result would break that.
ReglagesConversion reglagesConversion(const ConfigTraitement& cfg) {
  ReglagesConversion r;
  r.type_export = cfg.type_export;
  r.format_export = cfg.format_export;
  r.repertoire_wlk = cfg.repertoire_wlk;
  r.repertoire_destination = cfg.repertoire_destination;
  r.fuseau = cfg.fuseau;
  r.wlk_en_utc = cfg.wlk_en_utc;
  r.locale = cfg.locale;
  r.id_station = cfg.id_station;
  r.avec_id_station = cfg.avec_id_station;
  r.intervalle_wdata = cfg.intervalle_wdata;
  r.avec_noms_parametres = cfg.avec_noms_parametres;
  r.fichier_noms_parametres = cfg.fichier_noms_parametres;
  r.sql_insertion = cfg.sql_insertion;
  r.sqlite_fichier = cfg.sqlite_fichier;
  r.weewx_fichier = cfg.weewx_fichier;
  r.sql_table_climatic = cfg.sql_table_climatic;
  r.noaa_base_dju = cfg.noaa_base_dju;
  r.noaa_unites_us = cfg.noaa_unites_us;
  r.station_nom = cfg.station_nom;
  r.station_altitude = cfg.station_altitude;
  r.station_latitude = cfg.station_latitude;
  r.station_longitude = cfg.station_longitude;
  r.lignes = reglagesLignes(cfg);
  r.sortie = choixSortie(cfg);
  return r;
}

}  // namespace brumex
