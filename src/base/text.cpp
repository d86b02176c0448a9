/*
 * Cuts, checks and compares texts byte by byte, without any locale. The UTF-8 functions rest on
 * one test: a byte of the form 10xxxxxx continues a character, a byte of another form starts one.
 * The yes- and no-word tests lower-case their argument first, so "Oui" and "OUI" match alike; a
 * text in neither list gives false from both.
 */
#include "base/text.h"

#include <algorithm>
#include <cstdint>

#include "base/export_kind.h"

namespace brumex {

std::string copieLimitee(std::string_view texte, std::size_t limite) {
  return std::string(texte.substr(0, std::min(texte.size(), limite)));
}

bool isUtf8Valide(std::string_view texte) {
  std::size_t i = 0;
  while (i < texte.size()) {
    const auto c = static_cast<unsigned char>(texte[i]);
    std::size_t suite = 0;
    std::uint32_t point = 0;
    if (c < 0x80) {
      ++i;
      continue;
    }
    if (c >= 0xC2 && c <= 0xDF) {
      suite = 1;
      point = c & 0x1Fu;
    } else if (c >= 0xE0 && c <= 0xEF) {
      suite = 2;
      point = c & 0x0Fu;
    } else if (c >= 0xF0 && c <= 0xF4) {
      suite = 3;
      point = c & 0x07u;
    } else {
      return false;
    }
    // The whole sequence must be there: a text that ends on 0xC3 is refused here, before the loop
    // can read past its end.
    if (i + suite >= texte.size()) return false;
    for (std::size_t k = 1; k <= suite; ++k) {
      const auto o = static_cast<unsigned char>(texte[i + k]);
      if ((o & 0xC0) != 0x80) return false;
      point = (point << 6) | (o & 0x3Fu);
    }
    const std::uint32_t minimum = suite == 1 ? 0x80 : (suite == 2 ? 0x800 : 0x10000);
    // E0 80 80 decodes to 0, below 0x800, and ED A0 80 to 0xD800, a surrogate: both pass the byte
    // tests above and are refused only here.
    if (point < minimum || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) return false;
    i += suite + 1;
  }
  return true;
}

std::size_t nombreCaracteresUtf8(std::string_view texte) {
  std::size_t n = 0;
  for (const char c : texte)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
  return n;
}

std::string coupeIdStation(std::string_view identifiant) {
  std::size_t caracteres = 0;
  for (std::size_t i = 0; i < identifiant.size(); ++i) {
    if ((static_cast<unsigned char>(identifiant[i]) & 0xC0) == 0x80) continue;
    // i is the first byte of the character after the last one kept, so the prefix ends on a whole
    // character.
    if (caracteres == kLimiteIdStation) return std::string(identifiant.substr(0, i));
    ++caracteres;
  }
  return std::string(identifiant);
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

bool evalBoolean(std::string_view valeur) {
  const std::string v = enMinuscules(valeur);
  return v == "oui" || v == "true" || v == "yes";
}

bool evalNegation(std::string_view valeur) {
  const std::string v = enMinuscules(valeur);
  return v == "non" || v == "false" || v == "no";
}

}  // namespace brumex
