// HTML rows of typed rows: the station left to the page heading, texts and
// the missing-value text as entities, the stamp in two cells.
#include "output/html_writer.h"

#include <gtest/gtest.h>

#include <string>

namespace brumex {
namespace {

TEST(HtmlWriter, RowLeavesTheStationOutAndEscapesTexts) {
  DescriptionTable t;
  t.sorte = SorteDonnees::wdata;
  // Four columns also give four cells, but not one for one: the station gives none and the
  // date-time gives two.
  for (const RoleColonne role : {RoleColonne::station, RoleColonne::date_heure, RoleColonne::valeur,
                                 RoleColonne::valeur}) {
    DescriptionColonne c;
    c.role = role;
    t.colonnes.push_back(c);
  }
  ReglagesEcriture r;
  r.valeur_manquante = "<vide>";
  LigneTypee l;
  l.vide(SorteDonnees::wdata);
  l.ajoute(Champ::deTexte("st"));
  // 13 * 60 + 5 = 785 minutes since midnight, shown as 13:05 in a cell of its own.
  l.ajoute(Champ::dateHeure(2018, 2, 1, 13 * 60 + 5, 0));
  l.ajoute(Champ::deTexte("a&b"));
  l.ajoute(Champ::manquant());
  std::string texte;
  texteLigneHtml(texte, l, t, r);
  EXPECT_EQ(texte, "<tr><td>01/02/2018</td><td>13:05</td><td>a&amp;b</td><td>&lt;vide&gt;</td></tr>\n");
}

}  // namespace
}  // namespace brumex
