// Results kept in memory instead of files: a whole conversion that must
// touch no file (the fuzzing of a month through every writer) writes its
// results to this instead of a destination folder. The writers see the
// same FichierResultat, its stream a buffer of this.
#pragma once

#include <cstddef>
#include <map>
#include <string>

#include "base/status.h"
#include "results/result_file.h"

namespace brumex {

class ResultatsEnMemoire {
 public:
  ResultatsEnMemoire() = default;
  ResultatsEnMemoire(const ResultatsEnMemoire&) = delete;
  ResultatsEnMemoire& operator=(const ResultatsEnMemoire&) = delete;
  ~ResultatsEnMemoire();

  // As ouvreResultat: `f` open for writing, on a buffer of this, under the
  // final name `nom` (no temporary name: nothing else sees it).
  Statut ouvre(FichierResultat& f, const std::string& nom);
  // As termineResultat: closes `f` and keeps its bytes under its name,
  // replacing the previous ones; a write that failed is the failure.
  Statut termine(FichierResultat& f);
  // As abandonneResultat: closes `f`, its bytes dropped.
  void abandonne(FichierResultat& f);

  // The results made, by final name.
  const std::map<std::string, std::string>& resultats() const { return resultats_; }

 private:
  struct Tampon {
    char* donnees = nullptr;
    std::size_t taille = 0;
  };
  Tampon prends(FichierResultat& f);

  std::map<std::string, Tampon> ouverts_;  // by final name; a node never moves
  std::map<std::string, std::string> resultats_;
};

}  // namespace brumex
