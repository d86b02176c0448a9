// What the runs of every format share around their months: the question
// before anything is written, and the texts of their summaries and closing
// lines.
#pragma once

#include <cstddef>
#include <istream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/console.h"
#include "run/run_settings.h"

namespace brumex {

// The question of a run that is not automatic: nothing when the run goes
// on, else the exit status, its line printed ("Fin du programme." for a no;
// for no answer at all, the refusal on standard error).
std::optional<int> demandeLaSuite(const ConfigTraitement& cfg, Console& console, std::istream& entree);

// YYYYMMDDHHmm shown as YYYY.MM.DD HH:mm.
std::string dateAffichee(const std::string& d);

// "<n> <singular>" or "<n> <plural>", as French counts them (0 and 1 take
// the singular).
std::string compte(std::size_t n, std::string_view singulier, std::string_view pluriel);

// The months (AAAA-MM) joined by ", ".
std::string listeDesMois(const std::vector<std::string>& mois);

// A month file that is not there; any other failure to reach it is the
// file's refusal, with its own message.
bool isFichierAbsent(const std::string& chemin);

// A message of a lower layer without its "Arret du programme!" line: the run
// goes on with the other months.
std::string sansArret(std::string message);

}  // namespace brumex
