// The two console streams a run writes to. Every part that prints takes a
// Console, so that tests can read what a user would see.
#pragma once

#include <iostream>
#include <ostream>
#include <string>

namespace brumex {

struct Console {
  std::ostream& sortie;  // progress, summary, question, results, texts
  std::ostream& erreur;  // messages that stop the run, warnings
};

inline Console consoleStandard() { return Console{std::cout, std::cerr}; }

// "<file>: <description of errno>" as the system's error text for a file.
void ecritErreurSysteme(Console& console, const std::string& fichier, int numero_erreur);

}  // namespace brumex
