// The parameter-name file: lines "name.<parametre>=<column name>" that give
// catalogue entries the column names of the user's choice.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/input_file.h"
#include "base/status.h"
#include "station/catalogue.h"

namespace brumex {

// Taken lines read at most.
inline constexpr int kMaxLignesNomsParametres = 500;

// Reads the file and sets nom_utilisateur of each entry it names; returns
// the lines to show (the reading, one per renaming, the count). A line's
// key is the part before its first '=', which ends with "name.<parametre>";
// a comment ('#' first) is one whatever its length; a line longer than
// kLongueurMaxLigne is ignored whole, with a warning added to
// `avertissements`. A file that cannot be opened is passed over without a
// word (no line). The driver calls it only when avec_noms_parametres is on
// and the command line holds at least two arguments after the program name.
std::vector<std::string> litNomsDesParametres(Catalogue& catalogue, const std::string& fichier,
                                              std::string& avertissements);

// A FIFO, a socket or a device named as that file is refused (a missing
// file or a directory is the driver's warning): reading it could hold the
// run or take what no user wrote for names.
[[nodiscard]] Statut verifieFichierNomsParametres(const std::string& fichier);

// One line's renaming, without printing: when the line is taken and names
// an entry, its nom_utilisateur is set and the message that tells it is
// returned; nothing otherwise.
std::optional<std::string> appliqueLigneNomsParametres(Catalogue& catalogue, std::string ligne);

}  // namespace brumex
