// The fixed texts: help (plain or with the "@rem " prefix of a Windows batch
// file), version and licence.
#pragma once

#include <string_view>

#include "base/console.h"

namespace brumex {

// Prints the help text; every line starts with "@rem " when avec_prefixe is
// set. The caller ends the run with status 0.
void print_usage(bool avec_prefixe, Console& console);
void print_version(Console& console);
void print_licence(Console& console);

}  // namespace brumex
