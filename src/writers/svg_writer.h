// The SVG row writer: keeps, from the typed rows of one table, the columns
// its chart draws (outside temperature and its interval's range, humidity,
// pressure, rain, wind for measured data; the daily extremes, rain and gust
// for the daily summaries) and writes the chart at the end of the rows.
#pragma once

#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "writers/row_writer.h"
#include "writers/svg_chart.h"

namespace brumex {

class EcrivainSvg : public EcrivainLignes {
 public:
  // `sortie` is the open result file, `nom` its name for the error message.
  EcrivainSvg(std::FILE* sortie, std::string nom, TailleSvg taille);

  Statut debut(const DescriptionTable& table) override;
  Statut ligne(const LigneTypee& ligne) override;
  Statut fin(const BilanTable& bilan) override;

  // The chart built from the rows so far (fin() draws and writes it).
  Graphique graphique() const;

 private:
  // One drawn series: the column(s) it reads and how it is drawn.
  struct SerieSuivie {
    SerieGraphique modele;    // name, colour, form; x and y filled by the rows
    int colonne = -1;         // y
    int colonne_bas = -1;     // y_bas of a band
    bool cumul = false;       // running total of `colonne`
    bool moyenne = false;     // level at `colonne`'s closing mean
    double valeur_moyenne = std::numeric_limits<double>::quiet_NaN();
    std::size_t panneau = 0;  // index in the chart
  };

  std::FILE* sortie_;
  std::string nom_;
  TailleSvg taille_;
  const DescriptionTable* table_ = nullptr;
  int colonne_temps_ = -1;
  bool quotidien_ = false;
  std::size_t nombre_panneaux_ = 0;
  std::vector<SerieSuivie> series_;
  std::vector<double> temps_;
  std::vector<std::vector<double>> valeurs_;  // per column read, per row
  std::vector<int> colonnes_lues_;            // column index of each valeurs_ entry
};

}  // namespace brumex
