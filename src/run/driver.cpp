// The order of a run, from the settings to the clean-up. The driver never
// builds a row itself: it calls the parts that do, in a fixed order.
#include "run/driver.h"

#include <sys/stat.h>

#include <cstdio>
#include <istream>
#include <numeric>
#include <string>

#include "delivery/ftp.h"
#include "output/climatic.h"
#include "output/output_files.h"
#include "run/config_file.h"
#include "run/options.h"
#include "base/run_log.h"
#include "base/settings.h"
#include "run/texts.h"
#include "station/catalogue.h"
#include "rows/daily_rows.h"
#include "station/parameter_names.h"
#include "station/units.h"
#include "station/wlk_file.h"
#include "output/forecast.h"
#include "rows/measured_rows.h"
#include "base/period.h"
#include "base/time_base.h"

namespace brumex {
namespace {

constexpr const char* kFichierStatistiques = "log/statistiques.txt";

bool isFichierLisible(const std::string& chemin) {
  struct stat infos {};
  if (stat(chemin.c_str(), &infos) != 0 || !S_ISREG(infos.st_mode)) return false;
  std::FILE* f = std::fopen(chemin.c_str(), "r");
  if (f == nullptr) return false;
  std::fclose(f);
  return true;
}

void supprimeStatistiques() {
  if (isFichierLisible(kFichierStatistiques)) std::remove(kFichierStatistiques);
}

std::string dateAffichee(const std::string& d) {
  // YYYYMMDDHHmm shown as YYYY.MM.DD HH:mm.
  return d.substr(0, 4) + "." + d.substr(4, 2) + "." + d.substr(6, 2) + " " + d.substr(8, 2) + ":" + d.substr(10, 2);
}

void afficheResume(const ConfigTraitement& cfg, const PeriodeTraitement& periode, const SortiesExport& sorties,
                   Console& console) {
  const Productions p = getProductions(cfg.type_export);
  auto& out = console.sortie;
  out << "\n*** Type des donnees exportees : " << libelleType(cfg.type_export) << "\n";
  if (p.resume1) out << "  - Destination resume1 : " << sorties.nomFinal(SorteDonnees::resume1) << "\n";
  if (p.resume2) out << "  - Destination resume2 : " << sorties.nomFinal(SorteDonnees::resume2) << "\n";
  if (p.resume3) out << "  - Destination resume3 : " << sorties.nomFinal(SorteDonnees::resume3) << "\n";
  if (p.wdata)
    out << "  - Destination wdata : " << sorties.nomFinal(SorteDonnees::wdata) << "\n";
  else if (p.resume123)
    out << "  - Destination resume123 : " << sorties.nomFinal(SorteDonnees::resume123) << "\n";
  if (cfg.ftp)
    out << "  - Envoi par ftp : oui (vers serveur distant '" << cfg.ftp_serveur << "')\n";
  else
    out << "  - Envoi par ftp : non\n";
  out << "  - Date de debut : " << dateAffichee(periode.date_debut) << "\n";
  out << "  - Date de fin   : " << dateAffichee(periode.date_fin) << "\n";
  if (cfg.avec_id_station) out << "  - Identifiant de station : " << cfg.id_station << "\n";
  out << "  - Format : " << nomFormat(cfg.format_export) << "\n";
  out << "  - Unites : " << getNomUnite(cfg.unite_temperature) << " (tempe.), " << getNomUnite(cfg.unite_humidite)
      << " (humid.), " << getNomUnite(cfg.unite_vent_force) << " (vent vit.), "
      << getNomUnite(cfg.unite_vent_direction) << " (vent dir.), " << getNomUnite(cfg.unite_precipitation)
      << " (precip.), " << getNomUnite(cfg.unite_pression) << " (pression)\n";
  if (p.wdata) out << "  - Intervalle d'affichage entre 2 mesures : " << cfg.intervalle_wdata << " minute(s)\n";
  out << "\n";
}

// A comma cannot be both the decimal mark and the field separator.
bool verifieVirguleDecimale(const ConfigTraitement& cfg, Console& console) {
  if (!cfg.csv_virgule_decimale || cfg.format_export != FormatExport::csv || cfg.type_export == TypeExport::climatic) return true;
  if (cfg.csv_separateur.find(',') == std::string::npos) return true;
  console.erreur << "Erreur : le separateur csv '" << cfg.csv_separateur
                 << "' ne peut pas accompagner la virgule decimale (csv.virgule_decimale=oui ou -decimale "
                    "virgule) : choisissez par exemple csv.separateur=;\n";
  return false;
}

// Rows are written at the minutes that are multiples of the interval, and
// only where the station recorded: an interval finer than the station's, or
// not a multiple of it, gives rows spaced otherwise than asked. One minute,
// the default, asks for every record there is, and gets it.
void avertitEspacementWdata(const ConfigTraitement& cfg, FichierWlk& wlk, Console& console) {
  const int station = intervalleEnregistrement(wlk);
  const int demande = cfg.intervalle_wdata;
  if (station <= 0 || demande <= 1 || demande % station == 0) return;
  console.erreur << "Attention : intervalle -intervalWdata de " << demande
                 << " minute(s) pour une station qui enregistre toutes les " << station
                 << " minute(s) : les lignes seront espacees de " << std::lcm(demande, station)
                 << " minute(s)\n";
}

}  // namespace

Reponse OuiOuNon(const std::string& question, Console& console, std::istream& entree) {
  console.sortie << question << " (o/n) ?  " << std::flush;
  Reponse reponse = Reponse::aucune;
  for (;;) {
    const int c = entree.get();
    if (c == std::char_traits<char>::eof()) break;
    if (c == 'o' || c == 'O' || c == 'y' || c == 'Y') {
      reponse = Reponse::oui;
      break;
    }
    if (c == 'n' || c == 'N') {
      reponse = Reponse::non;
      break;
    }
  }
  console.sortie << "\n";
  return reponse;
}

namespace {

// The one line a failed send leaves on standard error, with the reason
// when the send gave one.
void ecritEchecEnvoi(int statut, const std::string& raison, Console& console) {
  console.erreur << "Echec de la transmission ftp (erreur=" << statut << ")";
  if (!raison.empty()) console.erreur << " : " << raison;
  console.erreur << "\n";
}

// The lines of a result on standard output, then its failure on standard
// error; the exit status.
int afficheBilan(const BilanSorties& bilan, Console& console) {
  for (const std::string& annonce : bilan.annonces) console.sortie << annonce;
  if (bilan.statut) return 0;
  console.erreur << bilan.statut.message();
  return -1;
}

// Announces the send, makes it and prints what it had to say; the send's
// status, and the reason of its first failure in `raison`.
int envoieFichiers(const ConfigTraitement& cfg, const std::vector<std::string>& fichiers, std::string& raison,
                   Console& console) {
  console.sortie << "\nDebut de la transmission ...\n";
  const BilanFtp envoi = envoieFichiersFtp(cfg, fichiers);
  afficheMessages(envoi.messages, console);
  raison = envoi.raison;
  return envoi.statut;
}

// The last-forecast branch.
int brancheDernierePrevision(const ConfigTraitement& cfg, Console& console) {
  std::string fichier, raison;
  const int statut = afficheBilan(exporteDernierePrevision(cfg, fichier), console);
  int envoi = 0;
  if (statut == 0 && cfg.ftp && !fichier.empty()) envoi = envoieFichiers(cfg, {fichier}, raison, console);
  supprimeStatistiques();
  if (envoi != 0) {
    // The file stays where it was written; the run did not do all it was asked.
    ecritEchecEnvoi(envoi, raison, console);
    return -1;
  }
  return statut;
}

// The upload of the results. Returns the send's status; on failure the line also goes to
// standard error, with the reason.
int envoiFinal(const ConfigTraitement& cfg, const SortiesExport& sorties, JournalTraitement& journal,
                Console& console) {
  const std::string annonce = "Envoi par ftp vers le serveur '" + cfg.ftp_serveur + "' ...\n";
  console.sortie << annonce;
  ecritLigneDansFichierLog(journal, annonce);
  std::string raison;
  // A database is one file whatever the kinds it holds.
  const int statut = envoieFichiers(
      cfg,
      cfg.format_export == FormatExport::sqlite ? std::vector<std::string>{sorties.nomFinal(SorteDonnees::wdata)} :
      listeFichiersAEnvoyer(getProductions(cfg.type_export), sorties.nomFinal(SorteDonnees::wdata), sorties.nomFinal(SorteDonnees::resume1),
                            sorties.nomFinal(SorteDonnees::resume2), sorties.nomFinal(SorteDonnees::resume3), sorties.nomFinal(SorteDonnees::resume123)),
      raison, console);
  const std::string bilan = statut == 0 ? std::string("Vos fichiers ont ete transmis avec succes.\n")
                                        : "Echec de la transmission ftp (erreur=" + std::to_string(statut) + ")\n";
  console.sortie << bilan;
  if (statut != 0) ecritEchecEnvoi(statut, raison, console);
  ecritLigneDansFichierLog(journal, bilan);
  return statut;
}

std::string libelleProgression(TypeExport type) {
  if (type == TypeExport::all) return "donnees mesurees et des donnees quotidiennes des Resumes 1, 2, 3";
  return std::string(libelleType(type));
}

// The day loop.
void boucleDesJours(const ConfigTraitement& cfg, const PeriodeMois& periode, SortiesExport& sorties,
                    const Catalogue& catalogue, FichierWlk& wlk, JournalTraitement& journal, Console& console) {
  EtatMesures mesures;
  initialiseMesures(mesures, cfg, periode);
  const int dernier_jour = dernierJourDuMois(std::stoi(periode.annee), std::stoi(periode.mois));
  for (int jour = 1; jour <= 31; ++jour) {
    const int n = nbEnregistrementsDuJour(wlk, jour);
    if (n == 0) {
      // The file has 31 day entries whatever the month: a day the month does
      // not have is no missing day.
      if (jour <= dernier_jour) console.sortie << "Aucun enregistrement trouve le " << jour << "\n";
      continue;
    }
    const bool dans_periode = isJourDansPeriode(cfg, periode, jour);
    if (dans_periode && isLigneProduite(cfg.type_export, SorteDonnees::resume1)) {
      dailySummary1 ds1{};
      if (litDailySummary1(wlk, jour, ds1)) exporteResume1(sorties, catalogue, cfg, periode, jour, ds1, journal);
    }
    if (dans_periode && isLigneProduite(cfg.type_export, SorteDonnees::resume2)) {
      dailySummary2 ds2{};
      if (litDailySummary2(wlk, jour, ds2)) exporteResume2(sorties, catalogue, cfg, periode, jour, ds2);
    }
    if (n - 2 < 1) {
      console.sortie << "!! Anomalie sur le nombre de jours avec mesure (n=" << n - 2 << ")\n";
      continue;
    }
    traiteJourMesures(mesures, sorties, catalogue, cfg, wlk, jour, journal, console);
    if (mesures.intervalle_a_annoncer) {
      console.sortie << texteIntervalleEnregistrement(*mesures.intervalle_a_annoncer);
      mesures.intervalle_a_annoncer.reset();
    }
    char progression[32];
    std::snprintf(progression, sizeof progression, "%02d/%s/%s", jour, periode.mois.c_str(), periode.annee.c_str());
    const std::string ligne = std::string(progression) + ": ecriture des " + libelleProgression(cfg.type_export);
    console.sortie << ligne << "\n";
    ecritLigneDansFichierLog(journal, ligne);
  }
  termineMesures(mesures, sorties, catalogue, cfg, console);
}

// The month export proper, once the month file is open: results opened,
// question, run log, columns, day loop, results closed, upload.
int exporteMois(const ConfigTraitement& cfg, const PeriodeTraitement& periode, Catalogue& catalogue, FichierWlk& wlk,
                const std::vector<std::string>& arguments, Console& console, std::istream& entree) {
  const PeriodeMois& mois = periode.mois.front();
  SortiesExport sorties;
  if (const Statut ouvertes = sorties.ouvre(cfg, mois); !ouvertes) {
    console.erreur << ouvertes.message();
    fermeFichierWlk(wlk);
    return -1;
  }
  if (getProductions(cfg.type_export).wdata) avertitEspacementWdata(cfg, wlk, console);
  afficheResume(cfg, periode, sorties, console);
  if (!cfg.mode_automatique) {
    const Reponse reponse = OuiOuNon("Voulez-vous continuer", console, entree);
    if (reponse != Reponse::oui) {
      fermeFichierWlk(wlk);
      if (reponse == Reponse::non) {
        console.sortie << "Fin du programme.\n";
        return 0;
      }
      // Nothing is done: not even a temporary result stays behind.
      sorties.abandonne();
      console.erreur << "Pas de reponse a la question : rien n'est fait (ajoutez -confirm non pour un "
                        "traitement automatique)\n";
      return -1;
    }
  }
  JournalTraitement journal;
  if (!ouvreJournal(journal, cfg, arguments, console)) {
    fermeFichierWlk(wlk);
    return -1;
  }
  selectionneColonnes(catalogue, cfg);
  const Statut prete = sorties.prepare(catalogue, cfg, getUTCsysteme(1));
  if (!prete) {
    console.erreur << prete.message();
    fermeFichierWlk(wlk);
    fermeJournal(journal);
    return -1;
  }
  ecritLigneDansFichierLog(journal, texteEnteteLu(wlk.entete));
  ecritLigneDansFichierLog(journal, texteNombreEnregistrements(wlk.entete));

  boucleDesJours(cfg, mois, sorties, catalogue, wlk, journal, console);

  fermeFichierWlk(wlk);
  const BilanSorties bilan = sorties.termine();
  for (const std::string& annonce : bilan.annonces) console.sortie << annonce;
  if (!bilan.statut) {
    console.erreur << bilan.statut.message();
    fermeJournal(journal);
    return -1;
  }
  const int envoi = cfg.ftp ? envoiFinal(cfg, sorties, journal, console) : 0;
  supprimeStatistiques();
  console.sortie << "\n";
  ecritLigneDansFichierLog(journal, "Fin du traitement.");
  fermeJournal(journal);
  return envoi == 0 ? 0 : -1;  // a failed send leaves the results in place
}

}  // namespace

int lanceTraitement(const std::vector<std::string>& arguments, Console& console, std::istream& entree) {
  const std::size_t nb_arguments = arguments.empty() ? 0 : arguments.size() - 1;
  ConfigTraitement lue;

  // Help, version and licence need no working directory.
  BilanEtape issue = traiteOptionImmediate(arguments, console);
  if (issue.suite == Suite::terminer) return issue.statut;

  bool conf_en_argument = false;
  lue.fichier_conf = choisitFichierConfiguration(arguments, conf_en_argument);
  issue = verifieFichierConfiguration(lue.fichier_conf, conf_en_argument, console);
  if (issue.suite == Suite::terminer) return issue.statut;
  issue = litFichierConfiguration(lue, nb_arguments >= 2, console);
  if (issue.suite == Suite::terminer) return issue.statut;

  Catalogue catalogue = creeCatalogue();
  if (lue.avec_noms_parametres && nb_arguments >= 2) {
    if (isFichierLisible(lue.fichier_noms_parametres))
      for (const std::string& ligne : litNomsDesParametres(catalogue, lue.fichier_noms_parametres)) console.sortie << ligne;
    else
      console.erreur << "Attention : fichier des noms de parametres '" << lue.fichier_noms_parametres
                     << "' introuvable ou illisible, les noms par defaut sont utilises\n";
  }

  if (nb_arguments == 0) {
    print_usage(false, console);
    return 0;
  }
  issue = litOptions(arguments, lue, console);
  if (issue.suite == Suite::terminer) return issue.statut;

  // From here on the settings are only read.
  const ConfigTraitement cfg = std::move(lue);

  if (!verifieVirguleDecimale(cfg, console)) return -1;
  if (const Statut ftp = verifieParametresFtp(cfg); !ftp) {
    console.erreur << ftp.message();
    return -1;
  }
  if (cfg.format_export == FormatExport::sqlite && cfg.type_export == TypeExport::last_forecast) {
    console.erreur << "Erreur : l'export 'lastForecast' ne s'ecrit pas dans une base SQLite (-to sqlite) : choisissez -to csv\n";
    return -1;
  }
  if (cfg.type_export == TypeExport::last_forecast) return brancheDernierePrevision(cfg, console);

  PeriodeTraitement periode;
  Statut dates = verifieDatesPeriode(cfg);
  if (dates) dates = normalisePeriode(cfg, periode);
  if (!dates) {
    console.erreur << dates.message();
    return -1;
  }
  if (periode.mois.size() > 1) {
    console.erreur << "Pour l'instant, le traitement est limite aux donnees d'un meme mois.\n"
                      "Veuillez modifier l'une des 2 dates SVP.\nArret du programme!\n";
    return -1;
  }
  FichierWlk wlk;
  const Statut lecture = ouvreFichierWlk(cfg.repertoire_wlk, periode.mois.front().annee, periode.mois.front().mois, wlk);
  if (!lecture) {
    console.erreur << lecture.message();
    return -1;
  }
  console.sortie << texteLectureWlk(wlk.chemin);
  if (cfg.type_export == TypeExport::climatic) {
    const BilanSorties bilan = exporteClimatic(cfg, periode.mois.front(), wlk);
    fermeFichierWlk(wlk);
    return afficheBilan(bilan, console);
  }
  return exporteMois(cfg, periode, catalogue, wlk, arguments, console, entree);
}

}  // namespace brumex
