// The order of a run, from the settings to the clean-up.
#pragma once

#include <istream>
#include <string>
#include <vector>

#include "base/console.h"

namespace brumex {

struct FichierWlk;
struct PeriodeMois;

// Runs the whole program on an argument vector (program name first) and
// returns the exit status: 0 when the run did all that was asked, -1 after
// an error message on console.erreur.
int lanceTraitement(const std::vector<std::string>& arguments, Console& console, std::istream& entree);

enum class Reponse { oui, non, aucune };

// Asks the question followed by " (o/n) ?  " and reads characters until one
// of o, O, y, Y (yes) or n, N (no). Input that ends first gives `aucune`:
// nobody is there to answer (closed input, a scheduler).
Reponse OuiOuNon(const std::string& question, Console& console, std::istream& entree);

// What the month file holds that the conversion leaves out, said once per
// file whatever the format: days past the month's end (a file copied under
// another month's name), and records whose stamp is not a time of their
// day. One warning line each ("Attention : ..." and a line end).
std::vector<std::string> donneesIgnorees(const FichierWlk& wlk, const PeriodeMois& mois);

}  // namespace brumex
