// The report's rows go through the writer of the run's format as they come;
// a failure leaves no result behind (the database keeps its earlier months).
// A database keys its rows by day: the closing rows, which have none, go
// to a table of their own (<table>_BILAN) keyed by month and row kind.
#include "conversion/quality_report.h"

#include <deque>
#include <memory>
#include <vector>

#include "base/text.h"
#include "base/time_base.h"

#include "writers/csv_writer.h"
#include "writers/html_writer.h"
#include "writers/json_writer.h"
#include "conversion/output_files.h"
#include "writers/sql_writer.h"
#include "databases/sqlite_writer.h"
#include "writers/writer_settings.h"
#include "writers/xml_writer.h"
#include "writers/document_text.h"

namespace brumex {

namespace {

// The closing rows kept for the table of their own, with copies of their
// texts (the builder's texts do not outlive it).
struct LignesDeCloture {
  std::size_t indice_date = 0;  // the date column's place in a row
  std::vector<LigneTypee> lignes;
  std::deque<std::string> textes;

  void garde(const LigneTypee& ligne) {
    LigneTypee& copie = lignes.emplace_back(ligne);
    for (Champ& c : copie.champs) {
      if (c.genre != GenreChamp::texte) continue;
      c.texte = textes.emplace_back(c.texte);
    }
  }
};

// The rows builder's receiver in front of one writer: the first failure
// is kept, the rows after it are dropped. With `cloture`, the rows without
// a day go there instead of to the writer.
class SortieVersEcrivain final : public SortieLignes {
 public:
  SortieVersEcrivain(EcrivainLignes& ecrivain, LignesDeCloture* cloture) : ecrivain_(ecrivain), cloture_(cloture) {}
  bool attend(SorteDonnees sorte) const override { return sorte == SorteDonnees::qualite; }
  void recoit(const LigneTypee& ligne) override {
    if (!statut) return;
    if (cloture_ != nullptr && cloture_->indice_date < ligne.champs.size() &&
        ligne.champs[cloture_->indice_date].genre == GenreChamp::manquant) {
      cloture_->garde(ligne);
      return;
    }
    statut = ecrivain_.ligne(ligne);
    ++lignes;
  }
  Statut statut;
  std::size_t lignes = 0;

 private:
  EcrivainLignes& ecrivain_;
  LignesDeCloture* cloture_;
};

std::size_t indiceDate(const DescriptionTable& table) {
  for (std::size_t i = 0; i < table.colonnes.size(); ++i)
    if (table.colonnes[i].role == RoleColonne::date) return i;
  return 0;
}

// The closing rows' table: the day column becomes the month (its first
// day), and the row kind joins it in the key.
DescriptionTable tableBilan(const DescriptionTable& table) {
  DescriptionTable b = table;
  b.nom_table = table.nom_table + "_BILAN";
  for (DescriptionColonne& c : b.colonnes) {
    if (c.role == RoleColonne::date) c.nom = "mois";
    if (c.role == RoleColonne::valeur && c.nom == "ligne") {
      c.cle = true;
      c.type_sql = "varchar(40) NOT NULL";
    }
  }
  return b;
}

Statut ecritCloture(const ReglagesConversion& cfg, const PeriodeMois& periode, const DescriptionTable& bilan,
                    LignesDeCloture& cloture, EcrivainLignes& ecrivain) {
  Statut s = ecrivain.debut(bilan);
  const int annee = std::stoi(periode.annee), mois = std::stoi(periode.mois);
  const Champ premier = Champ::date(annee, mois, 1, instantLocal(cfg.fuseau, annee, mois, 1, 0, 0));
  for (LigneTypee& l : cloture.lignes) {
    if (!s) return s;
    l.champs[cloture.indice_date] = premier;
    s = ecrivain.ligne(l);
  }
  if (s) s = ecrivain.fin(BilanTable{0, cloture.lignes.size()});
  return s;
}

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

// `cloture`: where the closing rows go (null: after the day rows).
Statut ecritRapport(const ReglagesConversion& cfg, const PeriodeMois& periode, FichierWlk& fichier,
                    DescriptionTable& table, EcrivainLignes& ecrivain, LignesDeCloture* cloture,
                    BilanQualite& qualite) {
  Statut s = ecrivain.debut(table);
  if (!s) return s;
  if (cloture != nullptr) cloture->indice_date = indiceDate(table);
  SortieVersEcrivain sortie(ecrivain, cloture);
  sortie.station = table.station;
  qualite = ecritLignesQualite(cfg.lignes, periode, fichier, sortie, true);
  if (!sortie.statut) return sortie.statut;
  return ecrivain.fin(BilanTable{0, sortie.lignes});
}

DescriptionTable tableDuRapport(const ReglagesConversion& cfg, const PeriodeMois& periode) {
  DescriptionTable table = decritTableQualite(cfg.lignes, periode);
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

BilanSorties exporteFichier(const ReglagesConversion& cfg, const PeriodeMois& periode, FichierWlk& fichier,
                            const std::string& horodatage, BilanQualite& qualite) {
  BilanSorties bilan;
  FichierResultat res;
  bilan.statut = ouvreResultat(res, nomFichierQualite(cfg, periode));
  if (!bilan.statut) return bilan;
  DescriptionTable table = tableDuRapport(cfg, periode);
  const ReglagesEcriture reglages = reglagesEcriture(cfg.sortie, horodatage);
  std::unique_ptr<EcrivainLignes> ecrivain = ecrivainDuFormat(cfg.format_export, res, reglages);
  if (ecrivain == nullptr) {
    abandonneResultat(res);
    bilan.statut = Statut::echec("Erreur : le rapport de qualite ne s'ecrit pas au format " +
                                 std::string(nomFormat(cfg.format_export)) + ".\n");
    return bilan;
  }
  // Without a database key to respect, the closing rows follow the days;
  // in SQL they go to the closing rows' table, after the day rows' one.
  const bool sql = cfg.format_export == FormatExport::sql;
  LignesDeCloture cloture;
  bilan.statut = ecritRapport(cfg, periode, fichier, table, *ecrivain, sql ? &cloture : nullptr, qualite);
  ecrivain.reset();
  if (bilan.statut && sql) {
    ecrivain = ecrivainDuFormat(cfg.format_export, res, reglages);
    bilan.statut = ecritCloture(cfg, periode, tableBilan(table), cloture, *ecrivain);
    ecrivain.reset();
  }
  if (!bilan.statut) {
    abandonneResultat(res);
    return bilan;
  }
  bilan.statut = termineResultat(res);
  if (bilan.statut) bilan.annonces.push_back(annonce("le fichier", res.nom));
  return bilan;
}

// The month in one transaction: a failure leaves the database as it was.
BilanSorties exporteBase(const ReglagesConversion& cfg, const PeriodeMois& periode, FichierWlk& fichier,
                         BilanQualite& qualite) {
  BilanSorties bilan;
  DescriptionTable table = tableDuRapport(cfg, periode);
  const std::string nom = nomBaseSqlite(cfg);
  const DescriptionTable table_bilan = tableBilan(table);
  SessionSqlite session;
  Statut s = session.ouvre(nom, insertionSqlite(cfg), {table, table_bilan});
  if (s) s = session.debutMois();
  LignesDeCloture cloture;
  if (s) {
    const std::unique_ptr<EcrivainLignes> ecrivain = session.ecrivain();
    s = ecritRapport(cfg, periode, fichier, table, *ecrivain, &cloture, qualite);
  }
  if (s) {
    const std::unique_ptr<EcrivainLignes> ecrivain = session.ecrivain();
    s = ecritCloture(cfg, periode, table_bilan, cloture, *ecrivain);
  }
  if (s) s = session.finMois();
  if (s) s = session.ferme();
  if (!s) (void)session.abandonneMois();
  bilan.statut = s;
  if (s) bilan.annonces.push_back(annonce("la base", nom));
  return bilan;
}

}  // namespace

std::string nomFichierQualite(const ReglagesConversion& cfg, const PeriodeMois& periode) {
  return nomFichierQualite(reglagesNoms(cfg), periode);
}

BilanSorties exporteQualite(const ReglagesConversion& cfg, const PeriodeMois& periode, FichierWlk& fichier,
                            const std::string& horodatage, BilanQualite& qualite) {
  BilanSorties bilan = cfg.format_export == FormatExport::sqlite ? exporteBase(cfg, periode, fichier, qualite)
                                                                 : exporteFichier(cfg, periode, fichier, horodatage, qualite);
  if (bilan.statut) bilan.annonces.push_back(ligneConsoleQualite(periode, qualite));
  return bilan;
}

}  // namespace brumex
