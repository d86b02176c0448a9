// Column headers, HTML head and titles, SQL banner and schema, as whole texts
// for representative runs.
#include "output/headers.h"

#include <gtest/gtest.h>

#include <string>

#include "station/catalogue.h"

namespace brumex {
namespace {

// Compares whole header texts with the expected ones, so a changed space or separator fails a
// test. The column tests fill an Essai, let prepare derive the headers from its settings and read
// the result in ctx. Settings and user names therefore have to be in cfg and cat before prepare
// runs, as nothing is rebuilt afterwards. The title, document head and SQL banner tests call their
// writers on a string, and the head test also needs a prepared Essai.
struct Essai {
  ConfigTraitement cfg;
  Catalogue cat = creeCatalogue();
  ContexteExport ctx;
};

// A run exporting TabriMax alone in resume1, SoleilMax in resume2, Pluie_0606
// in resume3 and Tabri in wdata (unless the lists are changed first).
void prepare(Essai& r, FormatExport format, TypeExport type, bool station) {
  r.cfg.format_export = format;
  r.cfg.type_export = type;
  // The id mixes the characters that HTML and SQL treat differently. A quote is doubled in SQL and
  // becomes an entity in HTML, while the backtick passes unchanged through both.
  r.cfg.id_station = "St<'&\">`x";
  r.cfg.avec_id_station = station;
  // Defaults go into empty lists alone, so a test can choose its own beforehand. To get a kind
  // without columns a test has to pass a list that matches no parameter, such as "/nothing/",
  // because an empty one would be replaced here.
  if (r.cfg.parametres_resume1.empty()) r.cfg.parametres_resume1 = "/hiOutTemp/";
  if (r.cfg.parametres_resume2.empty()) r.cfg.parametres_resume2 = "/hiSolar/";
  if (r.cfg.parametres_resume3.empty()) r.cfg.parametres_resume3 = "/RR_0606/";
  if (r.cfg.parametres_wdata.empty()) r.cfg.parametres_wdata = "/outsideTemp/";
  selectionneColonnes(r.cat, r.cfg);
  prepareValeurManquante(r.ctx, r.cfg);
  prepareSeparateurs(r.ctx, r.cfg);
  // Comes last because it takes the catalogue with its columns already selected and the ctx that
  // the two calls before it have filled.
  construitEntetes(r.ctx, r.cat, r.cfg);
}

TEST(ColumnHeaders, CsvRowsWithAndWithoutStation) {
  Essai sans;
  prepare(sans, FormatExport::csv, TypeExport::resume1, false);
  EXPECT_EQ(sans.ctx.entete_resume1.ligne_noms, "Date;TabriMax;Heure;");
  EXPECT_EQ(sans.ctx.entete_resume1.ligne_unites, "jj/mm/aaaa;deg.C;hh:mm;");
  // Two columns are TabriMax and its Heure; the leading Date is not counted.
  EXPECT_EQ(sans.ctx.entete_resume1.nb_colonnes, 2);
  // The run exports resume1, yet the wdata header is filled too: headers are built for kinds that
  // the run does not export. Here Heure is part of the row's stamp and comes before the values,
  // whereas in resume1 it follows its extreme.
  EXPECT_EQ(sans.ctx.entete_wdata.ligne_noms, "Date;Heure;Tabri;");
  EXPECT_EQ(sans.ctx.entete_wdata.ligne_unites, "jj/mm/aaaa;hh:mm;deg.C;");
  EXPECT_EQ(sans.ctx.prefixe_ligne, "");

  Essai avec;
  prepare(avec, FormatExport::csv, TypeExport::resume1, true);
  EXPECT_EQ(avec.ctx.entete_resume1.ligne_noms, "Station;Date;TabriMax;Heure;");
  EXPECT_EQ(avec.ctx.entete_resume1.ligne_unites, "id;jj/mm/aaaa;deg.C;hh:mm;");
  // Pluie_0606 has no Heure after it, unlike TabriMax, so a time column depends on the parameter
  // and not just on the kind.
  EXPECT_EQ(avec.ctx.entete_resume3.ligne_noms, "Station;Date;Pluie_0606;");
  // In CSV the prefix is the raw id plus the separator, with no quoting or escaping.
  EXPECT_EQ(avec.ctx.prefixe_ligne, "St<'&\">`x;");
}

TEST(ColumnHeaders, EnglishTimeNamesAndNoTimeColumnsWhenOff) {
  Essai en;
  // Locale 'e' swaps the French column names for the parameter keys, so TabriMax becomes
  // hiOutTemp, and the time of an extreme becomes Time. The stamp column of wdata stays Heure in
  // both languages.
  en.cfg.locale = 'e';
  // Tx_0606 replaces the default rain parameter because it has a time column, which resume3 labels
  // UTC and not Time.
  en.cfg.parametres_resume3 = "/Tx_0606/";
  prepare(en, FormatExport::csv, TypeExport::all, false);
  EXPECT_EQ(en.ctx.entete_resume1.ligne_noms, "Date;hiOutTemp;Time;");
  EXPECT_EQ(en.ctx.entete_resume2.ligne_noms, "Date;hiSolar;Time;");
  EXPECT_EQ(en.ctx.entete_resume3.ligne_noms, "Date;Tx_0606;UTC;");
  EXPECT_EQ(en.ctx.entete_wdata.ligne_noms, "Date;Heure;outsideTemp;");

  Essai off;
  // Switching off the times of extremes drops T_TabriMax, leaving a count of 1 since jour and
  // tstamp are not counted either. The stamp jourHeure of wdata remains, as it dates the row
  // itself.
  off.cfg.heure_extremes = false;
  prepare(off, FormatExport::sql, TypeExport::all, false);
  EXPECT_EQ(off.ctx.entete_resume1.ligne_noms, "`jour`, `tstamp`, `TabriMax`");
  EXPECT_EQ(off.ctx.entete_resume1.nb_colonnes, 1);
  EXPECT_EQ(off.ctx.entete_wdata.ligne_noms, "`jourHeure`, `tstamp`, `Tabri`");
}

TEST(ColumnHeaders, SqlSchemaLoadsInStrictMode) {
  Essai r;
  prepare(r, FormatExport::sql, TypeExport::resume1, true);
  EXPECT_EQ(r.ctx.entete_resume1.ligne_noms, "`station`, `jour`, `tstamp`, `TabriMax`, `T_TabriMax`");
  // The text ends with a comma and no newline: in the CREATE TABLE statement the UNIQUE KEY line
  // comes after it. The day is NOT NULL, while tstamp and the values default to NULL.
  EXPECT_EQ(r.ctx.entete_resume1.colonnes_sql,
            "  `station` char(10),\n"
            "  `jour` date NOT NULL,\n"
            "  `tstamp` int(11) DEFAULT NULL,\n"
            "  `TabriMax` float DEFAULT NULL,\n"
            "  `T_TabriMax` time DEFAULT NULL,");
  EXPECT_EQ(r.ctx.entete_wdata.colonnes_sql,
            "  `station` char(10),\n"
            "  `jourHeure` datetime NOT NULL,\n"
            "  `tstamp` int(11) DEFAULT NULL,\n"
            "  `Tabri` float DEFAULT NULL,");
  // The prefix closes the station's literal and opens the next one, but has no opening quote of
  // its own, so whatever is written before it must supply that quote.
  EXPECT_EQ(r.ctx.prefixe_ligne, "St<''&\">`x', '");
}

TEST(ColumnHeaders, UserNamesCannotBreakSqlIdentifiersOrHtml) {
  Essai sql;
  // Entry 1 of res1 has to be the parameter that "/hiOutTemp/" selects, otherwise the new name
  // would not appear in the header.
  sql.cat.res1[1].nom_utilisateur = "T`max<b>";
  sql.cfg.avec_noms_parametres = true;
  prepare(sql, FormatExport::sql, TypeExport::resume1, false);
  // The backtick delimits SQL identifiers, so it is doubled inside the name, in the value column
  // and in its T_ companion alike. The angle brackets mean nothing there and stay.
  EXPECT_EQ(sql.ctx.entete_resume1.ligne_noms, "`jour`, `tstamp`, `T``max<b>`, `T_T``max<b>`");

  Essai html;
  html.cat.res1[1].nom_utilisateur = "T`max<b>";
  html.cfg.avec_noms_parametres = true;
  prepare(html, FormatExport::html, TypeExport::resume1, false);
  // HTML reverses the treatment: the brackets become entities and the backtick stays. The tooltip
  // still shows the catalogue's description, not the user's name.
  EXPECT_EQ(html.ctx.entete_resume1.ligne_noms,
            "<tr><th>Date</th><th><span title=\"Temperature maximale sous abri\">T`max&lt;b&gt;</span></th>"
            "<th>Heure</th></tr>");
}

TEST(ColumnHeaders, HtmlRowsOfSingleKinds) {
  Essai r;
  r.cfg.parametres_resume3 = "/nothing/";
  prepare(r, FormatExport::html, TypeExport::all, true);
  // The station is requested, yet the HTML row has no Station column and the line prefix is empty;
  // the document head carries the id in its H1 instead.
  EXPECT_EQ(r.ctx.entete_resume1.ligne_noms,
            "<tr><th>Date</th><th><span title=\"Temperature maximale sous abri\">TabriMax</span></th>"
            "<th>Heure</th></tr>");
  EXPECT_EQ(r.ctx.entete_resume1.ligne_unites,
            "<tr><th><small>jj/mm/aaaa</small></th><th><span title=\"degre Celsius\">deg.C</span></th>"
            "<th>hh:mm</th></tr>");
  // A unit has a tooltip span when there is a description to show, as for deg.C; W/m2 is written
  // bare.
  EXPECT_EQ(r.ctx.entete_resume2.ligne_unites, "<tr><th><small>jj/mm/aaaa</small></th><th>W/m2</th><th>hh:mm</th></tr>");
  // With no parameter selected the row still opens, names the date and closes, so the table stays
  // well formed.
  EXPECT_EQ(r.ctx.entete_resume3.ligne_noms, "<tr><th>Date</th></tr>");
  EXPECT_EQ(r.ctx.entete_resume3.ligne_unites, "<tr><th><small>jj/mm/aaaa</small></th></tr>");
  EXPECT_EQ(r.ctx.entete_wdata.ligne_noms,
            "<tr><th>Date</th><th>Heure</th><th><span title=\"Temperature sous abri\">Tabri</span></th></tr>");
  EXPECT_EQ(r.ctx.prefixe_ligne, "");
}

TEST(ColumnHeaders, Resume123HeaderRowsChainIntoOneRow) {
  Essai html;
  prepare(html, FormatExport::html, TypeExport::resume123, false);
  const auto& c = html.ctx;
  // The three kinds share one table row: resume1 opens it and writes the date, resume2 adds bare
  // cells, and resume3 closes it. None of the three is a complete row by itself, so they must be
  // joined in this order.
  EXPECT_EQ(c.entete_resume1.ligne_noms + c.entete_resume2.ligne_noms + c.entete_resume3.ligne_noms,
            "<tr><th>Date</th><th><span title=\"Temperature maximale sous abri\">TabriMax</span></th><th>Heure</th>"
            "<th><span title=\"Rayonnement solaire maximal\">SoleilMax</span></th><th>Heure</th>"
            "<th><span title=\"Pluie (06-06 UTC)\">Pluie_0606</span></th></tr>");

  // A middle kind without any column leaves the row well formed.
  Essai vide;
  vide.cfg.parametres_resume2 = "/nothing/";
  prepare(vide, FormatExport::html, TypeExport::resume123, false);
  const auto& v = vide.ctx;
  EXPECT_EQ(v.entete_resume1.ligne_unites + v.entete_resume2.ligne_unites + v.entete_resume3.ligne_unites,
            "<tr><th><small>jj/mm/aaaa</small></th><th><span title=\"degre Celsius\">deg.C</span></th><th>hh:mm</th>"
            "<th>mm</th></tr>");
  EXPECT_EQ(v.entete_resume2.nb_colonnes, 0);

  Essai sql;
  prepare(sql, FormatExport::sql, TypeExport::resume123, true);
  // The later pieces start without their opening backtick, so the text joined before them has to
  // end with it.
  EXPECT_EQ(sql.ctx.entete_resume2.ligne_noms, "SoleilMax`, `T_SoleilMax`");
  // Station, jour and tstamp are absent although the station is on, because a combined table must
  // declare them once, with the resume1 columns.
  EXPECT_EQ(sql.ctx.entete_resume2.colonnes_sql, "  `SoleilMax` float DEFAULT NULL,\n  `T_SoleilMax` time DEFAULT NULL,");
  EXPECT_EQ(sql.ctx.entete_resume3.ligne_noms, "Pluie_0606`");
}

TEST(HtmlHead, TitlesAndTimeNotes) {
  struct Cas {
    TypeExport type;
    // 'e' selects English titles; 'x', a letter with no language of its own, falls back to French.
    char locale;
    // When true, one note says that all times are UTC. When false, resume1 is noted as local time,
    // but resume3 is still noted as UTC.
    bool utc;
    // Local time minus UTC. The sign is written apart from the size and the minutes appear only
    // when not zero: 60 gives "+ 1", 330 gives "+ 5:30" and -570 gives "- 9:30".
    int decalage_minutes;
    const char* attendu;
  };
  const Cas cas[] = {
      {TypeExport::resume1, 'f', false, 120,
       "<H2 class='brumex' title='Propuls&eacute; par Brumex version 1.2'>Donnees quotidiennes Resume 1, P</H2>\n"
       "<div class='brumex'>Les heures sont indiqu&eacute;es en Heure locale (m&ecirc;me syst&egrave;me que les heures du fichier 'wlk')</div>\n"},
      {TypeExport::wdata, 'e', true, 120,
       "<H2 class='brumex' title='Powered by Brumex version 1.2'>Measured data, P</H2>\n"
       "<div class='brumex'>All times are UTC.</div>\n"},
      {TypeExport::resume3, 'e', false, 0,
       "<H2 class='brumex' title='Powered by Brumex version 1.2'>Daily data (resume3), P</H2>\n"
       "<div class='brumex'>All times are UTC. The original data file ' wlk ' are local time. Offset used: local time = UTC + 0</div>\n"},
      {TypeExport::resume3, 'f', false, 0,
       "<H2 class='brumex' title='Propuls&eacute; par Brumex version 1.2'>Donnees quotidiennes Resume 3, P</H2>\n"
       "<div class='brumex'>Les heures sont indiqu&eacute;es en UTC. Les donn&eacute;es originales du fichier 'wlk' sont en Heure locale.</div>\n"},
      {TypeExport::resume3, 'f', false, 60,
       "<H2 class='brumex' title='Propuls&eacute; par Brumex version 1.2'>Donnees quotidiennes Resume 3, P</H2>\n"
       "<div class='brumex'>Les heures sont indiqu&eacute;es en UTC. Les donn&eacute;es originales du fichier 'wlk' sont en Heure locale. D&eacute;calage utilis&eacute; pour le calcul: Heure locale = UTC + 1</div>\n"},
      {TypeExport::resume123, 'e', false, 120,
       "<H2 class='brumex' title='Powered by Brumex version 1.2'>Daily data (resume1, resume2, resume3), P</H2>\n"
       "<div class='brumex'>Les colonnes 'Heure' sont indiqu&eacute;es en Heure locale avec: Heure locale = UTC + 2</div>\n"},
      {TypeExport::resume123, 'f', false, 0,
       "<H2 class='brumex' title='Propuls&eacute; par Brumex version 1.2'>Donnees quotidiennes Resumes 1,2,3, P</H2>\n"
       "<div class='brumex'>Les colonnes 'Heure' sont indiqu&eacute;es en Heure locale</div>\n"},
      {TypeExport::resume123, 'f', true, 120,
       "<H2 class='brumex' title='Propuls&eacute; par Brumex version 1.2'>Donnees quotidiennes Resumes 1,2,3, P</H2>\n"
       "<div class='brumex'>Toutes les heures sont indiqu&eacute;es en UTC.</div>\n"},
      // Zones far from Europe: a negative offset, an offset with minutes.
      {TypeExport::resume3, 'f', false, -240,
       "<H2 class='brumex' title='Propuls&eacute; par Brumex version 1.2'>Donnees quotidiennes Resume 3, P</H2>\n"
       "<div class='brumex'>Les heures sont indiqu&eacute;es en UTC. Les donn&eacute;es originales du fichier 'wlk' sont en Heure locale. D&eacute;calage utilis&eacute; pour le calcul: Heure locale = UTC - 4</div>\n"},
      {TypeExport::resume3, 'e', false, 330,
       "<H2 class='brumex' title='Powered by Brumex version 1.2'>Daily data (resume3), P</H2>\n"
       "<div class='brumex'>All times are UTC. The original data file ' wlk ' are local time. Offset used: local time = UTC + 5:30</div>\n"},
      {TypeExport::resume123, 'f', false, -570,
       "<H2 class='brumex' title='Propuls&eacute; par Brumex version 1.2'>Donnees quotidiennes Resumes 1,2,3, P</H2>\n"
       "<div class='brumex'>Les colonnes 'Heure' sont indiqu&eacute;es en Heure locale avec: Heure locale = UTC - 9:30</div>\n"},
      {TypeExport::all, 'x', false, 120,
       "<H2 class='brumex' title='Propuls&eacute; par Brumex version 1.2'>Donnees mesurees & quotidiennes, P</H2>\n"},
  };
  for (const Cas& c : cas) {
    std::string texte;
    ecritTitreHtml(texte, c.type, "P", c.locale, c.utc, c.decalage_minutes);
    // Several cases share a type and a locale, such as resume3 in French with offsets 0, 60 and
    // -240, so on failure the offset in the expected text tells them apart.
    EXPECT_EQ(texte, c.attendu) << libelleType(c.type) << " " << c.locale;
  }
}

TEST(HtmlHead, DocumentHeadEscapesStationAndStyle) {
  Essai r;
  // The href is delimited by single quotes, so an unescaped quote in the file name would end the
  // attribute early; it comes out as &#39;.
  r.cfg.html_style = "a'b.css";
  prepare(r, FormatExport::html, TypeExport::resume1, true);
  // Set after prepare, which does not fill it; the head writer takes the period for the H2 title
  // from ctx.
  r.ctx.texte_periode = "octobre 2017";
  std::string texte;
  ecritDebutHtml(texte, r.ctx, r.cfg, TypeExport::resume1);
  // The head stops right after the opening table tag, leaving table, div and body open for what
  // follows.
  EXPECT_EQ(texte,
            "<html>\n<head>\n<title>Export fichier par Brumex</title>\n"
            "<meta name='generator' content='Brumex (version 1.2)'/>\n</head>\n<body>\n<div>\n"
            "<link rel='stylesheet' type='text/css' href='a&#39;b.css'>\n"
            "<H1 class='brumex'>Station : St&lt;&#39;&amp;&quot;&gt;`x</H1>\n"
            "<H2 class='brumex' title='Propuls&eacute; par Brumex version 1.2'>Donnees quotidiennes Resume 1, octobre 2017</H2>\n"
            "<div class='brumex'>Les heures sont indiqu&eacute;es en Heure locale (m&ecirc;me syst&egrave;me que les heures du fichier 'wlk')</div>\n"
            "<table class='brumex' cellspacing=0 cellpadding=5 border=1>\n");

  Essai defaut;
  // Without titles the time note goes too, so the stylesheet link is followed directly by the
  // table.
  defaut.cfg.html_titre = false;
  prepare(defaut, FormatExport::html, TypeExport::resume1, false);
  std::string sans_titre;
  ecritDebutHtml(sans_titre, defaut.ctx, defaut.cfg, TypeExport::resume1);
  EXPECT_EQ(sans_titre,
            "<html>\n<head>\n<title>Export fichier par Brumex</title>\n"
            "<meta name='generator' content='Brumex (version 1.2)'/>\n</head>\n<body>\n<div>\n"
            "<link rel='stylesheet' type='text/css' href='Brumex.css'>\n"
            "<table class='brumex' cellspacing=0 cellpadding=5 border=1>\n");
}

TEST(SqlBanner, WholeStatementAndCombinedPieces) {
  std::string texte;
  // A newline in the table name would end an SQL comment and turn the rest into a statement, so
  // the comments show a space in its place. The quoted identifier keeps the newline and doubles
  // the backtick. The argument true puts station into the unique key, and 0 asks for the whole
  // statement in one call.
  ecritEnteteEtCreateDansFichierSql(texte, "T`1\n", "  `a` int,", true, 0, "jour", "01/11/2017 10:00:00 UTC");
  EXPECT_EQ(texte,
            "-- Brumex - export SQL du 01/11/2017 10:00:00 UTC\n"
            "-- Version 1.2 du 25/10/2017\n"
            "-- voir le README.md du depot du projet Brumex\n"
            "\n--\n-- Structure de la table 'T`1 '\n--\n\n"
            "CREATE TABLE IF NOT EXISTS `T``1\n` (\n"
            "  `a` int,\n"
            "  UNIQUE KEY (`station`, `jour`)\n"
            ") ENGINE=MyISAM DEFAULT CHARSET=utf8;\n"
            "\n--\n-- Contenu de la table 'T`1 '\n--\n\n");

  std::string pieces;
  // Part 1 writes the banner, opens CREATE TABLE and adds its columns, part 2 adds columns alone,
  // and part 3 adds its columns, then the key and the end. Each call appends to the same string,
  // so the order of calls is the order of the statement.
  ecritEnteteEtCreateDansFichierSql(pieces, "R", "  `a` int,", false, 1, "jour", "H");
  ecritEnteteEtCreateDansFichierSql(pieces, "R", "  `b` int,", false, 2, "jour", "H");
  ecritEnteteEtCreateDansFichierSql(pieces, "R", "  `c` int,", false, 3, "jour", "H");
  EXPECT_EQ(pieces,
            "-- Brumex - export SQL du H\n-- Version 1.2 du 25/10/2017\n-- voir le README.md du depot du projet Brumex\n"
            "\n--\n-- Structure de la table 'R'\n--\n\n"
            "CREATE TABLE IF NOT EXISTS `R` (\n"
            "  `a` int,\n  `b` int,\n  `c` int,\n"
            "  UNIQUE KEY (`jour`)\n"
            ") ENGINE=MyISAM DEFAULT CHARSET=utf8;\n"
            "\n--\n-- Contenu de la table 'R'\n--\n\n");
}

TEST(SqlBanner, InsertionVerbs) {
  // The verbs differ when a row meets an existing unique key: INSERT fails, REPLACE puts the new
  // row in place of the old one, and INSERT IGNORE keeps the old one.
  EXPECT_EQ(getVerbeInsertionSql(InsertionSql::insert), "INSERT INTO");
  EXPECT_EQ(getVerbeInsertionSql(InsertionSql::replace), "REPLACE INTO");
  EXPECT_EQ(getVerbeInsertionSql(InsertionSql::ignore), "INSERT IGNORE INTO");
}

}  // namespace
}  // namespace brumex
