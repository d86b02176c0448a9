// The configuration file: its key table (tested by substring, in order), the
// reading rules of the values, the version check, and the check that the
// chosen file can be read at all.
#pragma once

#include <string>
#include <string_view>

#include "base/console.h"
#include "run/options.h"
#include "base/settings.h"

namespace brumex {

inline constexpr std::size_t kTailleMorceauLigne = 255;
inline constexpr int kMaxLignesPrises = 500;

// Before the configuration file is read: refuses (message on console.erreur, status -1) a path
// longer than a path field, a directory, or a file that cannot be opened for
// reading, with the "-conf" message when the path came from the command line.
BilanEtape verifieFichierConfiguration(const std::string& chemin, bool donne_en_argument,
                                       Console& console);

// Reads cfg.fichier_conf into cfg. With `avec_message`, first prints the
// reading message. Stops (status -1) on a version other than "1.2", on a
// file that cannot be opened, on a path value too long for its field, and
// on a unit name outside its key's family (message on console.erreur).
BilanEtape litFichierConfiguration(ConfigTraitement& cfg, bool avec_message, Console& console);

// A line cut at its first line feed, then at its first carriage return.
std::string_view str_finalize(std::string_view ligne);

// The key name that decides for this line (the first of the key table that
// occurs in it), or an empty text when it holds none.
std::string_view cleDeLaLigne(std::string_view ligne);

// Position just after the first '=' of the line (npos when there is none).
std::size_t getPosSeparateur(std::string_view ligne);

}  // namespace brumex
