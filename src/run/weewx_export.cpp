// The -to weewx run. The months go in one after the other on this thread:
// the database takes one month's transaction at a time, and a month's
// records are read, converted and written in one go.
#include "run/weewx_export.h"


#include <array>
#include <optional>
#include <string_view>

#include "base/run_log.h"
#include "base/time_zone.h"
#include "delivery/ftp.h"
#include "conversion/month_conversion.h"
#include "conversion/output_files.h"
#include "databases/weewx_database.h"
#include "rows/weewx_records.h"
#include "run/month_checks.h"
#include "run/run_settings.h"
#include "run/run_steps.h"
#include "station/wlk_file.h"

namespace brumex {
namespace {

// A line on one of the run's streams and in its log.
void annonce(JournalTraitement& journal, std::ostream& flux, const std::string& ligne) {
  // The line goes to the log without the line end that the stream receives.
  flux << ligne << "\n";
  ecritLigneDansFichierLog(journal, ligne);
}

// A message of a lower layer as one line of the log: without its "Arret du
// programme!" line nor its last line end.
std::string ligneSansArret(const std::string& message) {
  std::string ligne = sansArret(message);
  // One line end is removed at most; those inside the message stay.
  if (!ligne.empty() && ligne.back() == '\n') ligne.pop_back();
  return ligne;
}

// The -export names, by the kinds' codes.
constexpr std::array<std::string_view, kNombreTypesExport> kNomsExport = {
    "resume1", "resume2", "wdata", "all", "lastForecast", "resume3", "resume123", "climatic", "climato",
    "climatoAnnuel", "noaa", "qualite"};

void afficheResume(const ConfigTraitement& cfg, TypeExport demande, const PeriodeTraitement& periode,
                   const std::string& chemin,
                   SystemeUnitesWeewx unites, std::size_t trouves, const std::vector<std::string>& absents,
                   Console& console) {
  auto& out = console.sortie;
  out << "\n*** Type des donnees exportees : " << libelleType(TypeExport::wdata)
      << " (tous les enregistrements, base weewx)\n";
  if (demande != TypeExport::wdata) {
    // The names are indexed by the kind's code, so their order must follow the codes: a name out
    // of place would make the summary announce another export than the one asked for.
    out << "  - Export demande '" << kNomsExport[indice(demande)]
        << "' : pris comme 'wdata' (une base weewx recoit les enregistrements)\n";
  }
  out << "  - Destination : base weewx '" << chemin << "'\n";
  out << "  - Unites weewx : " << nomSystemeUnites(unites) << " (usUnits=" << codeUsUnits(unites) << ")\n";
  if (cfg.ftp)
    out << "  - Envoi par ftp : oui (vers serveur distant '" << cfg.ftp_serveur << "')\n";
  else
    out << "  - Envoi par ftp : non\n";
  out << "  - Date de debut : " << dateAffichee(periode.date_debut) << "\n";
  out << "  - Date de fin   : " << dateAffichee(periode.date_fin) << "\n";
  // A period of one month skips these lines, as its single file is known to be there: the run has
  // already stopped if no file was found.
  if (periode.mois.size() > 1) {
    out << "  - Mois de la periode : " << periode.mois.size() << " (" << nomDuMois(periode.mois.front()) << " a "
        << nomDuMois(periode.mois.back()) << ")\n";
    out << "  - Fichiers de donnees trouves : " << trouves << " sur " << periode.mois.size();
    if (!absents.empty()) out << " (absents : " << listeDesMois(absents) << ")";
    out << "\n";
  }
  if (cfg.avec_id_station) out << "  - Identifiant de station : " << cfg.id_station << "\n";
  out << "  - Format : weewx\n";
  out << ligneActionControles(cfg) << "\n";
}

// Gathers what turning the records into weewx rows needs; the unit system comes in already parsed,
// so the text of cfg.weewx_unites is not read a second time.
ReglagesWeewx reglagesWeewx(const ConfigTraitement& cfg, SystemeUnitesWeewx unites) {
  ReglagesWeewx r;
  r.unites = unites;
  r.fuseau = cfg.fuseau;
  r.capteur_present = cfg.capteur_present;
  return r;
}

}  // namespace

// Runs in a fixed order: check the units, look for the month files, show the summary, ask, open
// the log and then the database, convert month by month, close the database, upload. A refused
// month does not stop the following ones but makes the final status -1.
int exporteWeewx(const ConfigTraitement& cfg, TypeExport demande, const PeriodeTraitement& periode,
                 const std::vector<std::string>& arguments, Console& console, std::istream& entree) {
  const std::optional<SystemeUnitesWeewx> unites = systemeUnitesWeewx(cfg.weewx_unites);
  if (!unites) {
    console.erreur << "Erreur : weewx.unites='" << cfg.weewx_unites
                   << "' inconnu : choisissez US, METRIC ou METRICWX\n";
    return -1;
  }
  std::vector<std::string> chemins, absents;
  std::size_t trouves = 0;
  for (const PeriodeMois& mois : periode.mois) {
    // One path per month, absent or not, so that chemins[i] stays the file of periode.mois[i] in
    // the loop below.
    chemins.push_back(cfg.repertoire_wlk + "/" + mois.annee + "-" + mois.mois + ".wlk");
    // A file that exists but cannot be read counts as found here; its month then goes through the
    // reading, which gives the reason.
    if (isFichierAbsent(chemins.back()))
      absents.push_back(nomDuMois(mois));
    else
      ++trouves;
  }
  if (trouves == 0) {
    FichierWlk wlk;
    // The first month's file is opened just to obtain the message that explains the failure. The
    // period must hold at least one month, as front() has no meaning on an empty list.
    const PeriodeMois& premier = periode.mois.front();
    console.erreur << ouvreFichierWlk(cfg.repertoire_wlk, premier.annee, premier.mois, wlk).message();
    return -1;
  }
  const ReglagesConversion conversion = reglagesConversion(cfg);
  const std::string chemin = nomBaseWeewx(conversion);
  afficheResume(cfg, demande, periode, chemin, *unites, trouves, absents, console);
  // Asked before the log and the database are opened, so a refusal leaves both untouched.
  if (const std::optional<int> fin = demandeLaSuite(cfg, console, entree)) return *fin;
  JournalTraitement journal;
  if (!ouvreJournal(journal, reglagesJournal(cfg), arguments, console)) return -1;
  BaseWeewx base;
  // From here on the log is open, so a failure is written to it as well and the log is closed
  // before returning.
  if (const Statut ouverte = base.ouvre(chemin, *unites, insertionSqlite(conversion), cfg.fuseau); !ouverte) {
    console.erreur << ouverte.message();
    ecritLigneDansFichierLog(journal, ligneSansArret(ouverte.message()));
    fermeJournal(journal);
    return -1;
  }
  const ReglagesWeewx reglages = reglagesWeewx(cfg, *unites);
  // The month files are read as the other formats read them: the reading
  // line, the file's warnings and its checks; their records then go to
  // the weewx rows rather than to the month's results.
  const Catalogue catalogue = creeCatalogue();
  // The last member is the hook that attaches the checks to a month's file, given the paths of its
  // neighbours. It holds cfg by reference, so it must not be used after this function returns.
  const ContexteConversion contexte{conversion, catalogue, {}, nullptr,
                                    [&cfg](const PeriodeMois& mois, FichierWlk& wlk, const VoisinsOMM& voisins) {
                                      attacheControles(cfg, mois, wlk, voisins.precedent, voisins.suivant);
                                    }};
  std::size_t convertis = 0, ecrits = 0;
  std::vector<std::string> refuses;
  for (std::size_t i = 0; i < periode.mois.size(); ++i) {
    const PeriodeMois& mois = periode.mois[i];
    const std::string nom = nomDuMois(mois);
    // Looked up again just before the reading, so a file removed since the summary is skipped with
    // this warning instead of being opened.
    if (isFichierAbsent(chemins[i])) {
      annonce(journal, console.erreur,
              "Attention : fichier de donnees '" + chemins[i] + "' absent, le mois " + nom + " n'est pas converti");
      continue;
    }
    // A neighbour is passed only if it belongs to the period and its file exists, else its path is
    // empty. For January to March, February (i = 1) gets chemins[0] and chemins[2], while January
    // has no previous file and March no next one.
    const MoisAConvertir travail{
        &mois, chemins[i],
        VoisinsOMM{i > 0 && !isFichierAbsent(chemins[i - 1]) ? chemins[i - 1] : "",
                   i + 1 < chemins.size() && !isFichierAbsent(chemins[i + 1]) ? chemins[i + 1] : ""}};
    ConversionMois lecture(contexte, travail);
    const EtapeMois lue = lecture.lis(journal);
    // Shown before the status is tested, so the messages of a month that failed to read appear
    // too.
    afficheMessages(lue.messages, console);
    ecritLignesDansFichierLog(journal, lue.journal);
    Statut s = lue.statut;
    BilanMoisWeewx bilan;
    MoisWeewx enregistrements;
    if (s) {
      // Indexed by the day number itself: entry 0 stays false and 1 to 31 are filled, whatever the
      // month's length.
      std::array<bool, 32> jours{};
      for (int jour = 1; jour <= 31; ++jour) jours[static_cast<std::size_t>(jour)] = isJourDansPeriode(cfg.fuseau, mois, jour);
      enregistrements =
          enregistrementsWeewx(lecture.fichier(), std::stoi(mois.annee), std::stoi(mois.mois), jours, reglages);
      // The records have been extracted by now, so the month file can be closed before the
      // database is written.
      fermeFichierWlk(lecture.fichier());
      s = base.ecritMois(enregistrements, bilan);
    }
    // One test serves both failures, since s holds the reading's status or, when that succeeded,
    // the writing's. The month is listed as refused and adds nothing to convertis or ecrits.
    if (!s) {
      annonce(journal, console.erreur, ligneSansArret(s.message()) + "\nLe mois " + nom + " n'est pas converti.");
      refuses.push_back(nom);
      continue;
    }
    if (enregistrements.doublons > 0) {
      annonce(journal, console.erreur,
              "Attention : " + nom + " : " +
                  compte(enregistrements.doublons, "enregistrement laisse de cote : son instant UTC est",
                         "enregistrements laisses de cote : leur instant UTC est") +
                  " celui d'un enregistrement precedent du fichier");
    }
    // With 1 record written and 3 kept, February 2014 gives "2014-02 : 1 enregistrement ecrit dans
    // la base weewx, 3 deja presents gardes".
    std::string ligne = nom + " : " + compte(bilan.ecrits, "enregistrement ecrit", "enregistrements ecrits") +
                        " dans la base weewx";
    if (bilan.ignores > 0) ligne += ", " + compte(bilan.ignores, "deja present garde", "deja presents gardes");
    annonce(journal, console.sortie, ligne);
    ecrits += bilan.ecrits;
    ++convertis;
  }
  // Counted while the database is still open, for the closing line written after ferme().
  const std::size_t total = base.enregistrementsDansLaBase();
  bool echec = !refuses.empty();
  // A failed close makes the whole run fail, even when every month went in.
  if (const Statut fermee = base.ferme(); !fermee) {
    console.erreur << fermee.message();
    ecritLigneDansFichierLog(journal, ligneSansArret(fermee.message()));
    echec = true;
  }
  // With two months converted, none absent and March refused, the line starts "2 mois convertis, 0
  // fichier absent, 1 refuse (2014-03)"; zero takes the singular.
  std::string cloture = compte(convertis, "mois converti", "mois convertis") + ", " +
                        compte(absents.size(), "fichier absent", "fichiers absents");
  if (!absents.empty()) cloture += " (" + listeDesMois(absents) + ")";
  cloture += ", " + compte(refuses.size(), "refuse", "refuses");
  if (!refuses.empty()) cloture += " (" + listeDesMois(refuses) + ")";
  cloture += " ; " + compte(ecrits, "enregistrement ecrit", "enregistrements ecrits") + " dans la base weewx '" +
             chemin + "', qui en compte " + std::to_string(total);
  annonce(journal, console.sortie, cloture);
  int envoi = 0;
  // Done after the database is closed, so the file is no longer being written while it is sent.
  // Refused months do not prevent the upload as long as one month was converted.
  if (cfg.ftp && convertis > 0) {
    const std::string debut = "Envoi par ftp vers le serveur '" + cfg.ftp_serveur + "' ...";
    annonce(journal, console.sortie, debut);
    console.sortie << "\nDebut de la transmission ...\n";
    const BilanFtp bilan = envoieFichiersFtp(reglagesEnvoi(cfg), {chemin});
    afficheMessages(bilan.messages, console);
    envoi = bilan.statut;
    if (envoi == 0) {
      annonce(journal, console.sortie, "Vos fichiers ont ete transmis avec succes.");
    } else {
      annonce(journal, console.sortie, "Echec de la transmission ftp (erreur=" + std::to_string(envoi) + ")");
      // The error stream repeats the failure with its reason, which the line for the log and
      // standard output leaves out.
      console.erreur << "Echec de la transmission ftp (erreur=" << envoi << ")";
      if (!bilan.raison.empty()) console.erreur << " : " << bilan.raison;
      console.erreur << "\n";
    }
  }
  console.sortie << "\n";
  ecritLigneDansFichierLog(journal, "Fin du traitement.");
  fermeJournal(journal);
  // Absent months alone leave the status at 0; a refused month, a failed close or a failed upload
  // gives -1.
  return !echec && envoi == 0 ? 0 : -1;
}

}  // namespace brumex
