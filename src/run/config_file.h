// The configuration file: its key table (a line's key is the part before its
// '='), the reading rules of the values, the version check, and the check
// that the chosen file can be read at all.
#pragma once

#include <string>
#include <string_view>

#include "base/console.h"
#include "run/options.h"
#include "base/input_file.h"
#include "run/run_settings.h"

namespace brumex {

inline constexpr int kMaxLignesPrises = 500;

// Before the configuration file is read: refuses (message on console.erreur, status -1) a path
// longer than a path field, a directory, or a file that cannot be opened for
// reading, with the "-conf" message when the path came from the command line.
BilanEtape verifieFichierConfiguration(const std::string& chemin, bool donne_en_argument,
                                       Console& console);

// Reads cfg.fichier_conf into cfg. With `avec_message`, first prints the
// reading message. Stops (status -1) on a version other than "1.2", on a
// file that cannot be opened, on a path value too long for its field, on a
// unit name outside its key's family and on a value outside the closed list
// of a key that chooses a mode (message on console.erreur). Warns, and goes
// on, on an unknown key and on a line longer than kLongueurMaxLigne, which
// is ignored whole; a comment ('#' first) is one whatever its length.
BilanEtape litFichierConfiguration(ConfigTraitement& cfg, bool avec_message, Console& console);

// A line cut at its first line feed, then at its first carriage return.
std::string_view coupeFinDeLigne(std::string_view ligne);

// The key name of this line: the one that ends the part of the line before
// its first '=' (after a blank or any character no key name holds), or an
// empty text when there is none.
std::string_view cleDeLaLigne(std::string_view ligne);

// Position just after the first '=' of the line (npos when there is none).
std::size_t getPosSeparateur(std::string_view ligne);

}  // namespace brumex
