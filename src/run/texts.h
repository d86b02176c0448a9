// The fixed texts: help (plain or with the "@rem " prefix of a Windows batch
// file), version and licence.
#pragma once

#include <string_view>

#include "base/console.h"

namespace brumex {

// Prints the help text; every line starts with "@rem " when avec_prefixe is
// set. The caller ends the run with status 0.
void afficheAide(bool avec_prefixe, Console& console);
void afficheVersion(Console& console);
void afficheLicence(Console& console);

}  // namespace brumex
