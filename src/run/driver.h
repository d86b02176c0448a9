// The order of a run, from the settings to the clean-up.
#pragma once

#include <istream>
#include <string>
#include <vector>

#include "base/console.h"

namespace brumex {

// Runs the whole program on an argument vector (program name first) and
// returns the exit status: 0 when the run did all that was asked, -1 after
// an error message on console.erreur.
int lanceTraitement(const std::vector<std::string>& arguments, Console& console, std::istream& entree);

enum class Reponse { oui, non, aucune };

// Asks the question followed by " (o/n) ?  " and reads characters until one
// of o, O, y, Y (yes) or n, N (no). Input that ends first gives `aucune`:
// nobody is there to answer (closed input, a scheduler).
Reponse OuiOuNon(const std::string& question, Console& console, std::istream& entree);

}  // namespace brumex
