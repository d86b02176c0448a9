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

struct Passe {
  std::ostringstream sortie, erreur;
  Console console{sortie, erreur};
  ConfigTraitement cfg;
  IssueEtape issue{Suite::continuer, 0};

  explicit Passe(std::vector<std::string> options) {
    options.insert(options.begin(), "brumex");
    issue = litOptions(options, cfg, console);
  }
  bool aideAffichee() const { return sortie.str().find("| Brumex 1.2 |") != std::string::npos; }
};

struct CasValide {
  const char* nom;
  std::vector<std::string> options;
  std::function<bool(const ConfigTraitement&)> verifie;
};

class OptionValueIsRead : public ::testing::TestWithParam<CasValide> {};

TEST_P(OptionValueIsRead, IntoItsField) {
  Passe p(GetParam().options);
  EXPECT_EQ(p.issue.suite, Suite::continuer) << p.sortie.str() << p.erreur.str();
  EXPECT_TRUE(GetParam().verifie(p.cfg));
  EXPECT_TRUE(p.sortie.str().empty());
  EXPECT_TRUE(p.erreur.str().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Options, OptionValueIsRead,
    ::testing::Values(
        CasValide{"FormatAnyCase", {"-to", "Html"}, [](auto& c) { return c.format_export == HTML; }},
        CasValide{"FormatJson", {"-to", "json"}, [](auto& c) { return c.format_export == JSON; }},
        CasValide{"KindLowerCase", {"-export", "lastforecast"}, [](auto& c) { return c.type_export == LASTFORECAST; }},
        CasValide{"KindMixedCase", {"-export", "LastForecast"}, [](auto& c) { return c.type_export == LASTFORECAST; }},
        CasValide{"KindClimatic", {"-export", "climatic"}, [](auto& c) { return c.type_export == CLIMATIC; }},
        CasValide{"KindResume123", {"-export", "RESUME123"}, [](auto& c) { return c.type_export == RESUME123; }},
        CasValide{"NoKindNoFormatGivesWdataCsv", {"-d1", "201710"},
                  [](auto& c) { return c.type_export == WDATA && c.format_export == CSV; }},
        CasValide{"LastValueWins", {"-to", "sql", "-to", "xml"}, [](auto& c) { return c.format_export == XML; }},
        CasValide{"IntervalLeadingDigits", {"-intervalWdata", "15min"}, [](auto& c) { return c.intervalle_wdata == 15; }},
        CasValide{"IntervalWithoutDigits", {"-intervalWdata", "abc"}, [](auto& c) { return c.intervalle_wdata == 0; }},
        CasValide{"IntervalTooLargeStaysRefusable", {"-intervalWdata", "99999999999999999999"},
                  [](auto& c) { return c.intervalle_wdata == INT_MAX; }},
        CasValide{"TemperatureUnitAnyCase", {"-Tunit", "F10"}, [](auto& c) { return c.unite_temperature == 0; }},
        CasValide{"UnknownUnitGives45", {"-Punit", "bar"}, [](auto& c) { return c.unite_pression == 45; }},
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
        CasValide{"IdentifierCutToTen", {"-id", "ABCDEFGHIJKLMN"},
                  [](auto& c) { return c.id_station == "ABCDEFGHIJ" && c.avec_id_station; }},
        CasValide{"ConfirmNonIsAutomatic", {"-confirm", "NON"}, [](auto& c) { return c.mode_automatique; }},
        CasValide{"ConfirmOuiAsks", {"-confirm", "oui"}, [](auto& c) { return !c.mode_automatique; }},
        CasValide{"HeureMinMaxNon", {"-heureMinMax", "non"}, [](auto& c) { return !c.heure_extremes; }},
        CasValide{"FtpYes", {"-ftp", "Yes"}, [](auto& c) { return c.ftp; }},
        CasValide{"LocaleFirstLetterLowered", {"-locale", "EN"}, [](auto& c) { return c.locale == 'e'; }},
        CasValide{"EmptyLocaleKeepsLocale", {"-locale", ""}, [](auto& c) { return c.locale == 'f'; }},
        CasValide{"ConfValueSkipped", {"-conf", "-to", "-export", "resume1"},
                  [](auto& c) { return c.type_export == RESUME1 && c.format_export == CSV; }}),
    [](const auto& cas) { return std::string(cas.param.nom); });

TEST(OptionPass, FtpNonOverridesConfiguration) {
  ConfigTraitement cfg;
  cfg.ftp = true;
  std::ostringstream sortie, erreur;
  Console console{sortie, erreur};
  litOptions({"brumex", "-ftp", "non"}, cfg, console);
  EXPECT_FALSE(cfg.ftp);
}

TEST(OptionPass, PassClearsStationFlagOfAnEarlierSetting) {
  ConfigTraitement cfg;
  cfg.avec_id_station = true;
  std::ostringstream sortie, erreur;
  Console console{sortie, erreur};
  litOptions({"brumex", "-to", "csv"}, cfg, console);
  EXPECT_FALSE(cfg.avec_id_station);
}

struct CasAide {
  const char* nom;
  std::vector<std::string> options;
  bool avertissement;
};

class InvalidCommandLine : public ::testing::TestWithParam<CasAide> {};

TEST_P(InvalidCommandLine, EndsWithHelpAndStatusZero) {
  Passe p(GetParam().options);
  EXPECT_EQ(p.issue.suite, Suite::terminer);
  EXPECT_EQ(p.issue.statut, 0);
  EXPECT_TRUE(p.aideAffichee());
  EXPECT_EQ(p.sortie.str().find("@rem"), std::string::npos);
  EXPECT_EQ(p.erreur.str().find("Warning: argument inconnu"), GetParam().avertissement ? 1u : std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Options, InvalidCommandLine,
    ::testing::Values(CasAide{"UnknownFormat", {"-to", "pdf"}, false},
                      CasAide{"UnknownKind", {"-export", "hourly"}, false},
                      CasAide{"OptionAsValueIsNotAnOption", {"-to", "-export", "resume1"}, true},
                      CasAide{"ValueMissingAtEnd", {"-to", "csv", "-d1"}, false},
                      CasAide{"ConfWithoutValue", {"-conf"}, false},
                      CasAide{"HelpWithValidOptions", {"-to", "csv", "-h", "-export", "resume1"}, false},
                      CasAide{"UnknownArgumentAfterValidOnes", {"-to", "csv", "-export", "resume1", "-x"}, true},
                      CasAide{"OptionNamesAreCaseSensitive", {"-TO", "csv"}, true}),
    [](const auto& cas) { return std::string(cas.param.nom); });

TEST(InvalidCommandLine, UnknownArgumentWarningIsExact) {
  Passe p({"-zut"});
  EXPECT_EQ(p.erreur.str(), "\nWarning: argument inconnu '-zut'.\n\n");
}

TEST(InvalidCommandLine, InvalidFormatLeavesFieldUnchanged) {
  Passe p({"-to", "sql", "-to", "pdf"});
  EXPECT_EQ(p.cfg.format_export, SQL);
}

TEST(InvalidCommandLine, ValueIsTakenWhateverItLooksLike) {
  Passe p({"-d1", "-v"});  // "-v" is the date, not the version option
  EXPECT_EQ(p.issue.suite, Suite::continuer);
  EXPECT_EQ(p.cfg.date_debut, "-v");
  EXPECT_TRUE(p.sortie.str().empty());
  Passe q({"-id"});
  EXPECT_TRUE(q.aideAffichee());
  EXPECT_FALSE(q.cfg.avec_id_station);
}

struct CasImmediat {
  const char* nom;
  std::vector<std::string> options;
  const char* attendu;
};

class ImmediateOption : public ::testing::TestWithParam<CasImmediat> {};

TEST_P(ImmediateOption, PrintsItsTextAndEndsAtOnce) {
  Passe p(GetParam().options);
  EXPECT_EQ(p.issue.suite, Suite::terminer);
  EXPECT_EQ(p.issue.statut, 0);
  EXPECT_NE(p.sortie.str().find(GetParam().attendu), std::string::npos) << p.sortie.str();
}

INSTANTIATE_TEST_SUITE_P(
    Options, ImmediateOption,
    ::testing::Values(CasImmediat{"Version", {"-v"}, "Brumex, Version 1.2 du 25/10/2017"},
                      CasImmediat{"LongVersion", {"-version"}, "Brumex, Version 1.2 du 25/10/2017"},
                      CasImmediat{"Licence", {"-licence"}, "Licence d'utilisation"},
                      CasImmediat{"BatchHelp", {"-mf"}, "@rem | Brumex 1.2 |"},
                      CasImmediat{"VersionAfterHelpFlag", {"-h", "-v"}, "Brumex, Version"}),
    [](const auto& cas) { return std::string(cas.param.nom); });

TEST(ImmediateOption, UnknownArgumentWarnsThenVersionEnds) {
  Passe p({"-zut", "-v", "-to"});
  EXPECT_EQ(p.erreur.str(), "\nWarning: argument inconnu '-zut'.\n\n");
  EXPECT_NE(p.sortie.str().find("Brumex, Version"), std::string::npos);
  EXPECT_FALSE(p.aideAffichee());
}

TEST(ImmediateOption, BatchHelpIsNotFollowedByPlainHelp) {
  Passe p({"-h", "-mf"});
  EXPECT_EQ(p.sortie.str().find("\n+---"), std::string::npos);
  EXPECT_EQ(p.sortie.str().rfind("@rem ", 0), 0u);
}

// The identifier becomes part of result file names.
class StationIdentifier : public ::testing::TestWithParam<std::string> {};

TEST_P(StationIdentifier, UnsafeForFileNamesIsRefused) {
  Passe p({"-to", "csv", "-id", GetParam(), "-export", "resume1"});
  EXPECT_EQ(p.issue.suite, Suite::terminer);
  EXPECT_EQ(p.issue.statut, -1);
  EXPECT_NE(p.erreur.str().find("Identifiant de station '"), std::string::npos);
  EXPECT_NE(p.erreur.str().find("Arret du programme!\n"), std::string::npos);
  EXPECT_FALSE(p.aideAffichee());
}

INSTANTIATE_TEST_SUITE_P(Options, StationIdentifier,
                         ::testing::Values("../x", "a/b", "a\\b", "ma station", ".", "..", "a\tb",
                                           std::string("a\x1b[2Jb"), "abcdefghijk/", std::string("a\x7f")));

TEST(StationIdentifierMessage, NamesTheValueWithControlsVisible) {
  Passe p({"-id", "x/y"});
  EXPECT_NE(p.erreur.str().find("'x/y'"), std::string::npos);
  Passe q({"-id", "a\x1b" "b"});
  EXPECT_NE(q.erreur.str().find("'a\\x1Bb'"), std::string::npos) << q.erreur.str();
  EXPECT_EQ(q.erreur.str().find('\x1b'), std::string::npos);
}

TEST(StationIdentifierValid, OrdinaryNamesPass) {
  for (const char* id : {"07005", "Station-1", "a.b", "...", "x_y"}) {
    EXPECT_TRUE(isIdentifiantStationValide(id)) << id;
    Passe p({"-id", id});
    EXPECT_EQ(p.issue.suite, Suite::continuer) << id;
    EXPECT_EQ(p.cfg.id_station, id);
  }
}

struct CasConf {
  const char* nom;
  std::vector<std::string> arguments;
  std::string chemin;
  bool donne;
};

class ConfigurationFileChoice : public ::testing::TestWithParam<CasConf> {};

TEST_P(ConfigurationFileChoice, FromConfArguments) {
  bool donne = !GetParam().donne;
  EXPECT_EQ(choisitFichierConfiguration(GetParam().arguments, donne), GetParam().chemin);
  EXPECT_EQ(donne, GetParam().donne);
}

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
