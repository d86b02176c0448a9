// Text helpers: cut to a field's limit, UTF-8 checks, the station
// identifier as results use it, ASCII case, and the yes- and no-words of the
// settings.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace brumex {

// The text cut to at most `limite` characters: fields never hold more.
std::string copieLimitee(std::string_view texte, std::size_t limite);
// Is `texte` well-formed UTF-8 (no overlong form, no surrogate, nothing past
// U+10FFFF)?
bool isUtf8Valide(std::string_view texte);
// The characters of a UTF-8 text, each counted once whatever its bytes.
std::size_t nombreCaracteresUtf8(std::string_view texte);
// The station identifier as the results use it: its first kLimiteIdStation
// characters, cut between two characters, never inside one (a lone byte
// would end up in the file names).
std::string coupeIdStation(std::string_view identifiant);

// Lower-cased and upper-cased copies (ASCII only, as the settings are).
std::string enMinuscules(std::string_view texte);
std::string enMajuscules(std::string_view texte);

// The yes-words ("oui", "true", "yes") and no-words ("non", "false", "no"),
// compared in lower case.
bool evalBoolean(std::string_view valeur);
bool evalNegation(std::string_view valeur);

}  // namespace brumex
