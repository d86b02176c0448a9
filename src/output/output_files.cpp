// Result files: names, scratch files, final assembly (single kinds and the
// combined resume123), closing messages and clean-up. Final files are
// written under a temporary name in the destination directory and renamed
// when complete; a write error removes the temporary file and stops the run.
#include "output/output_files.h"


#include <array>
#include <cerrno>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "output/headers.h"
#include "output/result_file.h"
#include "time/time_base.h"

namespace brumex {

namespace {

// The same values are spelled out in the error message of ouvreFichiersTemporaires, so a change
// here has to be made there too.
inline constexpr std::array<int, 15> kIntervallesWdata = {1,  2,  3,  5,   10,  15,  20, 30,
                                                          60, 120, 180, 240, 360, 720, 1440};

// Everything that differs between the single kinds.
struct SortieType {
  TypeExport type;
  EnteteExport* entete;
  std::string* nom_final;
  std::string* nom_tmp;
  // A pointer to the handle in ctx, not a copy: rouvreTmp clears it after closing, so the later
  // clean-up does not close the stream twice.
  std::FILE** tmp;
  const std::string* table;
  const std::string* cle;
};

// The result points into ctx and cfg and is valid only as long as both. Any type other than the
// three daily ones is handled as WDATA, including its date-time key in place of the date key.
SortieType sortieDuType(ContexteExport& ctx, const ConfigTraitement& cfg, TypeExport type) {
  switch (type) {
    case RESUME1:
      return {type, &ctx.entete_resume1, &ctx.nom_final_resume1, &ctx.nom_tmp_resume1, &ctx.tmp_resume1,
              &cfg.sql_table_resume1, &ctx.nom_champ_date};
    case RESUME2:
      return {type, &ctx.entete_resume2, &ctx.nom_final_resume2, &ctx.nom_tmp_resume2, &ctx.tmp_resume2,
              &cfg.sql_table_resume2, &ctx.nom_champ_date};
    case RESUME3:
      return {type, &ctx.entete_resume3, &ctx.nom_final_resume3, &ctx.nom_tmp_resume3, &ctx.tmp_resume3,
              &cfg.sql_table_resume3, &ctx.nom_champ_date};
    default:
      return {WDATA, &ctx.entete_wdata, &ctx.nom_final_wdata, &ctx.nom_tmp_wdata, &ctx.tmp_wdata,
              &cfg.sql_table_wdata, &ctx.nom_champ_datetime};
  }
}


// Flushed at once so that the message appears even if the run stops soon after.
void ecritAnomalie(Console& console, TypeExport type) {
  console.sortie << "\nAnomalie durant la creation des " << _type_export[static_cast<std::size_t>(type)] << " !!";
  console.sortie.flush();
}

void ecritSucces(Console& console, TypeExport type, const std::string& nom) {
  console.sortie << "\nLes " << _type_export[static_cast<std::size_t>(type)] << " sont enregistrees dans le fichier "
                 << nom << " !!\n";
}

// The station as part of a file name: a separator in it would move the file
// out of its directory.
std::string stationPourNom(std::string_view station) {
  std::string nom(station);
  for (char& c : nom) {
    if (c == '/' || c == '\\') c = '_';
  }
  return nom;
}

bool ouvreTmp(const std::string& nom, std::FILE*& fichier, Console& console) {
  fichier = std::fopen(nom.c_str(), "w");
  if (fichier != nullptr) return true;
  // errno is passed on straight after fopen, before another call can change it.
  ecritErreurEcriture(console, nom, errno);
  return false;
}

// Clearing the handle makes a second call harmless; clean-up may therefore run over files that
// were closed earlier or were not opened.
void fermeTmp(std::FILE*& fichier) {
  if (fichier != nullptr) std::fclose(fichier);
  fichier = nullptr;
}

// Closes the scratch file written during the day loop, reporting a write
// error (rows would be lost), and opens it again for reading. Returns
// nullptr with `erreur` set on a write error, with `erreur` clear when the
// name cannot be read back.
std::FILE* rouvreTmp(std::FILE*& fichier, const std::string& nom, bool& erreur, int& numero_erreur) {
  erreur = false;
  if (fichier != nullptr) {
    // The error flag is read before fclose, which ends the stream. fclose has its own test because
    // it writes out the last buffered rows and can fail even when each earlier write succeeded.
    const bool defaut = std::ferror(fichier) != 0;
    const int ferme = std::fclose(fichier);
    fichier = nullptr;
    if (defaut || ferme != 0) {
      erreur = true;
      // errno may be 0 when the failure happened at an earlier write, so EIO stands in to keep the
      // report from naming no error.
      numero_erreur = errno != 0 ? errno : EIO;
      return nullptr;
    }
  }
  return std::fopen(nom.c_str(), "r");
}

// One scratch line, without its line feed. False at the end of the file.
bool litLigne(std::FILE* fichier, std::string& ligne) {
  ligne.clear();
  std::array<char, 2048> tampon;  // fgets ends what it reads with a NUL
  // A line longer than the buffer arrives in pieces that are joined until the line feed is seen:
  // 5000 characters and their line feed come as 2047, 2047 and 907.
  while (std::fgets(tampon.data(), static_cast<int>(tampon.size()), fichier) != nullptr) {
    ligne += tampon.data();
    if (!ligne.empty() && ligne.back() == '\n') {
      ligne.pop_back();
      return true;
    }
  }
  // Accepts a last line without a line feed. An empty line in the middle of the file has already
  // returned true above with an empty text, so it is not mistaken for the end.
  return !ligne.empty();
}

// The scratch lines of CSV and HTML go over unchanged: copied in blocks, with
// a line feed added only if the last line lacks one.
void copieBrute(std::FILE* source, FichierResultat& f) {
  std::array<char, 1 << 16> tampon;
  // Starting with a line feed means that an empty source adds nothing to the result.
  char dernier = '\n';
  std::size_t lus = 0;
  while ((lus = std::fread(tampon.data(), 1, tampon.size(), source)) > 0) {
    ecritResultat(f, std::string_view(tampon.data(), lus));
    dernier = tampon[lus - 1];
  }
  if (dernier != '\n') ecritResultat(f, "\n");
}

// An SQL tuple line without its final "," or ";".
std::string_view sansTerminaison(std::string_view ligne) {
  // The bracket is checked as well, so a comma or semicolon is removed only behind a closed tuple:
  // (1,2), becomes (1,2) while other text is left alone.
  if (ligne.size() >= 2 && ligne[ligne.size() - 2] == ')' && (ligne.back() == ',' || ligne.back() == ';')) {
    ligne.remove_suffix(1);
  }
  return ligne;
}

// Writes the tuples of an INSERT statement: the head before the first one,
// "," after every tuple but the last and ";" after the last, whatever the
// row builders marked. No tuple, no head: an empty INSERT does not load.
struct InsertionSqlEnCours {
  std::string tete;
  // The tuple is held back by one step because its ending is known only when the next one arrives
  // or the file ends. For A and B, the first call writes the head and keeps A, the second writes A
  // with a comma and keeps B, and termineInsertion writes B with a semicolon.
  std::string precedente;
  bool a_precedente = false;
};

// Takes the tuple's text and gives back the previous tuple's buffer in its
// place, so that a file of lines is copied without a new string per line.
void ajouteTuple(FichierResultat& f, InsertionSqlEnCours& insertion, std::string& tuple) {
  if (insertion.a_precedente) {
    ecritResultat(f, insertion.precedente);
    ecritResultat(f, ",\n");
  } else {
    ecritResultat(f, insertion.tete);
  }
  insertion.precedente.swap(tuple);
  insertion.a_precedente = true;
}

// Must be called once after the last ajouteTuple, otherwise the tuple still held back is lost.
void termineInsertion(FichierResultat& f, InsertionSqlEnCours& insertion) {
  if (!insertion.a_precedente) return;
  ecritResultat(f, insertion.precedente);
  ecritResultat(f, ";\n");
}

void ecritLignesEntete(FichierResultat& f, const ConfigTraitement& cfg, std::string_view noms,
                       std::string_view unites) {
  if (cfg.entete_noms) {
    ecritResultat(f, noms);
    ecritResultat(f, "\n");
  }
  if (cfg.entete_unites) {
    ecritResultat(f, unites);
    ecritResultat(f, "\n");
  }
}

// n missing values as one part of a combined line, in the format's syntax.
std::string partieManquante(const ContexteExport& ctx, int n) {
  std::string partie;
  for (int i = 0; i < n; ++i) {
    switch (ctx.format) {
      // Each CSV value carries its own separator, like the fields of a normal row. HTML and SQL
      // put the joint between values only, because joinsLignesResume123 supplies the outer ones:
      // two missing HTML cells give x</td><td>x.
      case CSV:
        partie += ctx.valeur_manquante + ctx.separateur_valeurs;
        break;
      case HTML:
        if (i > 0) partie += "</td><td>";
        partie += echappeHtml(ctx.valeur_manquante);
        break;
      case SQL:
        if (i > 0) partie += ", ";
        // NULL has to stay without quotes to be the SQL null; quoted, it would be a four-letter
        // text.
        partie += ctx.valeur_manquante == "NULL" ? std::string("NULL")
                                                 : "'" + echappeSqlTexte(ctx.valeur_manquante) + "'";
        break;
      default: break;
    }
  }
  return partie;
}

// Each end is removed only if it is present, so a line lacking one of them keeps the rest of its
// text.
std::string_view retireEntre(std::string_view texte, std::string_view debut, std::string_view fin) {
  if (texte.substr(0, debut.size()) == debut) texte.remove_prefix(debut.size());
  if (texte.size() >= fin.size() && texte.substr(texte.size() - fin.size()) == fin) texte.remove_suffix(fin.size());
  return texte;
}

// The cells (HTML) or values (SQL) of one part of a combined line.
std::string contenuPartie(FormatExport format, std::string_view ligne, int partie) {
  if (format == HTML) {
    // Only the first part opens the row and only the third closes it, so the text to strip depends
    // on partie.
    return std::string(retireEntre(ligne, partie == 1 ? "<tr><td>" : "<td>", partie == 3 ? "</td></tr>" : "</td>"));
  }
  // The final comma or semicolon goes first; with it in place the closing bracket would not be the
  // last character and would stay.
  return std::string(retireEntre(sansTerminaison(ligne), "(", ")"));
}

struct ParcoursResume123 {
  std::FILE* r1 = nullptr;
  std::FILE* r2 = nullptr;
  std::FILE* r3 = nullptr;
};

// Lines are paired by position, not by date, so the three scratch files must hold the same days in
// the same order. The resume1 file leads: the join ends with it, and when another file runs out,
// its part is filled with as many missing values as it has columns.
void joinsLignesResume123(FichierResultat& f, ContexteExport& ctx, ParcoursResume123& p, InsertionSqlEnCours& insertion) {
  // The first entry is a placeholder: the tests below read nb only for the second and third parts,
  // as the first is written even if it has no parameter.
  const std::array<int, 3> nb = {-1, ctx.entete_resume2.nb_colonnes, ctx.entete_resume3.nb_colonnes};
  std::string l1, l2, l3;
  while (litLigne(p.r1, l1)) {
    const bool a2 = litLigne(p.r2, l2);
    const bool a3 = litLigne(p.r3, l3);
    if (ctx.format == CSV) {
      // The CSV parts are written one behind the other without a joint, since partieManquante,
      // like the CSV rows, ends each field with its separator.
      ecritResultat(f, l1);
      ecritResultat(f, a2 ? l2 : partieManquante(ctx, nb[1]));
      ecritResultat(f, a3 ? l3 : partieManquante(ctx, nb[2]));
      ecritResultat(f, "\n");
      continue;
    }
    if (ctx.format != HTML && ctx.format != SQL) continue;
    const std::array<std::string, 3> parties = {
        contenuPartie(ctx.format, l1, 1),
        a2 ? contenuPartie(ctx.format, l2, 2) : partieManquante(ctx, nb[1]),
        a3 ? contenuPartie(ctx.format, l3, 3) : partieManquante(ctx, nb[2])};
    const std::string_view jointure = ctx.format == HTML ? "</td><td>" : ",";
    std::string ligne = ctx.format == HTML ? "<tr><td>" : "(";
    for (std::size_t i = 0; i < parties.size(); ++i) {
      // Without this skip an empty part would still add its joint, giving an extra empty cell in
      // HTML or two commas in a row in SQL.
      if (i > 0 && nb[i] == 0) continue;  // a kind without any column adds nothing
      if (i > 0) ligne += jointure;
      ligne += parties[i];
    }
    if (ctx.format == HTML) {
      ligne += "</td></tr>\n";
      ecritResultat(f, ligne);
    } else {
      ligne += ')';
      ajouteTuple(f, insertion, ligne);
    }
  }
}

// The table name is quoted here, but the column list must arrive already quoted, as the headers
// build it. The text ends ready for the first tuple.
std::string teteInsertion(const ConfigTraitement& cfg, std::string_view table, std::string_view colonnes) {
  std::string tete(getVerbeInsertionSql(cfg.sql_insertion));
  tete += " " + identifiantSql(table) + " (";
  tete += colonnes;
  tete += ") VALUES\n";
  return tete;
}

}  // namespace

bool isIntervalleWdataValide(int minutes) {
  for (const int i : kIntervallesWdata) {
    if (i == minutes) return true;
  }
  return false;
}

// Final names lie in the destination directory, scratch names in tmp/ under the current directory:
// ID_2024-03_resume1.csv and tmp/ID_2024-03_resume1_tmp.csv. This must run before scratch files
// are opened, and it also decides which single kinds are made.
void construitNomsFichiers(ContexteExport& ctx, const ConfigTraitement& cfg) {
  const std::string debut = ctx.avec_station ? stationPourNom(ctx.station) + "_" : std::string();
  const std::string mois = debut + cfg.annee + "-" + cfg.mois;
  const std::string extension(_format_out[static_cast<std::size_t>(ctx.format)]);
  const std::string repertoire = cfg.repertoire_destination + "/";
  ctx.nom_final_wdata = repertoire + mois + "_wdata." + extension;
  ctx.nom_final_resume1 = repertoire + mois + "_resume1." + extension;
  ctx.nom_final_resume2 = repertoire + mois + "_resume2." + extension;
  ctx.nom_final_resume3 = repertoire + mois + "_resume3." + extension;
  ctx.nom_final_resume123 = repertoire + mois + "_resume123." + extension;
  ctx.nom_tmp_wdata = "tmp/" + mois + "_wdata_tmp." + extension;
  ctx.nom_tmp_resume1 = "tmp/" + mois + "_resume1_tmp." + extension;
  ctx.nom_tmp_resume2 = "tmp/" + mois + "_resume2_tmp." + extension;
  ctx.nom_tmp_resume3 = "tmp/" + mois + "_resume3_tmp." + extension;

  const TypeExport t = ctx.type_export;
  // For RESUME123 all four flags stay false, since no single file is to be produced;
  // ouvreFichiersTemporaires has to test that type separately to open the three daily scratch
  // files.
  ctx.fait_resume1 = t == RESUME1 || t == ALL;
  ctx.fait_resume2 = t == RESUME2 || t == ALL;
  ctx.fait_resume3 = t == RESUME3 || t == ALL;
  ctx.fait_wdata = t == WDATA || t == ALL;
}

// Opens only what the export type needs and stops at the first failure, because each step tests ok
// before trying. On failure the streams already opened are closed, but their files stay on disk
// until supprimeFichiersTemporaires removes them.
bool ouvreFichiersTemporaires(ContexteExport& ctx, const ConfigTraitement& cfg, Console& console) {
  construitNomsFichiers(ctx, cfg);
  const bool combine = ctx.type_export == RESUME123;
  bool ok = true;
  if (ok && (ctx.fait_resume1 || combine)) ok = ouvreTmp(ctx.nom_tmp_resume1, ctx.tmp_resume1, console);
  if (ok && (ctx.fait_resume2 || combine)) ok = ouvreTmp(ctx.nom_tmp_resume2, ctx.tmp_resume2, console);
  if (ok && (ctx.fait_resume3 || combine)) ok = ouvreTmp(ctx.nom_tmp_resume3, ctx.tmp_resume3, console);
  if (ok && ctx.fait_wdata) {
    ok = ouvreTmp(ctx.nom_tmp_wdata, ctx.tmp_wdata, console);
    // The interval matters only to archive rows, so it is checked only when they are wanted.
    if (ok && !isIntervalleWdataValide(cfg.intervalle_wdata)) {
      console.erreur << "L'intervalle de temps entre 2 mesures est invalide ('-intervalWdata "
                     << cfg.intervalle_wdata << "').\n"
                     << "Les valeurs autorisées en minutes sont 1,2,3,5,10,15,20,30,60,120,180,240,360,720 ou 1440.\n"
                        "Arret du programme!\n";
      ok = false;
    }
  }
  if (!ok) {
    fermeTmp(ctx.tmp_resume1);
    fermeTmp(ctx.tmp_resume2);
    fermeTmp(ctx.tmp_resume3);
    fermeTmp(ctx.tmp_wdata);
  }
  return ok;
}

// Turns one finished scratch file into its final file. The result is erreur when a file cannot be
// opened for writing or written, and anomalie when the scratch file cannot be opened again for
// reading; termineExport treats the two differently.
IssueFichierFinal ecritFichierResultat(ContexteExport& ctx, const ConfigTraitement& cfg, TypeExport type,
                                    std::string_view horodatage, Console& console) {
  const SortieType s = sortieDuType(ctx, cfg, type);
  FichierResultat f;
  if (!ouvreResultat(f, *s.nom_final, console)) return IssueFichierFinal::erreur;
  bool erreur_tmp = false;
  int numero = 0;
  std::FILE* source = rouvreTmp(*s.tmp, *s.nom_tmp, erreur_tmp, numero);
  if (source == nullptr) {
    abandonneResultat(f);
    if (erreur_tmp) {
      ecritErreurEcriture(console, *s.nom_tmp, numero);
      return IssueFichierFinal::erreur;
    }
    ecritAnomalie(console, s.type);
    return IssueFichierFinal::anomalie;
  }

  std::string tete;
  InsertionSqlEnCours insertion;
  switch (ctx.format) {
    // HTML puts the document head in tete and then shares the CSV path for the header rows; for
    // CSV tete is still empty at that point.
    case HTML: ecritDebutHtml(tete, ctx, cfg, s.type); [[fallthrough]];
    case CSV:
      ecritResultat(f, tete);
      ecritLignesEntete(f, cfg, s.entete->ligne_noms, s.entete->ligne_unites);
      break;
    case SQL:
      ecritEnteteEtCreateDansFichierSql(tete, *s.table, s.entete->colonnes_sql, ctx.avec_station, 0, *s.cle, horodatage);
      ecritResultat(f, tete);
      insertion.tete = teteInsertion(cfg, *s.table, s.entete->ligne_noms);
      break;
    default: break;
  }

  if (ctx.format == SQL) {
    std::string ligne;
    while (litLigne(source, ligne)) {
      // The ending set by the row builder is dropped so that ajouteTuple alone decides between
      // comma and semicolon. After that call ligne holds an older buffer, which litLigne clears
      // before the next read.
      ligne.resize(sansTerminaison(ligne).size());
      ajouteTuple(f, insertion, ligne);
    }
  } else {
    copieBrute(source, f);
  }
  std::fclose(source);
  // The last tuple has to be written before the result file is completed; the success message
  // waits until that completion has worked.
  if (ctx.format == SQL) termineInsertion(f, insertion);
  if (ctx.format == HTML) ecritResultat(f, kFinHtml);
  if (!termineResultat(f, console)) return IssueFichierFinal::erreur;
  ecritSucces(console, s.type, f.nom);
  return IssueFichierFinal::ecrit;
}

// Joins the three daily scratch files into one. Both failure branches close the streams that were
// reopened and abandon the result, so no partial file keeps the final name.
IssueFichierFinal assembleResume123(ContexteExport& ctx, const ConfigTraitement& cfg,
                                    std::string_view horodatage, Console& console) {
  FichierResultat f;
  if (!ouvreResultat(f, ctx.nom_final_resume123, console)) return IssueFichierFinal::erreur;
  ParcoursResume123 p;
  bool erreur_tmp = false;
  int numero = 0;
  const std::array<std::pair<std::FILE**, std::string*>, 3> sources = {{
      {&ctx.tmp_resume1, &ctx.nom_tmp_resume1},
      {&ctx.tmp_resume2, &ctx.nom_tmp_resume2},
      {&ctx.tmp_resume3, &ctx.nom_tmp_resume3},
  }};
  std::array<std::FILE*, 3> lus = {nullptr, nullptr, nullptr};
  bool manque = false;
  for (std::size_t i = 0; i < sources.size(); ++i) {
    lus[i] = rouvreTmp(*sources[i].first, *sources[i].second, erreur_tmp, numero);
    if (erreur_tmp) {
      for (std::FILE* l : lus) {
        if (l != nullptr) std::fclose(l);
      }
      abandonneResultat(f);
      ecritErreurEcriture(console, *sources[i].second, numero);
      return IssueFichierFinal::erreur;
    }
    // A file that cannot be reopened is only noted, and the loop goes on: each scratch stream is
    // thus closed and checked, and a write error in the third file takes precedence over a missing
    // first one.
    manque = manque || lus[i] == nullptr;
  }
  if (manque) {
    for (std::FILE* l : lus) {
      if (l != nullptr) std::fclose(l);
    }
    abandonneResultat(f);
    ecritAnomalie(console, RESUME123);
    return IssueFichierFinal::anomalie;
  }
  p.r1 = lus[0];
  p.r2 = lus[1];
  p.r3 = lus[2];

  const EnteteExport& e1 = ctx.entete_resume1;
  const EnteteExport& e2 = ctx.entete_resume2;
  const EnteteExport& e3 = ctx.entete_resume3;
  std::string tete;
  InsertionSqlEnCours insertion;
  switch (ctx.format) {
    case HTML: ecritDebutHtml(tete, ctx, cfg, RESUME123); [[fallthrough]];
    case CSV:
      ecritResultat(f, tete);
      ecritLignesEntete(f, cfg, e1.ligne_noms + e2.ligne_noms + e3.ligne_noms,
                        e1.ligne_unites + e2.ligne_unites + e3.ligne_unites);
      break;
    case SQL: {
      const std::string& table = cfg.sql_table_resume123;
      // Three calls build one CREATE TABLE: part 1 opens it, part 2 adds columns and part 3 adds
      // the last columns, the unique key and the closing bracket.
      ecritEnteteEtCreateDansFichierSql(tete, table, e1.colonnes_sql, ctx.avec_station, 1, ctx.nom_champ_date, horodatage);
      ecritEnteteEtCreateDansFichierSql(tete, table, e2.colonnes_sql, ctx.avec_station, 2, ctx.nom_champ_date, horodatage);
      ecritEnteteEtCreateDansFichierSql(tete, table, e3.colonnes_sql, ctx.avec_station, 3, ctx.nom_champ_date, horodatage);
      ecritResultat(f, tete);
      // The lists of resume2 and resume3 start without their opening backtick.
      std::string colonnes = e1.ligne_noms;
      // A part without columns is left out of the list, matching joinsLignesResume123, which
      // leaves it out of each tuple; the counts of names and values must agree for the INSERT to
      // load.
      if (!e2.ligne_noms.empty()) colonnes += ",\n`" + e2.ligne_noms;
      if (!e3.ligne_noms.empty()) colonnes += ",\n`" + e3.ligne_noms;
      insertion.tete = teteInsertion(cfg, table, colonnes);
      break;
    }
    default: break;
  }

  joinsLignesResume123(f, ctx, p, insertion);
  std::fclose(p.r1);
  std::fclose(p.r2);
  std::fclose(p.r3);
  if (ctx.format == SQL) termineInsertion(f, insertion);
  if (ctx.format == HTML) ecritResultat(f, kFinHtml);
  if (!termineResultat(f, console)) return IssueFichierFinal::erreur;
  ecritSucces(console, RESUME123, f.nom);
  return IssueFichierFinal::ecrit;
}

// A write error ends the loop at once, while an anomaly only makes the final answer false and lets
// the remaining kinds be written. True therefore means that each requested file was completed.
bool termineExport(ContexteExport& ctx, const ConfigTraitement& cfg, std::string_view horodatage,
                   Console& console) {
  if (ctx.type_export == RESUME123) {
    return assembleResume123(ctx, cfg, horodatage, console) == IssueFichierFinal::ecrit;
  }
  bool complet = true;
  const std::array<std::pair<bool, TypeExport>, 4> ordre = {{
      {ctx.fait_resume1, RESUME1},
      {ctx.fait_resume2, RESUME2},
      {ctx.fait_resume3, RESUME3},
      {ctx.fait_wdata, WDATA},
  }};
  for (const auto& [fait, type] : ordre) {
    if (!fait) continue;
    const IssueFichierFinal issue = ecritFichierResultat(ctx, cfg, type, horodatage, console);
    if (issue == IssueFichierFinal::erreur) return false;
    if (issue == IssueFichierFinal::anomalie) complet = false;
  }
  return complet;
}

bool termineExport(ContexteExport& ctx, const ConfigTraitement& cfg, Console& console) {
  return termineExport(ctx, cfg, getUTCsysteme(1), console);
}

// The streams are closed before the names are removed, as some systems refuse to delete an open
// file. It can run after success, failure or an early stop: cleared handles and empty names are
// passed over.
void supprimeFichiersTemporaires(ContexteExport& ctx) {
  fermeTmp(ctx.tmp_resume1);
  fermeTmp(ctx.tmp_resume2);
  fermeTmp(ctx.tmp_resume3);
  fermeTmp(ctx.tmp_wdata);
  for (const std::string* nom : {&ctx.nom_tmp_resume1, &ctx.nom_tmp_resume2, &ctx.nom_tmp_resume3, &ctx.nom_tmp_wdata}) {
    if (!nom->empty()) std::remove(nom->c_str());
  }
}

}  // namespace brumex
