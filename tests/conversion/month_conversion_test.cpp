// One month's conversion as a run makes it: the lines it hands back in
// order instead of printing them, its log lines, its results under their
// final names; a refused file or an abandoned month leaves nothing; the
// documents made in one go come through the same entry point.
#include "conversion/month_conversion.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "results/memory_results.h"
#include "run/run_settings.h"
#include "support/month_writer.h"
#include "support/unit_support.h"

namespace brumex {
namespace {

namespace fs = std::filesystem;

// The 31 days of October 2017 at 5-minute records, the 3rd without any.
MoisFixture moisSansLe3() {
  MoisFixture mois = moisComplet(31, 5);
  mois.jours[3] = JourFixture{};
  return mois;
}

class ConversionDuMois : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(temporaire_.chemin().empty());
    fs::create_directory(dest());
    cfg.repertoire_destination = dest().string();
    cfg.repertoire_wlk = temporaire_.chemin().string();
    cfg.date_debut = "201710";
    cfg.format_export = FormatExport::csv;
    cfg.type_export = TypeExport::all;
  }

  fs::path dest() const { return temporaire_.chemin() / "dest"; }
  std::string cheminMois() const { return (temporaire_.chemin() / "2017-10.wlk").string(); }

  BilanConversionMois convertit() {
    periode = test::moisDe(cfg);
    selectionneColonnes(catalogue, reglagesCatalogue(cfg));
    mois = MoisAConvertir{&periode, cheminMois(), {}};
    return convertitMois(run(), mois, JournalTraitement{});
  }

  const test::DossierTemporaire temporaire_{"brumex-mois-"};
  ConfigTraitement cfg;
  Catalogue catalogue = creeCatalogue();
  PeriodeMois periode;
  MoisAConvertir mois;
  // The month's context, with the settings as the test has left them.
  const ContexteConversion& run() {
    reglages = reglagesConversion(cfg);
    return contexte;
  }
  ReglagesConversion reglages;
  const ContexteConversion contexte{reglages, catalogue, "H", nullptr, {}};
};

TEST_F(ConversionDuMois, LinesInOrderLogAndResultsUnderTheirFinalNames) {
  ASSERT_TRUE(ecritMois(cheminMois(), moisSansLe3()));
  const BilanConversionMois bilan = convertit();
  ASSERT_TRUE(bilan.etape.statut) << bilan.etape.statut.message();
  EXPECT_EQ(bilan.enregistrements, 30u * 288u);
  EXPECT_EQ(bilan.fichiers, 4u);

  // Standard output: the reading, the interval, each day in turn (the 3rd
  // said empty), then one announcement per result in the order written.
  const std::vector<std::string> sortie = test::lignes(bilan.etape.messages.texte(Flux::sortie));
  ASSERT_GT(sortie.size(), 40u);
  EXPECT_EQ(sortie[0] + "\n", texteLectureWlk(cheminMois()));
  const auto position = [&sortie](const std::string& ligne) {
    for (std::size_t i = 0; i < sortie.size(); ++i)
      if (sortie[i] == ligne) return i;
    ADD_FAILURE() << "no line '" << ligne << "'";
    return sortie.size();
  };
  const std::string jour = ": ecriture des donnees mesurees et des donnees quotidiennes des Resumes 1, 2, 3";
  EXPECT_LT(position("  - Intervalle d'enregistrement entre 2 mesures : 5 minute(s)"), position("01/10/2017" + jour));
  EXPECT_LT(position("02/10/2017" + jour), position("Aucun enregistrement trouve le 3"));
  EXPECT_LT(position("Aucun enregistrement trouve le 3"), position("04/10/2017" + jour));
  const std::vector<SorteDonnees> ordre = {SorteDonnees::resume1, SorteDonnees::resume2, SorteDonnees::resume3,
                                           SorteDonnees::wdata};
  std::size_t avant = position("31/10/2017" + jour);
  for (const SorteDonnees s : ordre) {
    const std::string& nom = bilan.noms[static_cast<std::size_t>(s)];
    EXPECT_TRUE(fs::is_regular_file(nom)) << nom;
    bool annonce = false;
    for (std::size_t i = avant + 1; i < sortie.size() && !annonce; ++i) {
      if (sortie[i].find(" " + nom + " !!") == std::string::npos) continue;
      annonce = true;
      avant = i;
    }
    EXPECT_TRUE(annonce) << nom << " announced after the previous result";
  }
  EXPECT_EQ(bilan.etape.messages.texte(Flux::erreur), "");
  EXPECT_EQ(test::fichiersReguliers(dest()).size(), 4u);

  // The log: the header read, then a line per day converted.
  const std::vector<std::string> journal = test::lignes(bilan.etape.journal);
  ASSERT_EQ(journal.size(), 2u + 30u);
  EXPECT_NE(journal[0].find("Entete du fichier lu:"), std::string::npos);
  EXPECT_NE(journal[1].find("Nombre d'enregistrements="), std::string::npos);
  EXPECT_NE(journal.back().find("] 31/10/2017" + jour), std::string::npos);
}

TEST_F(ConversionDuMois, RefusedFileIsTheFailureAndLeavesNothing) {
  std::vector<unsigned char> octets = encodeMois(moisSansLe3());
  octets.resize(octets.size() / 2);
  ASSERT_TRUE(ecritOctets(cheminMois(), octets));
  const BilanConversionMois bilan = convertit();
  EXPECT_FALSE(bilan.etape.statut);
  EXPECT_NE(bilan.etape.statut.message().find(cheminMois()), std::string::npos) << bilan.etape.statut.message();
  EXPECT_TRUE(bilan.etape.messages.liste().empty());
  EXPECT_TRUE(fs::is_empty(dest()));
}

// The run asks its question between the opening of the results and the
// rows: a month abandoned there, or dropped, leaves no temporary file.
TEST_F(ConversionDuMois, MonthAbandonedAfterItsResultsOpenedLeavesNothing) {
  ASSERT_TRUE(ecritMois(cheminMois(), moisSansLe3()));
  periode = test::moisDe(cfg);
  mois = MoisAConvertir{&periode, cheminMois(), {}};
  for (const bool explicite : {true, false}) {
    SCOPED_TRACE(explicite);
    {
      ConversionMois conversion(run(), mois);
      ASSERT_TRUE(conversion.lis(JournalTraitement{}).statut);
      const EtapeMois ouverte = conversion.ouvre();
      ASSERT_TRUE(ouverte.statut) << ouverte.statut.message();
      EXPECT_EQ(conversion.nomFinal(SorteDonnees::wdata), (dest() / "2017-10_wdata.csv").string());
      EXPECT_EQ(test::fichiersReguliers(dest()).size(), 4u);  // under their temporary names
      for (const std::string& f : test::fichiersReguliers(dest())) EXPECT_TRUE(f.ends_with(".part")) << f;
      if (explicite) conversion.abandonne();
    }
    EXPECT_TRUE(fs::is_empty(dest()));
  }
}

// Results in memory: the bytes of the files a run makes, and no file.
TEST_F(ConversionDuMois, ResultsInMemoryAreTheFilesBytesAndNoFile) {
  ASSERT_TRUE(ecritMois(cheminMois(), moisSansLe3()));
  for (const FormatExport format : {FormatExport::csv, FormatExport::sql, FormatExport::html, FormatExport::json,
                                    FormatExport::xml, FormatExport::svg}) {
    SCOPED_TRACE(nomFormat(format));
    cfg.format_export = format;
    fs::remove_all(dest());
    fs::create_directory(dest());
    const BilanConversionMois fichiers = convertit();
    ASSERT_TRUE(fichiers.etape.statut) << fichiers.etape.statut.message();
    std::map<std::string, std::string> octets;
    for (const std::string& f : test::fichiersReguliers(dest())) octets[(dest() / f).string()] = test::litFichier(dest() / f);
    ASSERT_EQ(octets.size(), 4u);
    ResultatsEnMemoire memoire;
    const ContexteConversion en_memoire{reglages, catalogue, "H", nullptr, {}, &memoire};
    fs::remove_all(dest());
    fs::create_directory(dest());
    const BilanConversionMois bilan = convertitMois(en_memoire, mois, JournalTraitement{});
    ASSERT_TRUE(bilan.etape.statut) << bilan.etape.statut.message();
    EXPECT_TRUE(fs::is_empty(dest()));
    EXPECT_EQ(bilan.etape.messages.liste().size(), fichiers.etape.messages.liste().size());
    EXPECT_TRUE(memoire.resultats() == octets);
  }
}

// The ClimatIC sheet, the climatological table and the quality report come
// through the same entry point: one document each, no typed results.
TEST_F(ConversionDuMois, DocumentKindsAreOneFileEach) {
  ASSERT_TRUE(ecritMois(cheminMois(), moisSansLe3()));
  for (const TypeExport type : {TypeExport::climatic, TypeExport::climato, TypeExport::qualite}) {
    SCOPED_TRACE(static_cast<int>(type));
    fs::remove_all(dest());
    fs::create_directory(dest());
    cfg.type_export = type;
    const BilanConversionMois bilan = convertit();
    ASSERT_TRUE(bilan.etape.statut) << bilan.etape.statut.message();
    EXPECT_EQ(bilan.fichiers, 1u);
    EXPECT_EQ(bilan.noms[static_cast<std::size_t>(SorteDonnees::wdata)], "");
    EXPECT_EQ(test::fichiersReguliers(dest()).size(), 1u);
    EXPECT_EQ(bilan.enregistrements, 30u * 288u);
  }
}

}  // namespace
}  // namespace brumex
