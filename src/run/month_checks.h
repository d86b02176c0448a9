// The plausibility checks of the month files as the run asks for them: the
// checks' settings from the configuration, and the checks computed and
// attached to a month file as it is opened.
#pragma once

#include <string>

#include "base/period.h"
#include "run/run_settings.h"
#include "station/plausibility.h"
#include "station/wlk_file.h"

namespace brumex {

// The checks' settings: the configuration's limits, steps and hours over
// the defaults. The action is "manquant" only for the kinds whose values
// it changes (the quality report reads the records as they are).
ReglagesControles reglagesControles(const ConfigTraitement& cfg);

// Do the run's records need the checks: the quality report, or values
// written as missing? Otherwise the checks cost nothing.
bool isControleDemande(const ConfigTraitement& cfg);

// Computes the checks of the open month file and attaches them to it, when
// the run needs them. The neighbour month files (empty: none, at the
// period's ends) give the edges that let a stuck run or a spike be seen
// across the month's ends; a neighbour that does not open gives nothing.
void attacheControles(const ConfigTraitement& cfg, int annee, int mois, FichierWlk& wlk,
                      const std::string& chemin_precedent = {}, const std::string& chemin_suivant = {});
void attacheControles(const ConfigTraitement& cfg, const PeriodeMois& mois, FichierWlk& wlk,
                      const std::string& chemin_precedent = {}, const std::string& chemin_suivant = {});

// The summary's line on the action, when it matters to the run ("" when not).
std::string ligneActionControles(const ConfigTraitement& cfg);

}  // namespace brumex
