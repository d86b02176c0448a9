// Reading the SVG charts back in the tests: the document parsed by libxml2
// (so a chart that is not well-formed XML fails to read), its panels with
// their frames and axis ranges, and each series' drawn points, so that a
// test can turn the pixels back into values and times.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace brumex::test {

using PointSvg = std::pair<double, double>;  // x, y in pixels

struct SerieLue {
  std::string nom;      // data-nom
  std::string couleur;  // the fill or stroke colour of the series
  // One entry per polyline, polygon or lone point (circle) drawn.
  std::vector<std::vector<PointSvg>> traits;
  // Bars: left, top and bottom edges and width.
  struct Barre {
    double x, y_haut, y_bas, largeur;
  };
  std::vector<Barre> barres;
};

struct PanneauLu {
  double x = 0, y = 0, largeur = 0, hauteur = 0;  // the frame
  double gauche_bas = 0, gauche_haut = 0, droite_bas = 0, droite_haut = 0;
  std::vector<SerieLue> series;
  const SerieLue* serie(const std::string& nom) const;
  // Pixels back to values and times.
  double valeur(double y, bool droit = false) const;
  double temps(double x, double debut, double fin) const;
  double py(double v, bool droit = false) const;
  double px(double t, double debut, double fin) const;
};

struct GraphiqueLu {
  int largeur = 0, hauteur = 0;
  double debut = 0, fin = 0;  // data-temps
  std::string titre;
  std::vector<PanneauLu> panneaux;
  std::vector<std::string> textes;  // every <text>, in document order
  const SerieLue* serie(const std::string& nom, const PanneauLu** panneau = nullptr) const;
};

// Checks a drawn series against the values it was drawn from (NaN:
// missing): every point lies within one pixel (both ways) of an input
// point, and, with `extremes`, the minimum and the maximum of every pixel
// column of the input are drawn within one pixel. Bars: the top of each bar
// against the input, and the highest of each column drawn. Returns what
// fails, one line per fault (at most a few), "" when all holds.
std::string verifiePoints(const GraphiqueLu& g, const PanneauLu& p, const SerieLue& s,
                          const std::vector<double>& temps, const std::vector<double>& valeurs, bool droit,
                          bool extremes);
std::string verifieBarres(const GraphiqueLu& g, const PanneauLu& p, const SerieLue& s,
                          const std::vector<double>& temps, const std::vector<double>& valeurs);

// Empty when the text is not well-formed XML or not an SVG document.
std::optional<GraphiqueLu> litGraphique(const std::string& svg);

}  // namespace brumex::test
