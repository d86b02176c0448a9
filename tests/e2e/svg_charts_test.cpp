// The -to svg charts of whole runs: every chart of the sample month and of
// the real months parses as XML, its series map back to the CSV values of
// the same run within one pixel (the measured-data chart under 300 KB), and
// headless Chromium renders it to a picture that is not blank and holds the
// series' colours; a dead outside sensor leaves a gap; a bad svg.taille
// stops the run before anything is written.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "support/chromium.h"
#include "support/e2e_support.h"
#include "support/month_writer.h"
#include "support/png_image.h"
#include "support/svg_support.h"

namespace brumex::e2e {
namespace {

// NaN marks a reading the CSV does not give. It must be tested with std::isnan, since comparing it
// with itself is false.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Days since 1970-01-01 of a civil date, computed here rather than by the
// code under test.
long long jours1970(int a, int m, int j) {
  // January and February count as the end of the previous year, so a leap day falls last in its
  // year and the month lengths before it stay fixed.
  a -= m <= 2;
  // Integer division truncates toward zero; taking 399 off a negative year first makes it round
  // down, which keeps ae within 0 to 399.
  const long long ere = (a >= 0 ? a : a - 399) / 400;
  const long long ae = a - ere * 400;
  // Days since 1 March, with March as month 0. For 2017-10-03 the month is 7, (153 * 7 + 2) / 5 is
  // 214, and two more days give 216.
  const long long ja = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + j - 1;
  // Continuing 2017-10-03: 5 * 146097 + 17 * 365 + 4 - 0 + 216 - 719468 is 17442. The last
  // constant moves day 0 from 1 March of year 0 to 1970-01-01.
  return ere * 146097 + ae * 365 + ae / 4 - ae / 100 + ja - 719468;
}

// A CSV result: its columns by name (first of a name), its unit row, and
// the chart's time of each row.
struct Csv {
  // The indexes also apply to unites and to the cells of a row in lignes.
  std::map<std::string, std::size_t> colonnes;
  std::vector<std::string> unites;
  std::vector<std::vector<std::string>> lignes;
  // Seconds since 1970-01-01 on the table's own clock, with no zone conversion; entry i belongs to
  // lignes[i].
  std::vector<double> temps;

  // Returns one value per row, in step with temps, so both can go to the checks together. An
  // unknown column name throws from at().
  std::vector<double> valeurs(const std::string& nom) const {
    std::vector<double> v;
    const std::size_t c = colonnes.at(nom);
    for (const auto& l : lignes) {
      // The two branches differ in type, so the result is a temporary string, which the reference
      // keeps alive until the end of the iteration. A row too short for the column counts as an
      // empty cell.
      const std::string& t = c < l.size() ? l[c] : "";
      v.push_back(t.empty() || t == "-999" ? kNaN : std::strtod(t.c_str(), nullptr));
    }
    return v;
  }
};

// Expects a row of names, a row of units, then rows starting with a DD/MM/YYYY date; any other
// first cell makes std::stoi or substr throw. With fewer than two lines the result is empty, which
// callers must check before comparing anything.
Csv litCsv(const std::string& texte) {
  Csv csv;
  const std::vector<std::string> toutes = lignes(texte);
  if (toutes.size() < 2) return csv;
  const std::vector<std::string> noms = test::champs(toutes[0], ';');
  // emplace does not overwrite, so a repeated name keeps its first column.
  for (std::size_t i = 0; i < noms.size(); ++i) csv.colonnes.emplace(noms[i], i);
  csv.unites = test::champs(toutes[1], ';');
  // The time is read from cell 1 below, so the column must be there and not merely exist.
  const bool avec_heure = csv.colonnes.count("Heure") > 0 && csv.colonnes.at("Heure") == 1;
  for (std::size_t k = 2; k < toutes.size(); ++k) {
    csv.lignes.push_back(test::champs(toutes[k], ';'));
    const std::string& date = csv.lignes.back().at(0);
    double t = static_cast<double>(jours1970(std::stoi(date.substr(6, 4)), std::stoi(date.substr(3, 2)),
                                             std::stoi(date.substr(0, 2)))) * 86400.0;
    if (avec_heure) {
      const std::string& h = csv.lignes.back().at(1);
      // "24:00" needs no special case: 24 * 60 * 60 is 86400 seconds, the midnight that ends the
      // day.
      t += (std::stoi(h.substr(0, 2)) * 60 + std::stoi(h.substr(3, 2))) * 60.0;
    } else {
      // A row without a time stands for a whole day and is placed at its noon, 43200 seconds in.
      t += 43200.0;
    }
    csv.temps.push_back(t);
  }
  return csv;
}

// A charted parameter: its long name in the legend, its CSV column.
struct Parametre {
  // Followed by the unit in brackets it forms the legend by which the series is looked up, so it
  // must match the program's text to the letter.
  const char* nom_long;
  const char* colonne;
  // True for a series checked as bars; verifieGraphiques then also expects a running total in the
  // same panel.
  bool barres;
};

// The kinds are those of the result file names. A kind not tested for here gets the last list, so
// a new kind needs its own branch.
std::vector<Parametre> parametresDe(const std::string& sorte) {
  if (sorte == "wdata") {
    return {{"Temperature sous abri", "Tabri", false}, {"Humidite sous abri", "Uabri", false},
            {"Pression", "Pmer", false},               {"Pluie", "Pluie", true},
            {"Vent moyen", "VentMoy", false},          {"Rafale maximale", "VentRaf", false}};
  }
  if (sorte == "resume2") {
    return {{"Indice de chaleur maximal", "ChaleurMax", false},
            {"Indice de chaleur minimal", "ChaleurMin", false},
            {"Rayonnement solaire maximal", "SoleilMax", false},
            {"Evapo-transpiration quotidienne", "ETTotalJour", true}};
  }
  if (sorte == "resume3") {
    return {{"Temperature sous abri maximale (06-06 UTC)", "TabriMax_0606", false},
            {"Temperature sous abri minimale (18-18 UTC)", "TabriMin_1818", false},
            {"Pluie (06-06 UTC)", "Pluie_0606", true}};
  }
  // Serves both resume1 and resume123.
  return {{"Temperature maximale sous abri", "TabriMax", false},
          {"Temperature minimale sous abri", "TabriMin", false},
          {"Total des precipitions quotidiennes", "PrecipQuot", true},
          {"Vitesse moyenne du vent", "Vent10Max", false},
          {"Rafale de vent maximale", "RafMax", false}};
}

bool avecChromium() { return !trouveChromium().empty(); }

// Converts `mois` (the month file in the working directory's wlk folder)
// to CSV and SVG and checks each chart against the CSV of the same run.
void verifieGraphiques(const DossierTravail& d, const std::string& mois, const std::string& prefixe) {
  // All four runs come first, in one folder, because the loop below reads the CSV and the SVG of a
  // kind side by side. A failed ASSERT leaves this function only; the calling test goes on.
  for (const char* format : {"csv", "svg"}) {
    for (const char* type : {"all", "resume123"}) {
      const Resultat r = d.lance({"-to", format, "-export", type, "-d1", mois, "-confirm", "non"});
      ASSERT_EQ(r.statut, 0) << format << " " << type << "\n" << r.erreur;
    }
  }
  for (const std::string sorte : {"wdata", "resume1", "resume2", "resume3", "resume123"}) {
    SCOPED_TRACE(prefixe + " " + sorte);
    const std::string nom = prefixe + "_" + sorte + ".svg";
    const std::string svg = d.litFichier(nom);
    if (sorte == "wdata") {
      EXPECT_LT(svg.size(), 300u * 1024u);
    }
    const auto lu = test::litGraphique(svg);
    ASSERT_TRUE(lu.has_value()) << "XML mal forme";
    EXPECT_EQ(lu->largeur, 1200);
    EXPECT_EQ(lu->hauteur, 600);
    const Csv csv = litCsv(d.litFichier(prefixe + "_" + sorte + ".csv"));
    // Without rows the comparisons below would have nothing to compare.
    ASSERT_FALSE(csv.lignes.empty());
    std::vector<std::string> couleurs;
    for (const Parametre& p : parametresDe(sorte)) {
      // The unit comes from the CSV's unit row, so a chart labelled in another unit than the table
      // fails the lookup.
      const std::string legende = std::string(p.nom_long) + " (" + csv.unites.at(csv.colonnes.at(p.colonne)) + ")";
      const test::PanneauLu* panneau = nullptr;
      // serie also hands back the panel that holds the series; its axes are needed to turn pixels
      // back into values.
      const test::SerieLue* s = lu->serie(legende, &panneau);
      ASSERT_NE(s, nullptr) << legende;
      const std::vector<double> v = csv.valeurs(p.colonne);
      // A series with nothing drawn, as when its column is empty all month, has no colour to look
      // for in the picture.
      if (!s->traits.empty() || !s->barres.empty()) couleurs.push_back(s->couleur);
      if (!p.barres) {
        EXPECT_EQ(test::verifiePoints(*lu, *panneau, *s, csv.temps, v, false, true), "");
        continue;
      }
      EXPECT_EQ(test::verifieBarres(*lu, *panneau, *s, csv.temps, v), "");
      // A missing reading stays missing and the total carries on after it: 0.2, NaN, 0.4 becomes
      // 0.2, NaN, 0.6.
      std::vector<double> cumul = v;
      double total = 0.0;
      for (double& x : cumul) {
        if (!std::isnan(x)) x = total += x;
      }
      const test::SerieLue* c = panneau->serie("Cumul (" + csv.unites.at(csv.colonnes.at(p.colonne)) + ")");
      ASSERT_NE(c, nullptr);
      EXPECT_EQ(test::verifiePoints(*lu, *panneau, *c, csv.temps, cumul, true, true), "");
      if (!c->traits.empty()) couleurs.push_back(c->couleur);
    }
    // The comparisons with the CSV are done by now; only the picture needs the browser.
    if (!avecChromium()) continue;
    const std::string png = d.chemin(nom + ".png").string();
    ASSERT_TRUE(captureEcran(d.chemin(nom).string(), lu->largeur, lu->hauteur, png));
    const auto image = test::lisPng(png);
    ASSERT_TRUE(image.has_value());
    const long total = static_cast<long>(image->largeur) * image->hauteur;
    // More than one pixel in fifty must differ from white: over 14,400 of the 720,000 in a 1200 by
    // 600 picture.
    EXPECT_GT(total - test::pixelsDeCouleur(*image, "#FFFFFF", 8), total / 50) << "image blanche";
    for (const std::string& couleur : couleurs) {
      EXPECT_GE(test::pixelsDeCouleur(*image, couleur, 24), 15) << couleur;
    }
  }
}

class SvgCharts : public ::testing::Test {
 protected:
  // Chromium is optional on a developer's machine but required wherever CI is defined, even as an
  // empty value. A fatal failure here keeps the test body from running, so a CI run can't pass
  // with its pictures skipped.
  void SetUp() override {
    if (avecChromium() || std::getenv("CI") == nullptr) return;
    FAIL() << "chromium introuvable alors que CI est defini";
  }
};

TEST_F(SvgCharts, SampleMonthChartsMatchItsCsvAndRender) {
  DossierTravail d;
  ASSERT_TRUE(ecritMois(d.chemin("2017-10.wlk").string(), genereMoisExemple()));
  verifieGraphiques(d, "201710", "2017-10");
  // The skip comes last so that the SVG checks have already run; a failure among them still fails
  // the test.
  if (!avecChromium()) GTEST_SKIP() << "chromium introuvable: images non verifiees";
}

TEST_F(SvgCharts, RealMonthsChartsMatchTheirCsvAndRender) {
  BRUMEX_EXIGE_ARCHIVES_REELLES();
  for (const char* mois : {"2012-02", "2016-04"}) {
    // A new folder for each month keeps results apart, while the month files are read straight
    // from the archive folder.
    DossierTravail d("repertoire.wlk=" + test::dossierArchivesReelles() + "\n");
    const std::string m(mois);
    // The -d1 option takes the month without its dash, "201202", while the result names keep it,
    // "2012-02".
    verifieGraphiques(d, m.substr(0, 4) + m.substr(5, 2), m);
  }
  if (!avecChromium()) GTEST_SKIP() << "chromium introuvable: images non verifiees";
}

// The climatological table's chart: its rain bars and running total, its
// mean temperature and its gust, each against the daily rows of the CSV
// table, and the month's mean Tn and Tx level across the whole month at the
// values of the table's Moyenne row, rendered by Chromium.
TEST_F(SvgCharts, ClimatologicalMonthChartMatchesItsDailyRowsAndRenders) {
  DossierTravail d;
  ASSERT_TRUE(ecritMois(d.chemin("2017-10.wlk").string(), genereMoisExemple()));
  for (const char* format : {"csv", "svg"})
    ASSERT_EQ(d.lance({"-to", format, "-export", "climato", "-d1", "201710", "-confirm", "non"}).statut, 0) << format;
  // The two header rows and the daily rows, whose date starts with a digit.
  std::string jours;
  std::vector<std::string> moyennes;
  std::size_t rang = 0;
  for (const std::string& l : lignes(d.litFichier("2017-10_climato.csv"))) {
    // Summary rows such as Moyenne have no date and would make litCsv throw. The rank lets the two
    // header rows through, whatever they start with.
    if (rang++ < 2 || (!l.empty() && l[0] >= '0' && l[0] <= '9')) jours += l + "\n";
    if (l.starts_with("Moyenne;")) moyennes = test::champs(l, ';');
  }
  const Csv csv = litCsv(jours);
  ASSERT_EQ(csv.lignes.size(), 31u);
  ASSERT_FALSE(moyennes.empty()) << "pas de ligne Moyenne";
  const std::string svg_fr = d.litFichier("2017-10_climato.svg");
  // The English run writes the same file name, so it gets its own folder; the French SVG in the
  // first one is read again further down.
  DossierTravail d_en;
  ASSERT_TRUE(ecritMois(d_en.chemin("2017-10.wlk").string(), genereMoisExemple()));
  ASSERT_EQ(
      d_en.lance({"-to", "svg", "-export", "climato", "-d1", "201710", "-locale", "en", "-confirm", "non"}).statut, 0);
  const std::string svg_en = d_en.litFichier("2017-10_climato.svg");
  for (const std::string nom : {"Tn", "Tx"}) {
    // The Moyenne row has the same columns as the daily rows, so the index from the header finds
    // its cell.
    const double moyenne = std::strtod(moyennes.at(csv.colonnes.at(nom)).c_str(), nullptr);
    const auto graphique = test::litGraphique(svg_fr);
    ASSERT_TRUE(graphique.has_value());
    const test::PanneauLu* p = nullptr;
    const test::SerieLue* s = graphique->serie("Moyenne " + nom + " du mois (deg.C)", &p);
    ASSERT_NE(s, nullptr) << nom;
    // Compares addresses: the panel must be the chart's first one, not just one with equal
    // content.
    EXPECT_EQ(p, &graphique->panneaux.front()) << nom << ": hors du panneau des temperatures";
    // A single stroke means that the level crosses the month without a break.
    ASSERT_EQ(s->traits.size(), 1u) << nom;
    const auto& trait = s->traits.front();
    // One pixel of the value axis: the level is drawn within it.
    const double pixel = std::abs(p->valeur(0.0) - p->valeur(1.0));
    for (const auto& [x, y] : trait) EXPECT_NEAR(p->valeur(y), moyenne, pixel) << nom;
    // The hour of tolerance covers pixel rounding: 31 days over 1200 pixels is already 2232
    // seconds a pixel, and the plot is no wider than the chart.
    EXPECT_NEAR(p->temps(trait.front().first, graphique->debut, graphique->fin), static_cast<double>(jours1970(2017, 10, 1)) * 86400.0,
                3600.0) << nom;
    EXPECT_NEAR(p->temps(trait.back().first, graphique->debut, graphique->fin), static_cast<double>(jours1970(2017, 11, 1)) * 86400.0,
                3600.0) << nom;
    const auto en = test::litGraphique(svg_en);
    ASSERT_TRUE(en.has_value());
    EXPECT_NE(en->serie("Month's mean " + nom + " (deg.C)"), nullptr) << nom;
  }
  const auto lu = test::litGraphique(d.litFichier("2017-10_climato.svg"));
  ASSERT_TRUE(lu.has_value()) << "XML mal forme";
  const test::PanneauLu* panneau = nullptr;
  const test::SerieLue* pluie = lu->serie("Precipitations (06-06 UTC) (mm)", &panneau);
  ASSERT_NE(pluie, nullptr);
  EXPECT_EQ(test::verifieBarres(*lu, *panneau, *pluie, csv.temps, csv.valeurs("RR")), "");
  for (const std::string nom : {"Tm", "Rafale"}) {
    const std::string legende = nom == "Tm" ? "Temperature moyenne (Tn+Tx)/2 (deg.C)" : "Rafale maximale (km/h)";
    const test::SerieLue* s = lu->serie(legende, &panneau);
    ASSERT_NE(s, nullptr) << legende;
    EXPECT_EQ(test::verifiePoints(*lu, *panneau, *s, csv.temps, csv.valeurs(nom), false, true), "") << nom;
  }
  if (!avecChromium()) GTEST_SKIP() << "chromium introuvable: images non verifiees";
  const std::string png = d.chemin("2017-10_climato.png").string();
  ASSERT_TRUE(captureEcran(d.chemin("2017-10_climato.svg").string(), lu->largeur, lu->hauteur, png));
  const auto image = test::lisPng(png);
  ASSERT_TRUE(image.has_value());
  const long total = static_cast<long>(image->largeur) * image->hauteur;
  EXPECT_GT(total - test::pixelsDeCouleur(*image, "#FFFFFF", 8), total / 50) << "image blanche";
  EXPECT_GE(test::pixelsDeCouleur(*image, pluie->couleur, 24), 15);
}

TEST_F(SvgCharts, DeadOutsideSensorLeavesAGapThatDay) {
  MoisFixture m = moisComplet(5, 5);
  for (int jour = 1; jour <= 5; ++jour) {
    int k = 0;
    for (weatherDataRecord& r : m.jours[static_cast<std::size_t>(jour)].enregistrements) {
      // Twelve five-minute records make an hour, so the temperature climbs one degree an hour from
      // 8 to 17 and starts again.
      r.outsideTemp = tempC(8 + (k++ / 12) % 10);
      // The record's high and low are blanked as well, so that no outside temperature is left that
      // day to draw from. k has already moved on, so the pattern continues on day 4.
      if (jour == 3) r.outsideTemp = r.hiOutsideTemp = r.lowOutsideTemp = -32768;
    }
  }
  DossierTravail d;
  ASSERT_TRUE(ecritMois(d.chemin("2017-10.wlk").string(), m));
  const Resultat r = d.lance({"-to", "svg", "-export", "wdata", "-d1", "201710", "-confirm", "non"});
  ASSERT_EQ(r.statut, 0) << r.erreur;
  const auto lu = test::litGraphique(d.litFichier("2017-10_wdata.svg"));
  ASSERT_TRUE(lu.has_value());
  const test::PanneauLu* p = nullptr;
  const test::SerieLue* t = lu->serie("Temperature sous abri (deg.C)", &p);
  ASSERT_NE(t, nullptr);
  // One stroke for days 1 and 2, one for days 4 and 5; a line drawn across the gap would join them
  // into one.
  ASSERT_EQ(t->traits.size(), 2u);
  const double debut_jour3 = static_cast<double>(jours1970(2017, 10, 3)) * 86400.0;
  for (const auto& trait : t->traits) {
    for (const auto& [x, y] : trait) {
      const double heures = (p->temps(x, lu->debut, lu->fin) - debut_jour3) / 3600.0;
      // Hours count from the midnight that starts day 3. The hour left free at both ends allows
      // for the neighbouring days' last and first points and for pixel rounding.
      EXPECT_FALSE(heures > 1.0 && heures < 23.0) << heures;
      EXPECT_GT(p->valeur(y), 7.0);  // never a fall to zero or -999
    }
  }
  const test::SerieLue* u = lu->serie("Humidite sous abri (%)");
  ASSERT_NE(u, nullptr);
  EXPECT_EQ(u->traits.size(), 1u);  // the humidity sensor went on
}

TEST_F(SvgCharts, OneMinuteMonthStaysUnder300KilobytesAndMapsBack) {
  // 44,640 one-minute records whose every charted value moves each minute:
  // the worst case of the per-column reduction.
  MoisFixture m = moisComplet(31, 1);
  // k runs on through the whole month, so the days do not repeat one another.
  int k = 0;
  for (int jour = 1; jour <= 31; ++jour) {
    for (weatherDataRecord& r : m.jours[static_cast<std::size_t>(jour)].enregistrements) {
      ++k;
      // Steps of 37 modulo 200 keep the raw value within 500 to 699 and change it by 37 or 163
      // from one record to the next.
      r.outsideTemp = static_cast<std::int16_t>(500 + (k * 37) % 200);
      r.hiOutsideTemp = static_cast<std::int16_t>(r.outsideTemp + 5);
      r.lowOutsideTemp = static_cast<std::int16_t>(r.outsideTemp - 5);
      r.barometer = static_cast<std::int16_t>(29800 + (k * 13) % 400);
      r.outsideHum = static_cast<std::int16_t>(300 + (k * 29) % 700);
      // The low bits hold the count: 1 at k = 7, 2 at k = 14, 0 at k = 21, and 0 for a k that is
      // no multiple of 7.
      r.rain = static_cast<std::uint16_t>(0x2000 | (k % 7 == 0 ? k % 3 : 0));
      r.windSpeed = static_cast<std::int16_t>((k * 7) % 400);
      // The gust is built on the mean speed, so it is never below it and reaches 698 at most.
      r.hiWindSpeed = static_cast<std::int16_t>(r.windSpeed + (k * 11) % 300);
    }
  }
  DossierTravail d;
  ASSERT_TRUE(ecritMois(d.chemin("2017-10.wlk").string(), m));
  for (const char* format : {"csv", "svg"}) {
    ASSERT_EQ(d.lance({"-to", format, "-export", "wdata", "-d1", "201710", "-confirm", "non"}).statut, 0);
  }
  const std::string svg = d.litFichier("2017-10_wdata.svg");
  EXPECT_LT(svg.size(), 300u * 1024u);
  const auto lu = test::litGraphique(svg);
  ASSERT_TRUE(lu.has_value());
  const Csv csv = litCsv(d.litFichier("2017-10_wdata.csv"));
  // 31 days of 1440 minutes; the CSV must keep them all, as it is the reference for the reduced
  // chart.
  ASSERT_EQ(csv.lignes.size(), 44640u);
  for (const Parametre& p : parametresDe("wdata")) {
    const std::string legende = std::string(p.nom_long) + " (" + csv.unites.at(csv.colonnes.at(p.colonne)) + ")";
    const test::PanneauLu* panneau = nullptr;
    const test::SerieLue* s = lu->serie(legende, &panneau);
    ASSERT_NE(s, nullptr) << legende;
    const std::vector<double> v = csv.valeurs(p.colonne);
    EXPECT_EQ(p.barres ? test::verifieBarres(*lu, *panneau, *s, csv.temps, v)
                       : test::verifiePoints(*lu, *panneau, *s, csv.temps, v, false, true),
              "");
  }
}

TEST_F(SvgCharts, SizeKeySetsTheChartsAndABadOneStopsTheRun) {
  DossierTravail d("svg.taille=800x400\n");
  ASSERT_TRUE(ecritMois(d.chemin("2017-10.wlk").string(), genereMoisExemple()));
  ASSERT_EQ(d.lance({"-to", "svg", "-export", "resume1", "-d1", "201710", "-confirm", "non"}).statut, 0);
  const auto lu = test::litGraphique(d.litFichier("2017-10_resume1.svg"));
  ASSERT_TRUE(lu.has_value());
  EXPECT_EQ(lu->largeur, 800);
  EXPECT_EQ(lu->hauteur, 400);

  // A separate folder, since the first run already left a chart under the name whose absence is
  // checked below.
  DossierTravail mauvais("svg.taille=1200 par 600\n");
  ASSERT_TRUE(ecritMois(mauvais.chemin("2017-10.wlk").string(), genereMoisExemple()));
  const Resultat r = mauvais.lance({"-to", "svg", "-export", "resume1", "-d1", "201710", "-confirm", "non"});
  EXPECT_EQ(r.statut, 255);
  EXPECT_NE(r.erreur.find("Taille incorrecte pour la cle 'svg.taille' du fichier de configuration "
                          "'conf/Brumex.conf' : '1200 par 600'"),
            std::string::npos)
      << r.erreur;
  EXPECT_FALSE(mauvais.existe("2017-10_resume1.svg"));
}

}  // namespace
}  // namespace brumex::e2e
