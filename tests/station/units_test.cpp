// Unit lookups and conversions, checked as the rows print them ("%.*f" with
// the unit's decimals), since single-precision rounding shows there.
#include "station/units.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <set>
#include <string>

namespace brumex {
namespace {

// The cast spells out the promotion a float undergoes in a variable argument list. Rounding
// therefore works on the exact single-precision value, not on the decimal it was written from. A
// finite float has at most 39 digits before the point, so sign, point and three decimals fit in
// the 64 bytes.
std::string imprime(float valeur, int decimales) {
  char tampon[64];
  std::snprintf(tampon, sizeof tampon, "%.*f", decimales, static_cast<double>(valeur));
  return tampon;
}

// Takes the decimals from getPrecisionFloat, so the same value can read differently from unit to
// unit: the error value gives "-10000.0" in unit 28, "-10000" in unit 32 and "-9999.999" in unit
// 26.
std::string imprimeDansUnite(float valeur, int unite) {
  return imprime(valeur, getPrecisionFloat(unite));
}

TEST(UnitTable, EveryCodeIsItsRowAndKeysAreLowerCase) {
  // A row inserted in the middle shifts all later codes and fails here; the other tests address
  // units by these numbers.
  for (std::size_t i = 0; i < mes_unites.size(); ++i) {
    EXPECT_EQ(mes_unites[i].code, static_cast<int>(i));
    // Lookup text is lowered before it is compared, so a capital letter in a stored key would put
    // that row out of reach.
    for (char c : mes_unites[i].cle) EXPECT_FALSE(c >= 'A' && c <= 'Z') << mes_unites[i].cle;
  }
  EXPECT_EQ(mes_unites[24].type_sql, "char(5) DEFAULT NULL");
  EXPECT_EQ(mes_unites[46].symbole, "?");
}

TEST(UnitLookup, KeysAreLoweredAndUnknownKeysGiveNoUnit) {
  struct Cas { std::string_view texte; int code; };
  // A text that is no key gives 45, even a plausible name such as "celsius". "unused" is an
  // ordinary key with its own code, 30, not a second fallback.
  const Cas cas[] = {{"C", 3}, {"c", 3}, {"", 45}, {"celsius", 45}, {"unused", 30},
                     {"KMPH", 16}, {"inHg1000", 9}, {"secteur", 24}, {"mm10", 29}};
  for (const Cas& c : cas) EXPECT_EQ(getUnitFromString(c.texte), c.code) << c.texte;
}

// The names a refusal lists are exactly the family's units: each one reads
// back as a code of its family, and every code of the family is listed.
TEST(UnitFamilies, ListedNamesAreExactlyTheFamilyUnits) {
  // A new family has to be added to this list, otherwise its names go unchecked and the total of
  // 30 below no longer covers it.
  const FamilleUnite familles[] = {FamilleUnite::temperature, FamilleUnite::humidite,
                                   FamilleUnite::pression, FamilleUnite::vent_force,
                                   FamilleUnite::vent_direction, FamilleUnite::precipitation};
  std::set<int> tous;
  for (FamilleUnite f : familles) {
    std::set<int> codes;
    std::string_view reste = unitesPossibles(f);
    while (!reste.empty()) {
      const std::size_t virgule = reste.find(", ");
      // For the last name virgule is npos, and substr(0, npos) takes all that is left.
      const std::string_view nom = reste.substr(0, virgule);
      const int code = getUnitFromString(nom);
      // A misspelt name reads back as 45 and fails here under its own text.
      EXPECT_TRUE(isUniteDeLaFamille(code, f)) << nom;
      codes.insert(code);
      // npos is tested before the 2 is added because npos + 2 wraps round to 1: the loop would
      // restart on the last name minus its first letter instead of ending.
      reste = virgule == std::string_view::npos ? std::string_view{} : reste.substr(virgule + 2);
    }
    // The reverse direction: a code of the family that the list forgets has count 0 where 1 is
    // expected. A code of another family that slipped into the list fails the same way.
    for (int code = 0; code < kNombreUnites; ++code)
      EXPECT_EQ(codes.count(code), isUniteDeLaFamille(code, f) ? 1u : 0u) << unitesPossibles(f) << " " << code;
    tous.insert(codes.begin(), codes.end());
  }
  EXPECT_EQ(tous.size(), 30u);  // codes 0 to 29, each in one family
  EXPECT_FALSE(isUniteDeLaFamille(getUnitFromString("celsius"), FamilleUnite::temperature));
  EXPECT_FALSE(isUniteDeLaFamille(getUnitFromString("mm"), FamilleUnite::temperature));
}

TEST(UnitLookup, SymbolsSqlTypesAndDerivedUnits) {
  EXPECT_EQ(getNomUnite(3), "deg.C");
  EXPECT_EQ(getNomUnite(32), "mm/h");
  // Codes 47 and -1 give the same "?" as the symbol of row 46. The SQL type does tell them apart:
  // char(3) for 46, nothing for 47.
  EXPECT_EQ(getNomUnite(47), "?");
  EXPECT_EQ(getNomUnite(-1), "?");
  EXPECT_EQ(getTypeSql(0), "int DEFAULT NULL");
  EXPECT_EQ(getTypeSql(46), "char(3) DEFAULT NULL");
  EXPECT_EQ(getTypeSql(47), "");

  struct Cas { int depuis, vers; };
  // Speed units map to the distance they are counted in. Units 20 and 22 share distance 40, and a
  // code that is no wind unit, such as 3 or 45, falls back to 35, the distance of unit 15.
  const Cas distances[] = {{14, 34}, {15, 35}, {16, 38}, {17, 39}, {18, 36},
                           {19, 37}, {20, 40}, {21, 41}, {22, 40}, {3, 35}, {45, 35}};
  for (const Cas& c : distances) EXPECT_EQ(getUnitDistanceFromUnit(c.depuis), c.vers) << c.depuis;
  // Each rain amount unit 26 to 29 maps to the rate unit four codes higher; the other codes tried
  // fall back to 31.
  const Cas intensites[] = {{26, 30}, {27, 31}, {28, 32}, {29, 33}, {16, 31}, {45, 31}};
  for (const Cas& c : intensites)
    EXPECT_EQ(getUnitIntensitePluieFromUnit(c.depuis), c.vers) << c.depuis;
}

TEST(UnitLookup, DecimalsPerUnit) {
  for (int code = 0; code < kNombreUnites; ++code) {
    // Zero decimals is the default, and it includes the rate units 30 to 33. That is why the rate
    // checks further down also print with an explicit number of decimals.
    int attendu = 0;
    if (code == 26) attendu = 3;
    for (int un : {1, 3, 5, 7, 8, 10, 12, 14, 16, 18, 20, 28})
      if (code == un) attendu = 1;
    EXPECT_EQ(getPrecisionFloat(code), attendu) << code;
  }
}

TEST(ErrorValue, PrintsAsTheRowsWriteIt) {
  // Floats near 10000 are 1/1024 apart, so -9999.999 is held as -9999.9990234375. One decimal or
  // none rounds that to -10000, while three decimals still show -9999.999.
  EXPECT_EQ(kValeurErreur, -9999.9990234375f);
  EXPECT_EQ(imprime(kValeurErreur, 1), "-10000.0");
  EXPECT_EQ(imprime(kValeurErreur, 0), "-10000");
  EXPECT_EQ(imprime(kValeurErreur, 3), "-9999.999");
}

// One row of the conversion table: the raw integer goes through the function and is compared as
// printed text, so a tolerance is not needed.
struct CasConversion {
  const char* nom;
  // std::function gives the different conversions one type, which lets them share a table.
  std::function<float(std::int16_t, int)> conversion;
  std::int16_t brut;
  int unite;
  std::string imprime;  // with the unit's decimals
};

TEST(Conversion, PrintedValuesInEveryUnit) {
  // auto turns the function name into a pointer. This compiles as long as the name is not
  // overloaded.
  const auto temperature = getValeurTemperature;
  const auto degre_jour = getValeurDegreJour;
  const auto humidite = getValeurHumidite;
  const auto pression = getValeurPression;
  const auto vent = getValeurVitesseVent;
  const auto et = getValeurET;
  const auto intensite = getValeurIntensitePluieCentiemes;
  // Raw values are scaled integers: 700 is 70.0 F and (70 - 32) / 1.8 = 21.1 C; 29921 is 29.921
  // inHg, times 25.4 = 760.0 mmHg; rain 252 is 0.252 inch, or 6.4 mm; rate 150 is 1.50 inch/h. In
  // c10 a half is added: 211.1 becomes 211.6 and prints 212. A zero degree-day gives 0 even in an
  // unknown unit, where 100 gives the error value. Humidity in a foreign unit gives -999, not the
  // error value.
  const CasConversion cas[] = {
      {"70 F in f10", temperature, 700, 0, "700"},
      {"70 F in f", temperature, 700, 1, "70.0"},
      {"70 F in c10 (plus half)", temperature, 700, 2, "212"},
      {"70 F in c", temperature, 700, 3, "21.1"},
      {"70 F in k10", temperature, 700, 4, "2943"},
      {"70 F in k", temperature, 700, 5, "294.3"},
      {"-40 F in c", temperature, -400, 3, "-40.0"},
      {"temperature in hpa", temperature, 700, 10, "-10000.0"},
      {"degree-day 0 in k", degre_jour, 0, 5, "0.0"},
      {"degree-day 0 in k10", degre_jour, 0, 4, "0"},
      {"degree-day 0 in unknown unit", degre_jour, 0, 45, "0"},
      {"degree-day 100 in c adds 18.3", degre_jour, 100, 3, "6.1"},
      {"degree-day 100 in f", degre_jour, 100, 1, "10.0"},
      {"degree-day 100 in f10", degre_jour, 100, 0, "100"},
      {"degree-day 100 in c10", degre_jour, 100, 2, "62"},
      {"degree-day 100 in k", degre_jour, 100, 5, "279.3"},
      {"degree-day 100 in unknown unit", degre_jour, 100, 10, "-10000.0"},
      {"humidity in %", humidite, 853, 7, "85.3"},
      {"humidity in %/10", humidite, 853, 6, "853"},
      {"humidity in hpa gives -999", humidite, 853, 10, "-999.0"},
      {"negative humidity", humidite, -5, 7, "-10000.0"},
      {"pressure in hPa", pression, 29921, 10, "1013.2"},
      {"pressure in mmHg", pression, 29921, 12, "760.0"},
      {"pressure in inHg", pression, 29921, 8, "29.9"},
      {"pressure in inHg/1000", pression, 29921, 9, "29921"},
      {"pressure in hPa/10", pression, 29921, 11, "10132"},
      {"pressure in mmHg/10", pression, 29921, 13, "7600"},
      {"pressure in km/h", pression, 29921, 16, "-10000.0"},
      {"wind 10 mph in km/h", vent, 100, 16, "16.1"},
      {"wind 10 mph in m/s", vent, 100, 18, "4.5"},
      {"wind 10 mph in kt", vent, 100, 20, "8.7"},
      {"wind 10 mph in Beaufort", vent, 100, 22, "3"},
      {"wind 10 mph in mph", vent, 100, 14, "10.0"},
      {"wind 10 mph in km/10/h", vent, 100, 17, "161"},
      {"wind in an unknown unit", vent, 100, 3, "-10000.0"},
      {"ET in inch", et, 150, 26, "0.150"},
      {"ET in mm", et, 150, 28, "3.8"},
      {"ET in inch/1000", et, 150, 27, "150"},
      {"ET in a rate unit", et, 150, 32, "-10000"},
      {"negative ET", et, -3, 28, "-10000.0"},
      {"daily rain one 0.01-inch tip in mm", et, 10, 28, "0.3"},
      {"daily rain 32 tips of 0.2 mm in mm", et, 252, 28, "6.4"},
      {"daily rain in mm/10", et, 252, 29, "64"},
      {"daily rate in mm/h", intensite, 150, 32, "38"},
      {"daily rate in inch/1000/h", intensite, 150, 31, "1500"},
      {"daily rate in an amount unit", intensite, 150, 28, "-10000.0"},
  };
  for (const CasConversion& c : cas)
    EXPECT_EQ(imprimeDansUnite(c.conversion(c.brut, c.unite), c.unite), c.imprime) << c.nom;
  // The rate units print without decimals; the values themselves:
  EXPECT_EQ(imprime(getValeurIntensitePluieCentiemes(150, 30), 3), "1.500");
  // 1.50 inch/h times 25.4 is 38.1 mm/h, which the unit's own zero decimals show as 38 in the
  // table above.
  EXPECT_EQ(imprime(getValeurIntensitePluieCentiemes(150, 32), 3), "38.100");
  EXPECT_EQ(imprime(getValeurIntensitePluieCentiemes(150, 33), 1), "381.0");
}

// The sign of the raw value decides before the unit does. The comparison can be exact because the
// constant itself comes back, not a computed result.
TEST(Conversion, PressureBelowZeroIsAnErrorInEveryUnit) {
  for (int unite = 0; unite < kNombreUnites; ++unite)
    EXPECT_EQ(getValeurPression(-1, unite), kValeurErreur) << unite;
}

// Unlike pressure, a negative speed is neither scaled nor replaced by the error value: -50 stays
// -50, not -5.0. A caller that compares with kValeurErreur does not catch it.
TEST(Conversion, NegativeWindSpeedIsReturnedUnchanged) {
  for (int unite = 0; unite < kNombreUnites; ++unite)
    EXPECT_EQ(getValeurVitesseVent(-50, unite), -50.0f) << unite;
}

TEST(Beaufort, StrictThresholdsInKnots) {
  struct Cas { float noeuds; float force; };
  // Each threshold belongs to the higher force: 4.0 knots is force 2, and the float just below it,
  // built by nextafter, is still force 1. Above 64 knots the force stays at 12.
  const Cas cas[] = {{0.0f, 0}, {0.99f, 0}, {1.0f, 1}, {std::nextafter(4.0f, 0.0f), 1},
                     {4.0f, 2}, {10.99f, 3}, {11.0f, 4}, {33.9f, 7}, {63.99f, 11},
                     {64.0f, 12}, {200.0f, 12}};
  for (const Cas& c : cas) EXPECT_EQ(getForceBeaufort(c.noeuds), c.force) << c.noeuds;
}

// The raw run is in tenths of a mile: 123 is 12.3 miles, times 1.609344 = 19.79 km. Unit 35 shows
// the raw tenths unscaled.
TEST(Conversion, WindRunInEveryDistanceUnit) {
  EXPECT_EQ(imprime(getValeurDistanceVent(123, 38), 2), "19.79");
  EXPECT_EQ(imprime(getValeurDistanceVent(123, 40), 2), "10.69");
  EXPECT_EQ(imprime(getValeurDistanceVent(123, 36), 2), "19794.93");
  EXPECT_EQ(imprime(getValeurDistanceVent(123, 35), 0), "123");
  EXPECT_EQ(imprime(getValeurDistanceVent(123, 34), 1), "12.3");
  EXPECT_EQ(getValeurDistanceVent(-1, 38), kValeurErreur);
  // 16 is a speed unit, so it is refused here although it does describe wind.
  EXPECT_EQ(getValeurDistanceVent(123, 16), kValeurErreur);
}

TEST(Conversion, RainByCollectorType) {
  // The top four bits of motif name the collector and the lower twelve count the tips.
  struct Cas { std::uint16_t motif; int unite; std::string imprime; };
  // Ten tips (0x00A) are worth 0.100 inch with collector 0x1000 and 1.000 inch with 0x0000. With
  // 0x2000, 0x020 is 32 tips of 0.2 mm, so 6.4 mm. Collectors 0x3000 and 0x6000 give the error
  // value in a rain unit.
  const Cas cas[] = {
      {0x100A, 26, "0.100"}, {0x100A, 27, "100"},  {0x100A, 28, "2.5"},  {0x100A, 29, "25"},
      {0x000A, 26, "1.000"}, {0x000A, 28, "25.4"}, {0x000A, 27, "1000"},
      {0x2020, 28, "6.4"},   {0x2020, 26, "0.252"}, {0x2020, 29, "64"},
      {0x100A, 45, "10"},    // 1 tip counts 1 in a unit that is not a rain unit
      {0x300A, 28, "-10000.0"}, {0x600A, 26, "-9999.999"},
  };
  for (const Cas& c : cas)
    EXPECT_EQ(imprimeDansUnite(getValeurPluie(c.motif, c.unite), c.unite), c.imprime)
        << std::hex << c.motif << std::dec << " unit " << c.unite;
  // Rate units take the factors of the amount units.
  EXPECT_EQ(getValeurPluie(0x2005, 32), getValeurPluie(0x2005, 28));
  EXPECT_EQ(getValeurPluie(0x1005, 31), getValeurPluie(0x1005, 27));
}

// Only the collector bits of the rain field are borrowed, and only when the rate has none: 5 with
// 0x1003 gives 0x1005, and the 3 tips of the rain field are dropped.
TEST(RealArchives, RecordRainRateTakesTheCollectorOfTheRainField) {
  struct Cas { std::uint16_t taux, pluie, attendu; };
  const Cas cas[] = {
      {5, 0x2000, 0x2005},        // 0.2 mm station, rate without collector bits
      {5, 0x1003, 0x1005},        // 0.01 inch station
      {0x1005, 0x2000, 0x1005},   // the rate's own collector bits win
      {0, 0x2000, 0x2000},
  };
  for (const Cas& c : cas) EXPECT_EQ(motifIntensiteAvecCollecteur(c.taux, c.pluie), c.attendu);
  // Five tips of 0.2 mm make 1.0 mm/h. Without the borrowed bits the same 5 would count as tips of
  // 0.1 inch and give 12.7.
  EXPECT_EQ(imprime(getValeurPluie(motifIntensiteAvecCollecteur(5, 0x2000), 32), 1), "1.0");
}

// Both ends of the 16-bit range occur as markers: a no-data record holds -32768 as its temperature
// and 32767 as its low. Their direct neighbours must still count as readings.
TEST(RealArchives, BothTemperatureSentinelsMeanNoData) {
  EXPECT_TRUE(isTemperatureAbsente(-32768));
  EXPECT_TRUE(isTemperatureAbsente(32767));
  for (int r : {-32767, -400, 0, 700, 32766}) EXPECT_FALSE(isTemperatureAbsente(static_cast<std::int16_t>(r))) << r;
}

// Codes run clockwise from north in steps of 22.5 degrees, so 9 is 202.5 degrees. French writes O
// for west, and a code outside 0 to 15 gives an empty name.
TEST(Directions, NamesByLocale) {
  EXPECT_EQ(getNomDirection(9, 'e'), "SSW");
  EXPECT_EQ(getNomDirection(9, 'f'), "SSO");
  EXPECT_EQ(getNomDirection(12, 'f'), "O");
  EXPECT_EQ(getNomDirection(15, 'e'), "NNW");
  EXPECT_EQ(getNomDirection(0, 'f'), "N");
  EXPECT_EQ(getNomDirection(16, 'e'), "");
  EXPECT_EQ(getNomDirection(-1, 'f'), "");
}

}  // namespace
}  // namespace brumex
