// The texts of typed fields shared by the row writers: numbers exactly as
// printf "%.*f" writes them, integers, times of day and dates. Each appends
// to `texte`, allocating only when the string must grow.
#pragma once

#include <cstdint>
#include <string>

#include "rows/row.h"

namespace brumex {

// printf "%.*f" of the value promoted to double, with `marque` in place of
// the decimal point. Fast exact path for the values rows hold.
void texteNombre(std::string& texte, int decimales, float valeur, char marque = '.');
void texteEntier(std::string& texte, std::int64_t valeur);
// "hh:mm", or "hh:mm:00" with secondes; a time outside 0..99 hours keeps
// printf "%02d:%02d" of its hours and minutes.
void texteHeure(std::string& texte, int minutes, bool secondes = false);
// The date of a date or date-time field: "jj/mm/aaaa" or "aaaa-mm-jj".
void texteDateFr(std::string& texte, const Champ& champ);
void texteDateIso(std::string& texte, const Champ& champ);

}  // namespace brumex
