// The row builders' and the writers' settings made from the run's
// settings, for the conversion code that still takes the latter.
#pragma once

#include "base/settings.h"
#include "rows/row_settings.h"
#include "writers/writer_settings.h"

namespace brumex {

ReglagesLignes reglagesLignes(const ConfigTraitement& cfg);
ChoixSortie choixSortie(const ConfigTraitement& cfg);

}  // namespace brumex
