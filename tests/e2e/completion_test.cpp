// The bash completion made from the option table, run in a real bash: the
// options, the values of each option, the files of conf/ after -conf and the
// months of repertoire.wlk after -d1 and -d2.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "run/option_table.h"
#include "support/e2e_support.h"

namespace brumex::e2e {
namespace {

namespace fs = std::filesystem;

const std::string kCompletion = std::string(BRUMEX_BINARY_DIR) + "/completion/brumex";

// What the completion offers for the command line `mots`, the last word
// being the one completed, in the working directory of `dossier`.
std::set<std::string> propositions(const DossierTravail& dossier, const std::vector<std::string>& mots) {
  std::string tableau;
  for (const std::string& mot : mots) tableau += " '" + mot + "'";
  const std::string script = "source '" + kCompletion + "'; COMP_WORDS=(brumex" + tableau +
                             "); COMP_CWORD=" + std::to_string(mots.size()) +
                             "; _brumex; printf '%s\\n' \"${COMPREPLY[@]}\"";
  const Resultat r = dossier.lanceProgramme("/bin/bash", {"-c", script});
  EXPECT_EQ(r.statut, 0) << r.erreur;
  EXPECT_EQ(r.erreur, "");
  std::set<std::string> mots_proposes;
  std::istringstream lignes(r.sortie);
  for (std::string ligne; std::getline(lignes, ligne);)
    if (!ligne.empty()) mots_proposes.insert(ligne);
  return mots_proposes;
}

TEST(Completion, OffersEveryOptionAndEachOptionsValues) {
  ASSERT_TRUE(fs::exists(kCompletion)) << kCompletion;
  DossierTravail dossier;
  std::set<std::string> options;
  for (const DescriptionOption& option : optionsLigneDeCommande()) {
    options.insert(std::string(option.nom));
    if (!option.alias.empty()) options.insert(std::string(option.alias));
    if (option.completion != CompletionValeur::liste) continue;
    std::set<std::string> valeurs;
    for (const ValeurOption& valeur : option.valeurs) valeurs.insert(std::string(valeur.nom));
    EXPECT_EQ(propositions(dossier, {"-d1", "201710", std::string(option.nom), ""}), valeurs) << option.nom;
  }
  EXPECT_EQ(propositions(dossier, {""}), options);
  EXPECT_EQ(propositions(dossier, {"-to", "sql", "-e"}), (std::set<std::string>{"-export"}));
  EXPECT_EQ(propositions(dossier, {"-to", "s"}), (std::set<std::string>{"sql", "svg", "sqlite"}));
  EXPECT_EQ(propositions(dossier, {"-export", "resume"}),
            (std::set<std::string>{"resume1", "resume2", "resume3", "resume123"}));
  // A free value is left to the user.
  EXPECT_TRUE(propositions(dossier, {"-id", ""}).empty());
}

TEST(Completion, ConfFromTheConfFolderAndMonthsFromTheWlkFolder) {
  DossierTravail dossier("repertoire.wlk=archives\n");
  dossier.ecritFichier("conf/station2.conf", "brumex.version=1.2\nrepertoire.wlk=autres\n");
  EXPECT_EQ(propositions(dossier, {"-conf", ""}), (std::set<std::string>{"Brumex.conf", "station2.conf"}));
  EXPECT_EQ(propositions(dossier, {"-conf", "st"}), (std::set<std::string>{"station2.conf"}));

  // The folder cannot be read yet: nothing offered, no message.
  EXPECT_TRUE(propositions(dossier, {"-d1", ""}).empty());
  fs::create_directories(dossier.chemin("archives"));
  for (const char* nom : {"2017-10.wlk", "2017-11.wlk", "2018-01.wlk", "notes.txt", "2018-1.wlk"})
    dossier.ecritFichier(std::string("archives/") + nom, "");
  EXPECT_EQ(propositions(dossier, {"-d1", ""}), (std::set<std::string>{"201710", "201711", "201801"}));
  EXPECT_EQ(propositions(dossier, {"-d1", "201710", "-d2", "2017"}), (std::set<std::string>{"201710", "201711"}));
  // -conf names the configuration whose folder is read.
  fs::create_directories(dossier.chemin("autres"));
  dossier.ecritFichier("autres/2016-05.wlk", "");
  EXPECT_EQ(propositions(dossier, {"-conf", "station2.conf", "-d1", ""}), (std::set<std::string>{"201605"}));
}

}  // namespace
}  // namespace brumex::e2e
