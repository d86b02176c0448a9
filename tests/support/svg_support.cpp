// SVG charts read back with libxml2's tree: panels, series and their points.
#include "support/svg_support.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <sstream>

namespace brumex::test {

namespace {

// Rebuilds a chart from its SVG text and checks the drawing against the data it was made from.
// litGraphique parses the tree and fills panels, whose series hold polylines, circles and bars in
// pixels. The panel's conversion methods map between those pixels and axis values or times.
// verifiePoints and verifieBarres convert the input data to pixels and group it by pixel column,
// so both sides can be compared within a small tolerance; they return the faults as text, empty
// when everything matches.
std::string attribut(xmlNode* n, const char* nom) {
  xmlChar* v = xmlGetProp(n, reinterpret_cast<const xmlChar*>(nom));
  if (v == nullptr) return {};
  std::string s(reinterpret_cast<const char*>(v));
  xmlFree(v);
  return s;
}

// A missing attribute reads as 0, since strtod finds no number in an empty text.
double nombre(xmlNode* n, const char* nom) { return std::strtod(attribut(n, nom).c_str(), nullptr); }

bool est(xmlNode* n, const char* nom) {
  return n->type == XML_ELEMENT_NODE && std::strcmp(reinterpret_cast<const char*>(n->name), nom) == 0;
}

std::string contenu(xmlNode* n) {
  xmlChar* v = xmlNodeGetContent(n);
  std::string s = v != nullptr ? reinterpret_cast<const char*>(v) : "";
  xmlFree(v);
  return s;
}

std::vector<PointSvg> points(const std::string& texte) {
  std::vector<PointSvg> resultat;
  std::istringstream in(texte);
  std::string paire;
  // Pairs are split on white space, so "1,2 3,4" gives two points; a space after a comma would
  // break a pair in two.
  while (in >> paire) {
    const auto virgule = paire.find(',');
    resultat.emplace_back(std::strtod(paire.substr(0, virgule).c_str(), nullptr),
                          std::strtod(paire.substr(virgule + 1).c_str(), nullptr));
  }
  return resultat;
}

// "M x y V top h w V bottom Z" repeated: the bars' path as the charts write it.
std::vector<SerieLue::Barre> barres(const std::string& d) {
  std::vector<SerieLue::Barre> resultat;
  const char* p = d.c_str();
  char* fin = nullptr;
  // Each turn reads one bar and stops at the first departure from the pattern, keeping the bars
  // already read. "M10 50V20h4V50Z" gives x 10, y_bas 50, y_haut 20 and largeur 4.
  while (*p == 'M') {
    SerieLue::Barre b{};
    b.x = std::strtod(p + 1, &fin);
    b.y_bas = std::strtod(fin, &fin);
    if (*fin != 'V') break;
    b.y_haut = std::strtod(fin + 1, &fin);
    if (*fin != 'h') break;
    b.largeur = std::strtod(fin + 1, &fin);
    if (*fin != 'V') break;
    // The second V only returns to the bottom, so its number is skipped and just the end position
    // matters.
    std::strtod(fin + 1, &fin);
    if (*fin != 'Z') break;
    resultat.push_back(b);
    p = fin + 1;
  }
  return resultat;
}

void litTraits(xmlNode* g, SerieLue& s) {
  for (xmlNode* n = g->children; n != nullptr; n = n->next) {
    // Nested groups are flattened into the same series.
    if (est(n, "g")) litTraits(n, s);
    if (est(n, "polyline") || est(n, "polygon")) s.traits.push_back(points(attribut(n, "points")));
    // A circle becomes a stroke of one point, so isolated values go through the same checks as
    // lines.
    if (est(n, "circle")) s.traits.push_back({{nombre(n, "cx"), nombre(n, "cy")}});
    if (est(n, "path")) {
      for (const auto& b : barres(attribut(n, "d"))) s.barres.push_back(b);
    }
  }
}

void litSerie(xmlNode* g, SerieLue& s) {
  s.nom = attribut(g, "data-nom");
  s.couleur = attribut(g, "stroke");
  // Shapes that are filled rather than stroked carry their colour in fill.
  if (s.couleur.empty() || s.couleur == "none") s.couleur = attribut(g, "fill");
  litTraits(g, s);
}

void litPanneau(xmlNode* g, PanneauLu& p) {
  std::istringstream(attribut(g, "data-gauche")) >> p.gauche_bas >> p.gauche_haut;
  std::istringstream(attribut(g, "data-droite")) >> p.droite_bas >> p.droite_haut;
  for (xmlNode* n = g->children; n != nullptr; n = n->next) {
    // The frame rectangle gives the pixel area on which all four conversions of the panel rest.
    if (est(n, "rect") && attribut(n, "class") == "cadre") {
      p.x = nombre(n, "x");
      p.y = nombre(n, "y");
      p.largeur = nombre(n, "width");
      p.hauteur = nombre(n, "height");
    }
    if (est(n, "g") && attribut(n, "class") == "serie") {
      p.series.emplace_back();
      litSerie(n, p.series.back());
    }
  }
}

// Visits siblings in the loop and children by recursion, so the texts come out in document order
// whatever their depth.
void litTextes(xmlNode* n, std::vector<std::string>& textes) {
  for (; n != nullptr; n = n->next) {
    if (est(n, "text")) textes.push_back(contenu(n));
    litTextes(n->children, textes);
  }
}

}  // namespace

// The pointer refers to an element of series and lasts only while that vector is left unchanged.
const SerieLue* PanneauLu::serie(const std::string& nom) const {
  for (const SerieLue& s : series) {
    if (s.nom == nom) return &s;
  }
  return nullptr;
}

// Pixel y grows downward, so the height is measured up from the bottom edge. With y 10, hauteur
// 100 and an axis from 0 to 20, pixel 60 gives (110 - 60) / 100 * 20 = 10.
double PanneauLu::valeur(double y_px, bool droit) const {
  const double bas = droit ? droite_bas : gauche_bas, haut = droit ? droite_haut : gauche_haut;
  return bas + (y + hauteur - y_px) / hauteur * (haut - bas);
}
// Inverse of valeur: on the same axis, 15 lands at 110 - 0.75 * 100 = 35. The two ends of the axis
// must differ.
double PanneauLu::py(double v, bool droit) const {
  const double bas = droit ? droite_bas : gauche_bas, haut = droit ? droite_haut : gauche_haut;
  return y + hauteur - (v - bas) / (haut - bas) * hauteur;
}
// debut and fin are the times at the left and right edges of the frame; px does the reverse.
double PanneauLu::temps(double x_px, double debut, double fin) const {
  return debut + (x_px - x) / largeur * (fin - debut);
}
double PanneauLu::px(double t, double debut, double fin) const { return x + (t - debut) / (fin - debut) * largeur; }

// The first panel holding the name wins. panneau may be null, and it is left untouched when no
// series is found.
const SerieLue* GraphiqueLu::serie(const std::string& nom, const PanneauLu** panneau) const {
  for (const PanneauLu& p : panneaux) {
    if (const SerieLue* s = p.serie(nom)) {
      if (panneau != nullptr) *panneau = &p;
      return s;
    }
  }
  return nullptr;
}

namespace {

// The input points by pixel column.
using Colonnes = std::map<long, std::vector<PointSvg>>;
Colonnes colonnesDe(const GraphiqueLu& g, const PanneauLu& p, const std::vector<double>& temps,
                    const std::vector<double>& valeurs, bool droit) {
  Colonnes c;
  for (std::size_t i = 0; i < temps.size() && i < valeurs.size(); ++i) {
    // NaN and infinite values stand for no drawable point, so they are neither accepted as a match
    // nor demanded of the drawing.
    if (!std::isfinite(valeurs[i])) continue;
    const double x = p.px(temps[i], g.debut, g.fin);
    c[static_cast<long>(std::floor(x))].emplace_back(x, p.py(valeurs[i], droit));
  }
  return c;
}

bool proche(const Colonnes& c, double x, double y, double tolerance_y) {
  // Two points at most 1 pixel apart lie in the same or adjacent columns, so three columns
  // suffice: 12.9 and 13.9 fall in columns 12 and 13.
  for (long k = static_cast<long>(std::floor(x)) - 1; k <= static_cast<long>(std::floor(x)) + 1; ++k) {
    const auto it = c.find(k);
    if (it == c.end()) continue;
    for (const PointSvg& q : it->second) {
      if (std::fabs(q.first - x) <= 1.0 && std::fabs(q.second - y) <= tolerance_y) return true;
    }
  }
  return false;
}

void note(std::string& fautes, int& nombre, const std::string& texte) {
  // Counts every fault but keeps the text of the first five, which bounds the message.
  if (++nombre <= 5) fautes += texte + "\n";
}

}  // namespace

std::string verifiePoints(const GraphiqueLu& g, const PanneauLu& p, const SerieLue& s,
                          const std::vector<double>& temps, const std::vector<double>& valeurs, bool droit,
                          bool extremes) {
  const Colonnes entree = colonnesDe(g, p, temps, valeurs, droit);
  Colonnes dessin;
  std::string fautes;
  int nombre = 0;
  for (const auto& trait : s.traits) {
    for (const PointSvg& q : trait) {
      dessin[static_cast<long>(std::floor(q.first))].push_back(q);
      // First direction: each drawn point must lie near an input point, so nothing invented
      // passes.
      if (!proche(entree, q.first, q.second, 1.0)) {
        note(fautes, nombre, s.nom + ": point " + std::to_string(q.first) + "," + std::to_string(q.second) +
                                 " (valeur " + std::to_string(p.valeur(q.second, droit)) + ") hors des donnees");
      }
    }
  }
  // Second direction, on request: a drawing may drop points inside a pixel column, but that
  // column's lowest and highest values must remain.
  if (!extremes) return fautes;
  for (const auto& [colonne, pts] : entree) {
    PointSvg bas = pts.front(), haut = pts.front();
    for (const PointSvg& q : pts) {
      // bas and haut refer to values, so the comparisons are reversed in pixels: among y 40, 55
      // and 48, bas is 55 and haut is 40.
      if (q.second > bas.second) bas = q;
      if (q.second < haut.second) haut = q;
    }
    for (const PointSvg& q : {bas, haut}) {
      if (!proche(dessin, q.first, q.second, 1.0)) {
        note(fautes, nombre, s.nom + ": extreme " + std::to_string(p.valeur(q.second, droit)) + " de la colonne " +
                                 std::to_string(colonne) + " perdu");
      }
    }
  }
  return fautes;
}

// Same two-way check for bars, measured on the left axis. A bar is represented by the middle of
// its top edge, and only the highest value of each column has to be drawn.
std::string verifieBarres(const GraphiqueLu& g, const PanneauLu& p, const SerieLue& s,
                          const std::vector<double>& temps, const std::vector<double>& valeurs) {
  const Colonnes entree = colonnesDe(g, p, temps, valeurs, false);
  Colonnes dessin;
  std::string fautes;
  int nombre = 0;
  for (const SerieLue::Barre& b : s.barres) {
    const double milieu = b.x + b.largeur / 2.0;
    dessin[static_cast<long>(std::floor(milieu))].emplace_back(milieu, b.y_haut);
    if (!proche(entree, milieu, b.y_haut, 1.0)) {
      note(fautes, nombre, s.nom + ": barre de " + std::to_string(p.valeur(b.y_haut)) + " hors des donnees");
    }
  }
  for (const auto& [colonne, pts] : entree) {
    PointSvg haut = pts.front();
    for (const PointSvg& q : pts) {
      if (q.second < haut.second) haut = q;
    }
    // The margin is in pixels, so tiny values count as zero too: on a 100-pixel panel from 0 to
    // 20, anything under 0.01.
    if (std::fabs(haut.second - p.py(0.0)) < 0.05) continue;  // no bar for zero
    if (!proche(dessin, haut.first, haut.second, 1.0)) {
      note(fautes, nombre, s.nom + ": barre de " + std::to_string(p.valeur(haut.second)) + " de la colonne " +
                               std::to_string(colonne) + " perdue");
    }
  }
  return fautes;
}

std::optional<GraphiqueLu> litGraphique(const std::string& svg) {
  // The owning pointer frees the tree on every return; the result holds copies of the texts, not
  // nodes. XML_PARSE_HUGE lifts libxml2's size limits for charts with very long point lists.
  std::unique_ptr<xmlDoc, void (*)(xmlDoc*)> doc(
      xmlReadMemory(svg.data(), static_cast<int>(svg.size()), "graphique.svg", nullptr,
                    XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_HUGE),
      xmlFreeDoc);
  if (!doc) return std::nullopt;
  xmlNode* racine = xmlDocGetRootElement(doc.get());
  if (racine == nullptr || !est(racine, "svg")) return std::nullopt;
  GraphiqueLu g;
  g.largeur = static_cast<int>(nombre(racine, "width"));
  g.hauteur = static_cast<int>(nombre(racine, "height"));
  // These bounds are the time axis shared by all panels, and colonnesDe needs them to place the
  // input points.
  std::istringstream(attribut(racine, "data-temps")) >> g.debut >> g.fin;
  for (xmlNode* n = racine->children; n != nullptr; n = n->next) {
    if (est(n, "title")) g.titre = contenu(n);
    if (est(n, "g") && attribut(n, "class") == "panneau") {
      g.panneaux.emplace_back();
      litPanneau(n, g.panneaux.back());
    }
  }
  // Starts again from the root's children to collect texts at every level, inside panels or not.
  litTextes(racine->children, g.textes);
  return g;
}

}  // namespace brumex::test
