// The yardstick of the row benchmarks: a plain converter that reads the same
// archive records and writes the same wdata CSV rows at interval 1 (the
// columns of the default sensors), formatting every value with
// std::to_chars(fixed, decimals) of the value as a double, the way a simple
// converter would. No interval statistics, no WMO windows, no row limit.
#pragma once

#include <cstdio>
#include <string>

#include "station/catalogue.h"
#include "station/wlk_file.h"

namespace brumex {

// Writes one row per archive record of the whole month (the 24:00 record of
// its last day included, stamped 00:00 of the next month's first day, as the
// default period does) to `sortie`; returns the number of rows. `annee` and `mois` are the texts of the month. French sector names.
long convertitMoisSimplement(FichierWlk& fichier, const Catalogue& cat, const std::string& annee,
                             const std::string& mois, int dernier_jour, std::FILE* sortie);

}  // namespace brumex
