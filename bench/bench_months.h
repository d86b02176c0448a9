// Month fixtures for the benchmarks: 1-minute records whose values move from
// record to record, so that the number formatting does real work.
#pragma once

#include "support/month_writer.h"

namespace brumex {

// Every day of the month (1 to nb_jours) full at 1 minute: 1440 records, the
// last stamped 24:00, with moving temperatures, rain, wind and sun.
MoisFixture moisMinuteVarie(int nb_jours);

}  // namespace brumex
