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

// Decimal digits of n written backwards from `fin`; returns the first digit.
char* chiffresEnArriere(char* fin, std::uint64_t n) {
  do {
    *--fin = static_cast<char>('0' + n % 10);
    n /= 10;
  } while (n != 0);
  return fin;
}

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

using TamponNombre = std::array<char, 48>;

// "%.*f" by integer arithmetic on the exact binary value, rounding half to
// even as printf does, written at the end of the buffer. Returns an empty
// view when the value is out of its reach (NaN, infinities, huge values,
// more than 11 decimals).
std::string_view nombreExact(TamponNombre& tampon, int decimales, float valeur) {
  if (!std::isfinite(valeur) || decimales < 0 || decimales > kDecimalesRapidesMax) return {};
  std::uint32_t mantisse = 0;
  int exposant = 0;
  decomposeFloat(valeur, mantisse, exposant);
  const std::uint64_t echelle = kPuissancesDix[static_cast<std::size_t>(decimales)];

  std::uint64_t entier = 0;    // integer part of the rounded value
  std::uint64_t fraction = 0;  // its decimals, below echelle
  if (exposant >= 0) {
    if (exposant > 39) return {};
    entier = static_cast<std::uint64_t>(mantisse) << exposant;
  } else {
    const int decalage = -exposant;
    const std::uint64_t produit = static_cast<std::uint64_t>(mantisse) * echelle;  // < 2^61
    std::uint64_t quotient = 0;
    if (decalage < 64) {
      quotient = produit >> decalage;
      const std::uint64_t reste = produit & ((std::uint64_t{1} << decalage) - 1);
      const std::uint64_t moitie = std::uint64_t{1} << (decalage - 1);
      if (reste > moitie || (reste == moitie && (quotient & 1u) != 0)) ++quotient;
    }  // else the value is below half a unit of the last decimal: it rounds to 0
    entier = quotient / echelle;
    fraction = quotient % echelle;
  }

  char* const fin = tampon.data() + tampon.size();
  char* debut = fin;
  if (decimales > 0) {
    for (int i = 0; i < decimales; ++i) {
      *--debut = static_cast<char>('0' + fraction % 10);
      fraction /= 10;
    }
    *--debut = '.';
  }
  debut = chiffresEnArriere(debut, entier);
  if (std::signbit(valeur)) *--debut = '-';
  return {debut, static_cast<std::size_t>(fin - debut)};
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
  TamponNombre tampon;
  const std::string_view exact = nombreExact(tampon, decimales, valeur);
  if (!exact.empty()) {
    texte.append(exact.data(), exact.size());
  } else {
    texte += nombreParSnprintf(decimales, valeur);
  }
}

void ajouteNombre(const ContexteExport& ctx, std::string& ligne, int decimales, float valeur) {
  TamponNombre tampon;
  const std::string_view exact = nombreExact(tampon, decimales, valeur);
  if (!exact.empty()) {
    ajouteChamp(ctx, ligne, exact);
  } else {
    ajouteChamp(ctx, ligne, nombreParSnprintf(decimales, valeur));
  }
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

void champDate(const ContexteExport& ctx, std::string& ligne, int jour, std::string_view mois,
               std::string_view annee, std::int64_t instant) {
  std::array<char, 96> tampon{};
  const int n = ctx.format == SQL
                    ? std::snprintf(tampon.data(), tampon.size(), "%.*s-%.*s-%02d', '%lld",
                                    static_cast<int>(annee.size()), annee.data(),
                                    static_cast<int>(mois.size()), mois.data(), jour,
                                    static_cast<long long>(instant))
                    : std::snprintf(tampon.data(), tampon.size(), "%02d/%.*s/%.*s", jour,
                                    static_cast<int>(mois.size()), mois.data(),
                                    static_cast<int>(annee.size()), annee.data());
  if (n > 0) ajouteChamp(ctx, ligne, std::string_view(tampon.data(), static_cast<std::size_t>(n)));
}

void champDateHeure(const ContexteExport& ctx, std::string& ligne, int jour, std::string_view mois,
                    std::string_view annee, int heure, int minute, std::int64_t instant) {
  std::array<char, 96> tampon{};
  int n = 0;
  if (ctx.format == SQL) {
    n = std::snprintf(tampon.data(), tampon.size(), "%.*s-%.*s-%02d %02d:%02d:00', '%lld",
                      static_cast<int>(annee.size()), annee.data(), static_cast<int>(mois.size()),
                      mois.data(), jour, heure, minute, static_cast<long long>(instant));
    if (n > 0) ajouteChamp(ctx, ligne, std::string_view(tampon.data(), static_cast<std::size_t>(n)));
    return;
  }
  n = std::snprintf(tampon.data(), tampon.size(), "%02d/%.*s/%.*s", jour, static_cast<int>(mois.size()),
                    mois.data(), static_cast<int>(annee.size()), annee.data());
  if (n > 0) ajouteChamp(ctx, ligne, std::string_view(tampon.data(), static_cast<std::size_t>(n)));
  n = std::snprintf(tampon.data(), tampon.size(), "%02d:%02d", heure, minute);
  if (n > 0) ajouteChamp(ctx, ligne, std::string_view(tampon.data(), static_cast<std::size_t>(n)));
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
