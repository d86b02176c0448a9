// Drawing of the SVG charts: layout of the panels, nice axis steps, the
// per-column reduction and the SVG text of each kind of series.
#include "writers/svg_chart.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>

namespace brumex {

namespace {

// Layout sizes in pixels. The title strip and the time axis strip are taken once from the chart's
// height, the legend strip once per panel. Both side margins are reserved whether or not a panel
// has a right axis, so stacked panels share the same time positions.
constexpr double kMargeGauche = 64.0;
constexpr double kMargeDroite = 64.0;
constexpr double kHautTitre = 34.0;
constexpr double kBasAxe = 28.0;
constexpr double kHautLegende = 22.0;
constexpr double kTaillePolice = 12.0;
constexpr std::string_view kCouleurGrille = "#D9D9D9";
constexpr std::string_view kCouleurTexte = "#333333";

// NaN and the infinities stand for a missing value: they break a line or band, draw no bar and do
// not widen an axis.
bool estValeur(double v) { return std::isfinite(v); }

// Appends a coordinate with one decimal: enough for a pixel, and the size
// of a month's chart depends on it.
void ajouteCoord(std::string& s, double v) {
  char tampon[32];
  const int n = std::snprintf(tampon, sizeof tampon, "%.1f", v);
  if (n > 0) s.append(tampon, static_cast<std::size_t>(n));
}

// Exact enough for a reader to map pixels back to values.
void ajouteNombre(std::string& s, double v) {
  char tampon[32];
  const int n = std::snprintf(tampon, sizeof tampon, "%.10g", v);
  if (n > 0) s.append(tampon, static_cast<std::size_t>(n));
}

void ajouteEntier(std::string& s, long long v) {
  char tampon[24];
  const auto r = std::to_chars(tampon, tampon + sizeof tampon, v);
  s.append(tampon, r.ptr);
}

// Appends one UTF-8 sequence starting at texte[i] when it is valid; returns
// its length, 0 when it is not.
std::size_t longueurUtf8(std::string_view texte, std::size_t i) {
  // This function only measures and checks; the caller copies the bytes. Reading through unsigned
  // char matters, as a plain char may be negative above 0x7F and would fail the range tests below.
  const auto octet = [&](std::size_t k) { return static_cast<unsigned char>(texte[k]); };
  const unsigned char c = octet(i);
  std::size_t n = 0;
  std::uint32_t point = 0;
  // C0 and C1 could only start overlong forms, and bytes from F5 up would pass U+10FFFF, so
  // neither is accepted as a lead byte. A stray continuation byte also ends in the 0 case.
  if (c >= 0xC2 && c <= 0xDF) {
    n = 2;
    point = c & 0x1Fu;
  } else if (c >= 0xE0 && c <= 0xEF) {
    n = 3;
    point = c & 0x0Fu;
  } else if (c >= 0xF0 && c <= 0xF4) {
    n = 4;
    point = c & 0x07u;
  } else {
    return 0;
  }
  // A sequence cut off by the end of the text is refused before its missing bytes are read.
  if (i + n > texte.size()) return 0;
  for (std::size_t k = 1; k < n; ++k) {
    if ((octet(i + k) & 0xC0u) != 0x80u) return 0;
    // Each continuation byte adds six bits: C3 A9 gives (0x03 << 6) | 0x29 = 0xE9.
    point = (point << 6) | (octet(i + k) & 0x3Fu);
  }
  // Overlong forms, surrogates and points past U+10FFFF are not valid UTF-8.
  if ((n == 3 && point < 0x800) || (n == 4 && (point < 0x10000 || point > 0x10FFFF)) ||
      (point >= 0xD800 && point <= 0xDFFF) || point == 0xFFFE || point == 0xFFFF) {
    // U+FFFE and U+FFFF can be encoded in UTF-8, but XML 1.0 does not allow them as characters, so
    // they are refused here too.
    return 0;
  }
  return n;
}

// Nice ticks of a value axis: a step of 1, 2 or 5 times a power of ten and
// bounds rounded out to it.
struct Echelle {
  // Projection::py() divides by haut - bas, so a scale must keep haut above bas; the defaults
  // already do.
  double bas = 0.0, haut = 1.0, pas = 1.0;
  int decimales = 0;
};

// Example with values 3.2 to 27.9 and 5 graduations: the raw step 4.94 is rounded to 5, the bounds
// become 0 and 30, and the labels need no decimals. The graduation count is a target, not a
// promise: here there are six steps.
Echelle echelleDe(double vmin, double vmax, int graduations) {
  if (!(vmax > vmin)) {
    // A flat series would give a zero step and a logarithm of zero. It is widened by 5 % of its
    // value, at least 1 on each side: 100 becomes 95 to 105, and 0 becomes -1 to 1.
    const double marge = std::max(1.0, std::fabs(vmin) * 0.05);
    vmin -= marge;
    vmax += marge;
  }
  const double brut = (vmax - vmin) / std::max(1, graduations);
  const double puissance = std::pow(10.0, std::floor(std::log10(brut)));
  const double norme = brut / puissance;
  // norme is the raw step brought to between 1 and 10. From 7 up the step moves on to the next
  // power of ten.
  const double facteur = norme < 1.5 ? 1.0 : norme < 3.0 ? 2.0 : norme < 7.0 ? 5.0 : 10.0;
  Echelle e;
  e.pas = facteur * puissance;
  // The small tolerance keeps a bound that already lies on a step from moving a whole step
  // outwards through rounding: 0.3 / 0.1 is slightly under 3 in doubles, and floor alone would
  // give 2.
  e.bas = std::floor(vmin / e.pas + 1e-9) * e.pas;
  e.haut = std::ceil(vmax / e.pas - 1e-9) * e.pas;
  if (!(e.haut > e.bas)) e.haut = e.bas + e.pas;
  // Counts the decimals needed to tell two ticks apart: step 0.2 gives 1, step 0.05 gives 2, and
  // steps of 1 or more give 0. The tolerance covers a logarithm that falls just under a whole
  // number.
  e.decimales = std::max(0, static_cast<int>(-std::floor(std::log10(e.pas) + 1e-9)));
  return e;
}

std::string texteValeur(double v, int decimales, char locale) {
  char tampon[64];
  // Ticks are computed as bas + k * pas, which may miss zero by a rounding error, possibly on the
  // negative side.
  if (std::fabs(v) < 1e-12) v = 0.0;  // no "-0"
  std::snprintf(tampon, sizeof tampon, "%.*f", decimales, v);
  std::string s = tampon;
  if (locale == 'f') std::replace(s.begin(), s.end(), '.', ',');
  return s;
}

// Civil date of a day count since 1970-01-01 (proleptic Gregorian).
struct DateCivile {
  int annee, mois, jour;
};
DateCivile dateDuJour(long long jours) {
  // Moves day 0 to 0000-03-01. With years that begin in March the leap day comes last, so it does
  // not shift the months before it. Day 0 of 1970 becomes 719468, that is day 135080 of era 4.
  jours += 719468;
  // An era is 400 years, or 146097 days. Integer division truncates towards zero, so negative
  // counts are shifted first to round down.
  const long long ere = (jours >= 0 ? jours : jours - 146096) / 146097;
  const long long jour_ere = jours - ere * 146097;
  // Removes the leap days before dividing by 365, so that the last day of a leap year does not
  // spill into the next year. For day 135080 this gives year 369 of the era.
  const long long annee_ere = (jour_ere - jour_ere / 1460 + jour_ere / 36524 - jour_ere / 146096) / 365;
  const long long jour_annee = jour_ere - (365 * annee_ere + annee_ere / 4 - annee_ere / 100);
  // From March on, month lengths repeat in groups of five months totalling 153 days, which this
  // formula inverts. mp is 0 for March and 11 for February: day 306 of the year gives mp 10, the
  // first of January.
  const long long mp = (5 * jour_annee + 2) / 153;
  const int jour = static_cast<int>(jour_annee - (153 * mp + 2) / 5 + 1);
  const int mois = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  // January and February close a year begun in March, so they belong to the next civil year: 369 +
  // 1600 + 1 = 1970.
  return {static_cast<int>(annee_ere + ere * 400 + (mois <= 2 ? 1 : 0)), mois, jour};
}

// Rough width of a text in the chart's font, to lay the legend out.
double largeurTexte(std::string_view texte) {
  std::size_t caracteres = 0;
  for (unsigned char c : texte) {
    // Continuation bytes are skipped, so an accented letter counts once. Ten characters come to 10
    // * 12 * 0.58 = 69.6 pixels.
    if ((c & 0xC0u) != 0x80u) ++caracteres;
  }
  return static_cast<double>(caracteres) * kTaillePolice * 0.58;
}

struct Cadre {
  double x, y, largeur, hauteur;
};

// Maps the chart's values to pixels of one panel.
struct Projection {
  Cadre cadre;
  // Both depend on times in seconds, on the same clock as the series' x values.
  double debut, echelle_x;  // pixels per second
  Echelle gauche, droite;

  double px(double x) const { return cadre.x + (x - debut) * echelle_x; }
  double py(double v, bool droit) const {
    const Echelle& e = droit ? droite : gauche;
    // SVG's y grows downwards, so the lower bound sits on the bottom edge. In a panel at y 56 with
    // height 200 and a scale of 0 to 30, the value 15 lands at 156.
    return cadre.y + cadre.hauteur - (v - e.bas) / (e.haut - e.bas) * cadre.hauteur;
  }
  // Counted from the panel's left edge, unlike px(). extremesParColonne() uses the same formula,
  // so bars, lines and bands share their column limits.
  long colonne(double x) const { return static_cast<long>(std::floor((x - debut) * echelle_x)); }
};

// Calls f(premier, fin) for each run of points that is drawn joined: no
// missing value inside, no step longer than ecart_max.
template <typename F>
void pourChaqueTroncon(const SerieGraphique& s, double ecart_max, F f) {
  // Arrays of unequal length are read only as far as the shorter one.
  const std::size_t n = std::min(s.x.size(), s.y.size());
  const bool avec_bas = s.forme == FormeSerie::bande;
  const auto present = [&](std::size_t i) {
    // A band point needs both its bounds; a missing or too short y_bas makes the point count as
    // absent.
    return estValeur(s.y[i]) && (!avec_bas || (i < s.y_bas.size() && estValeur(s.y_bas[i])));
  };
  std::size_t i = 0;
  while (i < n) {
    if (!present(i)) {
      ++i;
      continue;
    }
    // The run is [i, j), and it always holds at least one point. A gap that is too long ends it
    // even when the next point is present, and that point opens the next run: times 0, 60, 120,
    // 600 with a limit of 300 give [0, 3) and [3, 4). A limit of zero or less switches the gap
    // test off.
    std::size_t j = i + 1;
    while (j < n && present(j) && (ecart_max <= 0.0 || s.x[j] - s.x[j - 1] <= ecart_max)) ++j;
    f(i, j);
    i = j;
  }
}

// Per pixel column of x[0..n): the positions of the minimum and the maximum.
struct ExtremesColonne {
  // Positions count from the pointers handed in, so a caller working on a part of a series must
  // add the start of that part.
  std::size_t imin, imax;
};
// Expects x in ascending order, since a point is compared with the latest column only; unordered
// times would open the same column several times. y should hold no NaN: comparisons with it are
// false, so one that opens a column would remain its extreme.
std::vector<ExtremesColonne> extremesParColonne(const double* x, const double* y, std::size_t n, double origine,
                                                double echelle) {
  std::vector<ExtremesColonne> colonnes;
  long courante = std::numeric_limits<long>::min();
  for (std::size_t i = 0; i < n; ++i) {
    // floor, not plain truncation, which would merge the points just left of the origin with
    // column 0.
    const long c = static_cast<long>(std::floor((x[i] - origine) * echelle));
    if (colonnes.empty() || c != courante) {
      colonnes.push_back({i, i});
      courante = c;
      continue;
    }
    ExtremesColonne& e = colonnes.back();
    // The strict comparisons keep the first of several equal values, so a flat column has the same
    // position for both extremes.
    if (y[i] < y[e.imin]) e.imin = i;
    if (y[i] > y[e.imax]) e.imax = i;
  }
  return colonnes;
}

void ajoutePoint(std::string& s, double x, double y) {
  // A quote as last character means that the points attribute has just been opened, so the first
  // pair gets no leading space.
  if (!s.empty() && s.back() != '"') s.push_back(' ');
  ajouteCoord(s, x);
  s.push_back(',');
  ajouteCoord(s, y);
}

void dessineLigne(std::string& svg, const SerieGraphique& s, const Projection& p, double ecart_max) {
  pourChaqueTroncon(s, ecart_max, [&](std::size_t debut, std::size_t fin) {
    // The kept positions are relative to the run, hence the debut added back below. At most two
    // points per pixel column remain, so the size of the text follows the chart's width and not
    // the number of records, while peaks stay visible.
    const std::vector<std::size_t> garde =
        reduitParColonne(s.x.data() + debut, s.y.data() + debut, fin - debut, p.debut, p.echelle_x);
    // A polyline with a single point draws nothing, so an isolated value is shown as a small
    // circle. A longer run also ends here when it is flat and fits in one column.
    if (garde.size() == 1) {
      const std::size_t i = debut + garde.front();
      svg += "<circle cx=\"";
      ajouteCoord(svg, p.px(s.x[i]));
      svg += "\" cy=\"";
      ajouteCoord(svg, p.py(s.y[i], s.axe_droit));
      svg += "\" r=\"2\"/>\n";
      return;
    }
    svg += "<polyline points=\"";
    for (std::size_t k : garde) ajoutePoint(svg, p.px(s.x[debut + k]), p.py(s.y[debut + k], s.axe_droit));
    svg += "\"/>\n";
  });
}

void dessineBande(std::string& svg, const SerieGraphique& s, const Projection& p, double ecart_max) {
  pourChaqueTroncon(s, ecart_max, [&](std::size_t debut, std::size_t fin) {
    const std::size_t n = fin - debut;
    // The two edges are reduced separately, because the highest upper value and the lowest lower
    // value of a column may come from different points. y_bas covers the whole run, as
    // pourChaqueTroncon() has checked it for bands.
    const auto haut = extremesParColonne(s.x.data() + debut, s.y.data() + debut, n, p.debut, p.echelle_x);
    const auto bas = extremesParColonne(s.x.data() + debut, s.y_bas.data() + debut, n, p.debut, p.echelle_x);
    svg += "<polygon points=\"";
    for (const auto& c : haut) ajoutePoint(svg, p.px(s.x[debut + c.imax]), p.py(s.y[debut + c.imax], s.axe_droit));
    // The lower edge is walked backwards so that the outline goes right along the top and returns
    // along the bottom without crossing itself.
    for (auto it = bas.rbegin(); it != bas.rend(); ++it) {
      ajoutePoint(svg, p.px(s.x[debut + it->imin]), p.py(s.y_bas[debut + it->imin], s.axe_droit));
    }
    svg += "\"/>\n";
  });
}

// One bar per pixel column at most: the one that reaches furthest from its
// base, so that the wettest interval of the column shows.
void dessineBarres(std::string& svg, const SerieGraphique& s, const Projection& p) {
  const std::size_t n = std::min(s.x.size(), s.y.size());
  // A point without an entry in y_bas stands on zero.
  const auto base = [&](std::size_t i) { return i < s.y_bas.size() ? s.y_bas[i] : 0.0; };
  // s.largeur is in seconds. On a long period a bar could be thinner than a pixel, so it gets at
  // least one.
  const double largeur_px = std::max(1.0, s.largeur * p.echelle_x);
  svg += "<path d=\"";
  std::size_t i = 0;
  while (i < n) {
    const long c = p.colonne(s.x[i]);
    // n serves as the mark for no bar found yet, since valid positions stay below it.
    std::size_t meilleur = n;
    for (; i < n && p.colonne(s.x[i]) == c; ++i) {
      // Skips missing values and bars without height, so a column with nothing to show adds
      // nothing to the path.
      if (!estValeur(s.y[i]) || !estValeur(base(i)) || s.y[i] == base(i)) continue;
      if (meilleur == n || std::fabs(s.y[i] - base(i)) > std::fabs(s.y[meilleur] - base(meilleur))) meilleur = i;
    }
    // The inner loop has already moved i to the next column, so continuing here cannot repeat this
    // one.
    if (meilleur == n) continue;
    // The bar is centred on its time, which therefore marks its middle and not its start.
    const double gauche = p.px(s.x[meilleur]) - largeur_px / 2.0;
    svg += 'M';
    ajouteCoord(svg, gauche);
    svg += ' ';
    ajouteCoord(svg, p.py(base(meilleur), s.axe_droit));
    svg += 'V';
    ajouteCoord(svg, p.py(s.y[meilleur], s.axe_droit));
    svg += 'h';
    ajouteCoord(svg, largeur_px);
    svg += 'V';
    ajouteCoord(svg, p.py(base(meilleur), s.axe_droit));
    svg += 'Z';
  }
  svg += "\"/>\n";
}

// Only widens the range it is given, so several series can share one axis. The caller starts from
// +infinity and -infinity, which remain if nothing finite is met.
void etendue(const SerieGraphique& s, double& vmin, double& vmax) {
  const auto prend = [&](double v) {
    if (!estValeur(v)) return;
    vmin = std::min(vmin, v);
    vmax = std::max(vmax, v);
  };
  for (double v : s.y) prend(v);
  for (double v : s.y_bas) prend(v);
  // Bars without their own base rise from zero, so zero must be on the axis: values of 5 to 9
  // alone would otherwise start below the panel.
  if (s.forme == FormeSerie::barres && s.y_bas.empty()) prend(0.0);
}

void ajouteTexte(std::string& svg, double x, double y, std::string_view ancre, std::string_view texte,
                 std::string_view couleur = kCouleurTexte) {
  svg += "<text x=\"";
  ajouteCoord(svg, x);
  svg += "\" y=\"";
  ajouteCoord(svg, y);
  svg += "\" text-anchor=\"";
  svg += ancre;
  svg += "\" fill=\"";
  svg += couleur;
  svg += "\">";
  // The text is escaped here, so callers pass it raw; escaping it beforehand would show entities
  // in the chart. The anchor and the colour are written as they are.
  svg += echappeXml(texte);
  svg += "</text>\n";
}

void ajouteLigneGrille(std::string& svg, double x1, double y1, double x2, double y2) {
  svg += "<line x1=\"";
  ajouteCoord(svg, x1);
  svg += "\" y1=\"";
  ajouteCoord(svg, y1);
  svg += "\" x2=\"";
  ajouteCoord(svg, x2);
  svg += "\" y2=\"";
  ajouteCoord(svg, y2);
  svg += "\"/>\n";
}

void dessineAxeValeurs(std::string& svg, const Projection& p, bool droit, std::string_view couleur, char locale) {
  const Echelle& e = droit ? p.droite : p.gauche;
  // Grid lines come from the left axis only; the right one adds just labels, as its ticks may fall
  // at other heights.
  if (!droit) svg += "<g stroke=\"" + std::string(kCouleurGrille) + "\" stroke-width=\"1\">\n";
  // The bounds are multiples of the step, but their quotient may come out just under a whole
  // number; truncating it would lose the last tick.
  const int n = static_cast<int>(std::lround((e.haut - e.bas) / e.pas));
  if (!droit) {
    for (int k = 0; k <= n; ++k) {
      const double y = p.py(e.bas + k * e.pas, false);
      ajouteLigneGrille(svg, p.cadre.x, y, p.cadre.x + p.cadre.largeur, y);
    }
    svg += "</g>\n";
  }
  for (int k = 0; k <= n; ++k) {
    // Computed from k each time, so rounding errors do not add up from tick to tick.
    const double v = e.bas + k * e.pas;
    // An SVG text is placed by its baseline; moving it down by 4.2 pixels centres the digits on
    // their grid line.
    const double y = p.py(v, droit) + kTaillePolice * 0.35;
    const double x = droit ? p.cadre.x + p.cadre.largeur + 6.0 : p.cadre.x - 6.0;
    ajouteTexte(svg, x, y, droit ? "start" : "end", texteValeur(v, e.decimales, locale), couleur);
  }
}

// Time ticks: days of the month for long periods (grid at midnight, the
// day's number under its middle), hours for short ones.
void dessineAxeTemps(std::string& svg, const Graphique& g, const Projection& p, double haut, double bas,
                     bool avec_libelles) {
  const double duree = g.fin - g.debut;
  const double px_par_jour = 86400.0 * p.echelle_x;
  svg += "<g stroke=\"" + std::string(kCouleurGrille) + "\" stroke-width=\"1\">\n";
  std::vector<std::pair<double, std::string>> libelles;
  if (duree > 3 * 86400.0) {
    int pas = 1;
    // Takes the first step that leaves at least 24 pixels between labels, or 30 days if none does.
    // A month of 31 days over 672 pixels has about 21.7 pixels per day, so every second day is
    // labelled.
    for (int candidat : {1, 2, 5, 7, 10, 15, 30}) {
      pas = candidat;
      if (candidat * px_par_jour >= 24.0) break;
    }
    const long long premier = static_cast<long long>(std::ceil(g.debut / 86400.0));
    for (long long jour = premier; static_cast<double>(jour) * 86400.0 <= g.fin; ++jour) {
      const double x = p.px(static_cast<double>(jour) * 86400.0);
      // With at least 4 pixels per day each midnight gets its line, even where only some days are
      // labelled. Below that, the lines are thinned out to one every pas days from the first.
      if (px_par_jour >= 4.0 || (jour - premier) % pas == 0) ajouteLigneGrille(svg, x, haut, x, bas);
    }
    // Starts a day before the first midnight drawn, because a chart that opens in the morning
    // still contains that day's noon, where the label goes.
    for (long long jour = premier - 1; static_cast<double>(jour) * 86400.0 < g.fin; ++jour) {
      const double milieu = static_cast<double>(jour) * 86400.0 + 43200.0;
      if (milieu < g.debut || milieu > g.fin) continue;
      const DateCivile d = dateDuJour(jour);
      // Counted from the first of the month, so the labels start again at 1 each month: a step of
      // 5 gives 1, 6, 11 and so on up to 31.
      if ((d.jour - 1) % pas != 0) continue;
      libelles.emplace_back(p.px(milieu), std::to_string(d.jour));
    }
  } else {
    int pas = 24;
    // Same search for hours, with 48 pixels per label: one day over 672 pixels has 28 pixels per
    // hour, so the step is 2 hours. The candidates all divide 24, which makes a tick fall on each
    // midnight.
    for (int candidat : {1, 2, 3, 6, 12, 24}) {
      pas = candidat;
      if (candidat * 3600.0 * p.echelle_x >= 48.0) break;
    }
    const double pas_s = pas * 3600.0;
    // Begins at the first multiple of the step inside the period, so labels show round hours even
    // if the chart starts in between.
    for (double t = std::ceil(g.debut / pas_s) * pas_s; t <= g.fin; t += pas_s) {
      const double x = p.px(t);
      ajouteLigneGrille(svg, x, haut, x, bas);
      const long long jour = static_cast<long long>(std::floor(t / 86400.0));
      const int heure = static_cast<int>(std::lround((t - static_cast<double>(jour) * 86400.0) / 3600.0));
      char tampon[16];
      // Midnight carries the day and month instead of the hour, which tells the days apart on a
      // chart of up to three days.
      if (heure == 0) {
        const DateCivile d = dateDuJour(jour);
        std::snprintf(tampon, sizeof tampon, "%02d/%02d", d.jour, d.mois);
      } else if (g.locale == 'f') {
        std::snprintf(tampon, sizeof tampon, "%dh", heure);
      } else {
        std::snprintf(tampon, sizeof tampon, "%02d:00", heure);
      }
      libelles.emplace_back(x, tampon);
    }
  }
  svg += "</g>\n";
  // The grid is drawn in each panel, but its labels only under the last one, as the panels share
  // one time axis.
  if (!avec_libelles) return;
  for (const auto& [x, texte] : libelles) ajouteTexte(svg, x, bas + 16.0, "middle", texte);
}

// The legend line above a panel: a sample of each series and its name.
void dessineLegende(std::string& svg, const PanneauGraphique& panneau, double x, double y) {
  // y is the baseline of the names, and the samples are drawn slightly above it. Everything stays
  // on one line: x advances by 22 pixels for the sample, the estimated width of the name and a gap
  // of 18.
  for (const SerieGraphique& s : panneau.series) {
    switch (s.forme) {
      case FormeSerie::ligne:
        svg += "<line x1=\"";
        ajouteCoord(svg, x);
        svg += "\" y1=\"";
        ajouteCoord(svg, y - 4.0);
        svg += "\" x2=\"";
        ajouteCoord(svg, x + 18.0);
        svg += "\" y2=\"";
        ajouteCoord(svg, y - 4.0);
        svg += "\" stroke=\"" + s.couleur + "\" stroke-width=\"2\"/>\n";
        break;
      case FormeSerie::bande:
      case FormeSerie::barres:
        svg += "<rect x=\"";
        ajouteCoord(svg, x);
        svg += "\" y=\"";
        ajouteCoord(svg, y - 9.0);
        svg += "\" width=\"18\" height=\"10\" fill=\"" + s.couleur + "\"";
        if (s.forme == FormeSerie::bande) svg += " fill-opacity=\"0.35\"";
        svg += "/>\n";
        break;
    }
    ajouteTexte(svg, x + 22.0, y, "start", s.nom);
    x += 22.0 + largeurTexte(s.nom) + 18.0;
  }
}

// The shapes drawn inside carry no colour of their own and inherit it from this group. The inner
// group of a line turns the fill off, since a polyline would otherwise be filled as an area.
void dessineSerie(std::string& svg, const SerieGraphique& s, const Projection& p, double ecart_max) {
  svg += "<g class=\"serie\" data-nom=\"" + echappeXml(s.nom) + "\"";
  switch (s.forme) {
    case FormeSerie::ligne:
      svg += " fill=\"" + s.couleur + "\" stroke=\"" + s.couleur +
             "\" stroke-width=\"1.5\" stroke-linejoin=\"round\">\n<g fill=\"none\">\n";
      dessineLigne(svg, s, p, ecart_max);
      svg += "</g>\n";
      break;
    case FormeSerie::bande:
      svg += " fill=\"" + s.couleur + "\" fill-opacity=\"0.35\" stroke=\"none\">\n";
      dessineBande(svg, s, p, ecart_max);
      break;
    case FormeSerie::barres:
      svg += " fill=\"" + s.couleur + "\" stroke=\"none\">\n";
      dessineBarres(svg, s, p);
      break;
  }
  svg += "</g>\n";
}

void dessinePanneau(std::string& svg, const Graphique& g, const PanneauGraphique& panneau, const Cadre& cadre,
                    bool dernier) {
  // Reversed infinities mark an axis that has not met a value: the first finite one replaces both,
  // and an untouched pair fails the test min <= max below.
  double gmin = INFINITY, gmax = -INFINITY, dmin = INFINITY, dmax = -INFINITY;
  bool a_droite = false;
  std::string couleur_droite(kCouleurTexte);
  for (const SerieGraphique& s : panneau.series) {
    if (s.axe_droit) {
      // The right axis labels take the colour of the first series on that axis, which links them
      // to it.
      if (!a_droite) couleur_droite = s.couleur;
      a_droite = true;
      etendue(s, dmin, dmax);
    } else {
      etendue(s, gmin, gmax);
    }
  }
  // Aims at one graduation per 28 pixels of height, and at least two in a low panel.
  const int graduations = std::max(2, static_cast<int>(cadre.hauteur / 28.0));
  // g.fin must be greater than g.debut, as the width is divided by their difference. The scales
  // are filled in just below, before anything is projected.
  Projection p{cadre, g.debut, cadre.largeur / (g.fin - g.debut), {}, {}};
  const bool vide_gauche = !(gmin <= gmax), vide_droite = !(dmin <= dmax);
  // An axis without values still gets a scale of 0 to 1, so that the projection and the data
  // attributes hold usable numbers. Its labels are then not drawn.
  p.gauche = vide_gauche ? echelleDe(0.0, 1.0, graduations) : echelleDe(gmin, gmax, graduations);
  p.droite = vide_droite ? echelleDe(0.0, 1.0, graduations) : echelleDe(dmin, dmax, graduations);

  // The bounds of both scales are written as data attributes, so a script can turn a height in the
  // panel back into a value.
  svg += "<g class=\"panneau\" data-gauche=\"";
  ajouteNombre(svg, p.gauche.bas);
  svg += ' ';
  ajouteNombre(svg, p.gauche.haut);
  svg += "\" data-droite=\"";
  ajouteNombre(svg, p.droite.bas);
  svg += ' ';
  ajouteNombre(svg, p.droite.haut);
  svg += "\">\n";
  dessineLegende(svg, panneau, cadre.x, cadre.y - 7.0);
  dessineAxeTemps(svg, g, p, cadre.y, cadre.y + cadre.hauteur, dernier);
  if (!vide_gauche) dessineAxeValeurs(svg, p, false, kCouleurTexte, g.locale);
  if (a_droite && !vide_droite) dessineAxeValeurs(svg, p, true, couleur_droite, g.locale);
  svg += "<rect class=\"cadre\" x=\"";
  ajouteCoord(svg, cadre.x);
  svg += "\" y=\"";
  ajouteCoord(svg, cadre.y);
  svg += "\" width=\"";
  ajouteCoord(svg, cadre.largeur);
  svg += "\" height=\"";
  ajouteCoord(svg, cadre.hauteur);
  svg += "\" fill=\"none\" stroke=\"#999999\"/>\n";
  if (vide_gauche && vide_droite) {
    ajouteTexte(svg, cadre.x + cadre.largeur / 2.0, cadre.y + cadre.hauteur / 2.0, "middle",
                g.locale == 'f' ? "Aucune donnee" : "No data");
  }
  // Bands first, so that the lines stay visible over them.
  for (FormeSerie forme : {FormeSerie::bande, FormeSerie::barres, FormeSerie::ligne}) {
    // One pass over the series per shape; within a shape they keep their given order, the later
    // ones on top.
    for (const SerieGraphique& s : panneau.series) {
      if (s.forme == forme) dessineSerie(svg, s, p, g.ecart_max);
    }
  }
  svg += "</g>\n";
}

}  // namespace

// Keeps the extremes of each column in order of position, so the line still runs forward in time.
// Values 3, 9, 1, 4 in one column keep positions 1 and 2. The result is ascending when x is, and
// empty when n is 0.
std::vector<std::size_t> reduitParColonne(const double* x, const double* y, std::size_t n, double origine,
                                          double echelle) {
  std::vector<std::size_t> garde;
  for (const ExtremesColonne& c : extremesParColonne(x, y, n, origine, echelle)) {
    const std::size_t a = std::min(c.imin, c.imax), b = std::max(c.imin, c.imax);
    garde.push_back(a);
    if (b != a) garde.push_back(b);
  }
  return garde;
}

std::string echappeXml(std::string_view texte) {
  std::string s;
  s.reserve(texte.size());
  for (std::size_t i = 0; i < texte.size();) {
    const unsigned char c = static_cast<unsigned char>(texte[i]);
    if (c < 0x80) {
      switch (c) {
        case '&': s += "&amp;"; break;
        case '<': s += "&lt;"; break;
        case '>': s += "&gt;"; break;
        case '"': s += "&quot;"; break;
        case '\'': s += "&apos;"; break;
        default:
          // Below 0x20, XML 1.0 accepts only tab, line feed and carriage return, even as entities,
          // so the other control characters are dropped.
          if (c >= 0x20 || c == '\t' || c == '\n' || c == '\r') s.push_back(static_cast<char>(c));
      }
      ++i;
      continue;
    }
    // A valid sequence is copied whole; otherwise this single byte is read as Latin-1, which lets
    // a text mix both encodings.
    const std::size_t n = longueurUtf8(texte, i);
    if (n > 0) {
      s.append(texte.substr(i, n));
      i += n;
      continue;
    }
    if (c >= 0xA0) {  // Latin-1 letter; C1 controls are dropped
      // Writes the byte as two bytes of UTF-8: 0xE9 becomes C3 A9.
      s.push_back(static_cast<char>(0xC0u | (c >> 6)));
      s.push_back(static_cast<char>(0x80u | (c & 0x3Fu)));
    }
    // Moves on by one byte only, so that the bytes after an invalid lead are judged by themselves.
    ++i;
  }
  return s;
}

// Reads a text such as 800x600, with either case of x. The split is at the first one, so in
// 800x600x2 the second part is "600x2", which is refused.
std::optional<TailleSvg> litTailleSvg(std::string_view texte) {
  const std::size_t x = texte.find_first_of("xX");
  if (x == std::string_view::npos) return std::nullopt;
  const auto lit = [](std::string_view t, int& v) {
    if (t.empty() || t.size() > 6) return false;
    const auto r = std::from_chars(t.data(), t.data() + t.size(), v);
    // The number must use up the whole part, so trailing characters or spaces fail, and it must
    // lie within the size limits.
    return r.ec == std::errc() && r.ptr == t.data() + t.size() && v >= kTailleSvgMin && v <= kTailleSvgMax;
  };
  int l = 0, h = 0;
  if (!lit(texte.substr(0, x), l) || !lit(texte.substr(x + 1), h)) return std::nullopt;
  TailleSvg taille;
  taille.largeur = l;
  taille.hauteur = h;
  return taille;
}

std::string dessineGraphique(const Graphique& g) {
  std::string svg;
  svg.reserve(64 * 1024);
  svg += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"";
  ajouteEntier(svg, g.largeur);
  svg += "\" height=\"";
  ajouteEntier(svg, g.hauteur);
  svg += "\" viewBox=\"0 0 ";
  ajouteEntier(svg, g.largeur);
  svg += ' ';
  ajouteEntier(svg, g.hauteur);
  // The period goes out in seconds beside the viewBox, the horizontal counterpart of the scale
  // bounds that each panel writes.
  svg += "\" font-family=\"sans-serif\" font-size=\"12\" data-temps=\"";
  ajouteNombre(svg, g.debut);
  svg += ' ';
  ajouteNombre(svg, g.fin);
  svg += "\">\n<title>" + echappeXml(g.titre) + "</title>\n";
  svg += "<rect width=\"100%\" height=\"100%\" fill=\"#FFFFFF\"/>\n";
  svg += "<text x=\"";
  ajouteCoord(svg, g.largeur / 2.0);
  svg += "\" y=\"22\" text-anchor=\"middle\" font-size=\"15\" font-weight=\"bold\" fill=\"" +
         std::string(kCouleurTexte) + "\">" + echappeXml(g.titre) + "</text>\n";

  const std::size_t n = g.panneaux.size();
  const double largeur = std::max(10.0, g.largeur - kMargeGauche - kMargeDroite);
  // Example with a height of 600 and two panels: 600 - 34 - 28 - 44 leaves 494, or 247 per panel.
  // They start at 56 and 325, and the second ends at 572, just above the axis strip.
  const double disponible = g.hauteur - kHautTitre - kBasAxe - static_cast<double>(n) * kHautLegende;
  // Without a panel the division is skipped and the chart holds only its title. The minimum of 10
  // pixels keeps a size positive in a small chart, where the panels may then run past the bottom.
  const double hauteur = n > 0 ? std::max(10.0, disponible / static_cast<double>(n)) : 0.0;
  double y = kHautTitre;
  for (std::size_t i = 0; i < n; ++i) {
    y += kHautLegende;
    dessinePanneau(svg, g, g.panneaux[i], Cadre{kMargeGauche, y, largeur, hauteur}, i + 1 == n);
    y += hauteur;
  }
  svg += "</svg>\n";
  return svg;
}

}  // namespace brumex
