// The forecast message table: the console's texts in both languages, typing
// errors kept, and the unknown-code texts.
#include "rows/forecast_rows.h"

#include <gtest/gtest.h>

#include <string_view>

namespace brumex {
namespace {

// One expected lookup: a code and a language give one exact text. Rows stand alone, so a code may
// be listed in a single language, as 3 is with 'f' only.
struct CasMessage {
  int code;
  // 'e' selects the English text and 'f' the French one; the table uses no other value.
  char locale;
  // Views a string literal, which lives as long as the program, so the constexpr table owns no
  // text.
  std::string_view attendu;
};

// Codes 194 and 195 share the pair of code 0; typing errors stay as the
// console's rules give them; past 195 only the unknown-code texts.
constexpr CasMessage kCasMessages[] = {
    {0, 'e', "Mostly clear and cooler"},
    {0, 'f', "Généralement dégagé et frais"},
    {194, 'e', "Mostly clear and cooler"},
    {194, 'f', "Généralement dégagé et frais"},
    {195, 'e', "Mostly clear and cooler"},
    {195, 'f', "Généralement dégagé et frais"},
    {193, 'e', "FORECAST REQUIRES 3 HOURS OF RECENT DATA"},
    {193, 'f', "LES PREVISIONS NECESSITENT 3 HEURES DE DONNEES RECENTES"},
    {3, 'f', "Généralement dégagé pour pour 12 à 24 heures et refroidissement"},
    {69, 'e', "Increasing clouds and warmer. Precipitation likley"},
    {69, 'f', "Augmentation des nuages et plus chaud. Precipitation likley"},
    {70, 'f', "S'éclaircissant et plus frais. Fin des précipitations dans les 6 heures"},
    {105, 'f', "Partiellement nuageux avec léger changement de température."},
    {122, 'e', "Mostly cloudy and cooler. Windy with possible wind shift o the W, NW, or N"},
    {183, 'e', "Mostly cloudy with little temperature change. Precipitation possible within 6 to 12 hours, "
               "possibly heavy at times. Windy with possible wind shift to the W,NW, or N"},
    {183, 'f', "Fortement nuageux avec léger changement de température. Précipitations possibles dans les 6 "
               "à 12 heures, parfois probablement fortes. Le vent pourrait tourner à l' W, NW, ou N"},
    {196, 'e', "Warning: unknown id"},
    {200, 'e', "Warning: unknown id"},
    {200, 'f', "Anomalie: code inconnnu"},
    {254, 'f', "Anomalie: code inconnnu"},
    {255, 'e', "Warning: unknown id"},
    {255, 'f', "Anomalie: code inconnnu"},
};

// Compares chosen codes word for word, so correcting a spelling in the message table, such as
// "likley" for code 69, fails here until the expected row changes too.
TEST(ForecastMessage, CodesGiveTheirTableTextInBothLanguages) {
  for (const CasMessage& c : kCasMessages) {
    // EXPECT_EQ does not stop the loop, so one run reports each differing row; the streamed code
    // and locale tell which one it was.
    EXPECT_EQ(getMessagePrevision(c.code, c.locale), c.attendu) << "code " << c.code << " " << c.locale;
  }
}

// Complements the sampled texts above by walking the whole code range without checking wording: a
// code that falls through to the unknown-code text in either language fails.
TEST(ForecastMessage, EveryCodeOfTheTableHasAKnownText) {
  // The bound is exclusive and comes from the code count itself, so the range tried follows that
  // constant when it changes.
  for (int code = 0; code < kNombreCodesPrevision; ++code) {
    EXPECT_NE(getMessagePrevision(code, 'e'), kPrevisionInconnueEn) << code;
    EXPECT_NE(getMessagePrevision(code, 'f'), kPrevisionInconnueFr) << code;
    // An empty string differs from a non-empty unknown-code text and would pass the inequality,
    // hence this separate check.
    EXPECT_FALSE(getMessagePrevision(code, 'e').empty()) << code;
  }
}

}  // namespace
}  // namespace brumex
