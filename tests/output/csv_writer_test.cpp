// CSV lines of typed rows: the separator after every field, the decimal
// comma, the measured-data stamp as two fields, texts as they are.
#include "output/csv_writer.h"

#include <gtest/gtest.h>

#include <string>

namespace brumex {
namespace {

// Typed fields are put into a LigneTypee and turned into text along two paths that must give the
// same bytes: texteLigneCsv for a single line, and EcrivainCsv for several lines going to a
// stream. One ReglagesEcriture sets the separator, the decimal mark and the text for missing
// values. Expected texts are written by hand or built with printf, so the checks do not lean on
// the code under test.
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
    // The arguments run year, month, day, yet the text is day first: 2018, 2, 1 gives 01/02/2018.
    // This one field yields two CSV columns.
    l.ajoute(Champ::dateHeure(2018, 2, 1, 0, 0));
    l.ajoute(Champ::nombre(15.3f, 1));
    l.ajoute(Champ::manquant());
    l.ajoute(Champ::deTexte("SO"));
    std::string t;
    texteLigneCsv(t, l, r);
    EXPECT_EQ(t, c.attendu) << c.nom;
  }
}

}  // namespace
}  // namespace brumex
