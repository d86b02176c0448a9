// SQL tuples of typed rows: quoting and escaping, the SQL null, dates with
// their instant, and the bare "," where the parts of a combined line meet.
#include "writers/sql_writer.h"

#include <gtest/gtest.h>

#include <string>

namespace brumex {
namespace {

// Builds a description holding one column per listed origin, with nothing but the origin set on
// each; the columns must stand in the order of the fields that the row under test will receive.
DescriptionTable table(SorteDonnees sorte, std::initializer_list<SorteDonnees> origines) {
  DescriptionTable t;
  t.sorte = sorte;
  for (const SorteDonnees o : origines) {
    DescriptionColonne c;
    c.origine = o;
    t.colonnes.push_back(c);
  }
  return t;
}

// Each case is a row of one field under a one-column table. The missing value goes out bare when
// its text is NULL, but quoted and escaped when it is another text, so n'a becomes 'n''a'. A time
// is given in minutes: 425 is 7 * 60 + 5, hence 07:05:00. A date-time is one field that yields two
// quoted values.
TEST(SqlWriter, TupleQuotesEscapesAndKeepsTheNull) {
  const struct {
    const char* nom;
    std::string manquant;
    Champ champ;
    const char* attendu;
  } cas[] = {
      {"number", "NULL", Champ::nombre(-0.05f, 1), "('-0.1')"},
      {"missing as the SQL null", "NULL", Champ::manquant(), "(NULL)"},
      {"missing as a text", "n'a", Champ::manquant(), "('n''a')"},
      {"text with a backslash", "NULL", Champ::deTexte("a\\b"), "('a\\\\b')"},
      {"time of day", "NULL", Champ::heure(425), "('07:05:00')"},
      {"date-time and its instant", "NULL", Champ::dateHeure(2018, 2, 1, 0, 1517439600),
       "('2018-02-01 00:00:00', '1517439600')"},
  };
  for (const auto& c : cas) {
    ReglagesEcriture r;
    r.valeur_manquante = c.manquant;
    LigneTypee l;
    l.vide(SorteDonnees::wdata);
    l.ajoute(c.champ);
    std::string t;
    texteTupleSql(t, l, table(SorteDonnees::wdata, {SorteDonnees::wdata}), r);
    EXPECT_EQ(t, c.attendu) << c.nom;
  }
}

// The separator depends on the origins of neighbouring columns: 1 and 2 both come from resume1 and
// are parted by a comma and a space, while 2 to 3 and 3 to 4 change origin and get the comma
// alone.
TEST(SqlWriter, PartsOfACombinedLineMeetAtABareComma) {
  ReglagesEcriture r;
  r.valeur_manquante = "NULL";
  LigneTypee l;
  l.vide(SorteDonnees::resume123);
  for (const int v : {1, 2, 3, 4}) l.ajoute(Champ::entier(v));
  std::string t;
  texteTupleSql(t, l,
                table(SorteDonnees::resume123, {SorteDonnees::resume1, SorteDonnees::resume1,
                                                SorteDonnees::resume2, SorteDonnees::resume3}),
                r);
  EXPECT_EQ(t, "('1', '2','3','4')");
}

}  // namespace
}  // namespace brumex
