// The order of a run, from the settings to the clean-up, and the months of
// a period of several months. The driver never builds a row itself: it calls
// the parts that do, in a fixed order.
#include "run/driver.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <istream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "run/run_settings.h"
#include "delivery/ftp.h"
#include "conversion/climato.h"
#include "conversion/noaa.h"
#include "results/destination_lock.h"
#include "conversion/output_files.h"
#include "results/result_file.h"
#include "databases/sqlite_writer.h"
#include "run/config_file.h"
#include "run/month_checks.h"
#include "run/month_pool.h"
#include "run/options.h"
#include "base/input_file.h"
#include "run/progress.h"
#include "run/run_steps.h"
#include "base/run_log.h"
#include "run/texts.h"
#include "run/weewx_export.h"
#include "station/catalogue.h"
#include "station/parameter_names.h"
#include "station/units.h"
#include "station/wlk_file.h"
#include "conversion/forecast.h"
#include "conversion/month_conversion.h"
#include "rows/climato_rows.h"
#include "base/period.h"
#include "base/time_base.h"

namespace brumex {
namespace {

constexpr const char* kFichierStatistiques = "log/statistiques.txt";

bool isFichierLisible(const std::string& chemin) {
  struct stat infos {};
  if (stat(chemin.c_str(), &infos) != 0 || !S_ISREG(infos.st_mode)) return false;
  int numero_erreur = 0;
  std::FILE* f = ouvreFichierEntree(chemin, numero_erreur);
  if (f == nullptr) return false;
  std::fclose(f);
  return true;
}

void supprimeStatistiques() {
  if (isFichierLisible(kFichierStatistiques)) std::remove(kFichierStatistiques);
}

// The result names the summary shows, by kind (SorteDonnees).
using NomsDestination = std::array<std::string, 5>;

std::size_t rang(SorteDonnees sorte) { return static_cast<std::size_t>(sorte); }

NomsDestination nomsDesSorties(const ConversionMois& conversion) {
  NomsDestination noms;
  for (const SorteDonnees s : {SorteDonnees::wdata, SorteDonnees::resume1, SorteDonnees::resume2,
                               SorteDonnees::resume3, SorteDonnees::resume123})
    noms[rang(s)] = conversion.nomFinal(s);
  return noms;
}

// What the months of a run over several months found, for its summary.
struct MoisTrouves {
  std::size_t nombre = 0;
  std::vector<std::string> absents;  // AAAA-MM
};

void afficheResume(const ConfigTraitement& cfg, const PeriodeTraitement& periode, const NomsDestination& noms,
                   const MoisTrouves* trouves, Console& console) {
  const Productions p = getProductions(cfg.type_export);
  const auto nom = [&noms](SorteDonnees s) -> const std::string& { return noms[rang(s)]; };
  auto& out = console.sortie;
  out << "\n*** Type des donnees exportees : " << libelleType(cfg.type_export) << "\n";
  if (p.resume1) out << "  - Destination resume1 : " << nom(SorteDonnees::resume1) << "\n";
  if (p.resume2) out << "  - Destination resume2 : " << nom(SorteDonnees::resume2) << "\n";
  if (p.resume3) out << "  - Destination resume3 : " << nom(SorteDonnees::resume3) << "\n";
  if (p.wdata)
    out << "  - Destination wdata : " << nom(SorteDonnees::wdata) << "\n";
  else if (p.resume123)
    out << "  - Destination resume123 : " << nom(SorteDonnees::resume123) << "\n";
  if (cfg.ftp)
    out << "  - Envoi par ftp : oui (vers serveur distant '" << cfg.ftp_serveur << "')\n";
  else
    out << "  - Envoi par ftp : non\n";
  out << "  - Date de debut : " << dateAffichee(periode.date_debut) << "\n";
  out << "  - Date de fin   : " << dateAffichee(periode.date_fin) << "\n";
  if (trouves != nullptr) {
    const std::size_t total = periode.mois.size();
    out << "  - Mois de la periode : " << total << " (" << nomDuMois(periode.mois.front()) << " a "
        << nomDuMois(periode.mois.back()) << ")\n";
    out << "  - Fichiers de donnees trouves : " << trouves->nombre << " sur " << total;
    if (!trouves->absents.empty()) out << " (absents : " << listeDesMois(trouves->absents) << ")";
    out << "\n";
  }
  if (cfg.avec_id_station) out << "  - Identifiant de station : " << cfg.id_station << "\n";
  out << "  - Format : " << nomFormat(cfg.format_export) << "\n";
  out << "  - Unites : " << getNomUnite(cfg.unite_temperature) << " (tempe.), " << getNomUnite(cfg.unite_humidite)
      << " (humid.), " << getNomUnite(cfg.unite_vent_force) << " (vent vit.), "
      << getNomUnite(cfg.unite_vent_direction) << " (vent dir.), " << getNomUnite(cfg.unite_precipitation)
      << " (precip.), " << getNomUnite(cfg.unite_pression) << " (pression)\n";
  if (p.wdata) out << "  - Intervalle d'affichage entre 2 mesures : " << cfg.intervalle_wdata << " minute(s)\n";
  out << ligneActionControles(cfg);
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

// The plausibility checks each month file of the run gets once open.
auto controles(const ConfigTraitement& cfg) {
  return [&cfg](const PeriodeMois& mois, FichierWlk& wlk, const VoisinsOMM& voisins) {
    attacheControles(cfg, mois, wlk, voisins.precedent, voisins.suivant);
  };
}

// The destination is the run's alone from its first result to the end of
// its upload (a database keeps the locking of its own engine); the
// temporary results that killed runs left there go first.
Statut reserveDestination(const ConfigTraitement& cfg, VerrouDestination& verrou, Console& console) {
  if (cfg.format_export == FormatExport::sqlite) return Statut::succes();
  if (Statut pris = verrou.prends(cfg.repertoire_destination, cfg.attente_verrou); !pris) return pris;
  const std::vector<std::string> supprimes = nettoieTemporairesAbandonnes(cfg.repertoire_destination);
  if (!supprimes.empty())
    console.sortie << "Fichiers temporaires d'un traitement interrompu supprimes dans " << cfg.repertoire_destination
                   << " : " << supprimes.size() << "\n";
  return Statut::succes();
}

}  // namespace

Reponse OuiOuNon(const std::string& question, Console& console, std::istream& entree) {
  (console.dialogue != nullptr ? *console.dialogue : console.sortie) << question << " (o/n) ?  " << std::flush;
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
// when the send gave one and the files that are not on the server.
void ecritEchecEnvoi(const BilanFtp& envoi, Console& console) {
  console.erreur << "Echec de la transmission ftp (erreur=" << envoi.statut << ")";
  if (!envoi.raison.empty()) console.erreur << " : " << envoi.raison;
  if (!envoi.non_envoyes.empty()) console.erreur << (envoi.raison.empty() ? " : " : " ; ")
                                                 << texteNonEnvoyes(envoi.non_envoyes);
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

// Announces the send, makes it and prints what it had to say.
BilanFtp envoieFichiers(const ConfigTraitement& cfg, const std::vector<std::string>& fichiers, Console& console) {
  console.sortie << "\nDebut de la transmission ...\n";
  BilanFtp envoi = envoieFichiersFtp(reglagesEnvoi(cfg), fichiers);
  afficheMessages(envoi.messages, console);
  return envoi;
}

// The last-forecast branch.
int brancheDernierePrevision(const ConfigTraitement& cfg, Console& console) {
  VerrouDestination verrou;
  if (const Statut reservee = reserveDestination(cfg, verrou, console); !reservee) {
    console.erreur << reservee.message();
    return -1;
  }
  std::string fichier;
  const int statut = afficheBilan(exporteDernierePrevision(reglagesConversion(cfg), fichier), console);
  BilanFtp envoi;
  if (statut == 0 && cfg.ftp && !fichier.empty()) envoi = envoieFichiers(cfg, {fichier}, console);
  supprimeStatistiques();
  if (envoi.statut != 0) {
    // The file stays where it was written; the run did not do all it was asked.
    ecritEchecEnvoi(envoi, console);
    return -1;
  }
  return statut;
}

// The upload of the results. Returns the send's status; on failure the line also goes to
// standard error, with the reason.
int envoiFinal(const ConfigTraitement& cfg, const std::vector<std::string>& fichiers, JournalTraitement& journal,
                Console& console) {
  const std::string annonce = "Envoi par ftp vers le serveur '" + cfg.ftp_serveur + "' ...\n";
  console.sortie << annonce;
  ecritLigneDansFichierLog(journal, annonce);
  const BilanFtp envoi = envoieFichiers(cfg, fichiers, console);
  const int statut = envoi.statut;
  const std::string bilan = statut == 0 ? std::string("Vos fichiers ont ete transmis avec succes.\n")
                                        : "Echec de la transmission ftp (erreur=" + std::to_string(statut) + ") : " +
                                              texteNonEnvoyes(envoi.non_envoyes) + "\n";
  console.sortie << bilan;
  if (statut != 0) ecritEchecEnvoi(envoi, console);
  ecritLigneDansFichierLog(journal, bilan);
  return statut;
}

// The files a month's results send: a database is one file whatever the
// kinds it holds.
std::vector<std::string> fichiersAEnvoyer(const ConfigTraitement& cfg, const NomsDestination& noms) {
  const auto nom = [&noms](SorteDonnees s) -> const std::string& { return noms[rang(s)]; };
  if (cfg.format_export == FormatExport::sqlite) return {nom(SorteDonnees::wdata)};
  return listeFichiersAEnvoyer(getProductions(cfg.type_export), nom(SorteDonnees::wdata), nom(SorteDonnees::resume1),
                               nom(SorteDonnees::resume2), nom(SorteDonnees::resume3), nom(SorteDonnees::resume123));
}

// The month export proper, once the month file is read: results opened,
// question, run log, columns, the month's rows and results closed, upload.
int exporteMois(const ConfigTraitement& cfg, const PeriodeTraitement& periode, Catalogue& catalogue,
                ConversionMois& conversion, const std::vector<std::string>& arguments, Console& console,
                std::istream& entree) {
  const EtapeMois ouverte = conversion.ouvre();
  afficheMessages(ouverte.messages, console);
  if (!ouverte.statut) {
    console.erreur << ouverte.statut.message();
    return -1;
  }
  afficheResume(cfg, periode, nomsDesSorties(conversion), nullptr, console);
  if (const std::optional<int> fin = demandeLaSuite(cfg, console, entree)) {
    // Nothing is done: not even a temporary result stays behind.
    conversion.abandonne();
    return *fin;
  }
  VerrouDestination verrou;
  if (const Statut reservee = reserveDestination(cfg, verrou, console); !reservee) {
    console.erreur << reservee.message();
    return -1;
  }
  JournalTraitement journal;
  if (!ouvreJournal(journal, reglagesJournal(cfg), arguments, console)) return -1;
  selectionneColonnes(catalogue, reglagesCatalogue(cfg));
  const EtapeMois faite = conversion.convertit(journal);
  afficheMessages(faite.messages, console);
  ecritLignesDansFichierLog(journal, faite.journal);
  if (!faite.statut) {
    console.erreur << faite.statut.message();
    fermeJournal(journal);
    return -1;
  }
  const int envoi = cfg.ftp ? envoiFinal(cfg, fichiersAEnvoyer(cfg, nomsDesSorties(conversion)), journal, console) : 0;
  supprimeStatistiques();
  console.sortie << "\n";
  ecritLigneDansFichierLog(journal, "Fin du traitement.");
  if (const Statut log = termineJournal(journal); !log) {
    console.erreur << log.message();
    return -1;
  }
  return envoi == 0 ? 0 : -1;  // a failed send leaves the results in place
}

// --- A period over several months -------------------------------------------

// How a month of the period ended.
enum class [[nodiscard]] BilanMois { convertie, absent, refuse };

// One month of a run over several months: its file, then what its conversion
// leaves for the run to show in month order (console and log lines in the
// order they came), its outcome and the results it sends.
struct TravailMois {
  const PeriodeMois* mois = nullptr;
  std::string chemin;
  bool present = false;
  // The month files before and after this one when they are inside the
  // period (empty at the period's ends, when absent, or when the day next to
  // this month is only partly in the period): the WMO windows of the month's
  // first and last days reach into them.
  std::string chemin_precedent, chemin_suivant;

  std::ostringstream sortie, erreur;
  std::string journal;
  BilanMois bilan = BilanMois::refuse;
  std::vector<std::string> envois;
  std::size_t enregistrements = 0;  // of a converted month
};

// What every month of the run reads, from all the threads at once.
struct ContexteRun {
  const ConfigTraitement& cfg;
  const JournalTraitement& journal;
  ContexteConversion conversion;
};

// Is the month's last (first) day wholly inside the period? Only such a day
// feeds the neighbour's WMO windows: a period that starts or ends within it
// keeps the rule of the period's own ends there.
bool isDernierJourEntier(const PeriodeMois& mois) {
  const int dernier = dernierJourDuMois(std::stoi(mois.annee), std::stoi(mois.mois));
  char debut_du_jour[16];
  std::snprintf(debut_du_jour, sizeof debut_du_jour, "%s%s%02d0000", mois.annee.c_str(), mois.mois.c_str(), dernier);
  return mois.date_debut <= debut_du_jour;
}

bool isPremierJourEntier(const PeriodeMois& mois) {
  return mois.date_fin >= mois.annee + mois.mois + "012400";
}

// A whole line of the month, on one of its streams and in its log.
void annonceMois(JournalTraitement& journal, std::ostream& flux, const std::string& texte) {
  flux << texte;
  ecritLigneDansFichierLog(journal, texte.substr(0, texte.size() - 1));
}

void refuseMois(TravailMois& t, const std::string& message, JournalTraitement& journal) {
  annonceMois(journal, t.erreur, sansArret(message) + "Le mois " + nomDuMois(*t.mois) + " n'est pas converti.\n");
  t.bilan = BilanMois::refuse;
}

// One month, from its file to its closed results; nothing of a refused file
// is written. Runs on any thread of the pool: it writes only to `t`.
void convertitTravail(const ContexteRun& run, TravailMois& t) {
  const ConfigTraitement& cfg = run.cfg;
  const PeriodeMois& mois = *t.mois;
  Console console{t.sortie, t.erreur};
  JournalTraitement journal = journalDuMois(run.journal, t.journal);
  if (!t.present) {
    annonceMois(journal, t.erreur,
                "Attention : fichier de donnees '" + t.chemin + "' absent, le mois " + nomDuMois(mois) +
                    " n'est pas converti\n");
    t.bilan = BilanMois::absent;
    return;
  }
  const MoisAConvertir travail{&mois, t.chemin, VoisinsOMM{t.chemin_precedent, t.chemin_suivant}};
  const BilanConversionMois bilan = convertitMois(run.conversion, travail, run.journal);
  afficheMessages(bilan.etape.messages, console);
  t.journal += bilan.etape.journal;
  if (!bilan.etape.statut) {
    refuseMois(t, bilan.etape.statut.message(), journal);
    return;
  }
  if (!isTableApart(cfg.type_export)) t.envois = fichiersAEnvoyer(cfg, bilan.noms);
  t.enregistrements = bilan.enregistrements;
  annonceMois(journal, t.sortie,
              nomDuMois(mois) + " : " + compte(bilan.enregistrements, "enregistrement", "enregistrements") + ", " +
                  compte(bilan.fichiers, "fichier", "fichiers") + "\n");
  t.bilan = BilanMois::convertie;
}

// The summary's name of each kind's results: the first and the last month's.
NomsDestination nomsDesMois(const ReglagesConversion& cfg, const std::vector<TravailMois>& travaux) {
  const TravailMois* premier = nullptr;
  const TravailMois* dernier = nullptr;
  for (const TravailMois& t : travaux) {
    if (!t.present) continue;
    if (premier == nullptr) premier = &t;
    dernier = &t;
  }
  NomsDestination noms;
  for (const SorteDonnees s : {SorteDonnees::wdata, SorteDonnees::resume1, SorteDonnees::resume2,
                               SorteDonnees::resume3, SorteDonnees::resume123}) {
    const std::string debut = nomFichierFinal(cfg, *premier->mois, s);
    const std::string fin = nomFichierFinal(cfg, *dernier->mois, s);
    noms[rang(s)] = debut == fin ? debut : debut + " ... " + fin;
  }
  return noms;
}

// "<n> mois convertis, <n> fichiers absents (<months>), <n> refuse (<months>)"
std::string ligneDeCloture(const std::vector<TravailMois>& travaux) {
  std::size_t convertis = 0;
  std::vector<std::string> absents, refuses;
  for (const TravailMois& t : travaux) {
    if (t.bilan == BilanMois::convertie) ++convertis;
    if (t.bilan == BilanMois::absent) absents.push_back(nomDuMois(*t.mois));
    if (t.bilan == BilanMois::refuse) refuses.push_back(nomDuMois(*t.mois));
  }
  std::string ligne = compte(convertis, "mois converti", "mois convertis") + ", " +
                      compte(absents.size(), "fichier absent", "fichiers absents");
  if (!absents.empty()) ligne += " (" + listeDesMois(absents) + ")";
  ligne += ", " + compte(refuses.size(), "refuse", "refuses");
  if (!refuses.empty()) ligne += " (" + listeDesMois(refuses) + ")";
  return ligne;
}

// --- Yearly tables and NOAA reports ---------------------------------------

// The years a period touches, in order.
std::vector<int> anneesDeLaPeriode(const PeriodeTraitement& periode) {
  std::vector<int> annees;
  for (const PeriodeMois& m : periode.mois) {
    const int a = std::stoi(m.annee);
    if (annees.empty() || annees.back() != a) annees.push_back(a);
  }
  return annees;
}

bool isMoisDeLaPeriode(const PeriodeTraitement& periode, int annee, int mois) {
  for (const PeriodeMois& m : periode.mois)
    if (std::stoi(m.annee) == annee && std::stoi(m.mois) == mois) return true;
  return false;
}

// The yearly climatological tables and the NOAA reports: each year the
// period touches is read whole, every month file of it found in
// repertoire.wlk, on the pool, each month with its neighbours of the same
// year for the WMO windows at its ends. A month of the period that is
// absent or refused is said so, as in a run of several months; the months
// of the year outside the period are only taken when they are there.
int exporteAnnees(const ConfigTraitement& cfg, const PeriodeTraitement& periode, Console& console) {
  const ReglagesConversion conversion = reglagesConversion(cfg);
  const bool noaa = cfg.type_export == TypeExport::noaa;
  VerrouDestination verrou;
  if (const Statut reservee = reserveDestination(cfg, verrou, console); !reservee) {
    console.erreur << reservee.message();
    return -1;
  }
  if (noaa) console.sortie << "  - Rapports NOAA : fichiers texte NOAA-AAAA-MM.txt et NOAA-AAAA.txt, quel que soit -to\n";
  bool refus = false;
  std::size_t trouves = 0;
  for (const int annee : anneesDeLaPeriode(periode)) {
    std::array<std::string, 14> chemins;
    std::array<bool, 14> presents{};
    for (int m = 1; m <= 12; ++m) {
      char nom[16];
      std::snprintf(nom, sizeof nom, "%04d-%02d", annee % 10000, m);
      chemins[static_cast<std::size_t>(m)] = cfg.repertoire_wlk + "/" + nom + ".wlk";
      presents[static_cast<std::size_t>(m)] = !isFichierAbsent(chemins[static_cast<std::size_t>(m)]);
      if (!presents[static_cast<std::size_t>(m)] && isMoisDeLaPeriode(periode, annee, m))
        console.erreur << "Attention : fichier de donnees '" << chemins[static_cast<std::size_t>(m)]
                       << "' absent, le mois " << nom << " n'est pas converti\n";
    }
    std::array<std::optional<MoisClimato>, 13> lus;
    std::array<std::string, 13> refuses;
    const unsigned fils = nombreDeFils(cfg.parallele, 12);
    traiteDansLOrdre(
        12, fils,
        [&](std::size_t i) {
          const std::size_t m = i + 1;
          if (!presents[m]) return;
          FichierWlk f;
          if (const Statut ouvert = ouvreFichierWlkChemin(chemins[m], f); !ouvert) {
            refuses[m] = ouvert.message();
            return;
          }
          attacheControles(cfg, annee, static_cast<int>(m), f, presents[m - 1] ? chemins[m - 1] : "",
                           presents[m + 1] ? chemins[m + 1] : "");
          lus[m] = litMoisClimato(conversion.lignes, f, annee, static_cast<int>(m), presents[m - 1] ? chemins[m - 1] : "",
                                  presents[m + 1] ? chemins[m + 1] : "");
          fermeFichierWlk(f);
        },
        [&](std::size_t i) {
          const std::size_t m = i + 1;
          if (!refuses[m].empty()) {
            char nom[16];
            std::snprintf(nom, sizeof nom, "%04d-%02d", annee % 10000, static_cast<int>(m));
            console.erreur << sansArret(refuses[m]) << "Le mois " << nom << " n'est pas converti.\n";
            refus = true;
          }
          if (lus[m]) {
            console.sortie << texteLectureWlk(chemins[m]);
            afficheMessages(lus[m]->messages, console);
          }
        });
    std::vector<const MoisClimato*> mois;
    for (std::size_t m = 1; m <= 12; ++m)
      if (lus[m]) mois.push_back(&*lus[m]);
    trouves += mois.size();
    if (mois.empty()) continue;
    if (!noaa) {
      refus = afficheBilan(exporteClimatoAnnuel(conversion, annee, mois), console) != 0 || refus;
      continue;
    }
    for (const MoisClimato* m : mois) {
      if (!isMoisDeLaPeriode(periode, annee, m->mois)) continue;
      refus = afficheBilan(ecritResultatTexte(nomFichierNoaa(conversion, annee, m->mois), texteNoaaMois(conversion, *m)), console) !=
                  0 ||
              refus;
    }
    refus = afficheBilan(ecritResultatTexte(nomFichierNoaa(conversion, annee, 0), texteNoaaAnnee(conversion, annee, mois)), console) !=
                0 ||
            refus;
  }
  if (trouves == 0) {
    FichierWlk wlk;
    const PeriodeMois& premier = periode.mois.front();
    console.erreur << ouvreFichierWlk(cfg.repertoire_wlk, premier.annee, premier.mois, wlk).message();
    return -1;
  }
  return refus ? -1 : 0;
}

// A run over several months: one summary, one question, one log, the months
// on the pool shown in month order, one closing line, one upload.
int exportePlusieursMois(const ConfigTraitement& cfg, const PeriodeTraitement& periode, Catalogue& catalogue,
                         const std::vector<std::string>& arguments, Console& console, std::istream& entree) {
  const ReglagesConversion conversion = reglagesConversion(cfg);
  std::vector<TravailMois> travaux(periode.mois.size());
  MoisTrouves trouves;
  for (std::size_t i = 0; i < travaux.size(); ++i) {
    TravailMois& t = travaux[i];
    t.mois = &periode.mois[i];
    t.chemin = cfg.repertoire_wlk + "/" + t.mois->annee + "-" + t.mois->mois + ".wlk";
    t.present = !isFichierAbsent(t.chemin);
    if (t.present)
      ++trouves.nombre;
    else
      trouves.absents.push_back(nomDuMois(*t.mois));
  }
  for (std::size_t i = 0; i < travaux.size(); ++i) {
    if (i > 0 && travaux[i - 1].present && isDernierJourEntier(periode.mois[i - 1]))
      travaux[i].chemin_precedent = travaux[i - 1].chemin;
    if (i + 1 < travaux.size() && travaux[i + 1].present && isPremierJourEntier(periode.mois[i + 1]))
      travaux[i].chemin_suivant = travaux[i + 1].chemin;
  }
  if (trouves.nombre == 0) {
    FichierWlk wlk;
    const PeriodeMois& premier = periode.mois.front();
    console.erreur << ouvreFichierWlk(cfg.repertoire_wlk, premier.annee, premier.mois, wlk).message();
    return -1;
  }
  const bool climatic = isTableApart(cfg.type_export);
  JournalTraitement journal;
  if (!climatic) {
    if (const Statut intervalle = verifieIntervalleWdata(conversion); !intervalle) {
      console.erreur << intervalle.message();
      return -1;
    }
    afficheResume(cfg, periode, nomsDesMois(conversion, travaux), &trouves, console);
    if (const std::optional<int> fin = demandeLaSuite(cfg, console, entree)) return *fin;
  }
  VerrouDestination verrou;
  if (const Statut reservee = reserveDestination(cfg, verrou, console); !reservee) {
    console.erreur << reservee.message();
    return -1;
  }
  if (!climatic) {
    if (!ouvreJournal(journal, reglagesJournal(cfg), arguments, console)) return -1;
    selectionneColonnes(catalogue, reglagesCatalogue(cfg));
    // Once for the run, rather than once per month refused.
    if (const Statut noms = verifieNomsDeColonnes(catalogue, conversion, periode.mois.front()); !noms) {
      console.erreur << noms.message();
      fermeJournal(journal);
      return -1;
    }
  }

  // A database takes one month's transaction at a time. The months share
  // one session of it: the file is opened and checked once, the statements
  // prepared once, and the journal folded into the file once, at the end.
  const bool base_partagee = cfg.format_export == FormatExport::sqlite && !climatic;
  std::unique_ptr<SessionSqlite> base = base_partagee ? std::make_unique<SessionSqlite>() : nullptr;
  const unsigned fils = cfg.format_export == FormatExport::sqlite ? 1 : nombreDeFils(cfg.parallele, trouves.nombre);
  const ContexteRun run{cfg, journal, ContexteConversion{conversion, catalogue, getUTCsysteme(1), base.get(), controles(cfg)}};
  std::vector<std::string> envois;
  bool refus = false;
  // On a terminal one line, rewritten after each month, stands for the
  // months' own lines; their warnings and errors still show, above it.
  const auto debut = std::chrono::steady_clock::now();
  std::size_t faits = 0;
  std::size_t enregistrements = 0;
  traiteDansLOrdre(
      travaux.size(), fils, [&run, &travaux](std::size_t i) { convertitTravail(run, travaux[i]); },
      [&](std::size_t i) {
        TravailMois& t = travaux[i];
        if (console.terminal) {
          ++faits;
          enregistrements += t.enregistrements;
          if (!t.erreur.str().empty()) console.sortie << kEffaceLigne << std::flush;
          console.erreur << t.erreur.str() << std::flush;
          const auto ecoule =
              std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - debut);
          console.sortie << ligneProgression(faits, travaux.size(), enregistrements, ecoule) << std::flush;
        } else {
          console.sortie << t.sortie.str() << std::flush;
          console.erreur << t.erreur.str() << std::flush;
        }
        ecritLignesDansFichierLog(journal, t.journal);
        t.sortie.str({});
        t.erreur.str({});
        t.journal.clear();
        for (std::string& f : t.envois)
          if (std::find(envois.begin(), envois.end(), f) == envois.end()) envois.push_back(std::move(f));
        refus = refus || t.bilan == BilanMois::refuse;
      });
  if (base != nullptr) {
    if (const Statut fermee = base->ferme(); !fermee) {
      console.erreur << fermee.message();
      ecritLigneDansFichierLog(journal, fermee.message().substr(0, fermee.message().size() - 1));
      refus = true;
    }
  }

  const std::string cloture = ligneDeCloture(travaux);
  if (console.terminal) console.sortie << "\n";
  console.sortie << cloture << "\n";
  ecritLigneDansFichierLog(journal, cloture);
  const int envoi = cfg.ftp && !envois.empty() ? envoiFinal(cfg, envois, journal, console) : 0;
  if (!climatic) {
    supprimeStatistiques();
    console.sortie << "\n";
    ecritLigneDansFichierLog(journal, "Fin du traitement.");
    if (const Statut log = termineJournal(journal); !log) {
      console.erreur << log.message();
      refus = true;
    }
  }
  return !refus && envoi == 0 ? 0 : -1;
}

// A quiet run (-q, export.silencieux): standard output goes nowhere until
// the run ends, so that a scheduler mails only what standard error says;
// the question, when it is asked, still reaches the user.
class SortieMuette {
 public:
  SortieMuette(Console& console, bool active)
      : console_(console), tampon_(active ? console.sortie.rdbuf() : nullptr), dialogue_(tampon_) {
    if (tampon_ == nullptr) return;
    console_.sortie.rdbuf(nullptr);
    console_.dialogue = &dialogue_;
  }
  ~SortieMuette() {
    if (tampon_ == nullptr) return;
    console_.sortie.rdbuf(tampon_);
    console_.dialogue = nullptr;
  }
  SortieMuette(const SortieMuette&) = delete;
  SortieMuette& operator=(const SortieMuette&) = delete;

 private:
  Console& console_;
  std::streambuf* tampon_;
  std::ostream dialogue_;
};

}  // namespace

int lanceTraitement(const std::vector<std::string>& arguments, Console& console, std::istream& entree) {
  const std::size_t nb_arguments = arguments.empty() ? 0 : arguments.size() - 1;
  ConfigTraitement lue;

  // Help, version and licence need no working directory.
  BilanEtape etape = traiteOptionImmediate(arguments, console);
  if (etape.suite == Suite::terminer) return etape.statut;
  // Nor does a run without arguments: it asks what the program does, as -h.
  if (nb_arguments == 0) {
    afficheAide(false, console);
    return 0;
  }

  bool conf_en_argument = false;
  lue.fichier_conf = choisitFichierConfiguration(arguments, conf_en_argument);
  etape = verifieFichierConfiguration(lue.fichier_conf, conf_en_argument, console);
  if (etape.suite == Suite::terminer) return etape.statut;
  // A quiet run says nothing from its first line on: -q, or the
  // configuration's export.silencieux, which a first reading looks up.
  bool silence = nb_arguments > 0 && demandeSilence(arguments);
  if (nb_arguments > 0 && !silence) {
    ConfigTraitement essai = lue;
    std::ostream nulle(nullptr);
    Console sans_voix{nulle, nulle};
    if (litFichierConfiguration(essai, false, sans_voix).suite == Suite::continuer) silence = essai.silencieux;
  }
  const SortieMuette sourdine(console, silence);
  etape = litFichierConfiguration(lue, nb_arguments >= 2, console);
  if (etape.suite == Suite::terminer) return etape.statut;

  Catalogue catalogue = creeCatalogue();
  if (lue.avec_noms_parametres && nb_arguments >= 2) {
    if (const Statut noms = verifieFichierNomsParametres(lue.fichier_noms_parametres); !noms) {
      console.erreur << noms.message();
      return -1;
    }
    if (isFichierLisible(lue.fichier_noms_parametres)) {
      std::string avertissements;
      for (const std::string& ligne : litNomsDesParametres(catalogue, lue.fichier_noms_parametres, avertissements))
        console.sortie << ligne;
      console.sortie.flush();
      console.erreur << avertissements;
    } else
      console.erreur << "Attention : fichier des noms de parametres '" << lue.fichier_noms_parametres
                     << "' introuvable ou illisible, les noms par defaut sont utilises\n";
  }

  etape = litOptions(arguments, lue, console);
  if (etape.suite == Suite::terminer) return etape.statut;

  // From here on the settings are only read.
  const ConfigTraitement cfg = std::move(lue);
  // A run killed during its send left its script, and the password in it.
  supprimeScriptsAbandonnes();

  if (!verifieVirguleDecimale(cfg, console)) return -1;
  if (const Statut ftp = verifieParametresFtp(reglagesEnvoi(cfg)); !ftp) {
    console.erreur << ftp.message();
    return -1;
  }
  if (cfg.format_export == FormatExport::sqlite && cfg.type_export == TypeExport::last_forecast) {
    console.erreur << "Erreur : l'export 'lastForecast' ne s'ecrit pas dans une base SQLite (-to sqlite) : choisissez -to csv\n";
    return -1;
  }
  // Every record of the period goes into the weewx database, whatever the
  // kind asked: the period is read as that of measured data.
  if (cfg.format_export == FormatExport::weewx) {
    ConfigTraitement mesures = cfg;
    mesures.type_export = TypeExport::wdata;
    PeriodeTraitement periode;
    Statut dates = verifieDatesPeriode(reglagesPeriode(mesures));
    if (dates) dates = normalisePeriode(reglagesPeriode(mesures), periode);
    if (!dates) {
      console.erreur << dates.message();
      return -1;
    }
    return exporteWeewx(mesures, cfg.type_export, periode, arguments, console, entree);
  }
  if (cfg.type_export == TypeExport::last_forecast) return brancheDernierePrevision(cfg, console);
  if (cfg.type_export == TypeExport::qualite && cfg.format_export == FormatExport::svg) {
    console.erreur << "Erreur : le rapport de qualite (-export qualite) n'a pas de graphique SVG : choisissez -to "
                      "csv, html, sql, sqlite, json ou xml\n";
    return -1;
  }

  PeriodeTraitement periode;
  Statut dates = verifieDatesPeriode(reglagesPeriode(cfg));
  if (dates) dates = normalisePeriode(reglagesPeriode(cfg), periode);
  if (!dates) {
    console.erreur << dates.message();
    return -1;
  }
  if (cfg.type_export == TypeExport::climato_annuel || cfg.type_export == TypeExport::noaa)
    return exporteAnnees(cfg, periode, console);
  if (periode.mois.size() > 1) return exportePlusieursMois(cfg, periode, catalogue, arguments, console, entree);
  const PeriodeMois& mois = periode.mois.front();
  const ReglagesConversion reglages = reglagesConversion(cfg);
  const ContexteConversion run{reglages, catalogue, getUTCsysteme(1), nullptr, controles(cfg)};
  const MoisAConvertir travail{&mois, cfg.repertoire_wlk + "/" + mois.annee + "-" + mois.mois + ".wlk", {}};
  ConversionMois conversion(run, travail);
  // The run log opens after the question: the file's warnings are not in it.
  const EtapeMois lecture = conversion.lis(JournalTraitement{});
  if (!lecture.statut) {
    console.erreur << lecture.statut.message();
    return -1;
  }
  afficheMessages(lecture.messages, console);
  console.sortie.flush();
  if (isTableApart(cfg.type_export)) {
    VerrouDestination verrou;
    if (const Statut reservee = reserveDestination(cfg, verrou, console); !reservee) {
      console.erreur << reservee.message();
      return -1;
    }
    const EtapeMois faite = conversion.convertit(JournalTraitement{});
    afficheMessages(faite.messages, console);
    if (faite.statut) return 0;
    console.erreur << faite.statut.message();
    return -1;
  }
  return exporteMois(cfg, periode, catalogue, conversion, arguments, console, entree);
}

}  // namespace brumex
