// The parameter-name file: lines "name.<parametre>=<column name>" that give
// catalogue entries the column names of the user's choice.
#pragma once

#include <string>
#include <vector>

#include "base/status.h"
#include "station/catalogue.h"

namespace brumex {

// Lines read at most; the line that reaches the count is dropped.
inline constexpr int kMaxLignesNomsParametres = 500;
// Lines are read in pieces of at most this many characters.
inline constexpr std::size_t kMaxLongueurLigneNoms = 255;

// Reads the file and sets nom_utilisateur of each entry it names; returns
// the lines to show (the reading, one per renaming, the count). A file that
// cannot be opened is passed over without a word (no line). The driver calls it only when
// avec_noms_parametres is on and the command line holds at least two
// arguments after the program name.
std::vector<std::string> litNomsDesParametres(Catalogue& catalogue, const std::string& fichier);

// A FIFO, a socket or a device named as that file is refused (a missing
// file or a directory is the driver's warning): reading it could hold the
// run or take what no user wrote for names.
[[nodiscard]] Statut verifieFichierNomsParametres(const std::string& fichier);

// One line's renaming, without printing: true when the line is taken and
// names an entry (its nom_utilisateur is then set); the entry's message is
// stored into `message`.
bool appliqueLigneNomsParametres(Catalogue& catalogue, std::string ligne, std::string& message);

}  // namespace brumex
