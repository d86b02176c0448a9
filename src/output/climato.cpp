// The month's climatological table written by the ordinary writers: the
// closing rows follow the daily rows in the same table, their label in the
// date column. SQL and SQLite tables keep to their key (station, day): they
// take the daily rows only.
#include "output/climato.h"

#include <cstdlib>
#include <deque>
#include <memory>

#include "output/document_text.h"
#include "output/output_files.h"
#include "output/row_writer.h"
#include "output/sqlite_writer.h"
#include "output/writer_settings.h"
#include "rows/climato_rows.h"
#include "base/time_base.h"

namespace brumex {

namespace {

// The formats refused here receive the daily rows only. For sql and sqlite a closing row has no
// day to put in the key; svg is left out by the same test.
bool avecLignesDeBilan(FormatExport format) {
  return format != FormatExport::sql && format != FormatExport::sqlite && format != FormatExport::svg;
}

// Drives one writer through debut, the rows and fin, carrying the first failure in s: after it no
// further row is written and fin is not called. The count given to fin covers daily and closing
// rows, so 30 days and 4 closing rows give 34.
Statut ecritTable(const ConfigTraitement& cfg, const MoisClimato& m, const DescriptionTable& table,
                  EcrivainLignes& ecrivain) {
  Statut s = ecrivain.debut(table);
  LigneTypee ligne;
  std::size_t lignes = 0;
  for (const JourneeClimato& j : m.jours) {
    if (!s) break;
    ligneJourneeClimato(ligne, j, cfg, table.station, m.annee, m.mois,
                        instantLocal(cfg.fuseau, m.annee, m.mois, j.jour, 0, 0));
    s = ecrivain.ligne(ligne);
    ++lignes;
  }
  if (s && avecLignesDeBilan(cfg.format_export)) {
    // The deque is declared outside the loop so that the texts it receives outlive the rows being
    // written; growing it at its ends does not move the strings it already holds.
    std::deque<std::string> textes;
    for (const LigneTypee& l : lignesBilanClimato(m.bilan, cfg, table, textes)) {
      s = ecrivain.ligne(l);
      if (!s) break;
      ++lignes;
    }
  }
  if (s) s = ecrivain.fin(BilanTable{0, lignes});
  return s;
}

// The clock the documents' bounds are readings of: UTC for files kept in UTC.
FuseauHoraire horloge(const ConfigTraitement& cfg) { return cfg.wlk_en_utc ? FuseauHoraire::utc() : cfg.fuseau; }

// The period ends at 24:00 of the last day, not at 00:00 of the next: February 2024 runs from
// 202402010000 to 202402292400. The year and month strings are joined as they stand, so the month
// needs its leading zero.
DescriptionTable tableDuMois(const ConfigTraitement& cfg, const PeriodeMois& periode) {
  DescriptionTable table = decritTableClimato(cfg, periode);
  table.debut_periode = dateHeureIso(periode.annee + periode.mois + "010000", horloge(cfg));
  char fin[16];
  std::snprintf(fin, sizeof fin, "%02d2400",
                dernierJourDuMois(std::atoi(periode.annee.c_str()), std::atoi(periode.mois.c_str())));
  table.fin_periode = dateHeureIso(periode.annee + periode.mois + fin, horloge(cfg));
  table.fuseau = nomDuFuseau(cfg);
  return table;
}

std::string texteSucces(const std::string& lieu, const std::string& nom) {
  return "\nLes " + std::string(libelleType(TypeExport::climato)) + " sont enregistrees dans " + lieu + " " + nom +
         " !!\n";
}

}  // namespace

// Separators in the station id become underscores, otherwise the id would be taken as a directory.
// An empty month gives the name of a whole year, such as 2024_climato.csv instead of
// 2024-03_climato.csv.
std::string nomFichierClimato(const ConfigTraitement& cfg, const std::string& annee, const std::string& mois) {
  std::string nom = cfg.repertoire_destination + "/";
  if (cfg.avec_id_station) {
    std::string station = copieLimitee(cfg.id_station, kLimiteIdStation);
    for (char& c : station)
      if (c == '/' || c == '\\') c = '_';
    nom += station + "_";
  }
  return nom + annee + (mois.empty() ? "" : "-" + mois) + "_climato." + std::string(nomFormat(cfg.format_export));
}

BilanSorties exporteClimato(const ConfigTraitement& cfg, const PeriodeMois& periode, FichierWlk& fichier,
                            const std::string& chemin_precedent, const std::string& chemin_suivant) {
  const int annee = std::atoi(periode.annee.c_str()), mois = std::atoi(periode.mois.c_str());
  const MoisClimato m = litMoisClimato(cfg, fichier, annee, mois, chemin_precedent, chemin_suivant);
  // The month is held in m from here on, so the source can be closed before any output is opened
  // and no later return has to think of it.
  fermeFichierWlk(fichier);
  BilanSorties bilan;
  // The reading messages are added before anything is written, so they are shown even when the
  // export then fails.
  for (const Message& message : m.messages.liste()) bilan.annonces.push_back(message.texte);
  const DescriptionTable table = tableDuMois(cfg, periode);
  if (cfg.format_export == FormatExport::sqlite) {
    const std::string nom = nomBaseSqlite(cfg);
    SessionSqlite session;
    Statut s = session.ouvre(nom, insertionSqlite(cfg), {table});
    if (s) s = session.debutMois();
    if (s) {
      // The writer lives in this inner block and is destroyed before finMois and ferme act on the
      // session it came from.
      const std::unique_ptr<EcrivainLignes> ecrivain = session.ecrivain();
      s = ecritTable(cfg, m, table, *ecrivain);
    }
    if (s) s = session.finMois();
    if (s) s = session.ferme();
    // The result of giving up the month is dropped on purpose, so that bilan keeps the error that
    // caused it.
    if (!s) (void)session.abandonneMois();
    bilan.statut = s;
    if (s) bilan.annonces.push_back(texteSucces("la base", nom));
    return bilan;
  }
  FichierResultat res;
  bilan.statut = ouvreResultat(res, nomFichierClimato(cfg, periode.annee, periode.mois));
  if (!bilan.statut) return bilan;
  // The settings and the result file are declared before the writer because a writer such as
  // EcrivainCsv keeps references to both.
  const ReglagesEcriture reglages = reglagesEcriture(cfg, getUTCsysteme(1));
  const std::unique_ptr<EcrivainLignes> ecrivain = creeEcrivain(cfg.format_export, res, reglages);
  bilan.statut = ecritTable(cfg, m, table, *ecrivain);
  if (!bilan.statut) {
    abandonneResultat(res);
    return bilan;
  }
  bilan.statut = termineResultat(res);
  if (bilan.statut) bilan.annonces.push_back(texteSucces("le fichier", res.nom));
  return bilan;
}

}  // namespace brumex
