// The help, version and licence texts as a user reads them.
#include "run/texts.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "run/options.h"
#include "run/run_settings.h"
#include "support/unit_support.h"

namespace brumex {
namespace {

// Captures the help, version and licence texts and checks them line by line, as printed. The
// helper aide returns the help as a list of lines, with or without the "@rem " prefix, after
// making sure that nothing went to the error stream. Some tests pin exact wording and positions;
// others take the option and format names out of the help and run them through litOptions, so that
// the text cannot promise what the command line refuses.
std::vector<std::string> aide(bool avec_prefixe) {
  test::ConsoleCapturee s;
  afficheAide(avec_prefixe, s.console);
  EXPECT_TRUE(s.erreur.str().empty());
  return test::lignes(s.sortie.str());
}

TEST(HelpText, MfPrefixesEveryLineTheEmptyOnesIncluded) {
  const auto simple = aide(false);
  const auto prefixe = aide(true);
  // ASSERT, because the loop below uses one index for both lists.
  ASSERT_EQ(simple.size(), prefixe.size());
  for (std::size_t i = 0; i < prefixe.size(); ++i) {
    // Stops at the first line without the prefix, since the substr(5) that follows needs at least
    // the five characters of "@rem ".
    ASSERT_EQ(prefixe[i].rfind("@rem ", 0), 0u) << "line " << i + 1 << ": " << prefixe[i];
    EXPECT_EQ(prefixe[i].substr(5), simple[i]) << "line " << i + 1;
  }
  // The empty line after the ftp sentence must not escape the prefix.
  EXPECT_EQ(prefixe[14], "@rem ");
}

TEST(HelpText, EntriesKeepTheirWordingAndPlaces) {
  const auto lignes = aide(false);
  // The exact count protects the fixed positions below, the highest of which is 82.
  ASSERT_EQ(lignes.size(), 85u);
  const std::string tirets113(113, '-');
  // Lines are numbered from 1, as an editor shows them; the loop subtracts 1 for the index.
  struct Cas { std::size_t ligne; std::string attendu; };
  // Only chosen lines are pinned. A line added to the help shifts the ones after it, so their
  // numbers here and the total of 85 have to move with it.
  const std::vector<Cas> cas = {
      // The box fits its title.
      {1, "+------------+"},
      {2, "| Brumex 1.2 |"},
      {3, "+------------+"},
      {5, "  permettant la creation de fichiers 'texte' personnalises dans les formats CSV, HTML, SQL, JSON, XML, "
          "SVG, SQLITE, WEEWX."},
      {14, "  Par ailleurs, l'envoi par ftp des fichiers produits vers un serveur distant peut etre defini."},
      {15, ""},
      {16, "  Pour plus de details sur la configuration du traitement, se reporter au fichier 'Brumex.conf'."},
      {17, tirets113},
      {18, "  Syntaxe :\tBrumex -to ... -export ... [-d1 ...] [-d2 ...] [-id ...] ..."},
      {19, tirets113},
      {20, "Arguments principaux :"},
      {34, "\t    --> 'resume3': les parametres quotidiens Tn, Tx, RR recalcules selon la norme OMM (Tn-1818, Tx-0606, "
           "RR-0606)"},
      {35, "\t                   ou sur la journee locale (Tn-0024, Tx-0024, RR-0024)"},
      {39, "\t    --> 'climatic': donnees pour l'alimentation des relev\xC3\xA9s journaliers ClimatIC d'Infoclimat "
           "(format csv, a importer sur le site d'Infoclimat)"},
      {40, "\t    --> 'climato': tableau climatologique du mois (Tn 18-18, Tx et RR 06-06 UTC, moyennes, DJU, vent, "
           "couverture) et son bilan"},
      {48, ""},
      {50, "\t-intervalWdata : intervalle d'export des parametres mesures en minutes parmi "
           "1,2,3,5,10,15,20,30,60,120,180,240,360,720,1440"},
      {57, "\t-Vunit : choix de l'unite de force du vent parmi 'kmph', 'mps', 'Kt', 'Mph', 'Bft', 'kmph10', 'mps10', "
           "'Kt10', 'Mph10'"},
      {61, "\t         !! Plus d'informations sur les unites dans le fichier de configuration 'Brumex.conf' !!"},
      {62, "\t-decimale : 'virgule' pour ecrire les nombres des fichiers CSV avec une virgule decimale (tableurs en "
           "francais)"},
      {63, "\t            'point' pour le point decimal (par defaut)"},
      {77, "\t-h : cette aide"},
      {78, "\t-mf : cette aide en lignes de commentaire d'un fichier de commandes Windows"},
      {80, "Exemple: export au format SQL des donnees quotidiennes de 02/2014 (permet d'alimenter une base de "
           "donnees)"},
      {81, "Brumex -to sql -export resume1 -d1 201402"},
      {82, ""},
  };
  for (const Cas& c : cas) EXPECT_EQ(lignes[c.ligne - 1], c.attendu) << "line " << c.ligne;
}

TEST(HelpText, OnlyTheClimaticLineIsNotAscii) {
  const auto lignes = aide(false);
  for (std::size_t i = 0; i < lignes.size(); ++i) {
    bool ascii = true;
    // The loop variable is unsigned char on purpose: with a signed char, bytes from 0x80 up would
    // be negative and count as ASCII.
    for (unsigned char c : lignes[i]) ascii = ascii && c < 0x80;
    // Works in both directions: the 'climatic' line must contain a byte outside ASCII, and the
    // other lines must not.
    EXPECT_EQ(ascii, lignes[i].find("--> 'climatic'") == std::string::npos) << "line " << i + 1;
  }
}

TEST(HelpText, FreeLinesNameTheProjectAndNoOneElse) {
  const auto lignes = aide(false);
  for (std::size_t i = lignes.size() - 3; i < lignes.size(); ++i) {
    EXPECT_NE(lignes[i].find("projet Brumex"), std::string::npos) << lignes[i];
    EXPECT_EQ(lignes[i].find('@'), std::string::npos) << lignes[i];
  }
}

// A new user copies options from the help: every option it names must be
// one the command line accepts (no unknown-argument warning).
TEST(HelpText, EveryOptionItNamesIsAccepted) {
  const auto lignes = aide(false);
  // An option is taken at the start of a line after a tab, or after ", ", when " :" or ","
  // follows. The lookahead leaves that comma unread, so in "-v, -version :" the same comma can
  // introduce the second option.
  const std::regex option(R"((?:^\t|, )(-[A-Za-z0-9]+)(?= :|,))");
  std::set<std::string> options;
  for (const std::string& ligne : lignes)
    for (std::sregex_iterator it(ligne.begin(), ligne.end(), option), fin; it != fin; ++it)
      options.insert((*it)[1]);
  // Without this count, a pattern that no longer matched the help would leave the set empty and
  // the loop would pass without testing anything.
  EXPECT_EQ(options.size(), 25u);  // -to ... -mf, with -v and -version on one line
  for (const std::string& nom : options) {
    std::ostringstream sortie, erreur;
    Console console{sortie, erreur};
    ConfigTraitement cfg;
    // -h, -v and the like end the run, others want another value: only
    // the unknown-argument warning matters here.
    (void)litOptions({"brumex", nom, "csv"}, cfg, console);
    EXPECT_EQ(erreur.str().find("argument inconnu '" + nom + "'"), std::string::npos) << nom;
  }
}

// The -to line names every format the option accepts, each as typed.
TEST(HelpText, ToLineNamesEveryAcceptedFormat) {
  std::string ligne;
  for (const std::string& l : aide(false))
    if (l.rfind("\t-to : ", 0) == 0) ligne = l;
  // No line starting with "\t-to : " leaves the string empty, and the test stops here.
  ASSERT_FALSE(ligne.empty());
  EXPECT_EQ(ligne, "\t-to : format en sortie parmi 'csv', 'html', 'sql', 'json', 'xml', 'svg', 'sqlite', 'weewx'");
  // The index serves both as a position in kNomsFormats and as the enum value, so the names must
  // stand in the order of FormatExport.
  for (int i = 0; i < kNombreFormats; ++i) {
    const std::string nom(kNomsFormats[static_cast<std::size_t>(i)]);
    // Searched with its quotes, so that 'sql' is not found inside 'sqlite'.
    EXPECT_NE(ligne.find("'" + nom + "'"), std::string::npos) << nom;
    ConfigTraitement cfg;
    std::ostringstream sortie, erreur;
    Console console{sortie, erreur};
    EXPECT_EQ(litOptions({"brumex", "-to", nom}, cfg, console).suite, Suite::continuer) << nom;
    EXPECT_EQ(cfg.format_export, static_cast<FormatExport>(i)) << nom << erreur.str();
  }
}

TEST(VersionText, ShowsLongVersionRightsAndBuildDate) {
  test::ConsoleCapturee s;
  afficheVersion(s.console);
  const auto lignes = test::lignes(s.sortie.str());
  const std::string tirets91(91, '-');
  // ASSERT, because the lines are then read by fixed index up to 6.
  ASSERT_EQ(lignes.size(), 7u);
  EXPECT_EQ(lignes[0], "");
  EXPECT_EQ(lignes[1], tirets91);
  EXPECT_EQ(lignes[2], "Brumex, Version 1.2 du 25/10/2017");
  EXPECT_NE(lignes[3].find("projet Brumex"), std::string::npos);
  EXPECT_EQ(lignes[4], tirets91);
  // The date has the form that __DATE__ gives: a day below ten is padded with a space, as in "Oct
  // 5 2017", which is why the first day character may be a space.
  EXPECT_TRUE(std::regex_match(lignes[5], std::regex(
      R"(Date de compilation : [A-Z][a-z]{2} [ 123][0-9] [0-9]{4} a [0-9]{2}:[0-9]{2}:[0-9]{2})")))
      << lignes[5];
  EXPECT_EQ(lignes[6], tirets91);
}

TEST(LicenceText, StartsLikeTheVersionTextAndEndsWithHyphens) {
  test::ConsoleCapturee version, licence;
  afficheVersion(version.console);
  afficheLicence(licence.console);
  const auto v = test::lignes(version.sortie.str());
  const auto l = test::lignes(licence.sortie.str());
  ASSERT_EQ(l.size(), 9u);
  // The first five lines are shared by both texts: the empty line, the title and the rights line
  // between two rows of hyphens.
  for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(l[i], v[i]) << "line " << i + 1;
  EXPECT_EQ(l[6], std::string(91, '-'));
  EXPECT_EQ(l[8], std::string(91, '-'));
}

}  // namespace
}  // namespace brumex
