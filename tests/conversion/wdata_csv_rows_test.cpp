// The wdata rows written straight as CSV text in the record loop: the same
// bytes as through the typed rows, across intervals that carry statistics
// over a missing stretch of records and over period ends, under the CSV
// settings and units.
#include "conversion/wdata_csv_rows.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "conversion/month_conversion.h"
#include "conversion/output_files.h"
#include "run/run_settings.h"
#include "station/catalogue.h"
#include "support/month_writer.h"
#include "support/unit_support.h"

namespace brumex {
namespace {

namespace fs = std::filesystem;

// One month of 1-minute records with what breaks stretches: day 5 stops at
// 13:02, day 10 has no data, day 20 has a hole from 08:00 to 09:59.
MoisFixture moisAvecTrous() {
  MoisFixture mois = moisComplet(31, 1);
  for (std::size_t jour = 1; jour <= 31; ++jour) {
    for (weatherDataRecord& r : mois.jours[jour].enregistrements) {
      const int m = r.packedTime;
      r.outsideTemp = static_cast<std::int16_t>(400 + (m * 7 + static_cast<int>(jour) * 13) % 300);
      r.hiOutsideTemp = static_cast<std::int16_t>(r.outsideTemp + m % 11);
      r.lowOutsideTemp = static_cast<std::int16_t>(r.outsideTemp - m % 5);
      r.rain = static_cast<std::uint16_t>(0x2000 | (m % 17 == 0 ? 1 : 0));
      r.hiWindSpeed = static_cast<std::int16_t>(m % 40);
      r.hiWindDirection = static_cast<std::uint8_t>(m % 16);
    }
  }
  auto& jour5 = mois.jours[5].enregistrements;
  jour5.resize(13 * 60 + 2);
  mois.jours[10] = JourFixture{};
  auto& jour20 = mois.jours[20].enregistrements;
  jour20.erase(jour20.begin() + 8 * 60 - 1, jour20.begin() + 10 * 60 - 1);
  return mois;
}

class LignesApart : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(temporaire_.chemin().empty());
    dossier_ = temporaire_.chemin();
    fs::create_directory(dossier_ / "dest");
    cfg.repertoire_destination = (dossier_ / "dest").string();
    cfg.repertoire_wlk = dossier_.string();
    cfg.format_export = FormatExport::csv;
    cfg.type_export = TypeExport::wdata;
  }

  // The wdata CSV of the month through the record loop: through the typed
  // rows, or written straight as text.
  std::string convertit(bool en_texte) {
    periode = test::moisDe(cfg);
    Catalogue cat = creeCatalogue();
    selectionneColonnes(cat, reglagesCatalogue(cfg));
    FichierWlk fichier;
    EXPECT_TRUE(ouvreFichierWlk(cfg.repertoire_wlk, periode.annee, periode.mois, fichier));
    SortiesExport sorties;
    EXPECT_TRUE(sorties.ouvre(reglagesConversion(cfg), periode));
    EXPECT_TRUE(sorties.prepare(cat, reglagesConversion(cfg), "H"));
    if (en_texte) sorties.ecritWdataEnTexte(cat, reglagesConversion(cfg));
    JournalTraitement journal;
    Messages messages;
    convertitJours(reglagesConversion(cfg), cat, periode, fichier, sorties, journal, messages);
    const BilanSorties bilan = sorties.termine();
    fermeFichierWlk(fichier);
    message = bilan.statut.message();
    if (!bilan.statut) return {};
    return test::litFichier(sorties.nomFinal(SorteDonnees::wdata));
  }

  std::string cheminMois() const { return (dossier_ / "2017-10.wlk").string(); }

  const test::DossierTemporaire temporaire_{"brumex-texte-"};
  fs::path dossier_;
  ConfigTraitement cfg;
  PeriodeMois periode;
  std::string message;
};

struct CasApart {
  const char* nom;
  int intervalle;
  const char* d1;
  const char* d2;
};

class LignesApartCas : public LignesApart, public ::testing::WithParamInterface<CasApart> {};

TEST_P(LignesApartCas, SameBytesAsTheTypedRows) {
  const CasApart& cas = GetParam();
  ASSERT_TRUE(ecritMois(cheminMois(), moisAvecTrous()));
  cfg.intervalle_wdata = cas.intervalle;
  cfg.date_debut = cas.d1;
  cfg.date_fin = cas.d2;
  const std::string attendu = convertit(false);
  ASSERT_FALSE(attendu.empty()) << message;
  EXPECT_TRUE(convertit(true) == attendu) << message;
}

INSTANTIATE_TEST_SUITE_P(
    Cas, LignesApartCas,
    ::testing::Values(CasApart{"EveryRecord", 1, "201710", ""},
                      CasApart{"FiveMinutesAcrossTheHoles", 5, "201710", ""},
                      CasApart{"TwoMinutesAcrossTheHoles", 2, "201710", ""},
                      CasApart{"PeriodInsideDays", 1, "201710031234", "201710281720"},
                      // Intervals closed by a later record or by the period's
                      // end: the day that stops at 13:02, the hole of the 20th.
                      CasApart{"HoursAcrossTheHoles", 60, "201710", ""},
                      CasApart{"DaysAcrossTheHoles", 1440, "201710", ""},
                      CasApart{"HoursOfAPeriodEndingInsideOne", 60, "201710031234", "201710281720"},
                      CasApart{"PeriodEndingInTheSummerTimeChange", 3, "201710", "201710290230"}),
    [](const ::testing::TestParamInfo<CasApart>& cas) { return std::string(cas.param.nom); });

// The CSV settings and units a line is written with, straight from the
// record as through the typed row.
struct ReglagesApart {
  const char* nom;
  void (*regle)(ConfigTraitement& cfg);
};

class LignesApartReglages : public LignesApart, public ::testing::WithParamInterface<ReglagesApart> {};

TEST_P(LignesApartReglages, SameBytesAsTheLoop) {
  ASSERT_TRUE(ecritMois(cheminMois(), moisAvecTrous()));
  cfg.intervalle_wdata = 1;
  cfg.date_debut = "201710";
  GetParam().regle(cfg);
  const std::string attendu = convertit(false);
  ASSERT_FALSE(attendu.empty()) << message;
  EXPECT_TRUE(convertit(true) == attendu) << message;
}

INSTANTIATE_TEST_SUITE_P(
    Reglages, LignesApartReglages,
    ::testing::Values(ReglagesApart{"StationTabDecimalCommaLongMissingText",
                                    [](ConfigTraitement& c) {
                                      c.avec_id_station = true;
                                      c.id_station = "Mont Aigoual";
                                      c.csv_separateur = "tab";
                                      c.csv_virgule_decimale = true;
                                      c.csv_valeur_manquante = "(pas de mesure)";
                                    }},
                      ReglagesApart{"EnglishDegreesSeparatorOfSeveralCharacters",
                                    [](ConfigTraitement& c) {
                                      c.locale = 'e';
                                      c.unite_vent_direction = 25;  // degre
                                      c.unite_temperature = 1;  // deg.F
                                      c.csv_separateur = " | ";
                                    }},
                      ReglagesApart{"DirectionIndexThousandthsOfInchOfMercury",
                                    [](ConfigTraitement& c) {
                                      c.unite_vent_direction = 23;  // indice
                                      c.unite_pression = 9;  // inchHg/1000
                                    }}),
    [](const ::testing::TestParamInfo<ReglagesApart>& cas) { return std::string(cas.param.nom); });

}  // namespace
}  // namespace brumex
