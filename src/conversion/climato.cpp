// The month's climatological table written by the ordinary writers: the
// closing rows follow the daily rows in the same table, their label in the
// date column. SQL and SQLite tables keep to their key (station, day): the
// closing rows go to a second table, <table>_BILAN, keyed by (station,
// mois, ligne), where every value column keeps its type.
#include "conversion/climato.h"

#include <cstdlib>
#include <deque>
#include <memory>

#include "base/text.h"
#include "writers/document_text.h"
#include "conversion/output_files.h"
#include "writers/row_writer.h"
#include "databases/sqlite_writer.h"
#include "writers/writer_settings.h"
#include "rows/climato_rows.h"
#include "base/time_base.h"

namespace brumex {

namespace {

// A chart reads the month's means from them.
bool avecLignesDeBilan(FormatExport format) {
  // False for the two formats where ecritBilanDuMois writes these rows. A format added on one side
  // has to be added on the other, or its closing rows come twice or not at all.
  return format != FormatExport::sql && format != FormatExport::sqlite;
}

// Writes debut, one row per day held in m.jours, the closing rows where the format takes them,
// then fin. A failure stops the rows and skips fin; its status goes back to the caller, which
// abandons the output.
Statut ecritTable(const ReglagesConversion& cfg, const MoisClimato& m, const DescriptionTable& table,
                  EcrivainLignes& ecrivain) {
  Statut s = ecrivain.debut(table);
  LigneTypee ligne;
  std::size_t lignes = 0;
  for (const JourneeClimato& j : m.jours) {
    if (!s) break;
    ligneJourneeClimato(ligne, j, cfg.lignes, table.station, m.annee, m.mois,
                        instantLocal(cfg.fuseau, m.annee, m.mois, j.jour, 0, 0));
    s = ecrivain.ligne(ligne);
    ++lignes;
  }
  if (s && avecLignesDeBilan(cfg.format_export)) {
    // A deque leaves its elements in place as others are added at its end, so references to
    // earlier texts stay valid. It is declared outside the loop so that it outlives the rows.
    std::deque<std::string> textes;
    for (const LigneTypee& l : lignesBilanClimato(m.bilan, cfg.lignes, table, textes)) {
      s = ecrivain.ligne(l);
      if (!s) break;
      ++lignes;
    }
  }
  if (s) s = ecrivain.fin(BilanTable{0, lignes});
  return s;
}

// The closing rows are first built for the daily table (table), then ligneDeTableBilan turns each
// into a row of the table they are written to (bilan). They all share one mois field, the month's
// first day at 00:00 on the station clock.
Statut ecritBilanDuMois(const ReglagesConversion& cfg, const MoisClimato& m, const DescriptionTable& table,
                        const DescriptionTable& bilan, EcrivainLignes& ecrivain) {
  Statut s = ecrivain.debut(bilan);
  std::deque<std::string> textes;
  const Champ mois = Champ::date(m.annee, m.mois, 1, instantLocal(cfg.fuseau, m.annee, m.mois, 1, 0, 0));
  LigneTypee sortie;
  std::size_t lignes = 0;
  for (const LigneTypee& l : lignesBilanClimato(m.bilan, cfg.lignes, table, textes)) {
    if (!s) break;
    ligneDeTableBilan(sortie, l, table, mois, m.bilan.regle_3_5);
    s = ecrivain.ligne(sortie);
    ++lignes;
  }
  if (s) s = ecrivain.fin(BilanTable{0, lignes});
  return s;
}

// The clock the documents' bounds are readings of: UTC for files kept in UTC.
FuseauHoraire horloge(const ReglagesConversion& cfg) { return cfg.wlk_en_utc ? FuseauHoraire::utc() : cfg.fuseau; }

// The bounds start as calendar texts: annee 2016 and mois 02 give 201602010000 and, with 29 days,
// 201602292400, the midnight that ends the month. Both are read on the clock that horloge picks,
// while the zone's name comes from nomDuFuseau.
DescriptionTable tableDuMois(const ReglagesConversion& cfg, const PeriodeMois& periode) {
  DescriptionTable table = decritTableClimato(cfg.lignes, periode);
  table.debut_periode = dateHeureIso(periode.annee + periode.mois + "010000", horloge(cfg));
  char fin[16];
  std::snprintf(fin, sizeof fin, "%02d2400",
                dernierJourDuMois(std::atoi(periode.annee.c_str()), std::atoi(periode.mois.c_str())));
  table.fin_periode = dateHeureIso(periode.annee + periode.mois + fin, horloge(cfg));
  table.fuseau = nomDuFuseau(cfg);
  return table;
}

std::string texteSucces(TypeExport type, const std::string& lieu, const std::string& nom) {
  return "\nLes " + std::string(libelleType(type)) + " sont enregistrees dans " + lieu + " " + nom + " !!\n";
}

}  // namespace

std::string nomFichierClimato(const ReglagesConversion& cfg, const std::string& annee, const std::string& mois) {
  return nomFichierClimato(reglagesNoms(cfg), annee, mois);
}

BilanSorties exporteClimato(const ReglagesConversion& cfg, const PeriodeMois& periode, FichierWlk& fichier,
                            const std::string& chemin_precedent, const std::string& chemin_suivant) {
  const int annee = std::atoi(periode.annee.c_str()), mois = std::atoi(periode.mois.c_str());
  // The whole month is read into m before any result is opened, and its messages are announced
  // even if the writing then fails.
  const MoisClimato m = litMoisClimato(cfg.lignes, fichier, annee, mois, chemin_precedent, chemin_suivant);
  BilanSorties bilan;
  for (const Message& message : m.messages.liste()) bilan.annonces.push_back(message.texte);
  const DescriptionTable table = tableDuMois(cfg, periode);
  const DescriptionTable table_bilan = decritTableBilan(table);
  if (cfg.format_export == FormatExport::sqlite) {
    const std::string nom = nomBaseSqlite(cfg);
    SessionSqlite session;
    Statut s = session.ouvre(nom, insertionSqlite(cfg), {table, table_bilan});
    // Both tables are written between one debutMois and one finMois, so a failure in the closing
    // rows also gives up the daily rows.
    if (s) s = session.debutMois();
    if (s) {
      const std::unique_ptr<EcrivainLignes> ecrivain = session.ecrivain();
      s = ecritTable(cfg, m, table, *ecrivain);
    }
    if (s) {
      // A second writer, made once the first is destroyed: each takes one table from debut to fin.
      const std::unique_ptr<EcrivainLignes> ecrivain = session.ecrivain();
      s = ecritBilanDuMois(cfg, m, table, table_bilan, *ecrivain);
    }
    if (s) s = session.finMois();
    if (s) s = session.ferme();
    // The result of abandonneMois is dropped so that s keeps the first failure, the one to report.
    if (!s) (void)session.abandonneMois();
    bilan.statut = s;
    if (s) bilan.annonces.push_back(texteSucces(TypeExport::climato, "la base", nom));
    return bilan;
  }
  FichierResultat res;
  bilan.statut = ouvreResultat(res, nomFichierClimato(cfg, periode.annee, periode.mois));
  if (!bilan.statut) return bilan;
  // Made once for both writers of an SQL result, so that they get the same time.
  const ReglagesEcriture reglages = reglagesEcriture(cfg.sortie, getUTCsysteme(1));
  const std::unique_ptr<EcrivainLignes> ecrivain = creeEcrivain(cfg.format_export, res, reglages);
  bilan.statut = ecritTable(cfg, m, table, *ecrivain);
  // sqlite has returned above and the remaining formats got their closing rows from ecritTable, so
  // only sql adds the second table to the same file.
  if (bilan.statut && cfg.format_export == FormatExport::sql) {
    const std::unique_ptr<EcrivainLignes> ecrivain_bilan = creeEcrivain(cfg.format_export, res, reglages);
    bilan.statut = ecritBilanDuMois(cfg, m, table, table_bilan, *ecrivain_bilan);
  }
  if (!bilan.statut) {
    abandonneResultat(res);
    return bilan;
  }
  bilan.statut = termineResultat(res);
  if (bilan.statut) bilan.annonces.push_back(texteSucces(TypeExport::climato, "le fichier", res.nom));
  return bilan;
}

// Each pointer in mois is dereferenced without a test, so none may be null. The rows follow the
// order of the vector. An empty vector still gives a table, opened and closed with 0 rows.
BilanSorties exporteClimatoAnnuel(const ReglagesConversion& cfg, int annee, const std::vector<const MoisClimato*>& mois) {
  BilanSorties bilan;
  std::string liste;
  std::vector<BilanClimato> bilans;
  for (const MoisClimato* m : mois) {
    char texte[16];
    // The fixed width matters: an entry takes 7 characters and its separator 2, so row n finds its
    // month at n * 9 in liste. In "2017-01, 2017-02" row 1 starts at 9 and reads 2017-02. The
    // modulos keep the year to 4 digits and the month to 2.
    std::snprintf(texte, sizeof texte, "%04d-%02d", m->annee % 10000, m->mois % 100);
    liste += (liste.empty() ? "" : ", ") + std::string(texte);
    bilans.push_back(m->bilan);
  }
  const bool fr = cfg.locale == 'f';
  // The title says which months the table holds: a year in progress holds
  // the months up to the current one.
  DescriptionTable table =
      decritTableClimatoAnnuel(cfg.lignes, annee, (fr ? "annee " : "year ") + std::to_string(annee) + " (" + liste + ")");
  char debut[16], fin[16];
  // The bounds span the whole year even when mois holds only part of it: 2017 gives 201701010000
  // to 201712312400.
  std::snprintf(debut, sizeof debut, "%04d01010000", annee % 10000);
  std::snprintf(fin, sizeof fin, "%04d12312400", annee % 10000);
  table.debut_periode = dateHeureIso(debut, horloge(cfg));
  table.fin_periode = dateHeureIso(fin, horloge(cfg));
  table.fuseau = nomDuFuseau(cfg);
  const bool base = cfg.format_export == FormatExport::sqlite || cfg.format_export == FormatExport::sql;
  // A chart places its rows by their date: each month at its first day.
  const bool par_date = base || cfg.format_export == FormatExport::svg;
  // Declared ahead of both lambdas, which add to it by reference, so the texts last until the
  // function returns.
  std::deque<std::string> textes;
  const auto ecrit = [&](EcrivainLignes& ecrivain) {
    Statut s = ecrivain.debut(table);
    LigneTypee ligne;
    std::size_t lignes = 0;
    for (const MoisClimato* m : mois) {
      if (!s) break;
      // In a database the month is its first day, the table's key; a file
      // shows it as AAAA-MM.
      const Champ debut_ligne =
          par_date ? Champ::date(m->annee, m->mois, 1, instantLocal(cfg.fuseau, m->annee, m->mois, 1, 0, 0))
               : Champ::deTexte(textes.emplace_back(liste.substr(static_cast<std::size_t>(lignes) * 9, 7)));
      ligneBilanClimato(ligne, m->bilan, cfg.lignes, table.station, debut_ligne, textes);
      s = ecrivain.ligne(ligne);
      ++lignes;
    }
    // Rows placed by date get no year's row here: the two database formats have it from
    // ecritBilan, an svg chart has none.
    if (s && !par_date && !mois.empty()) {
      ligneBilanClimato(ligne, bilanDeLAnnee(bilans, seuilsClimato(cfg.lignes)), cfg.lignes, table.station,
                        Champ::deTexte(textes.emplace_back(fr ? "Annee" : "Year")), textes);
      s = ecrivain.ligne(ligne);
      ++lignes;
    }
    if (s) s = ecrivain.fin(BilanTable{0, lignes});
    return s;
  };
  // In a database the year's row goes to <table>_BILAN, its mois the
  // year's first day.
  const DescriptionTable table_bilan = decritTableBilan(table);
  const auto ecritBilan = [&](EcrivainLignes& ecrivain) {
    Statut s = ecrivain.debut(table_bilan);
    std::size_t lignes = 0;
    // Without months there is no year to sum up: the table is still opened and closed, with 0
    // rows.
    if (s && !mois.empty()) {
      const Champ premier = Champ::date(annee, 1, 1, instantLocal(cfg.fuseau, annee, 1, 1, 0, 0));
      LigneTypee ligne, sortie;
      ligneBilanClimato(ligne, bilanDeLAnnee(bilans, seuilsClimato(cfg.lignes)), cfg.lignes, table.station,
                        Champ::deTexte(textes.emplace_back(fr ? "Annee" : "Year")), textes);
      ligneDeTableBilan(sortie, ligne, table, premier, false);
      s = ecrivain.ligne(sortie);
      ++lignes;
    }
    if (s) s = ecrivain.fin(BilanTable{0, lignes});
    return s;
  };
  if (cfg.format_export == FormatExport::sqlite) {
    const std::string nom = nomBaseSqlite(cfg);
    SessionSqlite session;
    Statut s = session.ouvre(nom, insertionSqlite(cfg), {table, table_bilan});
    if (s) s = session.debutMois();
    if (s) {
      const std::unique_ptr<EcrivainLignes> ecrivain = session.ecrivain();
      s = ecrit(*ecrivain);
    }
    if (s) {
      const std::unique_ptr<EcrivainLignes> ecrivain = session.ecrivain();
      s = ecritBilan(*ecrivain);
    }
    if (s) s = session.finMois();
    if (s) s = session.ferme();
    if (!s) (void)session.abandonneMois();
    bilan.statut = s;
    if (s) bilan.annonces.push_back(texteSucces(TypeExport::climato_annuel, "la base", nom));
    return bilan;
  }
  FichierResultat res;
  bilan.statut = ouvreResultat(res, nomFichierClimato(cfg, std::to_string(annee), ""));
  if (!bilan.statut) return bilan;
  const ReglagesEcriture reglages = reglagesEcriture(cfg.sortie, getUTCsysteme(1));
  const std::unique_ptr<EcrivainLignes> ecrivain = creeEcrivain(cfg.format_export, res, reglages);
  bilan.statut = ecrit(*ecrivain);
  // base can only mean sql here, sqlite having returned above. The first writer has already run
  // its fin, so the two tables follow each other in the file.
  if (bilan.statut && base) {
    const std::unique_ptr<EcrivainLignes> ecrivain_bilan = creeEcrivain(cfg.format_export, res, reglages);
    bilan.statut = ecritBilan(*ecrivain_bilan);
  }
  if (!bilan.statut) {
    abandonneResultat(res);
    return bilan;
  }
  // The success line waits for termineResultat, since ending the file can itself fail.
  bilan.statut = termineResultat(res);
  if (bilan.statut) bilan.annonces.push_back(texteSucces(TypeExport::climato_annuel, "le fichier", res.nom));
  return bilan;
}

}  // namespace brumex
