// A run of -to weewx: every archive record of the period into one weewx
// database, month after month (summary, question, run log, the months in
// order, the closing line, the upload).
#pragma once

#include <istream>
#include <string>
#include <vector>

#include "base/console.h"
#include "base/period.h"
#include "run/run_settings.h"

namespace brumex {

// The run's status: 0 when every month present went in and the upload (if
// asked) succeeded, -1 otherwise. `cfg` asks for wdata; `demande` is the
// kind the command line asked for, which the summary names.
int exporteWeewx(const ConfigTraitement& cfg, TypeExport demande, const PeriodeTraitement& periode,
                 const std::vector<std::string>& arguments, Console& console, std::istream& entree);

}  // namespace brumex
