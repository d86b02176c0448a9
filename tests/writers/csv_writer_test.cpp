// CSV lines of typed rows: the separator after every field, the decimal
// comma, the measured-data stamp as two fields, texts as they are unless
// they need quotes.
#include "writers/csv_writer.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace brumex {
namespace {

TEST(CsvWriter, LineWithSeparatorsDecimalCommaAndStampInTwoFields) {
  const struct {
    const char* nom;
    std::string separateur;
    char marque;
    const char* attendu;
  } cas[] = {
      {"semicolon", ";", '.', "st;01/02/2018;00:00;15.3;-999;SO;\n"},
      {"decimal comma and a long separator", "||", ',', "st||01/02/2018||00:00||15,3||-999||SO||\n"},
  };
  for (const auto& c : cas) {
    ReglagesEcriture r;
    r.separateur = c.separateur;
    r.marque_decimale = c.marque;
    r.valeur_manquante = "-999";
    LigneTypee l;
    l.vide(SorteDonnees::wdata);
    l.ajoute(Champ::deTexte("st"));
    l.ajoute(Champ::dateHeure(2018, 2, 1, 0, 0));
    l.ajoute(Champ::nombre(15.3f, 1));
    l.ajoute(Champ::manquant());
    l.ajoute(Champ::deTexte("SO"));
    std::string t;
    texteLigneCsv(t, l, r);
    EXPECT_EQ(t, c.attendu) << c.nom;
  }
}

std::string printf3(const char* format, int decimales, double valeur) {
  char tampon[512];
  std::snprintf(tampon, sizeof tampon, format, decimales, valeur);
  return tampon;
}

// Each line is written into room sized for it beforehand: the longest texts
// of every kind of field, a long line followed by short ones (nothing of the
// longer one may show), through the writer as through texteLigneCsv.
TEST(CsvWriter, LongestFieldsAndShortLinesAfterLongOnes) {
  ReglagesEcriture r;
  r.separateur = " <> ";
  r.marque_decimale = ',';
  r.valeur_manquante = "valeur absente";
  LigneTypee longue;
  longue.vide(SorteDonnees::wdata);
  longue.ajoute(Champ::deTexte(std::string_view("une station au nom long, tres long, plus long encore")));
  longue.ajoute(Champ::dateHeure(-32768, 12, 31, 99 * 60 + 59, 0));
  longue.ajoute(Champ::nombre(FLT_MAX, 11));
  longue.ajoute(Champ::nombre(-FLT_MAX, 13));
  longue.ajoute(Champ::nombre(-1.0f / 3.0f, 11));
  longue.ajoute(Champ::entier(INT64_MIN));
  longue.ajoute(Champ::heure(-2147483647));
  longue.ajoute(Champ::manquant());
  std::string nombres[3] = {printf3("%.*f", 11, FLT_MAX), printf3("%.*f", 13, -FLT_MAX),
                            printf3("%.*f", 11, -1.0f / 3.0f)};
  for (auto& n : nombres)
    for (char& c : n)
      if (c == '.') c = ',';
  char heure[64];
  std::snprintf(heure, sizeof heure, "%02d:%02d", -2147483647 / 60, -2147483647 % 60);
  const std::string attendu_longue = "une station au nom long, tres long, plus long encore <> 31/12/-32768 <> 99:59 <> " +
                                     nombres[0] + " <> " + nombres[1] + " <> " + nombres[2] +
                                     " <> -9223372036854775808 <> " + heure + " <> valeur absente <> \n";
  LigneTypee courte;
  courte.vide(SorteDonnees::wdata);
  courte.ajoute(Champ::nombre(0.5f, 0));
  const std::string attendu_courte = "0 <> \n";

  std::string t;
  texteLigneCsv(t, longue, r);
  EXPECT_EQ(t, attendu_longue);

  char* texte = nullptr;
  std::size_t taille = 0;
  FichierResultat f;
  f.fichier = open_memstream(&texte, &taille);
  ASSERT_NE(f.fichier, nullptr);
  {
    EcrivainCsv ecrivain(f, r);
    ASSERT_TRUE(ecrivain.ligne(courte).reussi());
    ASSERT_TRUE(ecrivain.ligne(longue).reussi());
    ASSERT_TRUE(ecrivain.ligne(courte).reussi());
    ASSERT_TRUE(ecrivain.ligne(courte).reussi());
    ASSERT_TRUE(ecrivain.fin(BilanTable{}).reussi());
  }
  std::fclose(f.fichier);
  const std::string ecrit(texte, taille);
  std::free(texte);
  EXPECT_EQ(ecrit, attendu_courte + attendu_longue + attendu_courte + attendu_courte);
}

// RFC 4180: a text holding the separator, a quote or a line break goes
// between quotes, its quotes doubled, in the rows as in the header, on the
// typed path as on the wdata lines written in place; others stay bare.
TEST(CsvWriter, TextsHoldingTheSeparatorAQuoteOrALineBreakAreQuoted) {
  struct Cas {
    const char* texte;
    const char* ecrit;
  };
  const Cas cas[] = {
      {"Temp", "Temp"},
      {"Temp;ext", "\"Temp;ext\""},
      {"dit \"abri\"", "\"dit \"\"abri\"\"\""},
      {"deux\nlignes", "\"deux\nlignes\""},
      {"retour\rchariot", "\"retour\rchariot\""},
      {"\"\"\"\"", "\"\"\"\"\"\"\"\"\"\""},
      {"a,b", "a,b"},
  };
  ReglagesEcriture r;
  r.valeur_manquante = "-999";
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.texte);
    LigneTypee l;
    l.vide(SorteDonnees::wdata);
    l.ajoute(Champ::deTexte(c.texte));
    l.ajoute(Champ::manquant());
    std::string t;
    texteLigneCsv(t, l, r);
    EXPECT_EQ(t, std::string(c.ecrit) + ";-999;\n");

    std::string place(64, '\0');
    LigneCsvEnPlace en_place{place.data(), &r};
    ajouteTexte(en_place, c.texte);
    termineLigne(en_place);
    EXPECT_EQ(std::string(place.data(), en_place.p), std::string(c.ecrit) + ";\n");

    DescriptionTable table;
    DescriptionColonne colonne;
    colonne.role = RoleColonne::valeur;
    colonne.nom = c.texte;
    colonne.texte_unite = "deg.C";
    table.colonnes.push_back(colonne);
    char* texte = nullptr;
    std::size_t taille = 0;
    FichierResultat f;
    f.fichier = open_memstream(&texte, &taille);
    ASSERT_NE(f.fichier, nullptr);
    {
      EcrivainCsv ecrivain(f, r);
      ASSERT_TRUE(ecrivain.debut(table).reussi());
      ASSERT_TRUE(ecrivain.fin(BilanTable{}).reussi());
    }
    std::fclose(f.fichier);
    EXPECT_EQ(std::string(texte, taille), std::string(c.ecrit) + ";\ndeg.C;\n");
    std::free(texte);
  }
  // A separator of several characters is looked for whole.
  r.separateur = "||";
  LigneTypee l;
  l.vide(SorteDonnees::wdata);
  l.ajoute(Champ::deTexte("a|b"));
  l.ajoute(Champ::deTexte("a||b"));
  std::string t;
  texteLigneCsv(t, l, r);
  EXPECT_EQ(t, "a|b||\"a||b\"||\n");
}

}  // namespace
}  // namespace brumex
