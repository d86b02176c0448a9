// The ClimatIC CSV file of typed rows: the service's first line, commas and
// a decimal point whatever the run's CSV settings, no station field, and
// each column's own form of a missing value.
#include "writers/climatic_writer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "rows/climatic_rows.h"
#include "support/unit_support.h"

namespace brumex {
namespace {

// The 13 value fields of a row after its station and date.
LigneTypee ligne(int jour, const std::vector<Champ>& valeurs) {
  LigneTypee l;
  l.vide(SorteDonnees::climatic);
  l.ajoute(Champ::deTexte("st"));
  l.ajoute(Champ::date(2018, 4, jour, 0));
  for (const Champ& c : valeurs) l.ajoute(c);
  return l;
}

TEST(ClimaticWriter, FixedLayoutAndTheMissingFormOfEachColumn) {
  ReglagesClimatic reglages;
  reglages.avec_station = true;
  reglages.station = "st";
  PeriodeMois periode;
  const DescriptionTable table = decritTableClimatic(reglages, periode);
  const Champ m = Champ::manquant();
  const std::vector<Champ> pleine = {
      Champ::nombre(-1.25f, 1), Champ::nombre(17.8f, 1), Champ::nombre(19.8f, 1), Champ::deTexte("NNE"),
      Champ::nombre(8.0f, 1),   Champ::deTexte("SO"),    Champ::nombre(1013.2f, 1), Champ::nombre(1015.9f, 1),
      Champ::entier(61),        Champ::entier(3),        Champ::nombre(6.4f, 1),  Champ::nombre(0.0f, 1),
      Champ::deTexte("gel"),
  };
  const struct {
    const char* nom;
    FormatExport format;
    const char* manquante;
    const char* attendu_vide;
  } cas[] = {
      {"csv", FormatExport::csv, "NA", "2018-04-02,NA,NA,,,,,,,,,NA,,\"\"\n"},
      {"sql", FormatExport::sql, "NULL", "2018-04-02,NULL,NULL,,,,,,,,,NULL,,\"\"\n"},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    const test::DossierTemporaire dossier("brumex_climatic_writer_");
    const std::string nom = dossier.chemin().string() + "/feuille.csv";
    std::FILE* f = std::fopen(nom.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    ContexteExport ctx;
    ctx.format = c.format;
    ctx.valeur_manquante = c.manquante;
    ctx.separateur_valeurs = ";";  // the run's CSV settings do not reach the sheet
    ctx.marque_decimale = ',';
    EcrivainClimatic ecrivain(f, ctx);
    ASSERT_TRUE(ecrivain.debut(table));
    ASSERT_TRUE(ecrivain.ligne(ligne(1, pleine)));
    ASSERT_TRUE(ecrivain.ligne(ligne(2, std::vector<Champ>(13, m))));
    ASSERT_TRUE(ecrivain.fin(BilanTable{0, 2}));
    std::fclose(f);
    EXPECT_EQ(test::litFichier(nom), std::string(kPremiereLigneClimatic) +
                                         "2018-04-01,-1.2,17.8,19.8,NNE,8.0,SO,1013.2,1015.9,61,3,6.4,0.0,gel\n" +
                                         c.attendu_vide);
  }
}

}  // namespace
}  // namespace brumex
