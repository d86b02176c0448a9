// HTML station heading, title and time note; SQL banner and schema head. The
// SQL schema is written so that MariaDB and MySQL load it in their strict
// modes: times and dates without zero defaults.
#include "writers/headers.h"

#include <array>
#include <cstdio>

#include "base/version.h"
#include "writers/row_format.h"

namespace brumex {

namespace {

// A text placed in an SQL comment line stays on that line.
std::string texteCommentaire(std::string_view texte) {
  // A line break would end the "--" comment and leave the rest of the name to be run as SQL. Each
  // one becomes a space, so the length does not change.
  std::string sortie(texte);
  for (char& c : sortie) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  return sortie;
}

// "UTC + 2", "UTC - 4", "UTC + 5:30": an offset in minutes, whole hours
// without their minutes.
std::string utcPlus(int minutes) {
  // The sign is written apart from the digits because an offset under one hour would lose it in
  // the division: -30 / 60 is 0, yet the text must read "UTC - 0:30". Likewise -210 gives "UTC -
  // 3:30", 120 gives "UTC + 2" and 0 gives "UTC + 0".
  const int absolu = minutes < 0 ? -minutes : minutes;
  std::array<char, 32> tampon{};
  const int n = absolu % 60 == 0
                    ? std::snprintf(tampon.data(), tampon.size(), "UTC %c %d", minutes < 0 ? '-' : '+', absolu / 60)
                    : std::snprintf(tampon.data(), tampon.size(), "UTC %c %d:%02d", minutes < 0 ? '-' : '+',
                                    absolu / 60, absolu % 60);
  return n > 0 ? std::string(tampon.data(), static_cast<std::size_t>(n)) : std::string();
}

// Kinds without a case of their own get no note at all, so the title is then followed directly by
// whatever the caller adds.
void ecritNoteHtmlAnglaise(std::string& sortie, TypeExport type, bool heures_utc, int decalage_minutes) {
  switch (type) {
    case TypeExport::resume1:
    case TypeExport::resume2:
    case TypeExport::wdata:
      sortie += heures_utc ? "<div class='brumex'>All times are UTC.</div>\n"
                           : "<div class='brumex'>All times are in local time (same hours as those of the file ' wlk ')</div>\n";
      break;
    case TypeExport::resume3:
      // The times of this kind are announced as UTC in both cases; heures_utc only tells which
      // time the source file uses, and the offset is given when that is local time.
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

// Same choice of cases as the English notes, but here an offset of zero leaves out the offset
// clause instead of printing "UTC + 0".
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
        // With 60 the sentence ends in "Heure locale = UTC + 1"; with 0 it stops after "Heure
        // locale.".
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

// When the setting is filled, the view points into cfg, which must then outlive it; the default is
// a constant and has no such limit.
std::string_view getStyleHtml(const ChoixSortie& cfg) {
  return cfg.html_style.empty() ? kStyleHtmlParDefaut : std::string_view(cfg.html_style);
}

void ecritStationHtml(std::string& sortie, std::string_view station) {
  sortie += "<H1 class='brumex'>Station : " + echappeHtml(station) + "</H1>\n";
}

void ecritTitreHtml(std::string& sortie, TypeExport type, std::string_view texte_periode, char locale,
                    bool heures_utc, int decalage_minutes) {
  const bool anglais = locale == 'e';
  // The label and the period text go into the heading unchanged, so any entity they need must
  // already be in them.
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

// Pieces 1, 2 and 3 must be appended in that order to form one statement: 1 writes the banner, the
// opening and its columns, 2 only columns, 3 its columns, the key and the closing. Piece 0 does
// all of it in one call. Only a line feed is added after `colonnes`, so the text must bring its
// own commas, including the one before the key.
void ecritEnteteEtCreateDansFichierSql(std::string& sortie, std::string_view table,
                                       std::string_view colonnes, bool avec_station, int partie,
                                       std::string_view cle, std::string_view horodatage,
                                       std::string_view cle_suite) {
  // The table name is used in two ways: in comments with its line breaks flattened, and in the
  // statement as a quoted identifier.
  const std::string commentaire = texteCommentaire(table);
  if (partie == 0 || partie == 1) {
    sortie += "-- Brumex - export SQL du " + texteCommentaire(horodatage) + "\n";
    sortie += "-- Version ";
    sortie += kVersionLongue;
    sortie += "\n-- ";
    sortie += kAdresseSiteBrumex;
    sortie += "\n\n--\n-- Structure de la table '" + commentaire + "'\n--\n\n";
    // IF NOT EXISTS lets the file be loaded again over an existing table, which then keeps the
    // columns and key it already has.
    sortie += "CREATE TABLE IF NOT EXISTS " + identifiantSql(table) + " (\n";
  }
  sortie += colonnes;
  sortie += '\n';
  if (partie == 0 || partie == 3) {
    // With a station, `cle` "date" and `cle_suite` "heure", the line reads UNIQUE KEY (`station`,
    // `date`, `heure`). REPLACE and INSERT IGNORE depend on this key to recognise a row that is
    // already there.
    std::string cle_sql = "`" + echappeSqlIdentifiant(cle) + "`";
    if (!cle_suite.empty()) cle_sql += ", `" + echappeSqlIdentifiant(cle_suite) + "`";
    sortie += avec_station ? "  UNIQUE KEY (`station`, " + cle_sql + ")\n" : "  UNIQUE KEY (" + cle_sql + ")\n";
    sortie += ") ENGINE=MyISAM DEFAULT CHARSET=utf8;\n";
    sortie += "\n--\n-- Contenu de la table '" + commentaire + "'\n--\n\n";
  }
}

// The verbes differ when a row's unique key already exists: REPLACE drops the old row for the new
// one, INSERT IGNORE keeps the old one, and a plain INSERT fails.
std::string_view getVerbeInsertionSql(InsertionSql insertion) {
  switch (insertion) {
    case InsertionSql::replace: return "REPLACE INTO";
    case InsertionSql::ignore: return "INSERT IGNORE INTO";
    default: return "INSERT INTO";
  }
}

std::string identifiantSql(std::string_view nom) { return "`" + echappeSqlIdentifiant(nom) + "`"; }

}  // namespace brumex
