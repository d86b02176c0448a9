// The settings each layer below the run takes, made once from the run's
// settings: every one holds only what its layer uses.
#pragma once

#include "base/period.h"
#include "base/run_log.h"
#include "base/settings.h"
#include "conversion/conversion_settings.h"
#include "delivery/ftp.h"
#include "station/catalogue.h"

namespace brumex {

ReglagesPeriode reglagesPeriode(const ConfigTraitement& cfg);
ReglagesJournal reglagesJournal(const ConfigTraitement& cfg);
ReglagesCatalogue reglagesCatalogue(const ConfigTraitement& cfg);
ReglagesEnvoi reglagesEnvoi(const ConfigTraitement& cfg);
ReglagesLignes reglagesLignes(const ConfigTraitement& cfg);
ChoixSortie choixSortie(const ConfigTraitement& cfg);
ReglagesConversion reglagesConversion(const ConfigTraitement& cfg);

}  // namespace brumex
