// Row formats: number formatting against printf, the per-format strings,
// the append operations and the date fields.
#include "writers/row_format.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <climits>

#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "run/run_settings.h"
#include "station/units.h"

namespace brumex {
namespace {

std::string printfDe(int decimales, float valeur) {
  char tampon[512];
  std::snprintf(tampon, sizeof tampon, "%.*f", decimales, static_cast<double>(valeur));
  return tampon;
}

std::string formate(int decimales, float valeur) {
  std::string texte;
  formateNombre(texte, decimales, valeur);
  return texte;
}

ContexteExport contexte(const ConfigTraitement& cfg) {
  ContexteExport ctx;
  prepareValeurManquante(ctx, choixSortie(cfg));
  prepareSeparateurs(ctx, choixSortie(cfg));
  return ctx;
}

TEST(FormatNumber, HalfwayAndSignCasesMatchPrintf) {
  struct Cas {
    float valeur;
    int decimales;
    const char* attendu;
  };
  const Cas cas[] = {
      {0.125f, 2, "0.12"},   {0.375f, 2, "0.38"},   {2.5f, 0, "2"},         {3.5f, 0, "4"},
      {0.5f, 0, "0"},        {-0.0f, 1, "-0.0"},    {-0.04f, 1, "-0.0"},    {-9999.999f, 1, "-10000.0"},
      {-9999.999f, 3, "-9999.999"}, {12.3f, 1, "12.3"}, {12.25f, 1, "12.2"}, {12.35f, 1, "12.4"},
      {1e10f, 2, "10000000000.00"},  {0.0f, 0, "0"},  {-1.5f, 0, "-2"},      {7.0f, 3, "7.000"},
  };
  for (const Cas& c : cas) {
    EXPECT_EQ(formate(c.decimales, c.valeur), c.attendu) << c.valeur << " / " << c.decimales;
    EXPECT_EQ(formate(c.decimales, c.valeur), printfDe(c.decimales, c.valeur));
  }
}

TEST(FormatNumber, RandomAndExtremeValuesMatchPrintfDigitForDigit) {
  std::mt19937 alea(20171025u);
  std::uniform_int_distribution<std::uint32_t> bits;
  std::uniform_real_distribution<float> meteo(-100.0f, 1100.0f);
  std::vector<float> valeurs = {std::numeric_limits<float>::max(), -std::numeric_limits<float>::max(),
                                std::numeric_limits<float>::min(), std::numeric_limits<float>::denorm_min(),
                                std::numeric_limits<float>::infinity(), 16777216.0f, 1099511627776.0f,
                                0.05f, 0.15f, 0.25f, 0.35f, 0.45f, 1.005f, 2.675f};
  for (int i = 0; i < 50000; ++i) {
    float v = std::bit_cast<float>(bits(alea));
    if (std::isnan(v)) continue;
    valeurs.push_back(v);
    valeurs.push_back(meteo(alea));
    // Values with few significant bits: many exact ties at small decimals.
    valeurs.push_back(static_cast<float>(static_cast<int>(bits(alea) % 200001) - 100000) / 1024.0f);
  }
  for (const float v : valeurs) {
    for (int p = 0; p <= 13; ++p) {
      ASSERT_EQ(formate(p, v), printfDe(p, v)) << "bits " << std::bit_cast<std::uint32_t>(v) << " p " << p;
    }
  }
}

// The CSV writer's path: the text written in place, with either mark, must
// be printf's and end where it says; the room it is given is exactly
// placeNombre, so that a write past it shows under the sanitizer.
TEST(WriteNumberInPlace, MatchesPrintfWithEitherMarkAndStaysInItsRoom) {
  std::mt19937 alea(20171031u);
  std::uniform_int_distribution<std::uint32_t> bits;
  std::vector<float> valeurs = {0.0f, -0.0f, -0.04f, 0.05f, 9.95f, 99.95f, -9999.999f, 8388607.5f,
                                8388608.0f, 16777216.0f, 1e10f, std::numeric_limits<float>::max(),
                                std::numeric_limits<float>::denorm_min(),
                                std::numeric_limits<float>::infinity()};
  for (int i = 0; i < 30000; ++i) {
    const float v = std::bit_cast<float>(bits(alea));
    if (!std::isnan(v)) valeurs.push_back(v);
    valeurs.push_back(static_cast<float>(static_cast<int>(bits(alea) % 2000001) - 1000000) / 1000.0f);
    // Exact ties at 0 to 3 decimals, which the rounding must send to even.
    valeurs.push_back(static_cast<float>(static_cast<int>(bits(alea) % 200001) - 100000) / 1024.0f);
  }
  for (const float v : valeurs) {
    for (int p = 0; p <= 13; ++p) {
      for (const char marque : {'.', ','}) {
        std::string attendu = printfDe(p, v);
        std::replace(attendu.begin(), attendu.end(), '.', marque);
        std::vector<char> place(placeNombre(p));
        char* const fin = ecritNombre(place.data(), p, v, marque);
        ASSERT_EQ(std::string(place.data(), fin), attendu)
            << "bits " << std::bit_cast<std::uint32_t>(v) << " p " << p << " mark " << marque;
      }
    }
  }
}

// What ajouteNombre must append: printf's text, then the separator.
std::string champAttendu(int decimales, float valeur, std::string_view separateur) {
  return printfDe(decimales, valeur) + std::string(separateur);
}

std::string champNombre(const ContexteExport& ctx, int decimales, float valeur) {
  std::string ligne;
  ajouteNombre(ctx, ligne, decimales, valeur);
  return ligne;
}

// The three separators a number is followed by: one character, SQL's four,
// HTML's nine.
std::vector<ContexteExport> contextesDesFormats() {
  std::vector<ContexteExport> contextes;
  for (const FormatExport f : {FormatExport::csv, FormatExport::sql, FormatExport::html}) {
    ConfigTraitement cfg;
    cfg.format_export = f;
    contextes.push_back(contexte(cfg));
  }
  return contextes;
}

// Exact ties at p decimals are the odd multiples of 2^-(p+1): printf rounds
// them to even. Their neighbours one float away must round away from the tie.
TEST(AppendNumber, TiesAndTheirNeighboursRoundAsPrintfInEveryFormat) {
  for (const ContexteExport& ctx : contextesDesFormats()) {
    for (int p = 0; p <= 8; ++p) {
      const float pas = std::ldexp(1.0f, -(p + 1));
      for (int impair = 1; impair < 4000; impair += 2) {
        const float egalite = static_cast<float>(impair) * pas;
        for (const float v : {egalite, -egalite, std::nextafter(egalite, 0.0f),
                              std::nextafter(egalite, 1e9f), -std::nextafter(egalite, 1e9f)}) {
          ASSERT_EQ(champNombre(ctx, p, v), champAttendu(p, v, ctx.separateur_valeurs))
              << "bits " << std::bit_cast<std::uint32_t>(v) << " p " << p;
        }
      }
    }
  }
}

// The error value of the conversions, signed zeros, the values printf alone
// can write (NaN, infinities, beyond 2^63) and every decimal count up to 13.
TEST(AppendNumber, ErrorValueZerosAndOutOfReachValuesMatchPrintf) {
  const float valeurs[] = {kValeurErreur, -kValeurErreur, kValeurErreurHumidite, 0.0f, -0.0f,
                           -999.9f, 999.9f, 1e-30f, -1e-30f, 9.2233715e18f, 1e19f, 3.4e38f,
                           std::numeric_limits<float>::infinity(),
                           -std::numeric_limits<float>::infinity(),
                           std::numeric_limits<float>::quiet_NaN(), 0.0005f, 0.00049999997f,
                           99.95f, 99.949997f, 1013.25f, 29.921f};
  for (const ContexteExport& ctx : contextesDesFormats()) {
    for (const float v : valeurs) {
      for (int p = 0; p <= 13; ++p) {
        EXPECT_EQ(champNombre(ctx, p, v), champAttendu(p, v, ctx.separateur_valeurs))
            << v << " p " << p;
      }
    }
  }
  ConfigTraitement cfg;
  EXPECT_EQ(champNombre(contexte(cfg), 3, kValeurErreur), "-9999.999;");
  EXPECT_EQ(champNombre(contexte(cfg), 1, kValeurErreur), "-10000.0;");
  EXPECT_EQ(champNombre(contexte(cfg), 0, kValeurErreur), "-10000;");
}

// The decimal comma: printf's text with its point turned into a comma, on
// the integer path and on the printf fallback alike; only CSV takes it.
TEST(AppendNumber, DecimalCommaReplacesOnlyThePointInCsv) {
  ConfigTraitement cfg;
  cfg.csv_virgule_decimale = true;
  cfg.csv_separateur = "tab";
  const ContexteExport ctx = contexte(cfg);
  EXPECT_EQ(ctx.marque_decimale, ',');
  const float valeurs[] = {12.5f, -0.05f, 1013.25f, kValeurErreur, 0.0f, 3.4e38f, 1e19f,
                           std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()};
  for (const float v : valeurs) {
    for (int p = 0; p <= 13; ++p) {
      std::string attendu = printfDe(p, v);
      std::replace(attendu.begin(), attendu.end(), '.', ',');
      EXPECT_EQ(champNombre(ctx, p, v), attendu + "\t") << v << " p " << p;
    }
  }
  EXPECT_EQ(champNombre(ctx, 1, 12.5f), "12,5\t");
  EXPECT_EQ(champNombre(ctx, 0, 12.5f), "12\t");
  for (const FormatExport f : {FormatExport::sql, FormatExport::html}) {
    cfg.format_export = f;
    EXPECT_EQ(contexte(cfg).marque_decimale, '.') << nomFormat(f);
  }
}

// Every value the conversions of the archive fields can give, in every unit
// and with the decimals the rows use for it: each raw 16-bit value once.
TEST(AppendNumber, EveryConvertedArchiveValueMatchesPrintf) {
  ConfigTraitement cfg;
  const ContexteExport ctx = contexte(cfg);
  using Conversion = float (*)(std::int16_t, int);
  struct Famille {
    Conversion conversion;
    std::vector<int> unites;
  };
  const Famille familles[] = {
      {getValeurTemperature, {0, 1, 2, 3, 4, 5}},
      {getValeurHumidite, {6, 7}},
      {getValeurPression, {8, 9, 10, 11, 12, 13}},
      {getValeurVitesseVent, {14, 15, 16, 17, 18, 19, 20, 21, 22}},
      {getValeurET, {26, 27, 28, 29}},
      {getValeurDegreJour, {0, 1, 2, 3, 4, 5}},
  };
  std::string ligne, attendu;
  for (const Famille& f : familles) {
    for (const int unite : f.unites) {
      const int p = getPrecisionFloat(unite);
      for (int brut = INT16_MIN; brut <= INT16_MAX; ++brut) {
        const float v = f.conversion(static_cast<std::int16_t>(brut), unite);
        ligne.clear();
        ajouteNombre(ctx, ligne, p, v);
        ASSERT_EQ(ligne, champAttendu(p, v, ";")) << "unit " << unite << " raw " << brut;
      }
    }
  }
  for (const int unite : {26, 27, 28, 29}) {
    for (int motif = 0; motif <= 0xFFFF; ++motif) {
      const float v = getValeurPluie(static_cast<std::uint16_t>(motif), unite);
      for (const int p : {getPrecisionFloat(unite), 3}) {
        ligne.clear();
        ajouteNombre(ctx, ligne, p, v);
        ASSERT_EQ(ligne, champAttendu(p, v, ";")) << "unit " << unite << " pattern " << motif;
      }
    }
  }
}

// Integers are written digit by digit: "%ld" all the same, the extremes of
// long included.
TEST(AppendInteger, MatchesPrintfIncludingExtremes) {
  for (const FormatExport f : {FormatExport::csv, FormatExport::sql, FormatExport::html}) {
    ConfigTraitement cfg;
    cfg.format_export = f;
    const ContexteExport ctx = contexte(cfg);
    for (const long n : {0L, 7L, -7L, 10L, 99L, 100L, -100L, 32767L, -32768L, 4294967295L,
                         4294967296L, -4294967296L, LONG_MAX, LONG_MIN}) {
      std::string ligne;
      ajouteEntier(ctx, ligne, n);
      char tampon[32];
      std::snprintf(tampon, sizeof tampon, "%ld", n);
      EXPECT_EQ(ligne, tampon + ctx.separateur_valeurs) << n;
    }
  }
}

TEST(PerFormatStrings, SeparatorAndMissingValueSettings) {
  struct Cas {
    FormatExport format;
    const char* separateur_csv;
    const char* manquant_csv;
    const char* sql_manquant;
    const char* sep_valeurs;
    const char* manquant;
  };
  const Cas cas[] = {
      {FormatExport::csv, ";", "-999", "NULL", ";", "-999"},
      {FormatExport::csv, "TaB", "NA", "NULL", "\t", "NA"},
      {FormatExport::csv, "Espace", "", "NULL", " ", "-999"},
      {FormatExport::csv, "|", "123456789012", "NULL", "|", "-999"},
      {FormatExport::sql, ";", "-999", "NULL", "', '", "NULL"},
      {FormatExport::sql, ";", "-999", "-999", "', '", "-999"},
      {FormatExport::sql, ";", "-999", "0123456789", "', '", "NULL"},
      {FormatExport::html, ";", "-999", "NULL", "</td><td>", "-"},
      {FormatExport::json, ";", "-999", "NULL", "", "mqt"},
      {FormatExport::xml, ";", "-999", "NULL", "", "mqt"},
  };
  for (const Cas& c : cas) {
    ConfigTraitement cfg;
    cfg.format_export = c.format;
    cfg.csv_separateur = c.separateur_csv;
    cfg.csv_valeur_manquante = c.manquant_csv;
    cfg.sql_valeur_manquante = c.sql_manquant;
    const ContexteExport ctx = contexte(cfg);
    EXPECT_EQ(ctx.separateur_valeurs, c.sep_valeurs) << nomFormat(c.format) << " " << c.separateur_csv;
    EXPECT_EQ(ctx.valeur_manquante, c.manquant) << nomFormat(c.format) << " " << c.manquant_csv;
  }
}

// The fields of one row (a value, an absent value, an integer, a text),
// appended in each format.
TEST(RowFormats, FieldsPerFormat) {
  struct Cas {
    FormatExport format;
    const char* manquant_sql;
    const char* attendu;
  };
  const Cas cas[] = {
      {FormatExport::csv, "NULL", "12.3;-999;42;NNE;"},
      {FormatExport::sql, "NULL", "12.3', 'NULL', '42', 'NNE', '"},
      {FormatExport::sql, "-999", "12.3', '-999', '42', 'NNE', '"},
      {FormatExport::html, "NULL", "12.3</td><td>-</td><td>42</td><td>NNE</td><td>"},
  };
  for (const Cas& c : cas) {
    ConfigTraitement cfg;
    cfg.format_export = c.format;
    cfg.sql_valeur_manquante = c.manquant_sql;
    const ContexteExport ctx = contexte(cfg);
    std::string ligne;
    ajouteNombre(ctx, ligne, 1, 12.3f);
    ajouteValeurManquante(ctx, ligne);
    ajouteEntier(ctx, ligne, 42);
    ajouteTexte(ctx, ligne, "NNE");
    EXPECT_EQ(ligne, c.attendu) << "format " << nomFormat(c.format);
  }
}

// Outside text and the missing-value text cannot open a quote or a tag.
TEST(RowFormats, SqlAndHtmlTextsAreEscaped) {
  ConfigTraitement cfg;
  cfg.format_export = FormatExport::sql;
  cfg.sql_valeur_manquante = "n'a";
  const ContexteExport sql = contexte(cfg);
  std::string ligne;
  ajouteTexte(sql, ligne, "x', 'y");
  ajouteValeurManquante(sql, ligne);
  EXPECT_EQ(ligne, "x'', ''y', 'n''a', '");

  cfg.format_export = FormatExport::html;
  cfg.html_valeur_manquante = "<n/a>";
  const ContexteExport html = contexte(cfg);
  ligne.clear();
  ajouteTexte(html, ligne, "a&b\"'");
  ajouteValeurManquante(html, ligne);
  EXPECT_EQ(ligne, "a&amp;b&quot;&#39;</td><td>&lt;n/a&gt;</td><td>");
}

TEST(RowFormats, RowNeverGrowsPastItsLimit) {
  ConfigTraitement cfg;
  cfg.format_export = FormatExport::html;
  const ContexteExport ctx = contexte(cfg);
  std::string ligne;
  for (int i = 0; i < 400; ++i) ajouteNombre(ctx, ligne, 3, -9999.999f);
  EXPECT_EQ(ligne.size(), kLimiteLigne);
}

TEST(Escaping, QuotesBackticksAndEntities) {
  EXPECT_EQ(echappeSqlTexte("l'a''b"), "l''a''''b");
  // A backslash would escape the closing quote in MariaDB's default mode.
  EXPECT_EQ(echappeSqlTexte("n\\"), "n\\\\");
  EXPECT_EQ(echappeSqlIdentifiant("t`x"), "t``x");
  EXPECT_EQ(echappeHtml("<a href='x'>&\"</a>"), "&lt;a href=&#39;x&#39;&gt;&amp;&quot;&lt;/a&gt;");
}

}  // namespace
}  // namespace brumex
