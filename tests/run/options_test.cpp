// The command-line pass: fields set by each option, the immediate options,
// the help on an invalid command line, and the refused station identifiers.
#include "run/options.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace brumex {
namespace {

// Runs whole command lines through litOptions and its neighbours and checks settings, messages and
// status together. Most tests build a Passe, which adds the program name, runs the pass once in
// its constructor and keeps both output streams for inspection. The parameterised suites each pair
// a struct of inputs and expected results with one test body, so a new case is usually one more
// line in a table. Tests that need settings made before the pass build the console and the
// configuration by hand instead. Separate tests cover the two functions that look at the arguments
// by themselves: the scan for immediate options and the choice of configuration file.
struct Passe {
  std::ostringstream sortie, erreur;
  Console console{sortie, erreur};
  ConfigTraitement cfg;
  BilanEtape issue{Suite::continuer, 0};

  // Takes the options by value because the program name is inserted in front of them.
  explicit Passe(std::vector<std::string> options) {
    options.insert(options.begin(), "brumex");
    issue = litOptions(options, cfg, console);
  }
  // Looks for the title line of the help. The batch form of the help contains the same text after
  // its "@rem", so a test that wants the plain help must also check that "@rem" is absent.
  bool aideAffichee() const { return sortie.str().find("| Brumex 1.2 |") != std::string::npos; }
};

// One accepted command line. The name ends up in the gtest test name, so it must be unique in its
// table and made of letters and digits; verifie is run on the settings after the pass.
struct CasValide {
  const char* nom;
  std::vector<std::string> options;
  std::function<bool(const ConfigTraitement&)> verifie;
};

class OptionValueIsRead : public ::testing::TestWithParam<CasValide> {};

// A valid line must leave both streams empty as well as set its field, so a stray warning fails
// the case too.
TEST_P(OptionValueIsRead, IntoItsField) {
  Passe p(GetParam().options);
  EXPECT_EQ(p.issue.suite, Suite::continuer) << p.sortie.str() << p.erreur.str();
  EXPECT_TRUE(GetParam().verifie(p.cfg));
  EXPECT_TRUE(p.sortie.str().empty());
  EXPECT_TRUE(p.erreur.str().empty());
}

// The interval cases show how numbers are read: "15min" stops at the first non-digit and gives 15,
// "abc" gives 0, and twenty nines give INT_MAX instead of wrapping round to a value that might
// look allowed. The 19-character date is cut to its first 15. In ConfValueSkipped, "-to" is the
// value of -conf, so the format stays csv and "-export" is read as an option. A wind or rain unit
// sets two fields at once, the second one for distance or rate.
INSTANTIATE_TEST_SUITE_P(
    Options, OptionValueIsRead,
    ::testing::Values(
        CasValide{"FormatAnyCase", {"-to", "Html"}, [](auto& c) { return c.format_export == FormatExport::html; }},
        CasValide{"FormatJson", {"-to", "json"}, [](auto& c) { return c.format_export == FormatExport::json; }},
        CasValide{"KindLowerCase", {"-export", "lastforecast"}, [](auto& c) { return c.type_export == TypeExport::last_forecast; }},
        CasValide{"KindMixedCase", {"-export", "LastForecast"}, [](auto& c) { return c.type_export == TypeExport::last_forecast; }},
        CasValide{"KindClimatic", {"-export", "climatic"}, [](auto& c) { return c.type_export == TypeExport::climatic; }},
        CasValide{"KindClimato", {"-export", "CLIMATO"}, [](auto& c) { return c.type_export == TypeExport::climato; }},
        CasValide{"KindResume123", {"-export", "RESUME123"}, [](auto& c) { return c.type_export == TypeExport::resume123; }},
        CasValide{"NoKindNoFormatGivesWdataCsv", {"-d1", "201710"},
                  [](auto& c) { return c.type_export == TypeExport::wdata && c.format_export == FormatExport::csv; }},
        CasValide{"LastValueWins", {"-to", "sql", "-to", "xml"}, [](auto& c) { return c.format_export == FormatExport::xml; }},
        CasValide{"IntervalLeadingDigits", {"-intervalWdata", "15min"}, [](auto& c) { return c.intervalle_wdata == 15; }},
        CasValide{"IntervalWithoutDigits", {"-intervalWdata", "abc"}, [](auto& c) { return c.intervalle_wdata == 0; }},
        CasValide{"IntervalTooLargeStaysRefusable", {"-intervalWdata", "99999999999999999999"},
                  [](auto& c) { return c.intervalle_wdata == INT_MAX; }},
        CasValide{"TemperatureUnitAnyCase", {"-Tunit", "F10"}, [](auto& c) { return c.unite_temperature == 0; }},
        CasValide{"WindUnitCarriesDistance", {"-Vunit", "kt"},
                  [](auto& c) { return c.unite_vent_force == 20 && c.unite_vent_distance == 40; }},
        CasValide{"RainUnitCarriesRate", {"-Runit", "inch"},
                  [](auto& c) { return c.unite_precipitation == 26 && c.unite_intensite_pluie == 30; }},
        CasValide{"HumidityAndDirection", {"-Uunit", "u10", "-Dunit", "degre"},
                  [](auto& c) { return c.unite_humidite == 6 && c.unite_vent_direction == 25; }},
        CasValide{"DatesStoredUnchanged", {"-d1", "201710", "-d2", "20171015"},
                  [](auto& c) { return c.date_debut == "201710" && c.date_fin == "20171015"; }},
        CasValide{"OverlongDateCutToField", {"-d1", "2017101500001234567"},
                  [](auto& c) { return c.date_debut == "201710150000123"; }},
        CasValide{"DecimalComma", {"-decimale", "Virgule"}, [](auto& c) { return c.csv_virgule_decimale; }},
        CasValide{"DecimalPointOverridesConfiguration", {"-decimale", "virgule", "-decimale", "point"},
                  [](auto& c) { return !c.csv_virgule_decimale; }},
        CasValide{"ConfirmNonIsAutomatic", {"-confirm", "NON"}, [](auto& c) { return c.mode_automatique; }},
        CasValide{"ConfirmOuiAsks", {"-confirm", "oui"}, [](auto& c) { return !c.mode_automatique; }},
        CasValide{"HeureMinMaxNon", {"-heureMinMax", "non"}, [](auto& c) { return !c.heure_extremes; }},
        CasValide{"FtpYes", {"-ftp", "Yes"}, [](auto& c) { return c.ftp; }},
        CasValide{"LocaleFirstLetterLowered", {"-locale", "EN"}, [](auto& c) { return c.locale == 'e'; }},
        CasValide{"EmptyLocaleKeepsLocale", {"-locale", ""}, [](auto& c) { return c.locale == 'f'; }},
        CasValide{"ConfValueSkipped", {"-conf", "-to", "-export", "resume1"},
                  [](auto& c) { return c.type_export == TypeExport::resume1 && c.format_export == FormatExport::csv; }}),
    [](const auto& cas) { return std::string(cas.param.nom); });

TEST(OptionPass, FtpNonOverridesConfiguration) {
  ConfigTraitement cfg;
  // Set before the pass, as a configuration file could have done. Starting from true, only a real
  // write by "-ftp non" can make the final check pass.
  cfg.ftp = true;
  std::ostringstream sortie, erreur;
  Console console{sortie, erreur};
  EXPECT_EQ(litOptions({"brumex", "-ftp", "non"}, cfg, console).suite, Suite::continuer);
  EXPECT_FALSE(cfg.ftp);
}

TEST(OptionPass, PassClearsStationFlagOfAnEarlierSetting) {
  ConfigTraitement cfg;
  // The line below has no -id, so the flag can only become false if the pass resets it.
  cfg.avec_id_station = true;
  std::ostringstream sortie, erreur;
  Console console{sortie, erreur};
  EXPECT_EQ(litOptions({"brumex", "-to", "csv"}, cfg, console).suite, Suite::continuer);
  EXPECT_FALSE(cfg.avec_id_station);
}

// One refused command line together with the complete error text it must give.
struct CasAide {
  const char* nom;
  std::vector<std::string> options;
  std::string erreur;  // every message of the pass, in order
};

class InvalidCommandLine : public ::testing::TestWithParam<CasAide> {};

TEST_P(InvalidCommandLine, NamesTheCulpritThenHelpAndStatusMinusOne) {
  Passe p(GetParam().options);
  EXPECT_EQ(p.issue.suite, Suite::terminer);
  EXPECT_EQ(p.issue.statut, -1);
  EXPECT_TRUE(p.aideAffichee());
  // Rules out the batch help, which aideAffichee would accept as well.
  EXPECT_EQ(p.sortie.str().find("@rem"), std::string::npos);
  // The whole stream is compared, so a missing, extra or misplaced message fails the case.
  EXPECT_EQ(p.erreur.str(), GetParam().erreur);
}

// Stops after the opening quote: each case adds the argument and then the closing "'.\n\n".
const std::string kInconnu = "\nWarning: argument inconnu '";

// The pass goes on after a fault, so one run reports them all. In "-to -export resume1", -to takes
// "-export" as its value and refuses it, which leaves "resume1" alone as an unknown argument: two
// messages. In "-TO csv" the first word is no option and takes no value, so both words are
// reported. The decimal mark is given as a word, which is why "," itself is refused.
INSTANTIATE_TEST_SUITE_P(
    Options, InvalidCommandLine,
    ::testing::Values(
        CasAide{"UnknownFormat", {"-to", "pdf"}, "Erreur : valeur 'pdf' inconnue pour l'option -to\n"},
        CasAide{"UnknownKind", {"-export", "resume4"}, "Erreur : valeur 'resume4' inconnue pour l'option -export\n"},
        CasAide{"UnknownDecimalMark", {"-decimale", ","}, "Erreur : valeur ',' inconnue pour l'option -decimale\n"},
        CasAide{"OptionAsValueIsNotAnOption", {"-to", "-export", "resume1"},
                "Erreur : valeur '-export' inconnue pour l'option -to\n" + kInconnu + "resume1'.\n\n"},
        CasAide{"ValueMissingAtEnd", {"-to", "csv", "-d1"}, "Erreur : l'option -d1 attend une valeur\n"},
        CasAide{"ConfWithoutValue", {"-conf"}, "Erreur : l'option -conf attend une valeur\n"},
        CasAide{"EveryFaultIsNamed", {"-to", "pdf", "-x", "-export", "hourly"},
                "Erreur : valeur 'pdf' inconnue pour l'option -to\n" + kInconnu + "-x'.\n\n" +
                    "Erreur : valeur 'hourly' inconnue pour l'option -export\n"},
        CasAide{"UnknownArgumentAfterValidOnes", {"-to", "csv", "-export", "resume1", "-x"}, kInconnu + "-x'.\n\n"},
        CasAide{"OptionNamesAreCaseSensitive", {"-TO", "csv"}, kInconnu + "-TO'.\n\n" + kInconnu + "csv'.\n\n"}),
    [](const auto& cas) { return std::string(cas.param.nom); });

// One refused unit with its exact message, which lists the units of that option's family.
struct CasUnite {
  const char* nom;
  std::vector<std::string> options;
  std::string erreur;
};

class UnknownUnit : public ::testing::TestWithParam<CasUnite> {};

// A unit outside the option's family would write the error value in every
// row: the run stops at once, without the help text.
TEST_P(UnknownUnit, StopsWithTheFamilyList) {
  Passe p(GetParam().options);
  EXPECT_EQ(p.issue.suite, Suite::terminer);
  EXPECT_EQ(p.issue.statut, -1);
  // Empty output shows that the help was not printed, unlike after an unknown format or kind.
  EXPECT_TRUE(p.sortie.str().empty());
  EXPECT_EQ(p.erreur.str(), GetParam().erreur);
}

// "mm" is a rain unit and still refused for -Tunit: a value is looked up in its option's own
// family. The empty value is refused in the same way. In the millibar case a valid -export follows
// the bad unit, and the single message is still the whole error text.
INSTANTIATE_TEST_SUITE_P(
    Options, UnknownUnit,
    ::testing::Values(
        CasUnite{"Temperature", {"-Tunit", "celsius"},
                 "Erreur : unite 'celsius' inconnue pour -Tunit (unites possibles : C, F, K, C10, F10, K10)\n"},
        CasUnite{"PressureInMillibars", {"-to", "csv", "-Punit", "mbar", "-export", "wdata"},
                 "Erreur : unite 'mbar' inconnue pour -Punit (unites possibles : hpa, mmHg, inHg, hpa10, mmHg10, "
                 "inHg1000)\n"},
        CasUnite{"UnitOfAnotherFamily", {"-Tunit", "mm"},
                 "Erreur : unite 'mm' inconnue pour -Tunit (unites possibles : C, F, K, C10, F10, K10)\n"},
        CasUnite{"Empty", {"-Uunit", ""}, "Erreur : unite '' inconnue pour -Uunit (unites possibles : U, U10)\n"},
        CasUnite{"WindSpeed", {"-Vunit", "knots"},
                 "Erreur : unite 'knots' inconnue pour -Vunit (unites possibles : kmph, mps, Kt, Mph, Bft, kmph10, "
                 "mps10, Kt10, Mph10)\n"},
        CasUnite{"WindDirection", {"-Dunit", "deg"},
                 "Erreur : unite 'deg' inconnue pour -Dunit (unites possibles : secteur, degre, indice)\n"},
        CasUnite{"Rain", {"-Runit", "cm"},
                 "Erreur : unite 'cm' inconnue pour -Runit (unites possibles : mm, inch, mm10, inch1000)\n"}),
    [](const auto& cas) { return std::string(cas.param.nom); });

// Fourteen letters are cut to ten and the run goes on with the shortened identifier, its flag set.
// The limit is inclusive: exactly ten characters pass without a warning.
TEST(StationIdentifierTooLong, IsCutWithAWarning) {
  Passe p({"-id", "ABCDEFGHIJKLMN"});
  EXPECT_EQ(p.issue.suite, Suite::continuer);
  EXPECT_EQ(p.cfg.id_station, "ABCDEFGHIJ");
  EXPECT_TRUE(p.cfg.avec_id_station);
  EXPECT_EQ(p.erreur.str(),
            "Attention : identifiant de station 'ABCDEFGHIJKLMN' trop long (10 caracteres au plus), coupe en "
            "'ABCDEFGHIJ'\n");
  Passe q({"-id", "ABCDEFGHIJ"});
  EXPECT_TRUE(q.erreur.str().empty());
}

// Ten characters, not ten bytes: a character of two, three or four bytes
// is kept whole or left out whole, never cut (a lone byte would end up in
// the file names).
TEST(StationIdentifierTooLong, IsCutBetweenTwoCharacters) {
  struct Cas {
    const char* identifiant;
    const char* coupe;
    bool averti;
  };
  // Lengths in characters and in bytes differ here. "Besançon-V" is ten characters but eleven
  // bytes. Ten two-byte letters take twenty bytes and still pass uncut, without a warning. Nine
  // letters and two euro signs make eleven characters, so the second sign goes whole and twelve
  // bytes remain. Eleven four-byte characters lose the last one, from 44 bytes to 40.
  for (const Cas& c : {Cas{"Besan\u00e7on-Ville", "Besan\u00e7on-V", true},
                       Cas{"\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9", "\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9", false},
                       Cas{"\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9", "\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9", true},
                       Cas{"ABCDEFGHI\u20ac\u20ac", "ABCDEFGHI\u20ac", true},
                       Cas{"\U0001F327\U0001F327\U0001F327\U0001F327\U0001F327\U0001F327\U0001F327\U0001F327\U0001F327\U0001F327\U0001F327",
                           "\U0001F327\U0001F327\U0001F327\U0001F327\U0001F327\U0001F327\U0001F327\U0001F327\U0001F327\U0001F327", true}}) {
    SCOPED_TRACE(c.identifiant);
    Passe p({"-id", c.identifiant});
    EXPECT_EQ(p.issue.suite, Suite::continuer) << p.erreur.str();
    EXPECT_EQ(p.cfg.id_station, c.coupe);
    // The cutting function is also called directly, and must agree with what the pass stored.
    EXPECT_EQ(coupeIdStation(c.identifiant), c.coupe);
    EXPECT_EQ(p.erreur.str().empty(), !c.averti) << p.erreur.str();
  }
}

TEST(StationIdentifierNotUtf8, IsRefusedWithItsBytesShown) {
  // Each string breaks UTF-8 in its own way: a lead byte followed by a plain letter, a sequence
  // cut off by the end of the text, an overlong form, a surrogate, a code point above U+10FFFF,
  // and a byte that UTF-8 never uses.
  for (const char* id : {"Besan\xe7on", "a\xc3", "\xc0\xaf", "\xed\xa0\x80x", "\xf4\x90\x80\x80", "\xff"}) {
    Passe p({"-id", id});
    EXPECT_EQ(p.issue.suite, Suite::terminer) << id;
    EXPECT_EQ(p.issue.statut, -1);
    EXPECT_NE(p.erreur.str().find("' refuse : ce n'est pas un texte UTF-8 valide.\nArret du programme!\n"),
              std::string::npos)
        << p.erreur.str();
    // The message must be pure ASCII, so the refused bytes may not be echoed raw. The cast matters
    // where char is signed: a byte such as 0xE7 would be negative there and pass the comparison.
    for (const char c : p.erreur.str()) EXPECT_LT(static_cast<unsigned char>(c), 0x80) << p.erreur.str();
  }
  Passe p({"-id", "Besan\xe7on"});
  EXPECT_EQ(p.erreur.str(), "Identifiant de station 'Besan\\xE7on' refuse : ce n'est pas un texte UTF-8 valide.\n"
                            "Arret du programme!\n");
}

// In a CSV result the separator inside the identifier would shift every
// field after it; the other formats, and the ClimatIC sheet (no station
// field, its own comma), take it.
TEST(StationIdentifierWithTheCsvSeparator, IsRefusedInCsvOnly) {
  struct Cas {
    std::vector<std::string> options;
    std::string separateur;
    bool refuse;
  };
  // The check depends on the format that finally holds: with "-to sql -to csv" the last one wins
  // and the identifier is refused. The separator is a string, not one byte, as the accented letter
  // shows. A comma is accepted when the separator is a semicolon.
  const Cas cas[] = {
      {{"-id", "a;b"}, ";", true},
      {{"-id", "a;b", "-to", "csv"}, ";", true},
      {{"-id", "a;b", "-to", "sql", "-to", "csv"}, ";", true},
      {{"-id", "a,b"}, ",", true},
      {{"-id", "a\u00e9b"}, "\u00e9", true},
      {{"-id", "a,b"}, ";", false},
      {{"-id", "a;b", "-to", "json"}, ";", false},
      {{"-id", "a;b", "-export", "climatic"}, ";", false},
  };
  for (const Cas& c : cas) {
    // options[1] is the identifier, here and in the expected message, so each case has to begin
    // with "-id" and its value.
    SCOPED_TRACE(c.options[1] + " " + c.separateur);
    std::vector<std::string> options = c.options;
    options.insert(options.begin(), "brumex");
    std::ostringstream sortie, erreur;
    Console console{sortie, erreur};
    ConfigTraitement cfg;
    // Set before the pass, which is why this test cannot use Passe: its constructor runs the pass
    // at once.
    cfg.csv_separateur = c.separateur;
    const BilanEtape issue = litOptions(options, cfg, console);
    EXPECT_EQ(issue.suite, c.refuse ? Suite::terminer : Suite::continuer) << erreur.str();
    if (c.refuse) {
      EXPECT_EQ(issue.statut, -1);
      EXPECT_EQ(erreur.str(), "Identifiant de station '" + c.options[1] + "' refuse : il contient le separateur csv '" +
                                  c.separateur +
                                  "' (csv.separateur), qui decalerait tous les champs du fichier.\n"
                                  "Arret du programme!\n");
    }
  }
}

// A plain TEST may share this name with the parameterised suite, because gtest registers the cases
// of that one under "Options/InvalidCommandLine".
TEST(InvalidCommandLine, UnknownArgumentWarningIsExact) {
  Passe p({"-zut"});
  EXPECT_EQ(p.erreur.str(), "\nWarning: argument inconnu '-zut'.\n\n");
}

// The refused value neither replaces the earlier valid one nor brings back the default.
TEST(InvalidCommandLine, InvalidFormatLeavesFieldUnchanged) {
  Passe p({"-to", "sql", "-to", "pdf"});
  EXPECT_EQ(p.cfg.format_export, FormatExport::sql);
}

TEST(InvalidCommandLine, ValueIsTakenWhateverItLooksLike) {
  Passe p({"-d1", "-v"});  // "-v" is the date, not the version option
  EXPECT_EQ(p.issue.suite, Suite::continuer);
  EXPECT_EQ(p.cfg.date_debut, "-v");
  EXPECT_TRUE(p.sortie.str().empty());
  // Here the value is missing altogether: the help appears and the identifier flag stays off.
  Passe q({"-id"});
  EXPECT_TRUE(q.aideAffichee());
  EXPECT_FALSE(q.cfg.avec_id_station);
}

// One option that prints a text and ends the run; attendu is only a fragment to be found in the
// output.
struct CasImmediat {
  const char* nom;
  std::vector<std::string> options;
  const char* attendu;
};

class ImmediateOption : public ::testing::TestWithParam<CasImmediat> {};

TEST_P(ImmediateOption, PrintsItsTextAndEndsAtOnce) {
  Passe p(GetParam().options);
  EXPECT_EQ(p.issue.suite, Suite::terminer);
  // Status 0, where a faulty command line gives -1: asking for a text is a successful run.
  EXPECT_EQ(p.issue.statut, 0);
  EXPECT_NE(p.sortie.str().find(GetParam().attendu), std::string::npos) << p.sortie.str();
}

// Options before or after the immediate one do not prevent it, and of two immediate options the
// first decides: "-h -v" shows the help.
INSTANTIATE_TEST_SUITE_P(
    Options, ImmediateOption,
    ::testing::Values(CasImmediat{"Version", {"-v"}, "Brumex, Version 1.2 du 25/10/2017"},
                      CasImmediat{"LongVersion", {"-version"}, "Brumex, Version 1.2 du 25/10/2017"},
                      CasImmediat{"Licence", {"-licence"}, "Licence d'utilisation"},
                      CasImmediat{"BatchHelp", {"-mf"}, "@rem | Brumex 1.2 |"},
                      CasImmediat{"Help", {"-h"}, "| Brumex 1.2 |"},
                      CasImmediat{"HelpWithValidOptions", {"-to", "csv", "-h", "-export", "resume1"},
                                  "| Brumex 1.2 |"},
                      CasImmediat{"FirstImmediateWins", {"-h", "-v"}, "| Brumex 1.2 |"}),
    [](const auto& cas) { return std::string(cas.param.nom); });

// The final "-to" has no value, yet the error text holds only the warning for "-zut": the pass
// ended at "-v" and never reached it.
TEST(ImmediateOption, UnknownArgumentWarnsThenVersionEnds) {
  Passe p({"-zut", "-v", "-to"});
  EXPECT_EQ(p.erreur.str(), "\nWarning: argument inconnu '-zut'.\n\n");
  EXPECT_NE(p.sortie.str().find("Brumex, Version"), std::string::npos);
  EXPECT_FALSE(p.aideAffichee());
}

TEST(ImmediateOption, BatchHelpIsNotFollowedByPlainHelp) {
  Passe p({"-mf", "-h"});
  // In the batch help a line starts with "@rem ", so a box border at the start of a line could
  // only come from a plain help printed after it.
  EXPECT_EQ(p.sortie.str().find("\n+---"), std::string::npos);
  EXPECT_EQ(p.sortie.str().rfind("@rem ", 0), 0u);
}

// Before the configuration file is read: the first immediate option
// anywhere on the line, never an option's value.
TEST(ImmediateScan, FindsTheFirstImmediateOptionButNoValue) {
  struct Cas {
    std::vector<std::string> arguments;
    const char* attendu;  // nullptr: the run goes on
  };
  // Faults on the line do not hide an immediate option: "pdf" and "-zut" are passed over and "-v"
  // is found. In "-d1 -v -id -h" both words that look immediate are values of the option before
  // them, so the run goes on.
  const Cas cas[] = {
      {{"brumex", "-to", "pdf", "-zut", "-v"}, "Brumex, Version"},
      {{"brumex", "-export", "wdata", "-licence", "-h"}, "Licence d'utilisation"},
      {{"brumex", "-mf"}, "@rem | Brumex 1.2 |"},
      {{"brumex", "-d1", "-v", "-id", "-h"}, nullptr},
      {{"brumex", "-to", "csv"}, nullptr},
      {{"brumex"}, nullptr},
  };
  for (const Cas& c : cas) {
    std::ostringstream sortie, erreur;
    Console console{sortie, erreur};
    const BilanEtape issue = traiteOptionImmediate(c.arguments, console);
    // The scan reports nothing, even for the line with an unknown argument; naming the faults is
    // left to litOptions.
    EXPECT_TRUE(erreur.str().empty());
    if (c.attendu == nullptr) {
      EXPECT_EQ(issue.suite, Suite::continuer) << c.arguments.size();
      EXPECT_TRUE(sortie.str().empty());
    } else {
      EXPECT_EQ(issue.suite, Suite::terminer) << c.attendu;
      EXPECT_EQ(issue.statut, 0);
      EXPECT_NE(sortie.str().find(c.attendu), std::string::npos) << sortie.str();
    }
  }
}

// The identifier becomes part of result file names.
struct CasIdentifiant {
  const char* nom;
  std::string valeur;
};

class StationIdentifier : public ::testing::TestWithParam<CasIdentifiant> {};

TEST_P(StationIdentifier, UnsafeForFileNamesIsRefused) {
  // The identifier stands between valid options, so its refusal has to win over an otherwise
  // correct line.
  Passe p({"-to", "csv", "-id", GetParam().valeur, "-export", "resume1"});
  EXPECT_EQ(p.issue.suite, Suite::terminer);
  EXPECT_EQ(p.issue.statut, -1);
  EXPECT_NE(p.erreur.str().find("Identifiant de station '"), std::string::npos);
  EXPECT_NE(p.erreur.str().find("Arret du programme!\n"), std::string::npos);
  EXPECT_FALSE(p.aideAffichee());
}

// "abcdefghijk/" has its slash in twelfth place, beyond the ten characters kept. It is refused all
// the same, so the whole value has to be examined and not just the shortened one.
INSTANTIATE_TEST_SUITE_P(Options, StationIdentifier,
                         ::testing::Values(CasIdentifiant{"ParentDirectory", "../x"}, CasIdentifiant{"Slash", "a/b"},
                                           CasIdentifiant{"Backslash", "a\\b"}, CasIdentifiant{"Space", "ma station"},
                                           CasIdentifiant{"Dot", "."}, CasIdentifiant{"DotDot", ".."},
                                           CasIdentifiant{"Tab", "a\tb"}, CasIdentifiant{"EscapeSequence", "a\x1b[2Jb"},
                                           CasIdentifiant{"TrailingSlash", "abcdefghijk/"},
                                           CasIdentifiant{"Delete", "a\x7f"}),
                         [](const auto& cas) { return std::string(cas.param.nom); });

TEST(StationIdentifierMessage, NamesTheValueWithControlsVisible) {
  Passe p({"-id", "x/y"});
  EXPECT_NE(p.erreur.str().find("'x/y'"), std::string::npos);
  // The literal is split because "b" is a hexadecimal digit and would otherwise be read as part of
  // the escape.
  Passe q({"-id", "a\x1b" "b"});
  EXPECT_NE(q.erreur.str().find("'a\\x1Bb'"), std::string::npos) << q.erreur.str();
  // The raw escape character must not reach the terminal, where it could start a control sequence.
  EXPECT_EQ(q.erreur.str().find('\x1b'), std::string::npos);
}

TEST(StationIdentifierValid, OrdinaryNamesPass) {
  // Three dots are an ordinary file name, unlike "." and "..", which name directories and are
  // refused above.
  for (const char* id : {"07005", "Station-1", "a.b", "...", "x_y"}) {
    EXPECT_TRUE(isIdentifiantStationValide(id)) << id;
    Passe p({"-id", id});
    EXPECT_EQ(p.issue.suite, Suite::continuer) << id;
    EXPECT_EQ(p.cfg.id_station, id);
  }
}

// A complete argument list, program name included, with the expected path and whether -conf
// supplied it.
struct CasConf {
  const char* nom;
  std::vector<std::string> arguments;
  std::string chemin;
  bool donne;
};

class ConfigurationFileChoice : public ::testing::TestWithParam<CasConf> {};

TEST_P(ConfigurationFileChoice, FromConfArguments) {
  // Starts as the opposite of the expected answer, so the function has to write it in both cases,
  // also when there is no -conf.
  bool donne = !GetParam().donne;
  EXPECT_EQ(choisitFichierConfiguration(GetParam().arguments, donne), GetParam().chemin);
  EXPECT_EQ(donne, GetParam().donne);
}

// A bare file name is looked for under "conf/", while a full path is kept as given. The last -conf
// that has a value counts, so "-conf a.conf -conf" still gives a.conf. The first argument is the
// program name and is skipped, even when it reads "-conf".
INSTANTIATE_TEST_SUITE_P(
    Options, ConfigurationFileChoice,
    ::testing::Values(
        CasConf{"Default", {"brumex", "-to", "csv"}, "conf/Brumex.conf", false},
        CasConf{"NoArgument", {"brumex"}, "conf/Brumex.conf", false},
        CasConf{"AnywhereInLine", {"brumex", "-to", "csv", "-conf", "station2.conf", "-export", "wdata"},
                "conf/station2.conf", true},
        CasConf{"LastOneCounts", {"brumex", "-conf", "a.conf", "-conf", "b.conf"}, "conf/b.conf", true},
        CasConf{"LastWithoutValueIgnored", {"brumex", "-conf", "a.conf", "-conf"}, "conf/a.conf", true},
        CasConf{"OnlyConfWithoutValue", {"brumex", "-conf"}, "conf/Brumex.conf", false},
        CasConf{"ProgramNameIsNotAnOption", {"-conf", "x"}, "conf/Brumex.conf", false},
        CasConf{"FullPathAsGiven", {"brumex", "-conf", "/etc/brumex/station.conf"}, "/etc/brumex/station.conf", true}),
    [](const auto& cas) { return std::string(cas.param.nom); });

}  // namespace
}  // namespace brumex
