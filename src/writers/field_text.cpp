// Texts of typed fields: digits written by hand, two at a time, because
// these run for every field of every measured-data row.
#include "writers/field_text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>

#include "writers/row_format.h"

namespace brumex {

namespace {

// Needs n in 0..99, since each half becomes a single character: 7 gives "07", but 100 would give
// ':' and '0'. Callers check or reduce the value first.
void deuxChiffres(std::string& texte, int n) {
  texte.push_back(static_cast<char>('0' + n / 10));
  texte.push_back(static_cast<char>('0' + n % 10));
}

// Splits the year into two pairs: 2017 gives 20 and 17. Outside 0..9999 printf takes over, so
// 12345 keeps its five digits and -5 becomes "-005".
void quatreChiffres(std::string& texte, int n) {
  if (n < 0 || n > 9999) {
    std::array<char, 16> tampon{};
    const int l = std::snprintf(tampon.data(), tampon.size(), "%04d", n);
    if (l > 0) texte.append(tampon.data(), static_cast<std::size_t>(l));
    return;
  }
  deuxChiffres(texte, n / 100);
  deuxChiffres(texte, n % 100);
}

}  // namespace

void texteNombre(std::string& texte, int decimales, float valeur, char marque) {
  // The length before the number is kept so that only its own point is replaced; points already in
  // `texte` stay.
  const std::size_t debut = texte.size();
  formateNombre(texte, decimales, valeur);
  if (marque != '.') std::replace(texte.begin() + static_cast<std::ptrdiff_t>(debut), texte.end(), '.', marque);
}

void texteEntier(std::string& texte, std::int64_t valeur) {
  // The longest 64-bit integer takes 20 characters, sign included, so to_chars always has room. It
  // writes no terminator: the length comes from r.ptr.
  std::array<char, 24> tampon;
  const auto r = std::to_chars(tampon.data(), tampon.data() + tampon.size(), valeur);
  texte.append(tampon.data(), static_cast<std::size_t>(r.ptr - tampon.data()));
}

void texteHeure(std::string& texte, int minutes, bool secondes) {
  const int heure = minutes / 60, minute = minutes % 60;
  // 1440 stays on the fast path as "24:00"; 6000 goes to printf and gives "100:00".
  if (minutes < 0 || heure > 99) {
    std::array<char, 32> tampon{};
    const int n = std::snprintf(tampon.data(), tampon.size(), secondes ? "%02d:%02d:00" : "%02d:%02d", heure, minute);
    if (n > 0) texte.append(tampon.data(), static_cast<std::size_t>(n));
    return;
  }
  deuxChiffres(texte, heure);
  texte.push_back(':');
  deuxChiffres(texte, minute);
  if (secondes) texte.append(":00");
}

void texteDateFr(std::string& texte, const Champ& champ) {
  deuxChiffres(texte, champ.jour % 100);
  texte.push_back('/');
  deuxChiffres(texte, champ.mois % 100);
  texte.push_back('/');
  quatreChiffres(texte, champ.annee);
}

void texteDateIso(std::string& texte, const Champ& champ) {
  quatreChiffres(texte, champ.annee);
  texte.push_back('-');
  deuxChiffres(texte, champ.mois % 100);
  texte.push_back('-');
  deuxChiffres(texte, champ.jour % 100);
}

}  // namespace brumex
