// The report's rows go through the writer of the run's format as they come;
// a failure leaves no result behind (the database keeps its earlier months).
#include "conversion/quality_report.h"

#include <memory>

#include "writers/csv_writer.h"
#include "writers/html_writer.h"
#include "writers/json_writer.h"
#include "conversion/output_files.h"
#include "writers/sql_writer.h"
#include "databases/sqlite_writer.h"
#include "writers/writer_settings.h"
#include "writers/xml_writer.h"
#include "writers/document_text.h"
#include "station/wlk_file.h"

namespace brumex {

namespace {

// The rows builder's receiver in front of one writer: the first failure
// is kept, the rows after it are dropped.
class SortieVersEcrivain final : public SortieLignes {
 public:
  explicit SortieVersEcrivain(EcrivainLignes& ecrivain) : ecrivain_(ecrivain) {}
  bool attend(SorteDonnees sorte) const override { return sorte == SorteDonnees::qualite; }
  void recoit(const LigneTypee& ligne) override {
    if (!statut) return;
    statut = ecrivain_.ligne(ligne);
    ++lignes;
  }
  Statut statut;
  std::size_t lignes = 0;

 private:
  EcrivainLignes& ecrivain_;
};

std::unique_ptr<EcrivainLignes> ecrivainDuFormat(FormatExport format, FichierResultat& f,
                                                 const ReglagesEcriture& r) {
  switch (format) {
    case FormatExport::csv: return std::make_unique<EcrivainCsv>(f, r);
    case FormatExport::sql: return std::make_unique<EcrivainSql>(f, r);
    case FormatExport::html: return std::make_unique<EcrivainHtml>(f, r);
    case FormatExport::json: return std::make_unique<EcrivainJson>(f.fichier, f.nom);
    case FormatExport::xml: return std::make_unique<EcrivainXml>(f.fichier, f.nom);
    default: return nullptr;
  }
}

Statut ecritRapport(const ConfigTraitement& cfg, const PeriodeMois& periode, FichierWlk& fichier,
                    DescriptionTable& table, EcrivainLignes& ecrivain, bool avec_cloture, BilanQualite& qualite) {
  Statut s = ecrivain.debut(table);
  if (!s) return s;
  SortieVersEcrivain sortie(ecrivain);
  sortie.station = table.station;
  qualite = ecritLignesQualite(cfg, periode, fichier, sortie, avec_cloture);
  if (!sortie.statut) return sortie.statut;
  return ecrivain.fin(BilanTable{0, sortie.lignes});
}

DescriptionTable tableDuRapport(const ConfigTraitement& cfg, const PeriodeMois& periode) {
  DescriptionTable table = decritTableQualite(cfg, periode);
  const FuseauHoraire utc = FuseauHoraire::utc();
  const FuseauHoraire& horloge = cfg.wlk_en_utc ? utc : cfg.fuseau;
  table.debut_periode = dateHeureIso(periode.date_debut, horloge);
  table.fin_periode = dateHeureIso(periode.date_fin, horloge);
  table.fuseau = nomDuFuseau(cfg);
  return table;
}

std::string annonce(std::string_view lieu, const std::string& nom) {
  return "\nLes " + std::string(libelleType(TypeExport::qualite)) + " sont enregistrees dans " + std::string(lieu) +
         " " + nom + " !!\n";
}

BilanSorties exporteFichier(const ConfigTraitement& cfg, const PeriodeMois& periode, FichierWlk& fichier,
                            const std::string& horodatage, BilanQualite& qualite) {
  BilanSorties bilan;
  FichierResultat res;
  bilan.statut = ouvreResultat(res, nomFichierQualite(cfg, periode));
  if (!bilan.statut) return bilan;
  DescriptionTable table = tableDuRapport(cfg, periode);
  const ReglagesEcriture reglages = reglagesEcriture(cfg, horodatage);
  std::unique_ptr<EcrivainLignes> ecrivain = ecrivainDuFormat(cfg.format_export, res, reglages);
  if (ecrivain == nullptr) {
    abandonneResultat(res);
    bilan.statut = Statut::echec("Erreur : le rapport de qualite ne s'ecrit pas au format " +
                                 std::string(nomFormat(cfg.format_export)) + ".\n");
    return bilan;
  }
  // Without a database key to respect, the closing rows follow the days.
  bilan.statut = ecritRapport(cfg, periode, fichier, table, *ecrivain, cfg.format_export != FormatExport::sql,
                              qualite);
  ecrivain.reset();
  if (!bilan.statut) {
    abandonneResultat(res);
    return bilan;
  }
  bilan.statut = termineResultat(res);
  if (bilan.statut) bilan.annonces.push_back(annonce("le fichier", res.nom));
  return bilan;
}

// The month in one transaction: a failure leaves the database as it was.
BilanSorties exporteBase(const ConfigTraitement& cfg, const PeriodeMois& periode, FichierWlk& fichier,
                         BilanQualite& qualite) {
  BilanSorties bilan;
  DescriptionTable table = tableDuRapport(cfg, periode);
  const std::string nom = nomBaseSqlite(cfg);
  SessionSqlite session;
  Statut s = session.ouvre(nom, insertionSqlite(cfg), {table});
  if (s) s = session.debutMois();
  if (s) {
    const std::unique_ptr<EcrivainLignes> ecrivain = session.ecrivain();
    s = ecritRapport(cfg, periode, fichier, table, *ecrivain, false, qualite);
  }
  if (s) s = session.finMois();
  if (s) s = session.ferme();
  if (!s) (void)session.abandonneMois();
  bilan.statut = s;
  if (s) bilan.annonces.push_back(annonce("la base", nom));
  return bilan;
}

}  // namespace

std::string nomFichierQualite(const ConfigTraitement& cfg, const PeriodeMois& periode) {
  if (cfg.format_export == FormatExport::sqlite) return nomBaseSqlite(cfg);
  std::string nom = cfg.repertoire_destination + "/";
  if (cfg.avec_id_station) {
    std::string station = coupeIdStation(cfg.id_station);
    for (char& c : station)
      if (c == '/' || c == '\\') c = '_';
    nom += station + "_";
  }
  return nom + periode.annee + "-" + periode.mois + "_qualite." + std::string(nomFormat(cfg.format_export));
}

BilanSorties exporteQualite(const ConfigTraitement& cfg, const PeriodeMois& periode, FichierWlk& fichier,
                            const std::string& horodatage, BilanQualite& qualite) {
  BilanSorties bilan = cfg.format_export == FormatExport::sqlite ? exporteBase(cfg, periode, fichier, qualite)
                                                                 : exporteFichier(cfg, periode, fichier, horodatage, qualite);
  fermeFichierWlk(fichier);
  if (bilan.statut) bilan.annonces.push_back(ligneConsoleQualite(periode, qualite));
  return bilan;
}

}  // namespace brumex
