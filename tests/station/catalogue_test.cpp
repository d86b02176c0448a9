// Tests of the parameter catalogue: the exact table texts, the column
// selection passes, the name lookups and the entries with a time of extreme.
#include "station/catalogue.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "run/run_settings.h"

namespace brumex {
namespace {

// Looks an entry up by name in one table of the catalogue. The returned reference points into c,
// so c must live as long as the result is used; a temporary catalogue is fine only within a single
// expression.
const Parametre& entree(const Catalogue& c, std::string_view table, std::string_view nom) {
  // Generic over the table's type, so the same search serves the four tables. The first match
  // wins, and null means that no entry has the name.
  auto cherche = [nom](const auto& t) -> const Parametre* {
    for (const Parametre& p : t) {
      if (p.nom == nom) return &p;
    }
    return nullptr;
  };
  // Every text other than res1, res2 and res3 falls through to wdata, so a misspelt table name is
  // searched there and shows up as a missing entry.
  const Parametre* p = table == "res1"   ? cherche(c.res1)
                       : table == "res2" ? cherche(c.res2)
                       : table == "res3" ? cherche(c.res3)
                                         : cherche(c.wdata);
  // EXPECT rather than ASSERT, because the fatal assertions of GoogleTest return without a value
  // and cannot be used in a function that returns one.
  EXPECT_NE(p, nullptr) << table << " " << nom;
  // Stands in for an entry that was not found, so that the caller compares against empty fields
  // after the failure instead of following a null pointer. It is static because a reference to it
  // leaves the function.
  static const Parametre vide{};
  return p ? *p : vide;
}

// Compares the texts character for character, misspellings and final blank included, so correcting
// a text in the tables fails here. Rows are reached by position: a row inserted or moved in a
// table shifts the indices used in these tests.
TEST(CatalogueTables, TextsKeepTheirTypingErrorsAndTrailingBlank) {
  EXPECT_EQ(mes_parametres_res1[3].nom_long_fr, "Temperature moyenne sous abri ");
  EXPECT_EQ(mes_parametres_res1[27].nom_long_fr, "Total des precipitions quotidiennes");
  EXPECT_EQ(mes_parametres_res1[28].nom_long_fr, "Intensite de precipition maximale");
  EXPECT_EQ(mes_parametres_res1[23].nom_long_fr, "Course du vent ?");
  EXPECT_EQ(mes_parametres_res2[5].nom_long_en, "Evapo-Transparation");
  EXPECT_EQ(mes_parametres_res1[18].nom_long_en, "high barometer");
  EXPECT_EQ(mes_parametres_wdata[16].nom, "hisolarRad");
  EXPECT_EQ(mes_parametres_wdata[21].nom_long_en, "extraRad code");
}

// Checks where each column gets its sensor and its unit: rows of res1 are found by name, those of
// the other tables by index. A source of SourceUnite::fixe goes with a unit that no setting
// changes, while the other sources name the setting to follow.
TEST(CatalogueTables, SensorsAndFixedUnitsFollowTheirRows) {
  struct Cas { std::string_view nom; int capteur; SourceUnite source; int unite_fixe; };
  const std::vector<Cas> res1 = {
      {"dataSpan", kSansCapteur, SourceUnite::fixe, kUniteSansUnite},
      {"hiInTemp", 1, SourceUnite::temperature, kUniteCelsius},
      {"dailyWindRunTotal", 6, SourceUnite::vent_distance, kUniteKm},
      {"hi10MinDir", 7, SourceUnite::vent_direction, kUniteSecteur},
      {"hiRainRate_Q", 2, SourceUnite::intensite_pluie, kUniteMmParHeure},
      {"hiUV_Q", 9, SourceUnite::fixe, kUniteFixeIndiceUv},
  };
  for (const Cas& c : res1) {
    // Without this flag, a name absent from the table would run no comparison at all and the case
    // would pass unnoticed.
    bool trouve = false;
    for (const DefinitionParametre& d : mes_parametres_res1) {
      // The loop goes on after a match, so a second row of the same name would have to satisfy the
      // same expectations.
      if (d.nom != c.nom) continue;
      trouve = true;
      EXPECT_EQ(d.capteur, c.capteur) << c.nom;
      EXPECT_EQ(d.source, c.source) << c.nom;
      EXPECT_EQ(d.unite_fixe, c.unite_fixe) << c.nom;
    }
    EXPECT_TRUE(trouve) << c.nom;
  }
  EXPECT_EQ(mes_parametres_res2[3].unite_fixe, kUniteFixeInconnue);  // dailySolarEnergy "?"
  EXPECT_EQ(mes_parametres_res2[4].unite_fixe, kUniteFixeMinutes);
  EXPECT_EQ(mes_parametres_res2[5].source, SourceUnite::precipitation);  // ET in the rain unit
  EXPECT_EQ(mes_parametres_wdata[15].unite_fixe, kUniteFixeWm2);
  EXPECT_EQ(mes_parametres_wdata[55].capteur, 45);
  EXPECT_EQ(mes_parametres_wdata[21].capteur, kSansCapteur);
}

// One selection scenario: regle changes a default configuration, then attendu gives, for some
// columns of the table, whether they end up included. Columns left out of attendu are not checked.
struct CasSelection {
  std::string nom_cas;
  std::function<void(ConfigTraitement&)> regle;
  std::string table;
  std::vector<std::pair<std::string, bool>> attendu;
};

// The cases fix the order of the passes. Sensors decide first, exclusion then removes names, and
// an inclusion list finally replaces the result: with "/hiOutTemp/" and capteur_present[0] false,
// hiOutTemp is included all the same while hiInTemp, unnamed, is dropped although its sensor was
// left alone. Entries that are never columns, such as packedTime, resist even an inclusion list.
TEST(ColumnSelection, SensorsExclusionThenInclusionDecide) {
  const std::vector<CasSelection> cas = {
      {"defaults follow the sensor settings",
       [](ConfigTraitement&) {}, "res1",
       {{"hiOutTemp", true}, {"hiUV_Q", true}, {"dataSpan", false}}},
      {"defaults leave soil and leaf sensors out",
       [](ConfigTraitement&) {}, "wdata",
       {{"outsideTemp", true}, {"forecast", true}, {"leafTemp1", false}, {"soilMoisture6", false},
        {"packedTime", false}, {"extraRad", false}}},
      {"inclusion names a parameter whose sensor is absent",
       [](ConfigTraitement& c) { c.capteur_present[0] = false; c.parametres_resume1 = "/hiOutTemp/"; },
       "res1", {{"hiOutTemp", true}, {"lowOutTemp", false}, {"hiInTemp", false}}},
      {"inclusion drops the first entry when it is not named",
       [](ConfigTraitement& c) { c.parametres_resume2 = "/hiSolar/"; },
       "res2", {{"todaysWeather", false}, {"hiSolar", true}, {"numWindPackets", false}}},
      {"inclusion comes after exclusion",
       [](ConfigTraitement& c) {
         // hiOutTemp stands in both lists and is expected to be included, which would fail if
         // exclusion ran last; avgOutTemp is in neither and is left out by the inclusion list.
         c.exclus_resume1 = "/hiOutTemp/";
         c.parametres_resume1 = "/hiOutTemp/lowOutTemp/";
       },
       "res1", {{"hiOutTemp", true}, {"lowOutTemp", true}, {"avgOutTemp", false}}},
      {"exclusion alone",
       [](ConfigTraitement& c) { c.exclus_resume3 = "/RR_0606/RR_0024/"; },
       "res3", {{"RR_0606", false}, {"RR_0024", false}, {"Tx_0606", true}}},
      {"a list of two characters counts as none",
       [](ConfigTraitement& c) { c.parametres_resume1 = "//"; c.exclus_resume1 = "//"; },
       "res1", {{"hiOutTemp", true}, {"dailyUVDose", true}}},
      {"the never-column entries stay out even when named",
       [](ConfigTraitement& c) { c.parametres_wdata = "/extraRad/outsideTemp/packedTime/"; },
       "wdata", {{"extraRad", false}, {"packedTime", false}, {"outsideTemp", true}, {"rain", false}}},
      {"dataSpan stays out when named",
       [](ConfigTraitement& c) { c.parametres_resume1 = "/dataSpan/hiBar/"; },
       "res1", {{"dataSpan", false}, {"hiBar", true}}},
      {"a name is matched whole, between slashes",
       [](ConfigTraitement& c) { c.parametres_wdata = "/rain/hiUV"; },
       "wdata", {{"rain", true}, {"hiRainRate", false}, {"hiUV", false}, {"UV", false}}},
      {"a sensor set present brings its columns",
       [](ConfigTraitement& c) { c.capteur_present[20] = true; },
       "wdata", {{"soilTemp1", true}, {"soilTemp2", false}}},
      {"user names do not change what the lists name",
       [](ConfigTraitement& c) { c.parametres_resume1 = "/Tmax/"; },
       "res1", {{"hiOutTemp", false}}},
  };
  for (const CasSelection& c : cas) {
    // Configuration and catalogue are rebuilt for each case, since the selection writes its result
    // into the catalogue entries.
    ConfigTraitement cfg;
    // The rule must run before reglagesCatalogue, which derives the selection settings from cfg.
    c.regle(cfg);
    Catalogue cat = creeCatalogue();
    // Set in all the cases but decisive in the last: the list "/Tmax/" matches no table name, so
    // hiOutTemp is dropped although Tmax is its user name.
    cat.res1[1].nom_utilisateur = "Tmax";
    selectionneColonnes(cat, reglagesCatalogue(cfg));
    for (const auto& [nom, inclus] : c.attendu) {
      EXPECT_EQ(entree(cat, c.table, nom).inclus, inclus) << c.nom_cas << ": " << nom;
    }
  }
}

// Each setting gets a different code, so a column that took its unit from the wrong setting would
// show a wrong number. For example hiRainRate_Q must give 30, the intensity code, and not 26, the
// rain code.
TEST(ColumnSelection, UnitsComeFromTheirSettings) {
  ConfigTraitement cfg;
  cfg.unite_temperature = 1;
  cfg.unite_humidite = 6;
  cfg.unite_pression = 8;
  cfg.unite_vent_force = 18;
  cfg.unite_vent_distance = 36;
  cfg.unite_vent_direction = 25;
  cfg.unite_precipitation = 26;
  cfg.unite_intensite_pluie = 30;
  Catalogue cat = creeCatalogue();
  selectionneColonnes(cat, reglagesCatalogue(cfg));
  EXPECT_EQ(entree(cat, "res1", "hiOutTemp").unite, 1);
  EXPECT_EQ(entree(cat, "res1", "hiOutHum").unite, 6);
  EXPECT_EQ(entree(cat, "res1", "avgBar").unite, 8);
  EXPECT_EQ(entree(cat, "res1", "hiSpeed").unite, 18);
  EXPECT_EQ(entree(cat, "res1", "dailyWindRunTotal").unite, 36);
  EXPECT_EQ(entree(cat, "res1", "dirHiSpeed").unite, 25);
  EXPECT_EQ(entree(cat, "res1", "dailyRainTotal").unite, 26);
  EXPECT_EQ(entree(cat, "res1", "hiRainRate_Q").unite, 30);
  // The UV index has a fixed unit, which stays the same whatever the settings above.
  EXPECT_EQ(entree(cat, "res1", "hiUV_Q").unite, kUniteFixeIndiceUv);
  // Evapotranspiration is a depth of water and follows the rain setting, 26; the degree days on
  // the next line follow the temperature setting, 1.
  EXPECT_EQ(entree(cat, "res2", "dailyETTotal").unite, 26);
  EXPECT_EQ(entree(cat, "res2", "integratedCoolDD65").unite, 1);
  EXPECT_EQ(entree(cat, "res3", "RR_0024").unite, 26);
  EXPECT_EQ(entree(cat, "wdata", "hiRainRate").unite, 30);
  EXPECT_EQ(entree(cat, "wdata", "solarRad").unite, kUniteFixeWm2);
  // A new catalogue starts again from the tables: nothing is shared between runs.
  EXPECT_EQ(entree(creeCatalogue(), "res1", "hiOutTemp").unite, kUniteCelsius);
}

// The locale 'f' gives the French texts, and 'e' as well as the unknown 'x' give the English ones.
// A user name replaces the short name only, and only when avec is true; an entry without one keeps
// its table name, as lowOutTemp does.
TEST(ParameterNames, ShortAndLongNamesByLocaleAndUserName) {
  Catalogue cat = creeCatalogue();
  cat.res1[1].nom_utilisateur = "Tmax";
  const Parametre& hi = cat.res1[1];
  const Parametre& lo = cat.res1[2];
  // The cases point into cat, so its tables must not be changed or destroyed before the loop below
  // ends.
  struct Cas { const Parametre* p; char locale; bool avec; std::string court, long_; };
  const std::vector<Cas> cas = {
      {&hi, 'f', false, "TabriMax", "Temperature maximale sous abri"},
      {&hi, 'e', false, "hiOutTemp", "High outside temperature"},
      {&hi, 'x', false, "hiOutTemp", "High outside temperature"},
      {&hi, 'f', true, "Tmax", "Temperature maximale sous abri"},
      {&hi, 'e', true, "Tmax", "High outside temperature"},
      {&lo, 'f', true, "TabriMin", "Temperature minimale sous abri"},
      {&lo, 'e', true, "lowOutTemp", "Low outside temperature"},
  };
  for (const Cas& c : cas) {
    EXPECT_EQ(getNomCourtDuParametre(*c.p, c.locale, c.avec), c.court) << c.p->nom << c.locale;
    EXPECT_EQ(getNomLongDuParametre(*c.p, c.locale), c.long_) << c.p->nom << c.locale;
  }
}

// Proves the exact set without listing every refused code: the count over the range equals the
// size of vrais, and each code of vrais is accepted, so no other code from -1 to 1099 can be.
TEST(DailyValuesWithATime, ExactlyTheDailyExtremesWithATimeSlot) {
  const std::vector<int> vrais = {1,    2,    4,    5,    7,    8,    10,   11,   13,   14,  16,
                                  17,   18,   19,   21,   24,   28,   30,   1002, 1006, 1007, 1009,
                                  1010, 1011, 1012, 1015, 1016, 100,  101,  103,  104};
  int nombre_vrais = 0;
  // The range starts below zero and ends past 1016, the largest accepted code, to catch stray
  // acceptances between the groups.
  for (int code = -1; code < 1100; ++code) {
    if (isParamQuotAvecHeure(code)) ++nombre_vrais;
  }
  // vrais must hold no duplicate, as a repeated code would raise its size above the number
  // counted.
  EXPECT_EQ(nombre_vrais, static_cast<int>(vrais.size()));
  for (int code : vrais) EXPECT_TRUE(isParamQuotAvecHeure(code)) << code;
  // Refused codes chosen next to accepted ones, such as 3 between 2 and 4 or 1014 between 1012 and
  // 1015; they name the culprit when the count above is wrong.
  for (int code : {0, 3, 29, 1014, 102, 105, 1000, 1017, 31}) {
    EXPECT_FALSE(isParamQuotAvecHeure(code)) << code;
  }
}

}  // namespace
}  // namespace brumex
