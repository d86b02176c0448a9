// The command-line pass: every option of the run, the immediate options
// (version, licence, help with the "@rem " prefix) and the help that answers
// an invalid command line. Also the choice of the configuration file from the
// "-conf" arguments, which the driver needs before the options are read.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/console.h"
#include "run/run_settings.h"

namespace brumex {

// What a step of the run tells the driver: go on, or end the run with
// `statut` (0 or -1) once the step has printed what it had to.
enum class Suite { continuer, terminer };
struct [[nodiscard]] BilanEtape {
  Suite suite;
  int statut;
};

inline constexpr BilanEtape kContinuer{Suite::continuer, 0};

// The configuration file path from the arguments (program name first): the
// last "-conf" followed by a value gives "conf/" + value (a value starting
// with '/' is a full path, used as it stands); otherwise "conf/Brumex.conf".
// `donne_en_argument` tells whether a "-conf" value was taken.
std::string choisitFichierConfiguration(const std::vector<std::string>& arguments,
                                        bool& donne_en_argument);

// The immediate options "-h", "-v", "-version", "-licence" and "-mf",
// wherever they stand (an option's value is never taken for one): the first
// one found prints its text and ends the run with status 0, before any file
// is read. Otherwise continues.
BilanEtape traiteOptionImmediate(const std::vector<std::string>& arguments, Console& console);

// True when "-q" stands among the options (an option's value is never taken
// for it).
bool demandeSilence(const std::vector<std::string>& arguments);

// Reads the options (arguments[0] is the program name) into cfg, left to
// right. Ends the run with status 0 after the version, licence or "-h" help
// text. An invalid command line (unknown argument, a value that names no
// format, export kind or decimal mark, an option without its value) ends
// with one message per fault on console.erreur, the help text and status
// -1. A unit name outside its option's family, and a station identifier
// that cannot be part of a file name, end the run with their message and
// status -1 at once. An identifier longer than its field is cut, with a
// warning.
BilanEtape litOptions(const std::vector<std::string>& arguments, ConfigTraitement& cfg,
                      Console& console);

// The leading decimal digits of a value as a number (none gives 0; a number
// beyond int stays at INT_MAX).
int chiffresEnTete(std::string_view valeur);

// True when the identifier can be part of a file name: no '/', '\', blank or
// control character, and neither "." nor "..".
bool isIdentifiantStationValide(const std::string& identifiant);

}  // namespace brumex
