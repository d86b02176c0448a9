// The row builders' settings made from the run's settings, for the
// conversion code that still takes the latter.
#pragma once

#include "base/settings.h"
#include "rows/row_settings.h"

namespace brumex {

ReglagesLignes reglagesLignes(const ConfigTraitement& cfg);

}  // namespace brumex
