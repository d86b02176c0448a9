// The option table against the program: every value it lists is one the
// command line takes and names what the program has (each format, kind,
// unit and interval), and the user manual names every option and value.
#include "run/option_table.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "run/run_settings.h"
#include "conversion/output_files.h"
#include "run/options.h"
#include "station/units.h"
#include "support/unit_support.h"

namespace brumex {
namespace {

// Feeds the option table's own entries back to the command-line pass and checks what comes out. A
// Passe runs litOptions once, on "brumex" followed by the given options, with settings and streams
// of its own, so no case sees what another left behind. The tests take value names from the table,
// run them one by one and compare the resulting settings with the program's own lists. The last
// test holds the same table against the rows of doc/manual.md, read from under BRUMEX_SOURCE_DIR.
struct Passe {
  std::ostringstream sortie, erreur;
  // Declared after the two streams because members are built in declaration order and the console
  // is given both.
  Console console{sortie, erreur};
  ConfigTraitement cfg;
  BilanEtape issue{Suite::continuer, 0};

  explicit Passe(const std::vector<std::string>& options) {
    std::vector<std::string> arguments = {"brumex"};
    arguments.insert(arguments.end(), options.begin(), options.end());
    issue = litOptions(arguments, cfg, console);
  }
};

std::vector<std::string> nomsValeurs(std::string_view option) {
  const DescriptionOption* description = chercheDescriptionOption(option);
  // EXPECT, not ASSERT, since a gtest ASSERT needs a function that returns void. The test goes on
  // after a failure, hence the null check before the values are read.
  EXPECT_NE(description, nullptr) << option;
  std::vector<std::string> noms;
  if (description != nullptr)
    for (const ValeurOption& valeur : description->valeurs) noms.emplace_back(valeur.nom);
  return noms;
}

TEST(OptionTable, EveryListedValueIsTakenWithoutAWord) {
  for (const DescriptionOption& option : optionsLigneDeCommande()) {
    // The addresses are compared, not the names: if two entries shared a name, the lookup could
    // return only one of them and the other would fail here.
    EXPECT_EQ(chercheDescriptionOption(option.nom), &option);
    if (!option.alias.empty()) {
      EXPECT_EQ(chercheDescriptionOption(option.alias), &option);
    }
    for (const ValeurOption& valeur : option.valeurs) {
      const Passe passe({std::string(option.nom), std::string(valeur.nom)});
      EXPECT_EQ(passe.issue.suite, Suite::continuer) << option.nom << " " << valeur.nom;
      EXPECT_EQ(passe.erreur.str(), "") << option.nom << " " << valeur.nom;
    }
  }
}

// A format or kind added to the program but not to the table would be
// missing from the help, the completion and the manual.
TEST(OptionTable, FormatsAndKindsAreEveryOneTheProgramHas) {
  // The set holds the settings reached, so two names leading to one format count once. Its size
  // shows that each format is reached, and the size of the name list then shows that no format has
  // two names.
  std::set<int> formats;
  for (const std::string& nom : nomsValeurs("-to")) formats.insert(static_cast<int>(Passe({"-to", nom}).cfg.format_export));
  EXPECT_EQ(formats.size(), static_cast<std::size_t>(kNombreFormats));
  EXPECT_EQ(nomsValeurs("-to").size(), static_cast<std::size_t>(kNombreFormats));
  std::set<int> types;
  for (const std::string& nom : nomsValeurs("-export"))
    types.insert(static_cast<int>(Passe({"-export", nom}).cfg.type_export));
  EXPECT_EQ(types.size(), static_cast<std::size_t>(kNombreTypesExport));
  EXPECT_EQ(nomsValeurs("-export").size(), static_cast<std::size_t>(kNombreTypesExport));
}

TEST(OptionTable, UnitsAreTheFamilysAndIntervalsTheAllowedOnes) {
  const std::vector<std::pair<const char*, FamilleUnite>> familles = {
      {"-Tunit", FamilleUnite::temperature},     {"-Uunit", FamilleUnite::humidite},
      {"-Punit", FamilleUnite::pression},        {"-Vunit", FamilleUnite::vent_force},
      {"-Dunit", FamilleUnite::vent_direction},  {"-Runit", FamilleUnite::precipitation}};
  for (const auto& [option, famille] : familles) {
    std::string liste;
    // Joined with ", " and no leading comma, so the comparison covers the order of the units as
    // well as their names.
    for (const std::string& nom : nomsValeurs(option)) liste += (liste.empty() ? "" : ", ") + nom;
    EXPECT_EQ(liste, unitesPossibles(famille)) << option;
  }
  std::set<int> listes;
  for (const std::string& nom : nomsValeurs("-intervalWdata")) listes.insert(std::stoi(nom));
  std::set<int> permis;
  // Tries each minute count of a day, both ends included, so that an interval missing from the
  // table fails as surely as one listed but not allowed.
  for (int minutes = 0; minutes <= 1440; ++minutes)
    if (isIntervalleWdataValide(minutes)) permis.insert(minutes);
  EXPECT_EQ(listes, permis);
}

// The values of a word option are the ones that change the setting.
TEST(OptionTable, WordValuesGiveBothSettings) {
  EXPECT_TRUE(Passe({"-heureMinMax", "oui"}).cfg.heure_extremes);
  EXPECT_FALSE(Passe({"-heureMinMax", "non"}).cfg.heure_extremes);
  EXPECT_FALSE(Passe({"-confirm", "oui"}).cfg.mode_automatique);
  EXPECT_TRUE(Passe({"-confirm", "non"}).cfg.mode_automatique);
  EXPECT_TRUE(Passe({"-ftp", "oui"}).cfg.ftp);
  EXPECT_FALSE(Passe({"-ftp", "non"}).cfg.ftp);
  EXPECT_EQ(Passe({"-locale", "fr"}).cfg.locale, 'f');
  EXPECT_EQ(Passe({"-locale", "en"}).cfg.locale, 'e');
  EXPECT_TRUE(Passe({"-decimale", "virgule"}).cfg.csv_virgule_decimale);
  EXPECT_FALSE(Passe({"-decimale", "point"}).cfg.csv_virgule_decimale);
}

bool nommeMot(const std::string& texte, std::string_view mot) {
  // The borders keep a short value from being found inside a longer one: "K" is not found in
  // "K10", because a digit is no border.
  const std::regex motif("(^|[^A-Za-z0-9_])" + std::string(mot) + "([^A-Za-z0-9_]|$)");
  return std::regex_search(texte, motif);
}

// Every option of the table has a row in the manual's table of options
// that names each of its values.
TEST(OptionTable, TheManualNamesEveryOptionAndEveryValue) {
  const std::string manuel = test::litFichier(std::string(BRUMEX_SOURCE_DIR) + "/doc/manual.md");
  std::vector<std::string> rangees;
  for (const std::string& ligne : test::lignes(manuel))
    if (ligne.rfind("| `-", 0) == 0) rangees.push_back(ligne);
  for (const DescriptionOption& option : optionsLigneDeCommande()) {
    for (std::string_view nom : {option.nom, option.alias}) {
      if (nom.empty()) continue;
      // With its backticks, "-v" cannot match inside the citation of "-version".
      const std::string cite = "`" + std::string(nom) + "`";
      const std::string* rangee = nullptr;
      for (const std::string& r : rangees)
        if (r.find(cite) != std::string::npos) rangee = &r;
      // ASSERT ends the test here, before the null pointer would be dereferenced below.
      ASSERT_NE(rangee, nullptr) << "doc/manual.md n'a pas de ligne pour " << nom;
      for (const ValeurOption& valeur : option.valeurs)
        EXPECT_TRUE(nommeMot(*rangee, valeur.nom)) << nom << " " << valeur.nom << ": " << *rangee;
    }
  }
}

}  // namespace
}  // namespace brumex
