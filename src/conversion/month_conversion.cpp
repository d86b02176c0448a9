// One month's conversion: the file, the results, the day loop, the closing.
#include "conversion/month_conversion.h"

#include <cstdio>
#include <numeric>

#include "base/time_base.h"
#include "conversion/climatic.h"
#include "conversion/climato.h"
#include "conversion/quality_report.h"
#include "rows/daily_rows.h"
#include "rows/measured_rows.h"
#include "rows/wmo_daily.h"
#include "station/impossible_values.h"
#include "station/plausibility.h"

namespace brumex {

namespace {

void ajoute(Messages& messages, const Messages& autres) {
  for (const Message& m : autres.liste()) {
    if (m.flux == Flux::sortie)
      messages.sortie(m.texte);
    else
      messages.erreur(m.texte);
  }
}

// The days of the month: dernierJourDuMois, or 31 for a year it does not know.
int joursDuMois(const PeriodeMois& mois) {
  const int dernier = dernierJourDuMois(std::stoi(mois.annee), std::stoi(mois.mois));
  return dernier > 0 ? dernier : 31;
}

std::string libelleProgression(TypeExport type) {
  if (type == TypeExport::all) return "donnees mesurees et des donnees quotidiennes des Resumes 1, 2, 3";
  return std::string(libelleType(type));
}

// Feeds one boundary day of a neighbour file to the WMO windows. The file is
// opened read-only for that day alone, its records' kinds checked for that
// day only (a whole check would read the neighbour's every day, twice per
// month of the period), and closed at once: one day block at a time beside
// the month's own. A neighbour that does not open feeds nothing, without a
// word: its own month tells why, and the month end keeps its one-month
// rule.
// The month's plausibility checks, when it has them, give the neighbour's
// day the marks they found there.
void nourritVoisinOMM(EtatMesures& mesures, SortieLignes& sortie, const Catalogue& catalogue,
                      const ReglagesLignes& cfg, const std::string& chemin, int jour, VoisinOMM position,
                      const FichierWlk& mois) {
  if (chemin.empty() || !isSortieOMM(cfg)) return;
  FichierWlk voisin;
  if (ouvreFichierWlkJours(chemin, voisin, jour, jour)) {
    if (mois.controles)
      voisin.controles = position == VoisinOMM::precedent ? mois.controles->precedent() : mois.controles->suivant();
    traiteJourVoisinOMM(mesures, sortie, catalogue, cfg, voisin, jour, position);
  }
  fermeFichierWlk(voisin);
}

// Rows are written at the minutes that are multiples of the interval, and
// only where the station recorded: an interval finer than the station's, or
// not a multiple of it, gives rows spaced otherwise than asked. One minute,
// the default, asks for every record there is, and gets it.
void avertitEspacementWdata(const ReglagesConversion& cfg, const FichierWlk& wlk, Messages& messages) {
  const int station = intervalleEnregistrement(wlk);
  const int demande = cfg.intervalle_wdata;
  if (station <= 0 || demande <= 1 || demande % station == 0) return;
  messages.erreur("Attention : intervalle -intervalWdata de " + std::to_string(demande) +
                  " minute(s) pour une station qui enregistre toutes les " + std::to_string(station) +
                  " minute(s) : les lignes seront espacees de " + std::to_string(std::lcm(demande, station)) +
                  " minute(s)\n");
}

// The archive records of the month's days inside its period.
std::size_t enregistrementsDuMois(const ReglagesConversion& cfg, const PeriodeMois& mois, const FichierWlk& wlk) {
  std::size_t n = 0;
  for (int jour = 1; jour <= 31; ++jour) {
    const int du_jour = nbEnregistrementsDuJour(wlk, jour) - 2;
    if (du_jour > 0 && isJourDansPeriode(cfg.fuseau, mois, jour)) n += static_cast<std::size_t>(du_jour);
  }
  return n;
}

}  // namespace

bool isTableApart(TypeExport type) {
  return type == TypeExport::climatic || type == TypeExport::climato || type == TypeExport::qualite;
}

std::vector<std::string> donneesIgnorees(const FichierWlk& wlk, const PeriodeMois& mois) {
  std::vector<std::string> avertissements;
  const int dernier = joursDuMois(mois);
  std::string jours;
  int nb_jours = 0;
  for (int jour = dernier + 1; jour < kNombreJoursIndex; ++jour) {
    if (nbEnregistrementsDuJour(wlk, jour) <= 0) continue;
    jours += (jours.empty() ? "" : ", ") + std::to_string(jour);
    ++nb_jours;
  }
  if (nb_jours > 0) {
    avertissements.push_back("Attention : " + std::string(nb_jours > 1 ? "jours " : "jour ") + jours +
                             (nb_jours > 1 ? " ignores" : " ignore") + " dans " + wlk.chemin + " : le mois " +
                             mois.mois + "/" + mois.annee + " n'a que " + std::to_string(dernier) + " jours\n");
  }
  if (const int illisibles = nbEnregistrementsIllisibles(wlk, dernier); illisibles > 0) {
    avertissements.push_back("Attention : " + std::to_string(illisibles) +
                             (illisibles > 1 ? " enregistrements illisibles ignores" : " enregistrement illisible ignore") +
                             " dans " + wlk.chemin + "\n");
  }
  return avertissements;
}

void convertitJours(const ReglagesConversion& cfg, const Catalogue& catalogue, const PeriodeMois& mois,
                    FichierWlk& wlk, SortieLignes& sortie, JournalTraitement& journal, Messages& messages,
                    const VoisinsOMM& voisins) {
  const ReglagesLignes& lignes = cfg.lignes;
  EtatMesures mesures;
  initialiseMesures(mesures, catalogue, lignes, mois);
  const int annee = std::stoi(mois.annee);
  const int numero_mois = std::stoi(mois.mois);
  const int dernier_jour = joursDuMois(mois);
  const int veille = numero_mois == 1 ? dernierJourDuMois(annee - 1, 12) : dernierJourDuMois(annee, numero_mois - 1);
  nourritVoisinOMM(mesures, sortie, catalogue, lignes, voisins.precedent, veille, VoisinOMM::precedent, wlk);
  ajoute(messages, prendsMessages(mesures));
  // The file has 31 day entries whatever the month: the days the month does
  // not have are neither missing nor converted (their data were announced
  // when the file was opened).
  for (int jour = 1; jour <= dernier_jour; ++jour) {
    const int n = nbEnregistrementsDuJour(wlk, jour);
    if (n == 0) {
      messages.sortie("Aucun enregistrement trouve le " + std::to_string(jour) + "\n");
      continue;
    }
    const bool dans_periode = isJourDansPeriode(cfg.fuseau, mois, jour);
    if (dans_periode && isLigneProduite(cfg.type_export, SorteDonnees::resume1)) {
      dailySummary1 ds1{};
      if (litDailySummary1(wlk, jour, ds1)) exporteResume1(sortie, catalogue, lignes, mois, jour, ds1, journal);
    }
    if (dans_periode && isLigneProduite(cfg.type_export, SorteDonnees::resume2)) {
      dailySummary2 ds2{};
      if (litDailySummary2(wlk, jour, ds2)) exporteResume2(sortie, catalogue, lignes, mois, jour, ds2);
    }
    if (n - 2 < 1) {
      messages.sortie("!! Anomalie sur le nombre de jours avec mesure (n=" + std::to_string(n - 2) + ")\n");
      continue;
    }
    traiteJourMesures(mesures, sortie, catalogue, lignes, wlk, jour, journal);
    ajoute(messages, prendsMessages(mesures));
    if (mesures.intervalle_a_annoncer) {
      messages.sortie(texteIntervalleEnregistrement(*mesures.intervalle_a_annoncer));
      mesures.intervalle_a_annoncer.reset();
    }
    char progression[32];
    std::snprintf(progression, sizeof progression, "%02d/%s/%s", jour, mois.mois.c_str(), mois.annee.c_str());
    const std::string ligne = std::string(progression) + ": ecriture des " + libelleProgression(cfg.type_export);
    messages.sortie(ligne + "\n");
    ecritLigneDansFichierLog(journal, ligne);
  }
  nourritVoisinOMM(mesures, sortie, catalogue, lignes, voisins.suivant, 1, VoisinOMM::suivant, wlk);
  termineMesures(mesures, sortie, catalogue, lignes);
  ajoute(messages, prendsMessages(mesures));
}

ConversionMois::ConversionMois(const ContexteConversion& run, const MoisAConvertir& mois) : run_(run), mois_(mois) {}

ConversionMois::~ConversionMois() {
  abandonne();
  fermeFichierWlk(wlk_);
}

void ConversionMois::abandonne() {
  if (sorties_ != nullptr) sorties_->abandonne();
}

EtapeMois ConversionMois::lis(const JournalTraitement& journal) {
  EtapeMois etape;
  const PeriodeMois& mois = *mois_.mois;
  etape.statut = ouvreFichierWlkChemin(mois_.chemin, wlk_);
  if (!etape.statut) return etape;
  if (run_.prepareFichier) run_.prepareFichier(mois, wlk_, mois_.voisins);
  JournalTraitement du_mois = journalDuMois(journal, etape.journal);
  etape.messages.sortie(texteLectureWlk(wlk_.chemin));
  // A whole warning of the file, on standard error and in the log.
  const auto avertit = [&](const std::string& texte) {
    if (texte.empty()) return;
    etape.messages.erreur(texte);
    ecritLigneDansFichierLog(du_mois, texte.substr(0, texte.size() - 1));
  };
  avertit(wlk_.avertissement);
  for (const std::string& avertissement : donneesIgnorees(wlk_, mois)) avertit(avertissement);
  enregistrements_ = enregistrementsDuMois(run_.cfg, mois, wlk_);
  return etape;
}

EtapeMois ConversionMois::ouvre() {
  EtapeMois etape;
  const ReglagesConversion& cfg = run_.cfg;
  if (isTableApart(cfg.type_export)) return etape;
  sorties_ = std::make_unique<SortiesExport>();
  etape.statut = sorties_->ouvre(cfg, *mois_.mois, run_.memoire);
  if (etape.statut && getProductions(cfg.type_export).wdata) avertitEspacementWdata(cfg, wlk_, etape.messages);
  return etape;
}

const std::string& ConversionMois::nomFinal(SorteDonnees sorte) const {
  static const std::string kAucun;
  return sorties_ != nullptr ? sorties_->nomFinal(sorte) : kAucun;
}

EtapeMois ConversionMois::convertit(const JournalTraitement& journal) {
  EtapeMois etape;
  const ReglagesConversion& cfg = run_.cfg;
  const PeriodeMois& mois = *mois_.mois;
  BilanSorties bilan;
  if (cfg.type_export == TypeExport::climatic) {
    bilan = exporteClimatic(cfg, mois, wlk_);
  } else if (cfg.type_export == TypeExport::climato) {
    bilan = exporteClimato(cfg, mois, wlk_, mois_.voisins.precedent, mois_.voisins.suivant);
  } else if (cfg.type_export == TypeExport::qualite) {
    BilanQualite qualite;
    bilan = exporteQualite(cfg, mois, wlk_, run_.horodatage, qualite);
  } else {
    etape.statut = sorties_->prepare(run_.catalogue, cfg, run_.horodatage, run_.base);
    if (!etape.statut) {
      fermeFichierWlk(wlk_);
      return etape;
    }
    sorties_->ecritWdataEnTexte(run_.catalogue, cfg);
    JournalTraitement du_mois = journalDuMois(journal, etape.journal);
    ecritLigneDansFichierLog(du_mois, texteEnteteLu(wlk_.entete));
    ecritLigneDansFichierLog(du_mois, texteNombreEnregistrements(wlk_.entete));
    // Each month reads its neighbours' boundary days itself: months on other
    // threads read the same files.
    convertitJours(cfg, run_.catalogue, mois, wlk_, *sorties_, du_mois, etape.messages, mois_.voisins);
    bilan = sorties_->termine();
  }
  fermeFichierWlk(wlk_);
  for (const std::string& annonce : bilan.annonces) etape.messages.sortie(annonce);
  etape.statut = bilan.statut;
  // One announcement per result file, but the ClimatIC sheet also announces
  // its missing days, and a database is one file whatever the kinds.
  fichiers_ = isTableApart(cfg.type_export) || cfg.format_export == FormatExport::sqlite ? 1 : bilan.annonces.size();
  return etape;
}

namespace {

void joins(EtapeMois& tout, EtapeMois&& etape) {
  ajoute(tout.messages, etape.messages);
  tout.journal += etape.journal;
  tout.statut = std::move(etape.statut);
}

}  // namespace

BilanConversionMois convertitMois(const ContexteConversion& run, const MoisAConvertir& mois,
                                  const JournalTraitement& journal) {
  BilanConversionMois bilan;
  ConversionMois conversion(run, mois);
  joins(bilan.etape, conversion.lis(journal));
  if (!bilan.etape.statut) return bilan;
  bilan.enregistrements = conversion.enregistrements();
  joins(bilan.etape, conversion.ouvre());
  if (!bilan.etape.statut) return bilan;
  joins(bilan.etape, conversion.convertit(journal));
  if (!bilan.etape.statut) return bilan;
  bilan.fichiers = conversion.fichiers();
  for (const SorteDonnees s : {SorteDonnees::wdata, SorteDonnees::resume1, SorteDonnees::resume2,
                               SorteDonnees::resume3, SorteDonnees::resume123})
    bilan.noms[static_cast<std::size_t>(s)] = conversion.nomFinal(s);
  return bilan;
}

}  // namespace brumex
