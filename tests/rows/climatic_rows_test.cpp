// The ClimatIC sheet's typed rows from a fixture month: the fields' kinds
// and values (which the CSV sheet shows only as texts), the day's instant
// on the station's clock, the station column, and the days without records.
#include "rows/climatic_rows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/time_base.h"
#include "station/wlk_file.h"
#include "support/month_writer.h"
#include "support/unit_support.h"

namespace brumex {
namespace {

class LignesGardees final : public SortieLignes {
 public:
  bool attend(SorteDonnees sorte) const override { return sorte == SorteDonnees::climatic; }
  void recoit(const LigneTypee& ligne) override { lignes.push_back(ligne); }
  std::vector<LigneTypee> lignes;
};

// June 2018: day 1 full (09:00 at 12.3 mph NNE and 29.921 inHg, 15:00
// without its record), day 2 only its two summaries, day 30 full at 10
// minutes; no other day.
MoisFixture moisJuin() {
  MoisFixture m;
  m.jours[1] = jourComplet(5);
  weatherDataRecord& matin = enregistrement(m, 1, 540);
  matin.windSpeed = 123;
  matin.windDirection = 1;
  matin.barometer = 29921;
  auto& enr = m.jours[1].enregistrements;
  std::erase_if(enr, [](const weatherDataRecord& r) { return r.packedTime == 900; });
  m.jours[1].ds1.dailyRainTotal = 252;
  m.jours[2] = jourAvecEnregistrements(0, 5);
  m.jours[30] = jourComplet(10);
  return m;
}

TEST(ClimaticRows, TypedFieldsOfEachDayAndTheDaysWithoutRecords) {
  const test::DossierTemporaire dossier("brumex_climatic_rows_");
  ASSERT_TRUE(ecritMois(dossier.chemin().string() + "/2018-06.wlk", moisJuin()));
  FichierWlk fichier;
  ASSERT_TRUE(ouvreFichierWlk(dossier.chemin().string(), "2018", "06", fichier));
  PeriodeMois periode;
  periode.annee = "2018";
  periode.mois = "06";
  ReglagesClimatic reglages;
  reglages.avec_station = true;
  reglages.station = "ma station";
  reglages.fuseau = *FuseauHoraire::nomme("America/New_York");
  reglages.unite_precipitation = 26;  // inches
  reglages.locale = 'e';

  LignesGardees sortie;
  Messages messages;
  EXPECT_EQ(ecritLignesClimatic(reglages, periode, fichier, sortie, messages), 3u);
  ASSERT_EQ(sortie.lignes.size(), 3u);

  const DescriptionTable table = decritTableClimatic(reglages, periode);
  for (const LigneTypee& l : sortie.lignes) {
    EXPECT_EQ(l.sorte, SorteDonnees::climatic);
    ASSERT_EQ(l.champs.size(), table.colonnes.size());
    for (std::size_t i = 0; i < l.champs.size(); ++i) {
      if (l.champs[i].genre != GenreChamp::manquant) {
        EXPECT_EQ(l.champs[i].genre, table.colonnes[i].genre) << i;
      }
    }
    EXPECT_EQ(l.champs[0].texte, "ma station");
  }
  const std::vector<Champ>& j1 = sortie.lignes[0].champs;
  EXPECT_EQ(j1[1].jour, 1);
  // Midnight on the station's clock, EDT in June.
  EXPECT_EQ(j1[1].instant, instantUTC(2018, 6, 1, 4, 0));
  EXPECT_FLOAT_EQ(j1[4].valeur, getValeurVitesseVent(123, kUniteKmph));  // 09:00 wind
  EXPECT_EQ(j1[4].decimales, 1);
  EXPECT_EQ(j1[5].texte, "NNE");
  EXPECT_EQ(j1[6].genre, GenreChamp::manquant);  // no 15:00 record
  EXPECT_EQ(j1[7].genre, GenreChamp::manquant);
  EXPECT_FLOAT_EQ(j1[8].valeur, getValeurPression(29921, kUniteHpa));
  EXPECT_EQ(j1[9].genre, GenreChamp::manquant);
  EXPECT_FLOAT_EQ(j1[12].valeur, 0.252f);  // the day's rain in inches
  // The two summaries without records: the day's extremes and rain, no wind.
  const std::vector<Champ>& j2 = sortie.lignes[1].champs;
  EXPECT_EQ(j2[1].jour, 2);
  EXPECT_EQ(j2[2].genre, GenreChamp::nombre);
  EXPECT_EQ(j2[4].genre, GenreChamp::manquant);
  EXPECT_EQ(sortie.lignes[2].champs[1].jour, 30);

  std::string attendu;
  for (int jour = 3; jour <= 29; ++jour)
    attendu += "Aucun enregistrement trouve le " + std::to_string(jour) + " pour ClimatIC\n";
  EXPECT_EQ(messages.texte(Flux::sortie), attendu);
  EXPECT_EQ(messages.texte(Flux::erreur), "");
}

}  // namespace
}  // namespace brumex
