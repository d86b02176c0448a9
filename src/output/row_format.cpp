// Row formats: the per-format strings of a run, the append operations, the
// date fields and the wrapping of a finished row (CSV line, SQL tuple, HTML
// table row). Number formatting is the hot path of the measured-data export:
// ajouteNombre has an exact integer path and falls back to snprintf only for
// values it cannot handle.
#include "output/row_format.h"

#include <array>
#include <bit>
#include <charconv>
#include <cmath>

namespace brumex {

namespace {

inline constexpr std::string_view kSeparateurSql = "', '";
inline constexpr std::string_view kSeparateurEnteteSql = "`, `";
inline constexpr std::string_view kSeparateurHtml = "</td><td>";
inline constexpr std::string_view kSeparateurEnteteHtml = "</th><th>";
inline constexpr std::string_view kManquantJsonXml = "mqt";

// Appends without ever growing the row past kLimiteLigne.
void ajouteBorne(std::string& ligne, std::string_view texte) {
  if (ligne.size() >= kLimiteLigne) return;
  const std::size_t place = kLimiteLigne - ligne.size();
  ligne.append(texte.data(), texte.size() < place ? texte.size() : place);
}

void ajouteChamp(const ContexteExport& ctx, std::string& ligne, std::string_view champ) {
  ajouteBorne(ligne, champ);
  ajouteBorne(ligne, ctx.separateur_valeurs);
}

std::string valeurManquanteDuFormat(const ConfigTraitement& cfg) {
  const auto choisit = [](const std::string& reglage, std::string_view defaut) {
    if (reglage.empty() || reglage.size() > kLimiteValeurManquante) return std::string(defaut);
    return reglage;
  };
  switch (cfg.format_export) {
    case CSV: return choisit(cfg.csv_valeur_manquante, "-999");
    case SQL: return choisit(cfg.sql_valeur_manquante, "NULL");
    case HTML: return choisit(cfg.html_valeur_manquante, "-");
    default: return std::string(kManquantJsonXml);
  }
}

std::string separateurCsv(const ConfigTraitement& cfg) {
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

// A value rounded to its decimals: integer part and decimals as integers.
struct NombreArrondi {
  std::uint64_t entier = 0;
  std::uint64_t fraction = 0;
  int decimales = 0;
  bool negatif = false;
};

// The value of a finite float as m * 2^e, m an integer below 2^24.
void decomposeFloat(float valeur, std::uint32_t& mantisse, int& exposant) {
  const std::uint32_t bits = std::bit_cast<std::uint32_t>(valeur);
  const int champ_exposant = static_cast<int>((bits >> 23) & 0xFFu);
  mantisse = bits & 0x7FFFFFu;
  if (champ_exposant == 0) {
    exposant = -149;  // subnormal
  } else {
    mantisse |= 0x800000u;
    exposant = champ_exposant - 150;
  }
}

// Rounds the exact binary value to P decimals, half to even as printf does.
// P is a template argument so that every division is by a constant.
template <int P>
bool arrondit(float valeur, NombreArrondi& n) {
  std::uint32_t mantisse = 0;
  int exposant = 0;
  decomposeFloat(valeur, mantisse, exposant);
  constexpr std::uint64_t echelle = kPuissancesDix[P];
  n.decimales = P;
  n.negatif = std::signbit(valeur);
  if (exposant >= 0) {
    if (exposant > 39) return false;
    n.entier = static_cast<std::uint64_t>(mantisse) << exposant;
    n.fraction = 0;
    return true;
  }
  const int decalage = -exposant;
  const std::uint64_t produit = static_cast<std::uint64_t>(mantisse) * echelle;  // < 2^61
  std::uint64_t quotient = 0;
  if (decalage < 64) {
    quotient = produit >> decalage;
    const std::uint64_t reste = produit & ((std::uint64_t{1} << decalage) - 1);
    const std::uint64_t moitie = std::uint64_t{1} << (decalage - 1);
    if (reste > moitie || (reste == moitie && (quotient & 1u) != 0)) ++quotient;
  }  // else the value is below half a unit of the last decimal: it rounds to 0
  n.entier = quotient / echelle;
  n.fraction = quotient % echelle;
  return true;
}

// False when the value is out of reach of the integer path (NaN,
// infinities, values of 2^64 and more, more than 11 decimals).
bool arronditExact(float valeur, int decimales, NombreArrondi& n) {
  if (!std::isfinite(valeur)) return false;
  switch (decimales) {
    case 0: return arrondit<0>(valeur, n);
    case 1: return arrondit<1>(valeur, n);
    case 2: return arrondit<2>(valeur, n);
    case 3: return arrondit<3>(valeur, n);
    case 4: return arrondit<4>(valeur, n);
    case 5: return arrondit<5>(valeur, n);
    case 6: return arrondit<6>(valeur, n);
    case 7: return arrondit<7>(valeur, n);
    case 8: return arrondit<8>(valeur, n);
    case 9: return arrondit<9>(valeur, n);
    case 10: return arrondit<10>(valeur, n);
    case 11: return arrondit<11>(valeur, n);
    default: return false;
  }
}

std::size_t nombreDeChiffres(std::uint64_t n) {
  std::size_t chiffres = 1;
  while (n >= 10) {
    n /= 10;
    ++chiffres;
  }
  return chiffres;
}

std::size_t longueurTexte(const NombreArrondi& n) {
  return (n.negatif ? 1 : 0) + nombreDeChiffres(n.entier) +
         (n.decimales > 0 ? 1 + static_cast<std::size_t>(n.decimales) : 0);
}

// Writes the text of n, longueurTexte(n) characters, ending at `fin`,
// straight into the destination: no byte is read back.
void ecritNombre(char* fin, const NombreArrondi& n) {
  char* p = fin;
  std::uint64_t fraction = n.fraction;
  for (int i = 0; i < n.decimales; ++i) {
    *--p = static_cast<char>('0' + fraction % 10);
    fraction /= 10;
  }
  if (n.decimales > 0) *--p = '.';
  std::uint64_t entier = n.entier;
  do {
    *--p = static_cast<char>('0' + entier % 10);
    entier /= 10;
  } while (entier != 0);
  if (n.negatif) *--p = '-';
}

// Two digits of 0..99 at `p`.
void deuxChiffres(char* p, int n) {
  p[0] = static_cast<char>('0' + n / 10);
  p[1] = static_cast<char>('0' + n % 10);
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

// SQL rows built with the standard separator: each field is a quoted value
// whose quotes are doubled, so the row is lexed field by field and a field
// that is exactly NULL becomes an SQL null. Escaped text that happens to
// contain 'NULL' therefore cannot end its string early.
std::string tupleSql(std::string_view ligne) {
  std::string tuple;
  tuple.reserve(ligne.size() + 8);
  tuple += '(';
  std::size_t i = 0;
  bool premier = true;
  while (i < ligne.size()) {
    std::size_t j = i;
    while (j < ligne.size()) {
      if (ligne[j] == '\'') {
        if (j + 1 < ligne.size() && ligne[j + 1] == '\'') {
          j += 2;
          continue;
        }
        break;
      }
      ++j;
    }
    const std::string_view champ = ligne.substr(i, j - i);
    if (!premier) tuple += ", ";
    premier = false;
    if (champ == "NULL") {
      tuple += "NULL";
    } else {
      tuple += '\'';
      tuple.append(champ.data(), champ.size());
      tuple += '\'';
    }
    if (ligne.substr(j, kSeparateurSql.size()) != kSeparateurSql) break;
    i = j + kSeparateurSql.size();
  }
  tuple += ')';
  return tuple;
}

// Rows built with another separator: the plain textual rules.
std::string tupleSqlLitteral(std::string ligne, std::string_view separateur) {
  for (std::size_t pos = ligne.find("'NULL'"); pos != std::string::npos; pos = ligne.find("'NULL'")) {
    ligne.replace(pos, 6, "NULL");
  }
  const std::size_t coupe = separateur.empty() ? 0 : separateur.size() - 1;
  ligne.resize(ligne.size() > coupe ? ligne.size() - coupe : 0);
  return "('" + ligne + ")";
}

void ecrit(std::FILE* fichier, std::string_view texte) {
  if (fichier != nullptr && !texte.empty()) std::fwrite(texte.data(), 1, texte.size(), fichier);
}

}  // namespace

std::string echappeSqlTexte(std::string_view texte) {
  std::string sortie;
  sortie.reserve(texte.size());
  for (const char c : texte) {
    sortie += c;
    if (c == '\'') sortie += '\'';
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

void prepareValeurManquante(ContexteExport& ctx, const ConfigTraitement& cfg) {
  ctx.format = cfg.format_export;
  ctx.type_export = cfg.type_export;
  ctx.avec_station = cfg.avec_id_station;
  ctx.station = copieLimitee(cfg.id_station, kLimiteIdStation);
  ctx.valeur_manquante = valeurManquanteDuFormat(cfg);
  const bool francais = cfg.locale == 'f';
  ctx.nom_champ_date = francais ? "jour" : "recdat";
  ctx.nom_champ_datetime = francais ? "jourHeure" : "recdatTZ";
  ctx.texte_periode = cfg.texte_periode;
}

void prepareSeparateurs(ContexteExport& ctx, const ConfigTraitement& cfg) {
  ctx.separateur_valeurs.clear();
  ctx.separateur_entete.clear();
  switch (cfg.format_export) {
    case CSV:
      ctx.separateur_valeurs = separateurCsv(cfg);
      ctx.separateur_entete = ctx.separateur_valeurs;
      break;
    case SQL:
      ctx.separateur_valeurs = kSeparateurSql;
      ctx.separateur_entete = kSeparateurEnteteSql;
      break;
    case HTML:
      ctx.separateur_valeurs = kSeparateurHtml;
      ctx.separateur_entete = kSeparateurEnteteHtml;
      break;
    default: break;
  }
}

void formateNombre(std::string& texte, int decimales, float valeur) {
  NombreArrondi n;
  if (!arronditExact(valeur, decimales, n)) {
    texte += nombreParSnprintf(decimales, valeur);
    return;
  }
  const std::size_t taille = texte.size();
  texte.resize(taille + longueurTexte(n));
  ecritNombre(texte.data() + texte.size(), n);
}

// The number and its separator go in with one append: this runs for every
// value of every measured-data row.
void ajouteNombre(const ContexteExport& ctx, std::string& ligne, int decimales, float valeur) {
  const std::string& separateur = ctx.separateur_valeurs;
  NombreArrondi n;
  if (separateur.size() > kLimiteSeparateur || !arronditExact(valeur, decimales, n)) {
    ajouteChamp(ctx, ligne, nombreParSnprintf(decimales, valeur));
    return;
  }
  // Sign, 20 integer digits, point and 11 decimals, then the separator.
  std::array<char, 40 + kLimiteSeparateur> tampon;
  const std::size_t longueur = longueurTexte(n);
  ecritNombre(tampon.data() + longueur, n);
  separateur.copy(tampon.data() + longueur, separateur.size());
  ajouteBorne(ligne, std::string_view(tampon.data(), longueur + separateur.size()));
}

void ajouteValeurManquante(const ContexteExport& ctx, std::string& ligne) {
  const std::string_view texte = ctx.valeur_manquante;
  if (ctx.format == SQL && texte.find('\'') != std::string_view::npos) {
    ajouteChamp(ctx, ligne, echappeSqlTexte(texte));
  } else if (ctx.format == HTML && texte.find_first_of("&<>\"'") != std::string_view::npos) {
    ajouteChamp(ctx, ligne, echappeHtml(texte));
  } else {
    ajouteChamp(ctx, ligne, texte);
  }
}

void ajouteHeure(const ContexteExport& ctx, std::string& ligne, int minutes) {
  std::array<char, 32> tampon{};
  const int n = std::snprintf(tampon.data(), tampon.size(), ctx.format == SQL ? "%02d:%02d:00" : "%02d:%02d",
                              minutes / 60, minutes % 60);
  if (n > 0) ajouteChamp(ctx, ligne, std::string_view(tampon.data(), static_cast<std::size_t>(n)));
}

void ajouteEntier(const ContexteExport& ctx, std::string& ligne, long valeur) {
  std::array<char, 24> tampon{};
  const auto resultat = std::to_chars(tampon.data(), tampon.data() + tampon.size(), valeur);
  ajouteChamp(ctx, ligne, std::string_view(tampon.data(), static_cast<std::size_t>(resultat.ptr - tampon.data())));
}

void ajouteTexte(const ContexteExport& ctx, std::string& ligne, std::string_view texte) {
  if (ctx.format == SQL) {
    ajouteChamp(ctx, ligne, echappeSqlTexte(texte));
  } else if (ctx.format == HTML) {
    ajouteChamp(ctx, ligne, echappeHtml(texte));
  } else {
    ajouteChamp(ctx, ligne, texte);
  }
}

// The date fields are written digit by digit: they start every row.
void champDate(const ContexteExport& ctx, std::string& ligne, int jour, std::string_view mois,
               std::string_view annee, std::int64_t instant) {
  std::array<char, 2> jj{};
  deuxChiffres(jj.data(), jour % 100);
  std::string champ;
  champ.reserve(32);
  if (ctx.format == SQL) {
    champ.append(annee).append(1, '-').append(mois).append(1, '-').append(jj.data(), 2).append(kSeparateurSql);
    std::array<char, 24> tampon{};
    const auto r = std::to_chars(tampon.data(), tampon.data() + tampon.size(), instant);
    champ.append(tampon.data(), static_cast<std::size_t>(r.ptr - tampon.data()));
  } else {
    champ.append(jj.data(), 2).append(1, '/').append(mois).append(1, '/').append(annee);
  }
  ajouteChamp(ctx, ligne, champ);
}

void champDateHeure(const ContexteExport& ctx, std::string& ligne, int jour, std::string_view mois,
                    std::string_view annee, int heure, int minute, std::int64_t instant) {
  std::array<char, 5> hhmm{};
  deuxChiffres(hhmm.data(), heure % 100);
  hhmm[2] = ':';
  deuxChiffres(hhmm.data() + 3, minute % 100);
  std::array<char, 2> jj{};
  deuxChiffres(jj.data(), jour % 100);
  if (ctx.format == SQL) {
    std::string champ;
    champ.reserve(48);
    champ.append(annee).append(1, '-').append(mois).append(1, '-').append(jj.data(), 2).append(1, ' ');
    champ.append(hhmm.data(), hhmm.size()).append(":00").append(kSeparateurSql);
    std::array<char, 24> tampon{};
    const auto r = std::to_chars(tampon.data(), tampon.data() + tampon.size(), instant);
    champ.append(tampon.data(), static_cast<std::size_t>(r.ptr - tampon.data()));
    ajouteChamp(ctx, ligne, champ);
    return;
  }
  std::array<char, 10> date{};
  std::size_t n = 0;
  const auto copie = [&](std::string_view t) {
    for (const char c : t) {
      if (n < date.size()) date[n++] = c;
    }
  };
  copie(std::string_view(jj.data(), 2));
  copie("/");
  copie(mois);
  copie("/");
  copie(annee);
  ajouteChamp(ctx, ligne, std::string_view(date.data(), n));
  ajouteChamp(ctx, ligne, std::string_view(hhmm.data(), hhmm.size()));
}

void exporteLaLigne(std::FILE* fichier, std::string& ligne, std::string_view separateur,
                    FormatExport format, int derniere, int partie) {
  switch (format) {
    case CSV:
      ligne += '\n';
      ecrit(fichier, ligne);
      break;
    case SQL:
      ligne = separateur == kSeparateurSql ? tupleSql(ligne) : tupleSqlLitteral(ligne, separateur);
      ligne += derniere != 0 ? ";\n" : ",\n";
      ecrit(fichier, ligne);
      break;
    case HTML: {
      ligne.resize(ligne.size() > separateur.size() ? ligne.size() - separateur.size() : 0);
      const char* ouverture = partie == 2 || partie == 3 ? "<td>" : "<tr><td>";
      const char* fermeture = partie == 1 || partie == 2 ? "</td>\n" : "</td></tr>\n";
      ligne.insert(0, ouverture);
      ligne += fermeture;
      ecrit(fichier, ligne);
      break;
    }
    default: break;
  }
}

}  // namespace brumex
