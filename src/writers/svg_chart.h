// Self-contained SVG charts: stacked panels sharing one time axis, each with
// its value axis (and an optional right-hand one), series drawn as lines,
// min-max bands or bars, a legend per panel and a title. The series are
// reduced to at most two points per pixel column before drawing, so that a
// month of one-minute rows gives a file of a few hundred kilobytes whatever
// the number of rows. No script, no external font or style sheet.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brumex {

// Okabe-Ito colours: told apart by readers with any common colour-vision
// deficiency.
inline constexpr std::string_view kCouleurNoir = "#000000";
inline constexpr std::string_view kCouleurOrange = "#E69F00";
inline constexpr std::string_view kCouleurBleuCiel = "#56B4E9";
inline constexpr std::string_view kCouleurVert = "#009E73";
inline constexpr std::string_view kCouleurBleu = "#0072B2";
inline constexpr std::string_view kCouleurVermillon = "#D55E00";
inline constexpr std::string_view kCouleurPourpre = "#CC79A7";

enum class FormeSerie : unsigned char {
  ligne,   // y joined point to point, broken at missing values
  bande,   // the area between y_bas and y, broken at missing values
  barres,  // one bar per point from y_bas (0 when empty) to y, `largeur` wide
};

// One series. x is in seconds on the chart's time axis (the station's local
// clock, counted from 1970-01-01 00:00 of that clock, so that midnight is a
// multiple of 86400); a NaN in y (or in y_bas) is a missing value. x grows.
struct SerieGraphique {
  std::string nom;  // legend text, unescaped
  std::string couleur;
  FormeSerie forme = FormeSerie::ligne;
  bool axe_droit = false;  // scaled on the panel's right-hand axis
  std::vector<double> x, y, y_bas;
  double largeur = 0.0;  // barres: seconds
};

struct PanneauGraphique {
  std::vector<SerieGraphique> series;
};

struct Graphique {
  std::string titre;  // unescaped
  int largeur = 1200, hauteur = 600;
  char locale = 'f';  // 'f': decimal comma and French texts
  // The time axis; debut < fin.
  double debut = 0.0, fin = 86400.0;
  // Two successive points further apart than this (seconds) are not joined:
  // rows missing from the file leave a gap too. 0: always joined.
  double ecart_max = 0.0;
  std::vector<PanneauGraphique> panneaux;
};

// The SVG document of the chart, ready to be written as a file.
std::string dessineGraphique(const Graphique& graphique);

// Reduction of one run of values without a missing one: x[i] maps to pixel
// column floor((x[i] - origine) * echelle). Returns the positions kept, in
// increasing order: in each column the minimum and the maximum of y (one
// position when they are the same point), so that no peak is lost.
std::vector<std::size_t> reduitParColonne(const double* x, const double* y, std::size_t n, double origine,
                                          double echelle);

// The text with &, <, >, " and ' as entities, the control characters XML
// forbids dropped, and any byte that does not start valid UTF-8 read as
// Latin-1 (the encoding of older configuration files).
std::string echappeXml(std::string_view texte);

// Width and height in pixels of a "LARGEURxHAUTEUR" text (e.g. "1200x600").
struct TailleSvg {
  int largeur = 1200, hauteur = 600;
};
inline constexpr int kTailleSvgMin = 200;
inline constexpr int kTailleSvgMax = 20000;
// "<width>x<height>"; nothing unless both are whole numbers from
// kTailleSvgMin to kTailleSvgMax.
std::optional<TailleSvg> litTailleSvg(std::string_view texte);

}  // namespace brumex
