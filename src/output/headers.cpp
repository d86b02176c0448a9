// Column headers of the four row kinds, HTML document head and title, SQL
// banner and schema. The SQL schema is written so that MariaDB and MySQL load
// it in their strict modes: times and dates without zero defaults.
#include "output/headers.h"

#include <array>
#include <cstdio>
#include <span>
#include <utility>
#include <vector>

#include "station/units.h"

namespace brumex {

namespace {

// The sort of part being built, as opposed to ctx.type_export, which is the export asked for: a
// resume123 export goes through resume1, resume2 and resume3.
enum class Sorte { resume1, resume2, resume3, wdata };

// Texts cut from the end of the built header texts.
inline constexpr std::string_view kFinCelluleHtml = "</th><th>";
// Covers the closing backtick of one column and the opening one of the next. fermeEntetesSql cuts
// it but keeps its first character, the closing backtick.
inline constexpr std::string_view kFinColonneSql = "`, `";

// One column as the header builders need it, already filtered and named. With avec_heure set it
// produces two cells, the value and the hour of its extreme.
struct Colonne {
  std::string nom, nom_long;
  int unite;
  bool avec_heure;
};

// An unknown code gives an empty view, which leaves an empty title in the HTML units row instead
// of stopping the export.
std::string_view getDescriptionUnite(int code) {
  for (const Unite& u : mes_unites) {
    if (u.code == code) return u.description;
  }
  return {};
}

// The columns of one kind, in table order, that the rows carry.
std::vector<Colonne> colonnesDuType(Sorte sorte, const Catalogue& cat, const ConfigTraitement& cfg) {
  std::span<const Parametre> table;
  std::size_t premiere = 0;
  int base_code = 0;
  switch (sorte) {
    // The first entry of res1 and wdata is skipped because ajouteCellulesDebut writes the leading
    // date cells itself; res2 and res3 are taken from position 0. The base code turns a position
    // in one table into a code for isParamQuotAvecHeure, and the -1 of wdata switches the hour
    // columns off.
    case Sorte::resume1: table = cat.res1; premiere = 1; base_code = 0; break;
    case Sorte::resume2: table = cat.res2; base_code = kCodeBaseRes2; break;
    case Sorte::resume3: table = cat.res3; base_code = kCodeBaseRes3; break;
    case Sorte::wdata: table = cat.wdata; premiere = 1; base_code = -1; break;
  }
  std::vector<Colonne> colonnes;
  for (std::size_t i = premiere; i < table.size(); ++i) {
    const Parametre& p = table[i];
    // The loop keeps the catalogue's own position i even after skipped entries, since both this
    // test and the code computed below depend on it.
    if (!p.inclus || (sorte == Sorte::wdata && i == kPositionExtraRad)) continue;
    // The base is tested first, so a negative code is not passed on. Position 3 of res2, for
    // example, is looked up as kCodeBaseRes2 + 3.
    const bool avec_heure = base_code >= 0 && cfg.heure_extremes &&
                            isParamQuotAvecHeure(base_code + static_cast<int>(i));
    colonnes.push_back({getNomCourtDuParametre(p, cfg.locale, cfg.avec_noms_parametres),
                        getNomLongDuParametre(p, cfg.locale), p.unite, avec_heure});
  }
  return colonnes;
}

// Leaves the row open for the parameter cells: the HTML text ends with an opened th and the SQL
// list with an opening backtick, so ajouteCelluleParametre can start with the bare name. The
// station gets a column in CSV and SQL only; in HTML it is a heading above the table.
void ajouteCellulesDebut(EnteteExport& e, Sorte sorte, const ContexteExport& ctx) {
  const bool wdata = sorte == Sorte::wdata;
  const std::string& s = ctx.separateur_entete;
  switch (ctx.format) {
    case FormatExport::html:
      e.ligne_noms = wdata ? "<tr><th>Date</th><th>Heure</th><th>" : "<tr><th>Date</th><th>";
      e.ligne_unites = wdata ? "<tr><th><small>jj/mm/aaaa</small></th><th><small>hh:mm</small></th><th>"
                             : "<tr><th><small>jj/mm/aaaa</small></th><th>";
      break;
    case FormatExport::csv:
      if (ctx.avec_station) {
        e.ligne_noms = "Station" + s;
        e.ligne_unites = "id" + s;
      }
      e.ligne_noms += "Date" + s;
      e.ligne_unites += "jj/mm/aaaa" + s;
      if (wdata) {
        e.ligne_noms += "Heure" + s;
        e.ligne_unites += "hh:mm" + s;
      }
      break;
    case FormatExport::sql: {
      // Archive rows are keyed by date and time, daily rows by date. The same field name is handed
      // to the CREATE TABLE text for its unique key, so the two must agree.
      const std::string cle = echappeSqlIdentifiant(wdata ? ctx.nom_champ_datetime : ctx.nom_champ_date);
      if (ctx.avec_station) {
        e.ligne_noms = "`station`, ";
        e.colonnes_sql = "  `station` char(10),\n";
      }
      e.ligne_noms += "`" + cle + "`, `tstamp`, `";
      e.colonnes_sql += "  `" + cle + (wdata ? "` datetime NOT NULL,\n" : "` date NOT NULL,\n") +
                        "  `tstamp` int(11) DEFAULT NULL,\n";
      break;
    }
    default: break;
  }
}

// Each name is followed by the header separator, the last one too; the surplus is cut once the
// whole row is known. In HTML the long name becomes a tooltip when there is one, and the unit
// description does so for resume1 only. SQL has no units row: the unit chooses the column type
// instead.
void ajouteCelluleParametre(EnteteExport& e, Sorte sorte, const Colonne& c, const ContexteExport& ctx) {
  const std::string& s = ctx.separateur_entete;
  const std::string_view symbole = getNomUnite(c.unite);
  switch (ctx.format) {
    case FormatExport::html:
      if (c.nom_long.empty()) {
        e.ligne_noms += echappeHtml(c.nom) + s;
      } else {
        e.ligne_noms += "<span title=\"" + echappeHtml(c.nom_long) + "\">" + echappeHtml(c.nom) + "</span>" + s;
      }
      if (sorte == Sorte::resume1) {
        e.ligne_unites += "<span title=\"" + echappeHtml(getDescriptionUnite(c.unite)) + "\">" +
                          echappeHtml(symbole) + "</span>" + s;
      } else {
        e.ligne_unites += echappeHtml(symbole) + s;
      }
      break;
    case FormatExport::csv:
      e.ligne_noms += c.nom + s;
      e.ligne_unites += std::string(symbole) + s;
      break;
    case FormatExport::sql: {
      const std::string nom = echappeSqlIdentifiant(c.nom);
      e.ligne_noms += nom + s;
      // Each definition ends with a comma, the last included, because the UNIQUE KEY line follows
      // it in the CREATE TABLE.
      e.colonnes_sql += "  `" + nom + "` " + std::string(getTypeSql(c.unite)) + ",\n";
      break;
    }
    default: break;
  }
}

// Called directly after the parameter's own cell, so the hour stands to its right. SQL needs
// distinct column names, hence the T_ prefix: a column TEMP is followed by T_TEMP. CSV and HTML
// repeat the same word for each hour, and resume3 shows UTC there since its times are in UTC.
void ajouteCelluleHeure(EnteteExport& e, Sorte sorte, const Colonne& c, const ContexteExport& ctx,
                        const ConfigTraitement& cfg) {
  const std::string& s = ctx.separateur_entete;
  const std::string nom_heure = sorte == Sorte::resume3 ? "UTC" : (cfg.locale == 'f' ? "Heure" : "Time");
  switch (ctx.format) {
    case FormatExport::html:
    case FormatExport::csv:
      e.ligne_noms += nom_heure + s;
      e.ligne_unites += "hh:mm" + s;
      break;
    case FormatExport::sql: {
      const std::string nom = echappeSqlIdentifiant(c.nom);
      e.ligne_noms += "T_" + nom + s;
      e.colonnes_sql += "  `T_" + nom + "` time DEFAULT NULL,\n";
      break;
    }
    default: break;
  }
}

// Builds one part of the header, still with its trailing separator. In a resume123 export the
// second and third parts continue the line of the first, so they get no date cells. nb_colonnes
// counts values and hours but not the leading date or station cells; the joining of resume123
// lines uses it to fill a missing part.
EnteteExport construitEnteteDuType(Sorte sorte, const Catalogue& cat, const ContexteExport& ctx,
                                   const ConfigTraitement& cfg) {
  EnteteExport e;
  const bool suite_de_ligne = ctx.type_export == TypeExport::resume123 && (sorte == Sorte::resume2 || sorte == Sorte::resume3);
  if (!suite_de_ligne) ajouteCellulesDebut(e, sorte, ctx);
  for (const Colonne& c : colonnesDuType(sorte, cat, cfg)) {
    ajouteCelluleParametre(e, sorte, c, ctx);
    ++e.nb_colonnes;
    if (c.avec_heure) {
      ajouteCelluleHeure(e, sorte, c, ctx, cfg);
      ++e.nb_colonnes;
    }
  }
  return e;
}

// Does nothing unless the text really ends with fin, so an empty part stays empty. a_garder is how
// many characters of the ending remain: the list `A`, `B`, ` cut with 1 becomes `A`, `B`.
void retireFin(std::string& texte, std::string_view fin, std::size_t a_garder) {
  if (texte.size() >= fin.size() && texte.compare(texte.size() - fin.size(), fin.size(), fin) == 0) {
    texte.resize(texte.size() - fin.size() + a_garder);
  }
}

// An HTML header row: its last cell closed, then either the row closed or,
// when a later part of a resume123 line has cells, the next cell opened.
void fermeLigneHtml(std::string& texte, bool suite) {
  // A part without columns stays empty; closing it would put a stray end of row in the joined
  // header.
  if (texte.empty()) return;
  retireFin(texte, kFinCelluleHtml, 0);
  texte += suite ? "</th><th>" : "</th></tr>";
}

// The parts of a resume123 header are joined later without anything between them, so each must
// know whether another follows. With resume2 empty and resume3 filled, resume1 still opens the
// next cell and resume3 closes the row. That is why all parts are built before the first is
// closed.
void fermeEntetesHtml(ContexteExport& ctx) {
  const bool combine = ctx.type_export == TypeExport::resume123;
  const bool a_resume2 = !ctx.entete_resume2.ligne_noms.empty();
  const bool a_resume3 = !ctx.entete_resume3.ligne_noms.empty();
  const std::array<std::pair<EnteteExport*, bool>, 4> entetes = {{
      {&ctx.entete_resume1, combine && (a_resume2 || a_resume3)},
      {&ctx.entete_resume2, combine && a_resume3},
      {&ctx.entete_resume3, false},
      {&ctx.entete_wdata, false},
  }};
  for (const auto& [entete, suite] : entetes) {
    fermeLigneHtml(entete->ligne_noms, suite);
    fermeLigneHtml(entete->ligne_unites, suite);
  }
}

void fermeEntetesSql(ContexteExport& ctx) {
  for (EnteteExport* e : {&ctx.entete_resume1, &ctx.entete_resume2, &ctx.entete_resume3, &ctx.entete_wdata}) {
    retireFin(e->ligne_noms, kFinColonneSql, 1);
    // The line feed is dropped because ecritEnteteEtCreateDansFichierSql adds one after each block
    // of columns.
    if (!e->colonnes_sql.empty() && e->colonnes_sql.back() == '\n') e->colonnes_sql.pop_back();
  }
}

// A text placed in an SQL comment line stays on that line.
std::string texteCommentaire(std::string_view texte) {
  std::string sortie(texte);
  for (char& c : sortie) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  return sortie;
}

// "UTC + 2", "UTC - 4", "UTC + 5:30": an offset in minutes, whole hours
// without their minutes.
std::string utcPlus(int minutes) {
  // The sign is taken off before dividing, because / and % on a negative offset would both give
  // negative parts: -210 becomes 210, then 3 and 30, shown as UTC - 3:30.
  const int absolu = minutes < 0 ? -minutes : minutes;
  std::array<char, 32> tampon{};
  const int n = absolu % 60 == 0
                    ? std::snprintf(tampon.data(), tampon.size(), "UTC %c %d", minutes < 0 ? '-' : '+', absolu / 60)
                    : std::snprintf(tampon.data(), tampon.size(), "UTC %c %d:%02d", minutes < 0 ? '-' : '+',
                                    absolu / 60, absolu % 60);
  return n > 0 ? std::string(tampon.data(), static_cast<std::size_t>(n)) : std::string();
}

void ecritNoteHtmlAnglaise(std::string& sortie, TypeExport type, bool heures_utc, int decalage_minutes) {
  switch (type) {
    case TypeExport::resume1:
    case TypeExport::resume2:
    case TypeExport::wdata:
      sortie += heures_utc ? "<div class='brumex'>All times are UTC.</div>\n"
                           : "<div class='brumex'>All times are in local time (same hours as those of the file ' wlk ')</div>\n";
      break;
    case TypeExport::resume3:
      sortie += "<div class='brumex'>All times are UTC. The original data file ' wlk ' are ";
      sortie += heures_utc ? std::string("UTC.") : "local time. Offset used: local time = " + utcPlus(decalage_minutes);
      sortie += "</div>\n";
      break;
    case TypeExport::resume123:
      sortie += heures_utc ? std::string("<div class='brumex'>Toutes les heures sont indiqu&eacute;es en UTC.</div>\n")
                           : "<div class='brumex'>Les colonnes 'Heure' sont indiqu&eacute;es en Heure locale avec: Heure locale = " + utcPlus(decalage_minutes) + "</div>\n";
      break;
    default: break;
  }
}

// The offset is mentioned only when it is not zero and the file is in local time. In resume3 the
// table's hours are UTC either way, so the note tells what the source file uses; in the other
// kinds it tells what the table itself uses.
void ecritNoteHtmlFrancaise(std::string& sortie, TypeExport type, bool heures_utc, int decalage_minutes) {
  switch (type) {
    case TypeExport::resume1:
    case TypeExport::resume2:
    case TypeExport::wdata:
      sortie += heures_utc ? "<div class='brumex'>Les heures sont indiqu&eacute;es en UTC.</div>\n"
                           : "<div class='brumex'>Les heures sont indiqu&eacute;es en Heure locale (m&ecirc;me syst&egrave;me que les heures du fichier 'wlk')</div>\n";
      break;
    case TypeExport::resume3:
      sortie += "<div class='brumex'>Les heures sont indiqu&eacute;es en UTC. Les donn&eacute;es originales du fichier 'wlk' sont en ";
      if (heures_utc) {
        sortie += "UTC.";
      } else {
        sortie += "Heure locale.";
        if (decalage_minutes != 0) sortie += " D&eacute;calage utilis&eacute; pour le calcul: Heure locale = " + utcPlus(decalage_minutes);
      }
      sortie += "</div>\n";
      break;
    case TypeExport::resume123:
      if (heures_utc) {
        sortie += "<div class='brumex'>Toutes les heures sont indiqu&eacute;es en UTC.</div>\n";
      } else {
        sortie += "<div class='brumex'>Les colonnes 'Heure' sont indiqu&eacute;es en Heure locale";
        if (decalage_minutes != 0) sortie += " avec: Heure locale = " + utcPlus(decalage_minutes);
        sortie += "</div>\n";
      }
      break;
    default: break;
  }
}

}  // namespace

// Completes ctx before any row is written: prefix, period text, then the four headers. All four
// are built whatever the export type, and the closing step comes last because the end of one part
// depends on the parts after it.
void construitEntetes(ContexteExport& ctx, const Catalogue& cat, const ConfigTraitement& cfg) {
  ctx.prefixe_ligne.clear();
  if (ctx.avec_station && ctx.format == FormatExport::csv) ctx.prefixe_ligne = ctx.station + ctx.separateur_valeurs;
  // The prefix closes the station's quote and opens that of the next value, but does not open its
  // own: the text placed before it has to supply that first quote.
  if (ctx.avec_station && ctx.format == FormatExport::sql) ctx.prefixe_ligne = echappeSqlTexte(ctx.station) + "', '";
  // A period text already set by the caller is kept; the configured one only fills a gap.
  if (ctx.texte_periode.empty()) ctx.texte_periode = cfg.texte_periode;

  ctx.entete_resume1 = construitEnteteDuType(Sorte::resume1, cat, ctx, cfg);
  ctx.entete_resume2 = construitEnteteDuType(Sorte::resume2, cat, ctx, cfg);
  ctx.entete_resume3 = construitEnteteDuType(Sorte::resume3, cat, ctx, cfg);
  ctx.entete_wdata = construitEnteteDuType(Sorte::wdata, cat, ctx, cfg);
  if (ctx.format == FormatExport::html) fermeEntetesHtml(ctx);
  if (ctx.format == FormatExport::sql) fermeEntetesSql(ctx);
}

// The view may point into cfg.html_style, so it is valid only while cfg lives and that string is
// unchanged.
std::string_view getStyleHtml(const ConfigTraitement& cfg) {
  return cfg.html_style.empty() ? kStyleHtmlParDefaut : std::string_view(cfg.html_style);
}

void ecritStationHtml(std::string& sortie, std::string_view station) {
  sortie += "<H1 class='brumex'>Station : " + echappeHtml(station) + "</H1>\n";
}

// Only locale 'e' selects the English texts; another value falls back to French. The title and the
// note below it are chosen by the same test.
void ecritTitreHtml(std::string& sortie, TypeExport type, std::string_view texte_periode, char locale,
                    bool heures_utc, int decalage_minutes) {
  const bool anglais = locale == 'e';
  const std::string_view libelle = anglais ? kLibellesTypesEn[indice(type)] : libelleType(type);
  sortie += anglais ? "<H2 class='brumex' title='Powered by Brumex version "
                    : "<H2 class='brumex' title='Propuls&eacute; par Brumex version ";
  sortie += kVersionCourte;
  sortie += "'>";
  sortie += libelle;
  sortie += ", ";
  sortie += texte_periode;
  sortie += "</H2>\n";
  if (anglais) {
    ecritNoteHtmlAnglaise(sortie, type, heures_utc, decalage_minutes);
  } else {
    ecritNoteHtmlFrancaise(sortie, type, heures_utc, decalage_minutes);
  }
}

// Stops just after opening the table, so the header rows must come next and the closing tags are
// left to the end of the export. The station heading depends on ctx.avec_station and the title on
// cfg.html_titre, independently of each other.
void ecritDebutHtml(std::string& sortie, const ContexteExport& ctx, const ConfigTraitement& cfg, TypeExport type) {
  sortie +=
      "<html>\n<head>\n<title>Export fichier par Brumex</title>\n"
      "<meta name='generator' content='Brumex (version ";
  sortie += kVersionCourte;
  sortie += ")'/>\n</head>\n<body>\n<div>\n";
  sortie += "<link rel='stylesheet' type='text/css' href='" + echappeHtml(getStyleHtml(cfg)) + "'>\n";
  if (ctx.avec_station) ecritStationHtml(sortie, ctx.station);
  if (cfg.html_titre) ecritTitreHtml(sortie, type, ctx.texte_periode, cfg.locale, cfg.wlk_en_utc, ctx.decalage_utc_minutes);
  sortie += "<table class='brumex' cellspacing=0 cellpadding=5 border=1>\n";
}

// partie allows one CREATE TABLE to be written in pieces: 0 writes it whole, 1 the banner, the
// opening and the first columns, 2 columns only, 3 the last columns and the end. For resume123 the
// calls must come in the order 1, 2, 3 on the same text.
void ecritEnteteEtCreateDansFichierSql(std::string& sortie, std::string_view table,
                                       std::string_view colonnes, bool avec_station, int partie,
                                       std::string_view cle, std::string_view horodatage) {
  const std::string commentaire = texteCommentaire(table);
  if (partie == 0 || partie == 1) {
    sortie += "-- Brumex - export SQL du " + texteCommentaire(horodatage) + "\n";
    sortie += "-- Version ";
    sortie += kVersionLongue;
    sortie += "\n-- ";
    sortie += kAdresseSiteBrumex;
    sortie += "\n\n--\n-- Structure de la table '" + commentaire + "'\n--\n\n";
    sortie += "CREATE TABLE IF NOT EXISTS " + identifiantSql(table) + " (\n";
  }
  sortie += colonnes;
  sortie += '\n';
  if (partie == 0 || partie == 3) {
    const std::string cle_sql = echappeSqlIdentifiant(cle);
    // This key is what gives REPLACE INTO and INSERT IGNORE INTO their effect when a period is
    // loaded again. With the station in the key, several stations can share one table.
    sortie += avec_station ? "  UNIQUE KEY (`station`, `" + cle_sql + "`)\n" : "  UNIQUE KEY (`" + cle_sql + "`)\n";
    sortie += ") ENGINE=MyISAM DEFAULT CHARSET=utf8;\n";
    sortie += "\n--\n-- Contenu de la table '" + commentaire + "'\n--\n\n";
  }
}

std::string_view getVerbeInsertionSql(InsertionSql insertion) {
  switch (insertion) {
    case InsertionSql::replace: return "REPLACE INTO";
    case InsertionSql::ignore: return "INSERT IGNORE INTO";
    // With a plain INSERT, a row whose key is already in the table makes the load fail instead of
    // being replaced or skipped.
    default: return "INSERT INTO";
  }
}

std::string identifiantSql(std::string_view nom) { return "`" + echappeSqlIdentifiant(nom) + "`"; }

}  // namespace brumex
