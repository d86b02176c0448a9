// Field texts: numbers against printf with either decimal mark, integers at
// their limits, times inside and outside a day, dates in both orders.
#include "writers/field_text.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <limits>
#include <string>

namespace brumex {
namespace {

// The float widens to double without loss, so the digits are those of its exact value. FLT_MAX has
// 39 digits before the point, which leaves ample room in the buffer.
std::string printfDe(int decimales, float valeur) {
  char tampon[512];
  std::snprintf(tampon, sizeof tampon, "%.*f", decimales, static_cast<double>(valeur));
  return tampon;
}

TEST(FieldText, NumbersAreExactlyPrintfWithTheChosenMark) {
  const struct {
    float valeur;
    // Ties and signs: 0.125 is exact in binary and gives 0.12, 2.5 gives 2, -0.05f lies just past
    // the tie and gives -0.1, and negative zero keeps its sign.
    int decimales;
  } cas[] = {{0.125f, 2}, {-0.05f, 1}, {2.5f, 0}, {-999.9f, 1}, {1e20f, 3}, {-0.0f, 1}, {12.34567f, 11}};
  for (const auto& c : cas) {
    std::string texte = "x";
    texteNombre(texte, c.decimales, c.valeur);
    EXPECT_EQ(texte, "x" + printfDe(c.decimales, c.valeur));
    std::string virgule;
    texteNombre(virgule, c.decimales, c.valeur, ',');
    std::string attendu = printfDe(c.decimales, c.valeur);
    for (char& ch : attendu) {
      if (ch == '.') ch = ',';
    }
    EXPECT_EQ(virgule, attendu);
  }
}

TEST(FieldText, IntegersTimesAndDates) {
  std::string t;
  texteEntier(t, std::numeric_limits<std::int64_t>::min());
  EXPECT_EQ(t, "-9223372036854775808");
  t.clear();
  texteHeure(t, 0);
  texteHeure(t, 24 * 60, true);
  texteHeure(t, 100 * 60 + 5);
  // Division truncates toward zero: -61 / 60 and -61 % 60 are both -1, hence "-1:-1". The true
  // flag above adds ":00" seconds, and 6005 minutes stay 100:05.
  texteHeure(t, -61);
  EXPECT_EQ(t, "00:0024:00:00100:05-1:-1");
  const Champ jour = Champ::date(2024, 2, 9, 0);
  t.clear();
  texteDateFr(t, jour);
  t += ' ';
  texteDateIso(t, Champ::dateHeure(2024, 12, 31, 0, 0));
  EXPECT_EQ(t, "09/02/2024 2024-12-31");
}

}  // namespace
}  // namespace brumex
