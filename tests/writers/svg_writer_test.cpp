// The SVG writer: panels only for the selected parameters, columns found
// under user names, values drawn back from the rows (conversion errors and
// missing fields as gaps), daily summaries with their running total, the
// title in the run's language, and the write error.
#include "writers/svg_writer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "station/catalogue.h"
#include "station/units.h"
#include "support/svg_support.h"

namespace brumex {
namespace {

// Marks a missing value in the tests' own arrays. NaN compares unequal to everything, itself
// included, so code that looks for it must use std::isnan.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// A true UTC instant, two hours before the same midnight on the chart's calendar: 17440 * 86400 =
// 1506816000 and 1506816000 - 7200 = 1506808800. Fields are given instants from this base, while
// expected abscissas are computed from 17440 * 86400.
constexpr std::int64_t kOctobre2017Utc = 1506808800;  // 2017-10-01 00:00 at UTC+2

// Owns a temporary file that disappears when it is closed. The tests declare it before the writer,
// so the stream is still open when the writer is destroyed.
struct Fichier {
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> f{std::tmpfile(), std::fclose};
  std::string texte() {
    // The flush and the rewind must both come before the reading: C allows a switch from writing
    // to reading on one stream only after such a call, and reading has to start at the first byte.
    std::fflush(f.get());
    std::rewind(f.get());
    std::string s;
    char tampon[65536];
    std::size_t n;
    while ((n = std::fread(tampon, 1, sizeof tampon, f.get())) > 0) s.append(tampon, n);
    return s;
  }
};

// Builds a numeric value column from a catalogue entry. A user name wins over the catalogue's
// names; without one, locale 'f' takes the short French name and any other locale takes d.nom.
DescriptionColonne colonne(const DefinitionParametre& d, SorteDonnees origine, char locale, std::string unite,
                           std::string nom_utilisateur = "") {
  DescriptionColonne c;
  c.role = RoleColonne::valeur;
  c.genre = GenreChamp::nombre;
  c.decimales = 1;
  c.nom = !nom_utilisateur.empty() ? nom_utilisateur : locale == 'f' ? std::string(d.nom_court_fr) : std::string(d.nom);
  c.nom_long = locale == 'f' ? d.nom_long_fr : d.nom_long_en;
  c.texte_unite = std::move(unite);
  // The summary or data kind the parameter belongs to, which can differ from the table's own kind
  // when the table joins several summaries.
  c.origine = origine;
  return c;
}

const DefinitionParametre& def(std::span<const DefinitionParametre> defs, std::string_view nom) {
  for (const auto& d : defs) {
    if (d.nom == nom) return d;
  }
  // Throwing makes a misspelt parameter name fail the test at once, and there is no entry to
  // return a reference to.
  throw std::logic_error("parametre inconnu");
}

DescriptionTable tableWdata(char locale, const std::vector<std::pair<std::string_view, std::string>>& parametres) {
  DescriptionTable t;
  t.sorte = SorteDonnees::wdata;
  t.station = "BRX01";
  t.texte_periode = "du 01/10/2017 au 31/10/2017";
  t.locale = locale;
  DescriptionColonne station;
  station.role = RoleColonne::station;
  station.genre = GenreChamp::texte;
  station.nom = "station";
  DescriptionColonne stamp;
  stamp.role = RoleColonne::date_heure;
  stamp.genre = GenreChamp::date_heure;
  stamp.nom = "jourHeure";
  // The station and the stamp take indices 0 and 1, so the parameters start at index 2 in the
  // order given. The loop over columns in ecritLignes and the column numbers in the first test
  // both depend on this.
  t.colonnes = {station, stamp};
  for (const auto& [nom, unite] : parametres) {
    t.colonnes.push_back(colonne(def(mes_parametres_wdata, nom), SorteDonnees::wdata, locale, unite));
  }
  return t;
}

// Rows of five-minute stamps over `jours` days; valeur(colonne, rang) gives
// each value column's value (NaN: a missing field).
template <typename F>
std::vector<double> ecritLignes(EcrivainSvg& e, const DescriptionTable& t, int jours, F valeur) {
  std::vector<double> temps;
  LigneTypee l;
  // A day has 1440 / 5 = 288 rows. Stamps start at 00:05, so row 287 has minutes = 1440 and
  // becomes day 2 at minute 0, not day 1 at 24:00.
  for (int i = 0; i < jours * 288; ++i) {
    const int minutes = (i + 1) * 5;
    const int jour = 1 + minutes / 1440;
    l.vide(t.sorte);
    l.ajoute(Champ::deTexte("BRX01"));
    l.ajoute(Champ::dateHeure(2017, 10, jour, minutes % 1440, kOctobre2017Utc + minutes * 60));
    for (std::size_t c = 2; c < t.colonnes.size(); ++c) {
      const double v = valeur(c, i);
      l.ajoute(std::isnan(v) ? Champ::manquant() : Champ::nombre(static_cast<float>(v), 1));
    }
    // EXPECT and not ASSERT, since ASSERT can only be used in a function that returns void.
    EXPECT_TRUE(e.ligne(l));
    // Local wall-clock time counted as if it were UTC: row 0 gives 17440 * 86400 + 300, which is
    // 7200 s more than the instant put in the field.
    temps.push_back(17440.0 * 86400.0 + (jour - 1) * 86400.0 + (minutes % 1440) * 60.0);
  }
  return temps;
}

TEST(SvgWriter, MeasuredDataChartsTheSelectedParametersAndMapsBackToTheRows) {
  const DescriptionTable t = tableWdata('f', {{"outsideTemp", "deg.C"},
                                              {"hiOutsideTemp", "deg.C"},
                                              {"lowOutsideTemp", "deg.C"},
                                              {"barometer", "hPa"},
                                              {"rain", "mm"},
                                              {"windSpeed", "km/h"},
                                              {"hiWindSpeed", "km/h"}});
  Fichier f;
  EcrivainSvg e(f.f.get(), "2017-10_wdata.svg", TailleSvg{1000, 700});
  ASSERT_TRUE(e.debut(t));
  // Expected values by column index, filled by the lambda below while the rows are written.
  // Entries 0 and 1 stay empty because the lambda is called for value columns only.
  std::vector<std::vector<double>> valeurs(t.colonnes.size());
  // Returns the value to write and records the value expected back, so it must run once per field
  // and in row order to keep valeurs[c] aligned with temps.
  const auto valeur = [&](std::size_t c, int i) {
    double v = 0.0;
    switch (c) {
      case 2: v = 10 + 5 * std::sin(i / 40.0); break;
      case 3: v = 11 + 5 * std::sin(i / 40.0); break;
      case 4: v = 9 + 5 * std::sin(i / 40.0); break;
      case 5: v = 1015 + std::cos(i / 300.0); break;
      // A tip on rows 0, 50, ..., 1400 of the 1440 rows: 29 tips, 11.6 mm in all.
      case 6: v = i % 50 == 0 ? 0.4 : 0.0; break;
      default: v = (c == 7 ? 8 : 20) + 4 * std::sin(i / 13.0); break;
    }
    // The outside sensor dead on the 3rd: missing fields, and once the
    // conversion's error value.
    if (c <= 4 && i >= 2 * 288 && i < 3 * 288) v = i == 2 * 288 + 5 ? kValeurErreur : kNaN;
    // Drawn as the tables write it, with the field's one decimal.
    valeurs[c].push_back(c <= 4 && i == 2 * 288 + 5 ? kNaN : std::round(v * 10.0) / 10.0);
    return v;
  };
  const std::vector<double> temps = ecritLignes(e, t, 5, valeur);
  // The document is read back only after fin, which completes it and reports whether the writing
  // succeeded.
  ASSERT_TRUE(e.fin(BilanTable{}));

  const auto lu = test::litGraphique(f.texte());
  ASSERT_TRUE(lu.has_value());
  EXPECT_EQ(lu->largeur, 1000);
  EXPECT_EQ(lu->hauteur, 700);
  EXPECT_EQ(lu->titre, "BRX01 - Donnees mesurees - du 01/10/2017 au 31/10/2017");
  // Temperature, pressure, rain, wind: no humidity panel without its column.
  ASSERT_EQ(lu->panneaux.size(), 4u);
  // `colonne` indexes both the table and `valeurs`. Columns 3 and 4, the high and low
  // temperatures, are looked at further down as the band, and column 6, the rain, as bars and a
  // total.
  const struct {
    const char* nom;
    std::size_t colonne;
    std::size_t panneau;
    const char* couleur;
  } series[] = {
      {"Temperature sous abri (deg.C)", 2, 0, "#D55E00"},
      {"Pression (hPa)", 5, 1, "#CC79A7"},
      {"Vent moyen (km/h)", 7, 3, "#009E73"},
      {"Rafale maximale (km/h)", 8, 3, "#E69F00"},
  };
  for (const auto& s : series) {
    const test::PanneauLu* p = nullptr;
    const test::SerieLue* l = lu->serie(s.nom, &p);
    ASSERT_NE(l, nullptr) << s.nom;
    // Compares addresses, so the series must sit in this very panel; a series of the same name
    // drawn in another one would fail.
    EXPECT_EQ(p, &lu->panneaux[s.panneau]) << s.nom;
    EXPECT_EQ(l->couleur, s.couleur);
    EXPECT_EQ(test::verifiePoints(*lu, *p, *l, temps, valeurs[s.colonne], false, true), "") << s.nom;
  }
  // The dead day is a gap in the line and in the band, nothing drawn low.
  const test::PanneauLu& tp = lu->panneaux[0];
  for (const char* nom : {"Temperature sous abri (deg.C)", "Mini-maxi de l'intervalle (deg.C)"}) {
    const test::SerieLue* l = tp.serie(nom);
    ASSERT_NE(l, nullptr) << nom;
    // One stretch before the dead day and one after it. A third would mean that something was
    // drawn inside the gap, a single one that the gap was bridged.
    EXPECT_EQ(l->traits.size(), 2u) << nom;
    for (const auto& trait : l->traits) {
      for (const auto& [x, y] : trait) {
        // Days since the first stamp, so row i falls at i / 288. The last row before the gap is at
        // 575 / 288 = 1.997 and the first one after it at 864 / 288 = 3.0; the bound of 2.99
        // leaves room for the rounding of drawn coordinates.
        const double jour = (tp.temps(x, lu->debut, lu->fin) - temps.front()) / 86400.0;
        EXPECT_FALSE(jour > 2.0 && jour < 2.99) << nom << " " << jour;
      }
    }
  }
  // The lowest real value is about 9 - 5 = 4, so an axis fitted to the real data has no need to go
  // below zero.
  EXPECT_GE(tp.gauche_bas, 0.0);  // the error value did not pull the axis down
  // Rain: bars per row and the running total on the right-hand axis.
  const test::PanneauLu& pluie = lu->panneaux[2];
  const test::SerieLue* barres = pluie.serie("Pluie (mm)");
  const test::SerieLue* cumul = pluie.serie("Cumul (mm)");
  ASSERT_NE(barres, nullptr);
  ASSERT_NE(cumul, nullptr);
  EXPECT_EQ(test::verifieBarres(*lu, pluie, *barres, temps, valeurs[6]), "");
  // The total expected at each row is the sum of the rounded values up to and including that row,
  // so it has one point per row even when no rain falls.
  std::vector<double> total;
  double somme = 0.0;
  for (double v : valeurs[6]) total.push_back(somme += v);
  EXPECT_EQ(test::verifiePoints(*lu, pluie, *cumul, temps, total, true, true), "");
  EXPECT_NEAR(pluie.droite_haut, 12.0, 2.0);  // 29 tips of 0.4 mm
}

// The user names Tmax and Tmin are only column names here: the series are looked up below under
// the catalogue's English labels, so the writer has to recognise the parameters by something other
// than their literal names.
TEST(SvgWriter, DailySummariesUnderUserNamesInEnglish) {
  DescriptionTable t;
  t.sorte = SorteDonnees::resume123;
  t.locale = 'e';
  t.texte_periode = "from 10/01/2017 to 10/31/2017";
  DescriptionColonne jour;
  jour.role = RoleColonne::date;
  jour.genre = GenreChamp::date;
  jour.nom = "jour";
  DescriptionColonne heure;
  heure.role = RoleColonne::heure_extreme;
  heure.genre = GenreChamp::heure;
  heure.nom = "Time";
  // The fields added to each row below must follow this order: day, high, its time, low, daily
  // rain, then the resume3 rain.
  t.colonnes = {jour,
                colonne(def(mes_parametres_res1, "hiOutTemp"), SorteDonnees::resume1, 'e', "deg.F", "Tmax"),
                heure,
                colonne(def(mes_parametres_res1, "lowOutTemp"), SorteDonnees::resume1, 'e', "deg.F", "Tmin"),
                colonne(def(mes_parametres_res1, "dailyRainTotal"), SorteDonnees::resume1, 'e', "in"),
                // A resume3 column of the joined line is not the first summary's.
                colonne(def(mes_parametres_res3, "RR_0606"), SorteDonnees::resume3, 'e', "in")};
  Fichier f;
  EcrivainSvg e(f.f.get(), "2017-10_resume123.svg", TailleSvg{});
  ASSERT_TRUE(e.debut(t));
  std::vector<double> temps, tmax, pluie;
  LigneTypee l;
  for (int j = 1; j <= 31; ++j) {
    // Highs run from 51 to 81 with a hole on the 12th. Rain falls on days 3, 6, ..., 30, which
    // makes ten wet days.
    const double tx = j == 12 ? kNaN : 50.0 + j;
    const double rr = j % 3 == 0 ? 0.1 * j : 0.0;
    l.vide(t.sorte);
    l.ajoute(Champ::date(2017, 10, j, kOctobre2017Utc + (j - 1) * 86400));
    l.ajoute(std::isnan(tx) ? Champ::manquant() : Champ::nombre(static_cast<float>(tx), 1));
    l.ajoute(Champ::heure(600));
    l.ajoute(Champ::nombre(static_cast<float>(40.0 + j), 1));
    l.ajoute(Champ::nombre(static_cast<float>(rr), 2));
    // A large value on purpose: if this column were taken for the daily rain, the total would pass
    // 20 on the first row.
    l.ajoute(Champ::nombre(99.0f, 2));
    ASSERT_TRUE(e.ligne(l));
    // A day's value is expected at noon, 43200 s after its midnight, in the middle of the day it
    // sums up.
    temps.push_back((17440.0 + j - 1) * 86400.0 + 43200.0);
    tmax.push_back(tx);
    // Kept with the precision of the float given to the field, since 0.1 * j is not exact. The
    // highs are whole numbers that a float holds exactly, so they need no cast.
    pluie.push_back(static_cast<float>(rr));
  }
  ASSERT_TRUE(e.fin(BilanTable{}));
  const auto lu = test::litGraphique(f.texte());
  ASSERT_TRUE(lu.has_value());
  EXPECT_EQ(lu->titre, "Daily data (resume1, resume2, resume3) - from 10/01/2017 to 10/31/2017");
  ASSERT_EQ(lu->panneaux.size(), 2u);  // temperatures, rain: no wind selected
  const test::PanneauLu* p = nullptr;
  const test::SerieLue* haut = lu->serie("High outside temperature (deg.F)", &p);
  ASSERT_NE(haut, nullptr);
  EXPECT_EQ(haut->traits.size(), 2u);  // the 12th is missing
  EXPECT_EQ(test::verifiePoints(*lu, *p, *haut, temps, tmax, false, true), "");
  ASSERT_NE(lu->serie("Low outside temperature (deg.F)"), nullptr);
  // Moves p to the rain panel. The checks of the total and of the right-hand axis below reuse it,
  // as the lookup of the running total does not set it.
  const test::SerieLue* barres = lu->serie("Daily rain (in)", &p);
  ASSERT_NE(barres, nullptr);
  // One bar per wet day; the 21 days with zero rain draw none.
  EXPECT_EQ(barres->barres.size(), 10u);
  EXPECT_EQ(test::verifieBarres(*lu, *p, *barres, temps, pluie), "");
  const test::SerieLue* cumul = lu->serie("Running total (in)");
  ASSERT_NE(cumul, nullptr);
  std::vector<double> total;
  double somme = 0.0;
  for (double v : pluie) total.push_back(somme += v);
  EXPECT_EQ(test::verifiePoints(*lu, *p, *cumul, temps, total, true, true), "");
  EXPECT_LT(p->droite_haut, 20.0);  // 0.1 * (3 + 6 + ... + 30): the resume3 column never counted
  for (const char* jour_du_mois : {"1", "31"}) {
    EXPECT_NE(std::find(lu->textes.begin(), lu->textes.end(), jour_du_mois), lu->textes.end());
  }
}

// A month in progress (data to the 25th) or data starting late: the daily
// axis spans the period that the title and the document bounds name, not
// only the days with data; without bounds, the days with data.
TEST(SvgWriter, DailyAxisSpansTheWholePeriod) {
  constexpr double kOctobre = 17440.0 * 86400.0;  // 2017-10-01 on the chart's calendar
  const struct {
    const char* cas;
    std::string debut, fin;
    int premier, dernier;  // days with a row
    double axe_debut, axe_fin;
  } cas[] = {
      {"data ending on the 25th", "2017-10-01T00:00+02:00", "2017-11-01T00:00+01:00", 1, 25, kOctobre,
       kOctobre + 31 * 86400.0},
      {"data starting on the 5th", "2017-10-01T00:00+02:00", "2017-11-01T00:00+01:00", 5, 31, kOctobre,
       kOctobre + 31 * 86400.0},
      {"period ending within a day", "2017-10-01T00:00+02:00", "2017-10-20T12:00+02:00", 1, 20, kOctobre,
       kOctobre + 20 * 86400.0},
      {"no bounds", "", "", 1, 25, kOctobre, kOctobre + 25 * 86400.0},
  };
  for (const auto& c : cas) {
    DescriptionTable t;
    t.sorte = SorteDonnees::resume1;
    t.debut_periode = c.debut;
    t.fin_periode = c.fin;
    DescriptionColonne jour;
    jour.role = RoleColonne::date;
    jour.genre = GenreChamp::date;
    jour.nom = "jour";
    t.colonnes = {jour, colonne(def(mes_parametres_res1, "hiOutTemp"), SorteDonnees::resume1, 'f', "deg.C")};
    Fichier f;
    EcrivainSvg e(f.f.get(), "2017-10_resume1.svg", TailleSvg{});
    ASSERT_TRUE(e.debut(t));
    LigneTypee l;
    for (int j = c.premier; j <= c.dernier; ++j) {
      l.vide(t.sorte);
      l.ajoute(Champ::date(2017, 10, j, kOctobre2017Utc + (j - 1) * 86400));
      l.ajoute(Champ::nombre(12.0f + static_cast<float>(j % 4), 1));
      ASSERT_TRUE(e.ligne(l));
    }
    // Reads the computed chart directly, without fin or a parse of the file. The bounds are whole
    // seconds, which a double holds exactly, so the comparisons below can be strict.
    const Graphique g = e.graphique();
    EXPECT_EQ(g.debut, c.axe_debut) << c.cas;
    EXPECT_EQ(g.fin, c.axe_fin) << c.cas;
  }
}

TEST(SvgWriter, WriteErrorNamesTheFile) {
  // A stream opened for reading refuses every write, which provokes the error without filling a
  // disk.
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> lecture(std::fopen("/dev/null", "r"), std::fclose);
  ASSERT_TRUE(lecture);
  const DescriptionTable t = tableWdata('f', {{"outsideTemp", "deg.C"}});
  EcrivainSvg e(lecture.get(), "resultats/2017-10_wdata.svg", TailleSvg{});
  // Starting the table succeeds even on this stream; the failure is reported by fin, so a caller
  // has to check that last status as well.
  ASSERT_TRUE(e.debut(t));
  const Statut s = e.fin(BilanTable{});
  EXPECT_FALSE(s);
  // The message repeats the path given to the constructor, which is the writer's only source for
  // it, as a FILE* carries no name.
  EXPECT_EQ(s.message(), "Erreur d'ecriture sur fichier resultats/2017-10_wdata.svg.\nArret du programme!\n");
}

}  // namespace
}  // namespace brumex
