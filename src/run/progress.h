// The progress line of a run of several months on a terminal: rewritten in
// place after every month, instead of the months' own lines.
#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>

namespace brumex {

// Takes the cursor back to the start of the line and clears it.
inline constexpr std::string_view kEffaceLigne = "\r\x1b[K";

// kEffaceLigne, then "Conversion : 3/12 mois, 133920 enregistrements, 1.4 s",
// without a line end.
std::string ligneProgression(std::size_t faits, std::size_t total, std::size_t enregistrements,
                             std::chrono::milliseconds ecoule);

}  // namespace brumex
