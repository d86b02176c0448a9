// A receiver of typed rows for the tests of the row builders: each row is
// kept as the text its format's writer gives it (CSV line, SQL tuple with
// "," and ";" after the last one once `termine` is called, HTML row), per
// kind, without any file.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "writers/writer_settings.h"
#include "rows/row_sink.h"
#include "run/run_settings.h"
#include "station/catalogue.h"

namespace brumex::test {

class SortieCapturee final : public SortieLignes {
 public:
  // cat: the catalogue after the run's column selection.
  SortieCapturee(const ConfigTraitement& cfg, const Catalogue& cat);
  bool attend(SorteDonnees sorte) const override;
  void recoit(const LigneTypee& ligne) override;
  // The last SQL tuple of each kind gets its ";".
  void termine();

  const std::vector<std::string>& lignes(SorteDonnees sorte) const { return lignes_[indice(sorte)]; }
  // The lines of a kind joined, as the file would hold them.
  std::string texte(SorteDonnees sorte) const;

 private:
  static std::size_t indice(SorteDonnees s) { return static_cast<std::size_t>(s); }
  TypeExport type_;
  FormatExport format_;
  std::string station_;
  ReglagesEcriture reglages_;
  std::array<DescriptionTable, 5> tables_;
  std::array<std::vector<std::string>, 5> lignes_;
};

// The lines without their line feeds.
std::vector<std::string> sansFinDeLigne(const std::vector<std::string>& lignes);

}  // namespace brumex::test
