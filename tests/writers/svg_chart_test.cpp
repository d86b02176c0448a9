// SVG charts: the per-column reduction keeps every column's extremes; a
// month of one-minute points draws under 300 KB and maps back to its
// values; missing values and missing rows leave gaps; texts are escaped;
// axes label days or hours in the chart's language; sizes are parsed.
#include "writers/svg_chart.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "support/svg_support.h"

namespace brumex {
namespace {

constexpr double kJour = 86400.0;
// Stands for a missing value in a series: the row and its time exist, the value does not.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// 2017-10-01 00:00 on the chart's clock.
constexpr double kOctobre2017 = 17440.0 * kJour;

// A deterministic, noisy daily wave with a few sharp peaks.
std::vector<double> vague(std::size_t n, double moyenne, double amplitude, unsigned graine) {
  std::vector<double> v(n);
  unsigned etat = graine;
  for (std::size_t i = 0; i < n; ++i) {
    // The unsigned arithmetic wraps by definition, so a given seed yields the same series on every
    // run. The noise comes from the upper bits and lies between -0.5 and 0.499.
    etat = etat * 1103515245u + 12345u;
    const double bruit = static_cast<double>((etat >> 16) % 1000) / 1000.0 - 0.5;
    v[i] = moyenne + amplitude * std::sin(static_cast<double>(i) * 2.0 * M_PI / 1440.0) + bruit;
    // Peaks fall at positions 17, 5020, 10023 and so on, each a single point wide, so a reduction
    // that averaged or skipped points would lose them.
    if (i % 5003 == 17) v[i] += 3.0 * amplitude;
  }
  return v;
}

// Times in seconds, each at the end of its minute: the first is debut + 60 and the last debut + 60
// * n. With n = 44640, that is 31 * 1440, the last point falls exactly on the end of a 31-day
// month.
std::vector<double> minutes(std::size_t n, double debut) {
  std::vector<double> x(n);
  for (std::size_t i = 0; i < n; ++i) x[i] = debut + 60.0 * static_cast<double>(i + 1);
  return x;
}

// Fills what all shapes share. The lower edge of a band, the width of bars and the choice of the
// right axis keep their defaults, and the caller sets them afterwards where the shape needs them.
SerieGraphique serie(std::string nom, std::string_view couleur, FormeSerie forme, const std::vector<double>& x,
                     std::vector<double> y) {
  SerieGraphique s;
  s.nom = std::move(nom);
  s.couleur = couleur;
  s.forme = forme;
  s.x = x;
  s.y = std::move(y);
  return s;
}

// The scale spreads 31 days over 1072 columns, about 42 one-minute points in each. The expected
// extremes are recomputed here from the full data, independently of the reduction.
TEST(SvgChart, ReductionKeepsEachColumnsMinimumAndMaximumInOrder) {
  const std::size_t n = 44640;
  const std::vector<double> x = minutes(n, 0.0);
  const std::vector<double> y = vague(n, 10.0, 8.0, 7);
  const double echelle = 1072.0 / (31 * kJour);
  const std::vector<std::size_t> garde = reduitParColonne(x.data(), y.data(), n, 0.0, echelle);
  ASSERT_FALSE(garde.empty());
  // Two positions at most per column. The count is 1073 and not 1072 because the last point lies
  // at the very end of the range, where its column number can reach 1072, counting from 0.
  EXPECT_LE(garde.size(), 2u * 1073u);
  // Strictly increasing positions mean that time order is kept and that no point is kept twice.
  for (std::size_t k = 1; k < garde.size(); ++k) ASSERT_LT(garde[k - 1], garde[k]);
  // Column by column, the kept positions are exactly the extremes.
  std::size_t k = 0;
  // Each pass takes the run of points i to j - 1 that share a column, then moves k over the kept
  // positions in that run. Both indexes only go forward, so a kept position belonging to no run
  // would be caught by the check against i.
  for (std::size_t i = 0; i < n;) {
    const long colonne = static_cast<long>(std::floor(x[i] * echelle));
    double mn = y[i], mx = y[i];
    std::size_t j = i;
    for (; j < n && static_cast<long>(std::floor(x[j] * echelle)) == colonne; ++j) {
      mn = std::min(mn, y[j]);
      mx = std::max(mx, y[j]);
    }
    double gmn = INFINITY, gmx = -INFINITY;
    std::size_t dans = 0;
    for (; k < garde.size() && garde[k] < j; ++k, ++dans) {
      ASSERT_GE(garde[k], i);
      gmn = std::min(gmn, y[garde[k]]);
      gmx = std::max(gmx, y[garde[k]]);
    }
    ASSERT_GE(dans, 1u);
    // A single kept point is enough when the same one is both minimum and maximum.
    ASSERT_LE(dans, 2u);
    EXPECT_EQ(gmn, mn);
    EXPECT_EQ(gmx, mx);
    i = j;
  }
  // Fewer points than columns: all are kept.
  const std::vector<std::size_t> peu = reduitParColonne(x.data(), y.data(), 10, 0.0, 1.0);
  EXPECT_EQ(peu.size(), 10u);
}

TEST(SvgChart, MonthOfMinutesStaysSmallAndMapsBackToItsValues) {
  const std::size_t n = 44640;
  const std::vector<double> x = minutes(n, kOctobre2017);
  Graphique g;
  g.titre = "Station - Donnees mesurees";
  g.debut = kOctobre2017;
  g.fin = kOctobre2017 + 31 * kJour;
  // Three minutes against a step of one: no gap is expected in these lines.
  g.ecart_max = 180.0;
  const std::vector<double> t = vague(n, 12.0, 6.0, 1), haut = vague(n, 13.0, 6.0, 2), bas = vague(n, 11.0, 6.0, 3);
  std::vector<double> pluie(n, 0.0), cumul(n);
  double total = 0.0;
  for (std::size_t i = 0; i < n; ++i) {
    if (i % 97 < 20) pluie[i] = 0.2 * static_cast<double>(i % 7);
    // The running total never decreases, and it is drawn on the right axis of the panel whose bars
    // show the rain itself.
    cumul[i] = total += pluie[i];
  }
  PanneauGraphique temperature;
  SerieGraphique bande = serie("Mini-maxi", kCouleurVermillon, FormeSerie::bande, x, haut);
  bande.y_bas = bas;
  temperature.series = {bande, serie("Tabri", kCouleurVermillon, FormeSerie::ligne, x, t)};
  PanneauGraphique humidite, pression, vent, eau;
  humidite.series = {serie("Uabri", kCouleurVert, FormeSerie::ligne, x, vague(n, 70, 20, 4))};
  pression.series = {serie("Pmer", kCouleurPourpre, FormeSerie::ligne, x, vague(n, 1013, 4, 5))};
  SerieGraphique barres = serie("Pluie", kCouleurBleuCiel, FormeSerie::barres, x, pluie);
  barres.largeur = 60.0;
  SerieGraphique total_pluie = serie("Cumul", kCouleurBleu, FormeSerie::ligne, x, cumul);
  total_pluie.axe_droit = true;
  eau.series = {barres, total_pluie};
  vent.series = {serie("VentMoy", kCouleurVert, FormeSerie::ligne, x, vague(n, 10, 5, 6)),
                 serie("VentRaf", kCouleurOrange, FormeSerie::ligne, x, vague(n, 25, 10, 8))};
  g.panneaux = {temperature, humidite, pression, eau, vent};

  const std::string svg = dessineGraphique(g);
  // The eight series, one of them a band with two edges, hold over 400,000 values, more than the
  // 307,200 bytes allowed here, so the limit cannot be met without reducing the points.
  EXPECT_LT(svg.size(), 300u * 1024u);
  const auto lu = test::litGraphique(svg);
  ASSERT_TRUE(lu.has_value());
  EXPECT_EQ(lu->largeur, 1200);
  EXPECT_EQ(lu->hauteur, 600);
  ASSERT_EQ(lu->panneaux.size(), 5u);
  for (std::size_t k = 0; k < g.panneaux.size(); ++k) {
    const test::PanneauLu& p = lu->panneaux[k];
    for (const SerieGraphique& s : g.panneaux[k].series) {
      const test::SerieLue* l = p.serie(s.nom);
      ASSERT_NE(l, nullptr) << s.nom;
      EXPECT_EQ(l->couleur, s.couleur);
      if (s.forme == FormeSerie::barres) {
        EXPECT_EQ(test::verifieBarres(*lu, p, *l, s.x, s.y), "");
      } else if (s.forme == FormeSerie::bande) {
        // A band is checked against both its edges at once: the times are listed twice, first for
        // the upper values and then for the lower ones.
        std::vector<double> tx = s.x, ty = s.y;
        tx.insert(tx.end(), s.x.begin(), s.x.end());
        ty.insert(ty.end(), s.y_bas.begin(), s.y_bas.end());
        EXPECT_EQ(test::verifiePoints(*lu, p, *l, tx, ty, false, false), "");
      } else {
        EXPECT_EQ(test::verifiePoints(*lu, p, *l, s.x, s.y, s.axe_droit, true), "") << s.nom;
      }
    }
  }
}

// Two kinds of absence must break the line: NaN values on rows that exist, and rows that are not
// there at all, which only the jump in time reveals.
TEST(SvgChart, MissingValuesAndMissingRowsLeaveGaps) {
  // Hourly values over five days: day 2 missing, then six hours without rows.
  std::vector<double> x, y;
  for (int h = 0; h < 5 * 24; ++h) {
    if (h >= 90 && h < 96) continue;
    x.push_back(kOctobre2017 + h * 3600.0);
    y.push_back(h >= 24 && h < 48 ? kNaN : 15.0 + std::sin(h / 4.0));
  }
  // Positions equal hours up to 89, since the rows skipped come later, so hour 61 is left alone
  // between two missing values.
  y[60] = kNaN;  // one lone value between two missing ones is a dot
  y[62] = kNaN;
  Graphique g;
  g.debut = kOctobre2017;
  g.fin = kOctobre2017 + 5 * kJour;
  // Twice the normal step: the hourly rows stay joined, while the seven hours from 89 to 96 break
  // the line.
  g.ecart_max = 2 * 3600.0;
  PanneauGraphique p;
  p.series = {serie("Tabri", kCouleurVermillon, FormeSerie::ligne, x, y)};
  g.panneaux = {p};
  const auto lu = test::litGraphique(dessineGraphique(g));
  ASSERT_TRUE(lu.has_value());
  const test::PanneauLu& panneau = lu->panneaux.at(0);
  const test::SerieLue* s = panneau.serie("Tabri");
  ASSERT_NE(s, nullptr);
  // Before the dead day, after it up to the lone value, the lone value,
  // up to the missing rows, after them.
  ASSERT_EQ(s->traits.size(), 5u);
  EXPECT_EQ(s->traits[2].size(), 1u);
  for (const auto& trait : s->traits) {
    for (const auto& [px, py] : trait) {
      const double t = panneau.temps(px, lu->debut, lu->fin) - kOctobre2017;
      // The bounds sit half an hour inside each gap, leaving room for coordinates rounded in the
      // drawing: the points at hours 23 and 48 are legitimate.
      EXPECT_FALSE(t > 23.5 * 3600 && t < 47.5 * 3600) << t;
      EXPECT_FALSE(t > 89.5 * 3600 && t < 95.5 * 3600) << t;
    }
  }
  EXPECT_EQ(test::verifiePoints(*lu, panneau, *s, x, y, false, true), "");
  // The values stay between 14 and 16, so a missing one plotted as zero would pull the bottom of
  // the axis well below 10.
  EXPECT_GT(panneau.gauche_bas, 10.0);  // no fall to zero drew the axis down
}

TEST(SvgChart, TextsAreEscapedAndTheDocumentStaysWellFormed) {
  Graphique g;
  g.titre = "St<1> & \"Mont\" 'Ventoux' \x01 caf\xe9 \xc3\xa9t\xc3\xa9";
  PanneauGraphique p;
  p.series = {serie("a<b>&c", kCouleurBleu, FormeSerie::ligne, {0.0, 3600.0}, {1.0, 2.0})};
  g.panneaux = {p};
  const auto lu = test::litGraphique(dessineGraphique(g));
  ASSERT_TRUE(lu.has_value());
  // Reading the document back undoes the escaping, so the title is compared as plain text. The
  // control character vanishes, leaving two spaces, the lone Latin-1 byte becomes UTF-8, and the
  // text already in UTF-8 is unchanged.
  EXPECT_EQ(lu->titre, "St<1> & \"Mont\" 'Ventoux'  caf\xc3\xa9 \xc3\xa9t\xc3\xa9");
  ASSERT_NE(lu->serie("a<b>&c"), nullptr);
  // A surrogate is no UTF-8: its bytes read as Latin-1, the C1 control dropped.
  EXPECT_EQ(echappeXml("\xed\xa0\x80"), "\xc3\xad\xc2\xa0");
}

// The length of the period selects day numbers or hours, and the locale selects how they are
// written: 6h in French, 06:00 in English. The values 0.25 and 0.5 bring decimals onto the value
// axis, where the mark must follow the locale too.
TEST(SvgChart, TimeAxisShowsDaysOrHoursAndValuesInTheLanguage) {
  struct Cas {
    double duree;
    char locale;
    std::vector<std::string> attendus;
  };
  const Cas cas[] = {
      {31 * kJour, 'f', {"1", "15", "31"}},
      {kJour, 'f', {"6h", "12h", "01/10"}},
      {kJour, 'e', {"06:00", "12:00"}},
  };
  for (const Cas& c : cas) {
    Graphique g;
    g.locale = c.locale;
    g.debut = kOctobre2017;
    g.fin = kOctobre2017 + c.duree;
    PanneauGraphique p;
    p.series = {serie("P", kCouleurBleu, FormeSerie::ligne, {g.debut, g.fin}, {0.25, 0.5})};
    g.panneaux = {p};
    const auto lu = test::litGraphique(dessineGraphique(g));
    ASSERT_TRUE(lu.has_value());
    for (const std::string& texte : c.attendus) {
      EXPECT_NE(std::find(lu->textes.begin(), lu->textes.end(), texte), lu->textes.end()) << texte;
    }
    const std::string decimal = c.locale == 'f' ? "0,25" : "0.25";
    EXPECT_NE(std::find(lu->textes.begin(), lu->textes.end(), decimal), lu->textes.end()) << c.locale;
  }
}

// A series whose values are all missing is still present in the drawing, without any stroke, and
// the panel carries a message instead.
TEST(SvgChart, EmptyPanelSaysSo) {
  Graphique g;
  PanneauGraphique p;
  p.series = {serie("P", kCouleurBleu, FormeSerie::ligne, {0.0, 60.0}, {kNaN, kNaN})};
  g.panneaux = {p};
  const auto lu = test::litGraphique(dessineGraphique(g));
  ASSERT_TRUE(lu.has_value());
  EXPECT_NE(std::find(lu->textes.begin(), lu->textes.end(), "Aucune donnee"), lu->textes.end());
  EXPECT_TRUE(lu->panneaux.at(0).series.at(0).traits.empty());
}

// The whole text must match: two numbers around one x of either case, with nothing before, between
// or after. 200 is accepted and 199 refused, and an excessive width is refused rather than
// clamped.
TEST(SvgChart, SizeKey) {
  const struct {
    const char* texte;
    bool valide;
    int largeur, hauteur;
  } cas[] = {{"1200x600", true, 1200, 600}, {"800X400", true, 800, 400}, {"200x200", true, 200, 200},
             {"199x600", false, 0, 0},      {"1200x", false, 0, 0},     {"x600", false, 0, 0},
             {"1200*600", false, 0, 0},     {"12a0x600", false, 0, 0},  {"1200x600x3", false, 0, 0},
             {"-1200x600", false, 0, 0},    {"99999999x600", false, 0, 0}};
  for (const auto& c : cas) {
    const std::optional<TailleSvg> t = litTailleSvg(c.texte);
    ASSERT_EQ(t.has_value(), c.valide) << c.texte;
    // Refused sizes have no result to read; the zeros in their cases are fillers.
    if (t) {
      EXPECT_EQ(t->largeur, c.largeur) << c.texte;
      EXPECT_EQ(t->hauteur, c.hauteur) << c.texte;
    }
  }
}

}  // namespace
}  // namespace brumex
