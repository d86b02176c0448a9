#include "run/run_settings.h"

namespace brumex {

ReglagesPeriode reglagesPeriode(const ConfigTraitement& cfg) {
  return ReglagesPeriode{cfg.type_export, cfg.date_debut, cfg.date_fin, cfg.fuseau, cfg.locale};
}

ReglagesJournal reglagesJournal(const ConfigTraitement& cfg) {
  return ReglagesJournal{cfg.trace_all, cfg.journal_conserver, cfg.ftp_motdepasse};
}

ReglagesCatalogue reglagesCatalogue(const ConfigTraitement& cfg) {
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

}  // namespace brumex
