// A row builder's receiver in front of one writer: the rows of one kind go
// to the writer as they come; the first failure is kept and the rows after
// it are dropped.
#pragma once

#include <cstddef>

#include "base/status.h"
#include "rows/row_sink.h"
#include "writers/row_writer.h"

namespace brumex {

class SortieVersEcrivain final : public SortieLignes {
 public:
  SortieVersEcrivain(EcrivainLignes& ecrivain, SorteDonnees sorte) : ecrivain_(ecrivain), sorte_(sorte) {}
  bool attend(SorteDonnees sorte) const override { return sorte == sorte_; }
  void recoit(const LigneTypee& ligne) override {
    if (!statut) return;
    statut = ecrivain_.ligne(ligne);
    ++lignes;
  }
  Statut statut;
  std::size_t lignes = 0;  // given to the writer

 private:
  EcrivainLignes& ecrivain_;
  SorteDonnees sorte_;
};

}  // namespace brumex
