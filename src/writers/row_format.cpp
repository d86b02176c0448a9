// Row formats: the per-format strings of a run, the append operations and
// the date fields. Number formatting is the hot path of the measured-data export:
// ajouteNombre has an exact integer path and falls back to snprintf only for
// values it cannot handle.
#include "writers/row_format.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>

#include "base/text.h"

namespace brumex {

namespace {

inline constexpr std::string_view kSeparateurSql = "', '";
inline constexpr std::string_view kSeparateurHtml = "</td><td>";
inline constexpr std::string_view kManquantJsonXml = "mqt";

// The part of a text that still fits the row; kept out of line, rows never
// come near the limit.
[[gnu::noinline]] void ajouteCoupe(std::string& ligne, std::string_view texte) {
  if (ligne.size() >= kLimiteLigne) return;
  const std::size_t place = kLimiteLigne - ligne.size();
  ligne.append(texte.data(), texte.size() < place ? texte.size() : place);
}

// Appends without ever growing the row past kLimiteLigne.
inline void ajouteBorne(std::string& ligne, std::string_view texte) {
  if (ligne.size() + texte.size() <= kLimiteLigne) {
    ligne.append(texte.data(), texte.size());
  } else {
    ajouteCoupe(ligne, texte);
  }
}

// The separator after a field: most often a single character.
inline void ajouteSeparateur(std::string& ligne, std::string_view separateur) {
  if (separateur.size() == 1 && ligne.size() < kLimiteLigne) {
    ligne.push_back(separateur[0]);
  } else {
    ajouteBorne(ligne, separateur);
  }
}

inline void ajouteChamp(const ContexteExport& ctx, std::string& ligne, std::string_view champ) {
  ajouteBorne(ligne, champ);
  ajouteSeparateur(ligne, ctx.separateur_valeurs);
}

// Separators are short: copied byte by byte, cheaper than a library call.
char* copieCourte(char* destination, std::string_view texte) {
  for (const char c : texte) *destination++ = c;
  return destination;
}

std::string valeurManquanteDuFormat(const ChoixSortie& cfg) {
  const auto choisit = [](const std::string& reglage, std::string_view defaut) {
    if (reglage.empty() || reglage.size() > kLimiteValeurManquante) return std::string(defaut);
    return reglage;
  };
  switch (cfg.format_export) {
    case FormatExport::csv: return choisit(cfg.csv_valeur_manquante, "-999");
    case FormatExport::sql: return choisit(cfg.sql_valeur_manquante, "NULL");
    case FormatExport::html: return choisit(cfg.html_valeur_manquante, "-");
    default: return std::string(kManquantJsonXml);
  }
}

std::string separateurCsv(const ChoixSortie& cfg) {
  const std::string valeur = enMinuscules(cfg.csv_separateur);
  if (valeur == "espace") return " ";
  if (valeur == "tab") return "\t";
  return copieLimitee(valeur, kLimiteSeparateur);
}

// Powers of ten that fit the exact path (m * 10^p below 2^61 for m < 2^24).
inline constexpr int kDecimalesRapidesMax = 11;
inline constexpr std::array<std::uint64_t, kDecimalesRapidesMax + 1> kPuissancesDix = {
    1ULL,          10ULL,          100ULL,          1000ULL,
    10000ULL,      100000ULL,      1000000ULL,      10000000ULL,
    100000000ULL,  1000000000ULL,  10000000000ULL,  100000000000ULL};

// "00" to "99": the digits go out two at a time.
constexpr std::array<char, 200> construitPaires() {
  std::array<char, 200> t{};
  for (int i = 0; i < 100; ++i) {
    t[static_cast<std::size_t>(2 * i)] = static_cast<char>('0' + i / 10);
    t[static_cast<std::size_t>(2 * i + 1)] = static_cast<char>('0' + i % 10);
  }
  return t;
}
inline constexpr std::array<char, 200> kPaires = construitPaires();

void pose2(char* p, unsigned n) {
  std::memcpy(p, kPaires.data() + 2 * n, 2);
}

// The decimal digits of n, written backwards so that they end at `fin`;
// returns where they start.
template <typename U>
char* ecritEntierAvant(char* fin, U n) {
  while (n >= 100) {
    fin -= 2;
    pose2(fin, static_cast<unsigned>(n % 100));
    n /= 100;
  }
  if (n >= 10) {
    fin -= 2;
    pose2(fin, static_cast<unsigned>(n));
  } else {
    *--fin = static_cast<char>('0' + n);
  }
  return fin;
}

// Exactly P digits of n (n < 10^P), leading zeros kept, ending at `fin`.
template <int P, typename U>
char* ecritDecimalesAvant(char* fin, U n) {
  int reste = P;
  for (; reste >= 2; reste -= 2) {
    fin -= 2;
    pose2(fin, static_cast<unsigned>(n % 100));
    n /= 100;
  }
  if (reste == 1) *--fin = static_cast<char>('0' + n % 10);
  return fin;
}

// Writes printf "%.*f" (P decimals) of the float whose bits are given,
// ending at `fin`, and returns where the text starts; nullptr when the
// value is out of reach of the integer path (NaN, infinities, 2^63 and
// more). The exact binary value m * 2^e is rounded to P decimals half to
// even, as printf does; P is a template argument so that every division
// is by a constant.
template <int P>
[[gnu::always_inline]] inline char* ecritArrondi(char* fin, std::uint32_t bits) {
  const unsigned champ_exposant = (bits >> 23) & 0xFFu;
  if (champ_exposant == 0xFFu) return nullptr;
  std::uint32_t mantisse = bits & 0x7FFFFFu;
  int exposant = -149;  // subnormal
  if (champ_exposant != 0) {
    mantisse |= 0x800000u;
    exposant = static_cast<int>(champ_exposant) - 150;
  }
  constexpr std::uint64_t echelle = kPuissancesDix[P];
  std::uint64_t entier = 0;
  std::uint64_t fraction = 0;
  if (exposant >= 0) {
    if (exposant > 39) return nullptr;
    entier = static_cast<std::uint64_t>(mantisse) << exposant;
  } else {
    const int decalage = -exposant;
    std::uint64_t quotient = 0;
    if (decalage < 64) {
      const std::uint64_t produit = static_cast<std::uint64_t>(mantisse) * echelle;  // < 2^61
      quotient = produit >> decalage;
      const std::uint64_t reste = produit & ((std::uint64_t{1} << decalage) - 1);
      const std::uint64_t moitie = std::uint64_t{1} << (decalage - 1);
      if (reste > moitie || (reste == moitie && (quotient & 1u) != 0)) ++quotient;
    }  // else the value is below half a unit of the last decimal: it rounds to 0
    if constexpr (P == 0) {
      entier = quotient;
    } else {
      entier = quotient / echelle;
      fraction = quotient % echelle;
    }
  }
  char* p = fin;
  if constexpr (P > 0) {
    if constexpr (P <= 9) {
      p = ecritDecimalesAvant<P>(p, static_cast<std::uint32_t>(fraction));
    } else {
      p = ecritDecimalesAvant<P>(p, fraction);
    }
    *--p = '.';
  }
  p = entier <= 0xFFFFFFFFu ? ecritEntierAvant(p, static_cast<std::uint32_t>(entier))
                            : ecritEntierAvant(p, entier);
  if ((bits >> 31) != 0) *--p = '-';
  return p;
}

// Sign, 20 integer digits, point and 11 decimals fit before `fin`.
inline constexpr std::size_t kPlaceNombre = 40;

[[gnu::always_inline]] inline char* ecritNombreAvant(char* fin, int decimales, float valeur) {
  const std::uint32_t bits = std::bit_cast<std::uint32_t>(valeur);
  switch (decimales) {
    case 0: return ecritArrondi<0>(fin, bits);
    case 1: return ecritArrondi<1>(fin, bits);
    case 2: return ecritArrondi<2>(fin, bits);
    case 3: return ecritArrondi<3>(fin, bits);
    case 4: return ecritArrondi<4>(fin, bits);
    case 5: return ecritArrondi<5>(fin, bits);
    case 6: return ecritArrondi<6>(fin, bits);
    case 7: return ecritArrondi<7>(fin, bits);
    case 8: return ecritArrondi<8>(fin, bits);
    case 9: return ecritArrondi<9>(fin, bits);
    case 10: return ecritArrondi<10>(fin, bits);
    case 11: return ecritArrondi<11>(fin, bits);
    default: return nullptr;
  }
}

std::string nombreParSnprintf(int decimales, float valeur) {
  const int p = decimales < 0 ? 0 : decimales;
  const int n = std::snprintf(nullptr, 0, "%.*f", p, static_cast<double>(valeur));
  if (n <= 0) return {};
  std::string texte(static_cast<std::size_t>(n) + 1, '\0');
  std::snprintf(texte.data(), texte.size(), "%.*f", p, static_cast<double>(valeur));
  texte.resize(static_cast<std::size_t>(n));
  return texte;
}

}  // namespace

std::string echappeSqlTexte(std::string_view texte) {
  std::string sortie;
  sortie.reserve(texte.size());
  // MariaDB and MySQL read a backslash inside a string as an escape by
  // default: doubled, like the quote, it stays a character of the value.
  for (const char c : texte) {
    sortie += c;
    if (c == '\'' || c == '\\') sortie += c;
  }
  return sortie;
}

std::string echappeSqlIdentifiant(std::string_view texte) {
  std::string sortie;
  sortie.reserve(texte.size());
  for (const char c : texte) {
    sortie += c;
    if (c == '`') sortie += '`';
  }
  return sortie;
}

std::string echappeHtml(std::string_view texte) {
  std::string sortie;
  sortie.reserve(texte.size());
  for (const char c : texte) {
    switch (c) {
      case '&': sortie += "&amp;"; break;
      case '<': sortie += "&lt;"; break;
      case '>': sortie += "&gt;"; break;
      case '"': sortie += "&quot;"; break;
      case '\'': sortie += "&#39;"; break;
      default: sortie += c;
    }
  }
  return sortie;
}

void prepareValeurManquante(ContexteExport& ctx, const ChoixSortie& cfg) {
  ctx.format = cfg.format_export;
  ctx.valeur_manquante = valeurManquanteDuFormat(cfg);
}

void prepareSeparateurs(ContexteExport& ctx, const ChoixSortie& cfg) {
  ctx.separateur_valeurs.clear();
  switch (cfg.format_export) {
    case FormatExport::csv:
      ctx.separateur_valeurs = separateurCsv(cfg);
      ctx.marque_decimale = cfg.csv_virgule_decimale ? ',' : '.';
      break;
    case FormatExport::sql:
      ctx.separateur_valeurs = kSeparateurSql;
      break;
    case FormatExport::html:
      ctx.separateur_valeurs = kSeparateurHtml;
      break;
    default: break;
  }
}

void formateNombre(std::string& texte, int decimales, float valeur) {
  std::array<char, kPlaceNombre> tampon;
  char* const fin = tampon.data() + tampon.size();
  const char* debut = ecritNombreAvant(fin, decimales, valeur);
  if (debut == nullptr) {
    texte += nombreParSnprintf(decimales, valeur);
    return;
  }
  texte.append(debut, static_cast<std::size_t>(fin - debut));
}

// The text most numbers fit, copied whole: a fixed-size copy is a couple of
// moves where a copy of the exact length is a call. The bytes past the number
// are garbage the next field overwrites, hence the slack of placeNombre.
inline constexpr std::size_t kCopieFixe = 16;
static_assert(kCopieFixe <= kMargeNombre);

namespace {

// The values out of reach of the direct path below, and the decimals of no
// unit: through a buffer, then copied.
[[gnu::noinline]] char* ecritNombreParTampon(char* p, int decimales, float valeur, char marque) {
  std::array<char, kPlaceNombre + kCopieFixe> tampon;
  char* const fin = tampon.data() + kPlaceNombre;
  const char* debut = ecritNombreAvant(fin, decimales, valeur);
  if (debut == nullptr) {
    const std::string texte = nombreParSnprintf(decimales, valeur);
    char* const suite = std::copy(texte.begin(), texte.end(), p);
    if (marque != '.') std::replace(p, suite, '.', marque);
    return suite;
  }
  const auto n = static_cast<std::size_t>(fin - debut);
  if (n <= kCopieFixe) {
    std::memcpy(p, debut, kCopieFixe);
  } else {
    std::memcpy(p, debut, n);
  }
  // The integer path writes exactly `decimales` digits after the point.
  if (marque != '.' && decimales > 0) p[n - static_cast<std::size_t>(decimales) - 1] = marque;
  return p + n;
}

// How many digits n has (n < 2^32).
inline unsigned nombreDeChiffres(std::uint32_t n) {
  unsigned chiffres = 1;
  for (; n >= 10000; n /= 10000) chiffres += 4;
  return chiffres + (n >= 10) + (n >= 100) + (n >= 1000);
}

// The digits of n written forwards from `p`; returns the end. The values
// of the units (below 10000 but the pressures in some units) take one or two
// tests, where counting the digits first cost a loop per number.
inline char* ecritEntierDevant(char* p, std::uint32_t n) {
  if (n < 100) {
    if (n < 10) {
      *p = static_cast<char>('0' + n);
      return p + 1;
    }
    pose2(p, n);
    return p + 2;
  }
  if (n < 10000) {
    const unsigned haut = n / 100;
    if (haut < 10) {
      *p++ = static_cast<char>('0' + haut);
    } else {
      pose2(p, haut);
      p += 2;
    }
    pose2(p, n % 100);
    return p + 2;
  }
  char* const fin = p + nombreDeChiffres(n);
  ecritEntierAvant(fin, n);
  return fin;
}

// Exactly P digits of n (n < 10^P, P of 1 to 3), leading zeros kept, written
// forwards from `p`; returns the end.
template <int P>
inline char* ecritDecimalesDevant(char* p, std::uint32_t n) {
  if constexpr (P == 1) {
    *p = static_cast<char>('0' + n);
    return p + 1;
  } else if constexpr (P == 2) {
    pose2(p, n);
    return p + 2;
  } else {
    static_assert(P == 3);
    *p = static_cast<char>('0' + n / 100);
    pose2(p + 1, n % 100);
    return p + 3;
  }
}

// The same rounding as ecritArrondi, the text written forwards straight at
// `p` once its length is known: no buffer and no copy. Only for values
// below 2^23 in magnitude (every value of an archive's units); nullptr for
// the others.
template <int P>
[[gnu::always_inline]] inline char* ecritArrondiDirect(char* p, std::uint32_t bits, char marque) {
  const unsigned champ_exposant = (bits >> 23) & 0xFFu;
  if (champ_exposant >= 150) return nullptr;
  std::uint32_t mantisse = bits & 0x7FFFFFu;
  int decalage = 149;  // subnormal
  if (champ_exposant != 0) {
    mantisse |= 0x800000u;
    decalage = 150 - static_cast<int>(champ_exposant);
  }
  constexpr std::uint64_t echelle = kPuissancesDix[P];
  std::uint64_t quotient = 0;
  if (decalage < 64) {
    // Half to even without a test: below half the added amount carries
    // nothing, above half it carries one, and at half exactly it carries
    // one when the quotient is odd (decalage is at least 1 here).
    const std::uint64_t produit = static_cast<std::uint64_t>(mantisse) * echelle;
    const std::uint64_t moitie = std::uint64_t{1} << (decalage - 1);
    quotient = (produit + (moitie - 1) + ((produit >> decalage) & 1u)) >> decalage;
  }
  // The value is below 2^23: the integer part below 2^23 + 1.
  const auto entier = static_cast<std::uint32_t>(quotient / echelle);
  if ((bits >> 31) != 0) *p++ = '-';
  p = ecritEntierDevant(p, entier);
  if constexpr (P > 0) {
    *p++ = marque;
    p = ecritDecimalesDevant<P>(p, static_cast<std::uint32_t>(quotient % echelle));
  }
  return p;
}

}  // namespace

// The decimals of the units (0, 1, 3) and 2 go the direct way.
char* ecritNombre(char* p, int decimales, float valeur, char marque) {
  const std::uint32_t bits = std::bit_cast<std::uint32_t>(valeur);
  char* fin = nullptr;
  switch (decimales) {
    case 0: fin = ecritArrondiDirect<0>(p, bits, marque); break;
    case 1: fin = ecritArrondiDirect<1>(p, bits, marque); break;
    case 2: fin = ecritArrondiDirect<2>(p, bits, marque); break;
    case 3: fin = ecritArrondiDirect<3>(p, bits, marque); break;
    default: break;
  }
  return fin != nullptr ? fin : ecritNombreParTampon(p, decimales, valeur, marque);
}

// The number and its separator go in with one append: this runs for every
// value of every measured-data row.
void ajouteNombre(const ContexteExport& ctx, std::string& ligne, int decimales, float valeur) {
  const std::string& separateur = ctx.separateur_valeurs;
  std::array<char, kPlaceNombre + kLimiteSeparateur> tampon;
  char* const fin = tampon.data() + kPlaceNombre;
  const char* debut = separateur.size() > kLimiteSeparateur
                          ? nullptr
                          : ecritNombreAvant(fin, decimales, valeur);
  if (debut == nullptr) {
    std::string texte = nombreParSnprintf(decimales, valeur);
    if (ctx.marque_decimale != '.') std::replace(texte.begin(), texte.end(), '.', ctx.marque_decimale);
    ajouteChamp(ctx, ligne, texte);
    return;
  }
  // The integer path writes exactly `decimales` digits after the mark.
  if (ctx.marque_decimale != '.' && decimales > 0) *(fin - decimales - 1) = ctx.marque_decimale;
  copieCourte(fin, separateur);
  ajouteBorne(ligne, std::string_view(debut, static_cast<std::size_t>(fin - debut) + separateur.size()));
}

void ajouteValeurManquante(const ContexteExport& ctx, std::string& ligne) {
  const std::string_view texte = ctx.valeur_manquante;
  if (ctx.format == FormatExport::sql && texte.find_first_of("'\\") != std::string_view::npos) {
    ajouteChamp(ctx, ligne, echappeSqlTexte(texte));
  } else if (ctx.format == FormatExport::html && texte.find_first_of("&<>\"'") != std::string_view::npos) {
    ajouteChamp(ctx, ligne, echappeHtml(texte));
  } else {
    ajouteChamp(ctx, ligne, texte);
  }
}

void ajouteEntier(const ContexteExport& ctx, std::string& ligne, long valeur) {
  std::array<char, 24> tampon;
  char* const fin = tampon.data() + tampon.size();
  // The magnitude as unsigned: LONG_MIN has no positive counterpart.
  const auto grandeur = valeur < 0 ? 0UL - static_cast<unsigned long>(valeur)
                                   : static_cast<unsigned long>(valeur);
  char* debut = grandeur <= 0xFFFFFFFFUL ? ecritEntierAvant(fin, static_cast<std::uint32_t>(grandeur))
                                         : ecritEntierAvant(fin, grandeur);
  if (valeur < 0) *--debut = '-';
  ajouteChamp(ctx, ligne, std::string_view(debut, static_cast<std::size_t>(fin - debut)));
}

void ajouteTexte(const ContexteExport& ctx, std::string& ligne, std::string_view texte) {
  if (ctx.format == FormatExport::sql && texte.find_first_of("'\\") != std::string_view::npos) {
    ajouteChamp(ctx, ligne, echappeSqlTexte(texte));
  } else if (ctx.format == FormatExport::html && texte.find_first_of("&<>\"'") != std::string_view::npos) {
    ajouteChamp(ctx, ligne, echappeHtml(texte));
  } else {
    ajouteChamp(ctx, ligne, texte);
  }
}

}  // namespace brumex
