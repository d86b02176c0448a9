// The last forecast's file of one row: a double quote of the message in
// CSV, the 24:00 stamp of a year's last day in SQL, and the formats without
// a forecast file.
#include "writers/forecast_writer.h"

#include <gtest/gtest.h>

#include <string>

#include "rows/forecast_rows.h"
#include "support/unit_support.h"

namespace brumex {
namespace {

TEST(ForecastWriter, OneRowInTheLayoutOfEachFormat) {
  const struct {
    const char* nom;
    FormatExport format;
    const char* separateur;
    const char* attendu;
  } cas[] = {
      {"csv", FormatExport::csv, ";", "31/12/2017;24:00;7;\"dit \"\"beau\"\"\";\n"},
      {"sql", FormatExport::sql, "', '", "('2018-01-01 00:00:00', '7', 'dit \"beau\"');\n"},
      {"svg", FormatExport::svg, "", ""},
  };
  LigneTypee ligne;
  ligne.vide(SorteDonnees::prevision);
  ligne.ajoute(Champ::date(2017, 12, 31, 0));
  ligne.ajoute(Champ::heure(24 * 60));
  ligne.ajoute(Champ::entier(7));
  ligne.ajoute(Champ::deTexte("dit \"beau\""));
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    const test::DossierTemporaire dossier("brumex_forecast_writer_");
    const std::string nom = dossier.chemin().string() + "/lastForecast";
    std::FILE* f = std::fopen(nom.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    ReglagesPrevision r;
    r.format = c.format;
    r.separateur = c.separateur;
    EcrivainPrevision ecrivain(f, r);
    const DescriptionTable table = decritTablePrevision('f');
    ASSERT_TRUE(ecrivain.debut(table));
    ASSERT_TRUE(ecrivain.ligne(ligne));
    ASSERT_TRUE(ecrivain.fin(BilanTable{0, 1}));
    std::fclose(f);
    EXPECT_EQ(test::litFichier(nom), c.attendu);
  }
}

}  // namespace
}  // namespace brumex
