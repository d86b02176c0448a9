// HTML titles and time notes, SQL banner and schema head, as whole texts.
#include "writers/headers.h"

#include <gtest/gtest.h>

#include <string>

namespace brumex {
namespace {

// Compares the whole text, line ends included, so a changed space or entity fails. The title
// depends on type and language, the note under it on type, language, UTC flag and offset.
TEST(HtmlHead, TitlesAndTimeNotes) {
  struct Cas {
    TypeExport type;
    // Titles are English for 'e' and French for 'f'; the unknown letter 'x' falls back to French.
    char locale;
    // When true, the note only says that the times are UTC: the 120 minutes given with it in two
    // cases appear nowhere in the text.
    bool utc;
    // Signed minutes of local time minus UTC. The sign is written apart from the size, and minutes
    // show only when they are not zero: -240 gives "UTC - 4", 330 gives "UTC + 5:30", and -570
    // gives "UTC - 9:30", not a rounding down to -10.
    int decalage_minutes;
    const char* attendu;
  };
  // A zero offset is spelled out as "UTC + 0" in the English resume3 note, while the French notes
  // leave the offset sentence out. The type all has a title and no time note.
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
    // A fresh string for each case, so that nothing of the previous title can enter the
    // comparison.
    std::string texte;
    ecritTitreHtml(texte, c.type, "P", c.locale, c.utc, c.decalage_minutes);
    EXPECT_EQ(texte, c.attendu) << libelleType(c.type) << " " << c.locale;
  }
}

// The SQL head in one call, then the same kind of head built from three calls for a table whose
// columns come from several sources.
TEST(SqlBanner, WholeStatementAndCombinedPieces) {
  std::string texte;
  // The table name holds a backtick and a line break on purpose. Inside the quoted identifier the
  // backtick is doubled and the line break kept. In the "--" lines the line break becomes a space,
  // as the rest of the name would otherwise leave the comment and be read as SQL. The true flag
  // puts `station` before `jour` in the unique key, and piece 0 asks for the complete statement.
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

  // Pieces 1, 2 and 3 must be appended to one string in this order. Piece 1 writes the banner and
  // opens CREATE TABLE, piece 2 adds only its columns, and piece 3 adds its columns, then the key,
  // the closing parenthesis and the contents banner. Each column text ends with a comma because
  // another column or the key follows it. With the station flag false the key is `jour` alone.
  std::string pieces;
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

// The verbs differ when a row with the same unique key already exists: INSERT fails, REPLACE puts
// the new row in place of the old one, and INSERT IGNORE keeps the old one.
TEST(SqlBanner, InsertionVerbs) {
  EXPECT_EQ(getVerbeInsertionSql(InsertionSql::insert), "INSERT INTO");
  EXPECT_EQ(getVerbeInsertionSql(InsertionSql::replace), "REPLACE INTO");
  EXPECT_EQ(getVerbeInsertionSql(InsertionSql::ignore), "INSERT IGNORE INTO");
}

}  // namespace
}  // namespace brumex
