// The ClimatIC sheet's result: the rows builder in front of the sheet's own
// CSV writer, or of the database writer, which stores them as any other
// table.
#include "conversion/climatic.h"

#include <memory>

#include "base/text.h"
#include "conversion/output_files.h"
#include "databases/sqlite_writer.h"
#include "writers/climatic_writer.h"
#include "writers/row_format.h"
#include "writers/writer_sink.h"

namespace brumex {

namespace {

// Every day of the month through the writer, between its debut() and fin().
Statut ecritLesJours(const ReglagesClimatic& reglages, const PeriodeMois& periode, FichierWlk& fichier,
                     const DescriptionTable& table, EcrivainLignes& ecrivain, std::vector<std::string>& annonces) {
  // The order is fixed: debut, the rows, then fin with the row count, and fin is reached only when
  // the sink holds no failure. After a failure the caller has to discard the output.
  Statut s = ecrivain.debut(table);
  if (!s) return s;
  SortieVersEcrivain sortie(ecrivain, SorteDonnees::climatic);
  Messages messages;
  (void)ecritLignesClimatic(reglages, periode, fichier, sortie, messages);
  // The messages are handed on before the sink's status is looked at, so they are kept even when a
  // write failed. The failure itself comes from sortie.statut, which is why the builder's own
  // result is dropped.
  for (const Message& m : messages.liste()) annonces.push_back(m.texte);
  if (!sortie.statut) return sortie.statut;
  return ecrivain.fin(BilanTable{0, sortie.lignes});
}

BilanSorties exporteFeuilleCsv(const ReglagesConversion& cfg, const PeriodeMois& periode, FichierWlk& fichier) {
  BilanSorties bilan;
  FichierResultat res;
  bilan.statut = ouvreResultat(res, nomFichierClimatic(cfg, periode));
  if (!bilan.statut) return bilan;
  const ReglagesClimatic reglages = reglagesClimatic(cfg);
  const DescriptionTable table = decritTableClimatic(reglages, periode);
  ContexteExport ctx;
  prepareValeurManquante(ctx, cfg.sortie);
  EcrivainClimatic ecrivain(res.fichier, std::move(ctx));
  bilan.statut = ecritLesJours(reglages, periode, fichier, table, ecrivain, bilan.annonces);
  // The result file is open from here on, so each exit passes through abandonneResultat or
  // termineResultat; the success line is added only once termineResultat has succeeded.
  if (!bilan.statut) {
    abandonneResultat(res);
    return bilan;
  }
  bilan.statut = termineResultat(res);
  if (bilan.statut) bilan.annonces.push_back("\nLe fichier ClimatIC est termine: " + res.nom + "\n");
  return bilan;
}

// The month in one transaction: a failure leaves the database as it was.
BilanSorties exporteFeuilleBase(const ReglagesConversion& cfg, const PeriodeMois& periode, FichierWlk& fichier) {
  BilanSorties bilan;
  const ReglagesClimatic reglages = reglagesClimatic(cfg);
  const DescriptionTable table = decritTableClimatic(reglages, periode);
  const std::string nom = nomBaseSqlite(cfg);
  SessionSqlite session;
  // s chains the steps: after the first failure the remaining ones are skipped and control falls
  // to abandonneApres with that failure.
  Statut s = session.ouvre(nom, insertionSqlite(cfg), {table});
  if (s) s = session.debutMois();
  if (s) {
    // The writer lives only in this block, so it is destroyed before finMois and ferme run on the
    // session.
    const std::unique_ptr<EcrivainLignes> ecrivain = session.ecrivain();
    s = ecritLesJours(reglages, periode, fichier, table, *ecrivain, bilan.annonces);
  }
  if (s) s = session.finMois();
  if (s) s = session.ferme();
  // abandonneApres takes the failure and returns the status to report, which replaces it.
  if (!s) s = session.abandonneApres(std::move(s));
  bilan.statut = s;
  if (s)
    bilan.annonces.push_back("\nLes " + std::string(libelleType(TypeExport::climatic)) +
                             " sont enregistrees dans la base " + nom + " !!\n");
  return bilan;
}

}  // namespace

std::string nomFichierClimatic(const ReglagesConversion& cfg, const PeriodeMois& periode) {
  return nomFichierClimatic(reglagesNoms(cfg), periode);
}

ReglagesClimatic reglagesClimatic(const ReglagesConversion& cfg) {
  ReglagesClimatic r;
  r.avec_station = cfg.avec_id_station;
  // Without a station column r.station keeps its default; otherwise it holds the identifier cut to
  // the results' limit.
  if (cfg.avec_id_station) r.station = coupeIdStation(cfg.id_station);
  r.nom_table = cfg.sql_table_climatic;
  r.fuseau = cfg.fuseau;
  r.unite_precipitation = cfg.lignes.colonnes.unite_precipitation;
  r.locale = cfg.locale;
  return r;
}

// Any format other than sqlite gives the CSV file. Both ways send their rows through ecritLesJours
// and differ in what a failure undoes: the result file, or the month's transaction.
BilanSorties exporteClimatic(const ReglagesConversion& cfg, const PeriodeMois& periode, FichierWlk& fichier) {
  return cfg.format_export == FormatExport::sqlite ? exporteFeuilleBase(cfg, periode, fichier)
                                                   : exporteFeuilleCsv(cfg, periode, fichier);
}

}  // namespace brumex
