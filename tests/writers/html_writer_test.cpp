// HTML documents of typed rows: the head with the escaped station and style
// sheet; rows with the station left to the page heading, texts and the
// missing-value text as entities, the stamp in two cells.
#include "writers/html_writer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "results/result_file.h"
#include "support/unit_support.h"

namespace brumex {
namespace {

// The whole file of a table without rows: the document head, the header
// rows and the closing.
std::string documentVide(const DescriptionTable& table, const ReglagesEcriture& reglages) {
  const test::DossierTemporaire d("brumex-html-writer-");
  const std::string nom = (d.chemin() / "r.html").string();
  FichierResultat fichier;
  EXPECT_TRUE(ouvreResultat(fichier, nom));
  EcrivainHtml ecrivain(fichier, reglages);
  EXPECT_TRUE(ecrivain.debut(table));
  EXPECT_TRUE(ecrivain.fin(BilanTable{}));
  EXPECT_TRUE(termineResultat(fichier));
  return test::litFichier(nom);
}

TEST(HtmlWriter, DocumentHeadEscapesStationAndStyle) {
  DescriptionTable t;
  t.sorte = SorteDonnees::resume1;
  t.station = "St<'&\">`x";
  t.texte_periode = "octobre 2017";
  for (const RoleColonne role : {RoleColonne::station, RoleColonne::date}) {
    DescriptionColonne c;
    c.role = role;
    t.colonnes.push_back(c);
  }
  ReglagesEcriture r;
  r.style_html = "a'b.css";
  EXPECT_EQ(documentVide(t, r),
            "<html>\n<head>\n<title>Export fichier par Brumex</title>\n"
            "<meta name='generator' content='Brumex (version 1.2)'/>\n</head>\n<body>\n<div>\n"
            "<link rel='stylesheet' type='text/css' href='a&#39;b.css'>\n"
            "<H1 class='brumex'>Station : St&lt;&#39;&amp;&quot;&gt;`x</H1>\n"
            "<H2 class='brumex' title='Propuls&eacute; par Brumex version 1.2'>Donnees quotidiennes Resume 1, octobre 2017</H2>\n"
            "<div class='brumex'>Les heures sont indiqu&eacute;es en Heure locale (m&ecirc;me syst&egrave;me que les heures du fichier 'wlk')</div>\n"
            "<table class='brumex' cellspacing=0 cellpadding=5 border=1>\n"
            "<tr><th>Date</th></tr>\n<tr><th><small>jj/mm/aaaa</small></th></tr>\n"
            "</table>\n</div>\n</body>\n</html>\n");

  // Without a station column and without title: neither heading.
  t.colonnes.erase(t.colonnes.begin());
  r.style_html = "Brumex.css";
  r.titre_html = false;
  EXPECT_EQ(documentVide(t, r),
            "<html>\n<head>\n<title>Export fichier par Brumex</title>\n"
            "<meta name='generator' content='Brumex (version 1.2)'/>\n</head>\n<body>\n<div>\n"
            "<link rel='stylesheet' type='text/css' href='Brumex.css'>\n"
            "<table class='brumex' cellspacing=0 cellpadding=5 border=1>\n"
            "<tr><th>Date</th></tr>\n<tr><th><small>jj/mm/aaaa</small></th></tr>\n"
            "</table>\n</div>\n</body>\n</html>\n");
}

TEST(HtmlWriter, RowLeavesTheStationOutAndEscapesTexts) {
  DescriptionTable t;
  t.sorte = SorteDonnees::wdata;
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
  l.ajoute(Champ::dateHeure(2018, 2, 1, 13 * 60 + 5, 0));
  l.ajoute(Champ::deTexte("a&b"));
  l.ajoute(Champ::manquant());
  std::string texte;
  texteLigneHtml(texte, l, t, r);
  EXPECT_EQ(texte, "<tr><td>01/02/2018</td><td>13:05</td><td>a&amp;b</td><td>&lt;vide&gt;</td></tr>\n");
}

// The rows wait for the title in memory: with no file left to open (a
// scratch folder full or closed gives the same), the document is still
// written whole, and no failure blames the result for a scratch file.
TEST(HtmlWriter, RowsWaitForTheTitleWithoutAScratchFile) {
  DescriptionTable t;
  t.sorte = SorteDonnees::resume1;
  DescriptionColonne date;
  date.role = RoleColonne::date;
  t.colonnes.push_back(date);
  ReglagesEcriture r;
  r.titre_html = false;
  r.entete_noms = r.entete_unites = false;
  const test::DossierTemporaire d("brumex-html-writer-");
  const std::string nom = (d.chemin() / "r.html").string();
  FichierResultat fichier;
  ASSERT_TRUE(ouvreResultat(fichier, nom));
  EcrivainHtml ecrivain(fichier, r);
  LigneTypee l;
  l.vide(SorteDonnees::resume1);
  l.ajoute(Champ::date(2017, 10, 1, 0));
  std::vector<int> pris;
  for (int fd = open("/dev/null", O_RDONLY | O_CLOEXEC); fd >= 0; fd = open("/dev/null", O_RDONLY | O_CLOEXEC))
    pris.push_back(fd);
  const Statut debut = ecrivain.debut(t);
  const Statut ligne = ecrivain.ligne(l);
  const Statut fin = ecrivain.fin(BilanTable{});
  for (const int fd : pris) close(fd);
  ASSERT_FALSE(pris.empty());
  EXPECT_TRUE(debut) << debut.message();
  EXPECT_TRUE(ligne);
  EXPECT_TRUE(fin) << fin.message();
  ASSERT_TRUE(termineResultat(fichier));
  const std::string texte = test::litFichier(nom);
  EXPECT_NE(texte.find("<tr><td>01/10/2017</td></tr>\n</table>\n</div>\n</body>\n</html>\n"), std::string::npos)
      << texte;
}

}  // namespace
}  // namespace brumex
