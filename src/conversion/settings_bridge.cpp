/*
 * Narrows the run's wide ConfigTraitement to the two structs that the row building and writing
 * code takes. Each function starts from a default-initialised struct, assigns fields of the same
 * name one by one and returns it; nothing is checked, converted or combined on the way. The two
 * functions share no state and can be called in either order. A field added to one of these
 * structs reaches its users only once it gets an assignment here: until then it keeps its default,
 * whatever the run's settings say.
 */
#include "conversion/settings_bridge.h"

namespace brumex {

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
  // Units, parameter selections, exclusions and sensor presence sit one level down, in `colonnes`,
  // while the settings above stay at the top of the struct.
  r.colonnes.unite_temperature = cfg.unite_temperature;
  r.colonnes.unite_humidite = cfg.unite_humidite;
  r.colonnes.unite_pression = cfg.unite_pression;
  r.colonnes.unite_vent_force = cfg.unite_vent_force;
  r.colonnes.unite_vent_distance = cfg.unite_vent_distance;
  r.colonnes.unite_vent_direction = cfg.unite_vent_direction;
  r.colonnes.unite_precipitation = cfg.unite_precipitation;
  r.colonnes.unite_intensite_pluie = cfg.unite_intensite_pluie;
  r.colonnes.parametres_resume1 = cfg.parametres_resume1;
  r.colonnes.parametres_resume2 = cfg.parametres_resume2;
  r.colonnes.parametres_resume3 = cfg.parametres_resume3;
  r.colonnes.parametres_wdata = cfg.parametres_wdata;
  r.colonnes.exclus_resume1 = cfg.exclus_resume1;
  r.colonnes.exclus_resume2 = cfg.exclus_resume2;
  r.colonnes.exclus_resume3 = cfg.exclus_resume3;
  r.colonnes.exclus_wdata = cfg.exclus_wdata;
  r.colonnes.capteur_present = cfg.capteur_present;
  return r;
}

// The output half of the split: `format_export` is carried here and `type_export` by
// reglagesLignes(), so code that needs both must call both.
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

}  // namespace brumex
