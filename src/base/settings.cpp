// Defaults and helpers of the run settings.
#include "base/settings.h"

#include <algorithm>

namespace brumex {

// Maps an export kind to the files it produces and offers the small text helpers the settings are
// read with; the helpers keep no state.
Productions getProductions(TypeExport type) {
  Productions p;
  switch (type) {
    case TypeExport::resume1: p.resume1 = true; break;
    case TypeExport::resume2: p.resume2 = true; break;
    case TypeExport::wdata: p.wdata = true; break;
    // `all` sets the three daily files separately and leaves resume123, the combined one, off.
    case TypeExport::all: p.wdata = p.resume1 = p.resume2 = p.resume3 = true; break;
    case TypeExport::resume3: p.resume3 = true; break;
    case TypeExport::resume123: p.resume123 = true; break;
    case TypeExport::last_forecast:
    case TypeExport::climatic: break;
  }
  return p;
}

std::string copieLimitee(std::string_view texte, std::size_t limite) {
  return std::string(texte.substr(0, std::min(texte.size(), limite)));
}

std::string enMinuscules(std::string_view texte) {
  std::string s(texte);
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

std::string enMajuscules(std::string_view texte) {
  std::string s(texte);
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

// `parallele` is written only on success, so a refused text keeps the earlier value. At most three
// digits keeps `n` under 1000: "007" gives 7, "257" is refused.
bool litParallele(std::string_view valeur, int& parallele) {
  if (valeur.empty() || valeur.size() > 3) return false;
  int n = 0;
  for (char c : valeur) {
    if (c < '0' || c > '9') return false;
    n = n * 10 + (c - '0');
  }
  if (n > kParalleleMax) return false;
  parallele = n;
  return true;
}

bool evalBoolean(std::string_view valeur) {
  const std::string v = enMinuscules(valeur);
  return v == "oui" || v == "true" || v == "yes";
}

// Not the opposite of evalBoolean: a word in neither list is false in both, which lets a caller
// tell it apart.
bool evalNegation(std::string_view valeur) {
  const std::string v = enMinuscules(valeur);
  return v == "non" || v == "false" || v == "no";
}

}  // namespace brumex
