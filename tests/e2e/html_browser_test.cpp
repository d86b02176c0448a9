// The HTML results opened in headless Chromium: the table the browser builds
// has as many cells in every row as in its header, and text from the user
// (station identifier, column names) shows as text, never as markup.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "support/chromium.h"
#include "support/e2e_support.h"
#include "support/month_writer.h"

namespace brumex::e2e {
namespace {

class HtmlBrowser : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!trouveChromium().empty()) return;
    if (std::getenv("CI") != nullptr) FAIL() << "chromium introuvable alors que CI est defini";
    GTEST_SKIP() << "chromium introuvable";
  }
};

// Two January days (one with every summary absent, records only every hour)
// and a day without archive records: the resume3 part is shorter than the
// resume1 part, so resume123 pads it.
MoisFixture moisJanvier() {
  MoisFixture m = moisJanvierSansResumesLe2();
  m.jours[3].enregistrements.clear();
  return m;
}

struct CasHtml {
  const char* nom;
  std::vector<std::string> arguments;
  bool exemple;                          // the October 2017 sample, else the January fixture
  std::vector<std::string> resultats;    // HTML files the run leaves
};

size_t compte(const std::string& texte, const std::string& motif) {
  size_t n = 0;
  for (auto p = texte.find(motif); p != std::string::npos; p = texte.find(motif, p + motif.size())) ++n;
  return n;
}

TEST_F(HtmlBrowser, EveryRowHasTheCellsOfItsHeader) {
  const std::vector<std::string> court = {"-to", "html", "-confirm", "non", "-d1", "20171001", "-d2", "20171002"};
  auto avec = [&](std::vector<std::string> suite) {
    std::vector<std::string> a = court;
    a.insert(a.end(), suite.begin(), suite.end());
    return a;
  };
  const std::vector<CasHtml> mes_cas = {
      {"resume1", avec({"-export", "resume1"}), true, {"2017-10_resume1.html"}},
      {"resume1 station", avec({"-export", "resume1", "-id", "ST01"}), true, {"ST01_2017-10_resume1.html"}},
      {"resume2", avec({"-export", "resume2"}), true, {"2017-10_resume2.html"}},
      {"resume123", avec({"-export", "resume123"}), true, {"2017-10_resume123.html"}},
      {"resume123 sans heures", avec({"-export", "resume123", "-heureMinMax", "non"}), true,
       {"2017-10_resume123.html"}},
      {"resume3", avec({"-export", "resume3"}), true, {"2017-10_resume3.html"}},
      {"wdata", avec({"-export", "wdata", "-intervalWdata", "60"}), true, {"2017-10_wdata.html"}},
      {"all",
       avec({"-export", "all", "-intervalWdata", "60"}),
       true,
       {"2017-10_resume1.html", "2017-10_resume2.html", "2017-10_resume3.html", "2017-10_wdata.html"}},
      {"resume123 absences", {"-to", "html", "-confirm", "non", "-d1", "201801", "-export", "resume123"}, false,
       {"2018-01_resume123.html"}},
      {"resume2 absences", {"-to", "html", "-confirm", "non", "-d1", "201801", "-export", "resume2"}, false,
       {"2018-01_resume2.html"}},
  };
  for (const CasHtml& cas : mes_cas) {
    SCOPED_TRACE(cas.nom);
    DossierTravail dossier;
    if (cas.exemple)
      ASSERT_TRUE(ecritMois(dossier.chemin("2017-10.wlk").string(), genereMoisExemple()));
    else
      ASSERT_TRUE(ecritMois(dossier.chemin("2018-01.wlk").string(), moisJanvier()));
    const Resultat r = dossier.lance(cas.arguments);
    ASSERT_EQ(r.statut, 0) << r.erreur;
    for (const std::string& nom : cas.resultats) {
      SCOPED_TRACE(nom);
      ASSERT_TRUE(dossier.existe(nom)) << r.sortie;
      const std::string source = dossier.litFichier(nom);
      const std::string dom = dumpDom(dossier.chemin(nom).string());
      ASSERT_FALSE(dom.empty());
      const auto lignes_dom = cellulesDesLignes(dom);
      // Names, units, then one row per data line of the file.
      ASSERT_EQ(lignes_dom.size(), 2 + compte(source, "<tr><td>"));
      ASSERT_GT(lignes_dom.size(), 2u);
      const std::size_t colonnes = lignes_dom[0].size();
      EXPECT_GT(colonnes, 1u);
      for (std::size_t i = 1; i < lignes_dom.size(); ++i)
        EXPECT_EQ(lignes_dom[i].size(), colonnes) << "ligne " << i + 1;
      EXPECT_EQ(compte(dom, "<table"), 1u);
    }
  }
}

// Markup characters in the station identifier and in a user column name:
// the browser shows them, and builds no element from them.
TEST_F(HtmlBrowser, StationAndUserNamesWithMarkupShowAsText) {
  DossierTravail dossier("export.mes_noms_de_parametres=oui\n");
  dossier.ecritFichier("conf/nom_des_parametres.conf", "name.hiOutTemp=<b>T&\"'</b>\nname.hiHeat=<i>C</i>&amp;\n");
  ASSERT_TRUE(ecritMois(dossier.chemin("2017-10.wlk").string(), genereMoisExemple()));
  const std::string station = "<u>&\"'";
  const Resultat r = dossier.lance(
      {"-to", "html", "-export", "resume123", "-d1", "20171001", "-d2", "20171002", "-id", station, "-confirm", "non"});
  ASSERT_EQ(r.statut, 0) << r.erreur;
  const std::string nom = station + "_2017-10_resume123.html";
  ASSERT_TRUE(dossier.existe(nom)) << r.sortie;
  const std::string dom = dumpDom(dossier.chemin(nom).string());
  ASSERT_FALSE(dom.empty());
  for (const char* element : {"<b>", "<i>", "<u>", "</b>", "</i>", "</u>"}) EXPECT_EQ(compte(dom, element), 0u) << element;
  EXPECT_NE(dom.find("Station : &lt;u&gt;&amp;\"'</h1>"), std::string::npos) << dom.substr(0, 2000);
  const auto lignes_dom = cellulesDesLignes(dom);
  ASSERT_GE(lignes_dom.size(), 3u);
  ASSERT_GT(lignes_dom[0].size(), 1u);
  EXPECT_EQ(lignes_dom[0][1], "<span title=\"Temperature maximale sous abri\">&lt;b&gt;T&amp;\"'&lt;/b&gt;</span>");
  bool chaleur_vue = false;
  for (const std::string& cellule : lignes_dom[0])
    if (cellule.find("&lt;i&gt;C&lt;/i&gt;&amp;amp;") != std::string::npos) chaleur_vue = true;
  EXPECT_TRUE(chaleur_vue);
  for (std::size_t i = 1; i < lignes_dom.size(); ++i) EXPECT_EQ(lignes_dom[i].size(), lignes_dom[0].size());
}

}  // namespace
}  // namespace brumex::e2e
