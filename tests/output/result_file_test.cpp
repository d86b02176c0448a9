// Result files appear under their final name only once complete.
#include "output/result_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/unit_support.h"

namespace brumex {
namespace {
namespace fs = std::filesystem;
using test::litFichier;

// Each test gets its own temporary directory, so counting the entries in it shows exactly what the
// result functions left behind.
class ResultFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure here makes GoogleTest skip the test body, so no test runs with an empty
    // path.
    ASSERT_FALSE(temporaire.chemin().empty());
    dossier = temporaire.chemin();
  }

  const test::DossierTemporaire temporaire{"brumex-resultat-"};
  fs::path dossier;
};

TEST_F(ResultFile, NothingStandsUnderTheFinalNameUntilTheFileIsComplete) {
  const std::string nom = (dossier / "r.csv").string();
  FichierResultat f;
  ASSERT_TRUE(ouvreResultat(f, nom));
  ecritResultat(f, "a;b;\n");
  EXPECT_FALSE(fs::exists(nom));
  ASSERT_TRUE(termineResultat(f));
  EXPECT_EQ(litFichier(nom), "a;b;\n");
  // One entry means r.csv alone: a working file left beside it would make the count 2.
  EXPECT_EQ(std::distance(fs::directory_iterator(dossier), fs::directory_iterator()), 1);
}

TEST_F(ResultFile, CompleteFileReplacesThePreviousResultWhileAReaderKeepsTheOldOne) {
  const std::string nom = (dossier / "r.csv").string();
  // The unnamed stream is destroyed at the end of the statement, which flushes and closes the old
  // content before anything reads it.
  std::ofstream(nom) << "ancien\n";
  // Opened before the replacement but read only after it: getline gives "ancien" only if the old
  // file's content was left intact, not overwritten in place.
  std::ifstream lecteur(nom);
  FichierResultat f;
  ASSERT_TRUE(ouvreResultat(f, nom));
  ecritResultat(f, "nouveau\n");
  ASSERT_TRUE(termineResultat(f));
  EXPECT_EQ(litFichier(nom), "nouveau\n");
  std::string vu;
  std::getline(lecteur, vu);
  EXPECT_EQ(vu, "ancien");
  EXPECT_EQ(std::distance(fs::directory_iterator(dossier), fs::directory_iterator()), 1);
}

TEST_F(ResultFile, AbandonedFileLeavesThePreviousResultAndNoTemporaryFile) {
  const std::string nom = (dossier / "r.csv").string();
  std::ofstream(nom) << "ancien\n";
  FichierResultat f;
  ASSERT_TRUE(ouvreResultat(f, nom));
  ecritResultat(f, "nouveau\n");
  abandonneResultat(f);
  EXPECT_EQ(litFichier(nom), "ancien\n");
  EXPECT_EQ(std::distance(fs::directory_iterator(dossier), fs::directory_iterator()), 1);
}

TEST_F(ResultFile, ResultThatIsADirectoryIsRefusedWithTheWriteMessage) {
  const std::string nom = (dossier / "r.csv").string();
  // A directory holding the final name must be refused on opening, before any text is written.
  fs::create_directory(nom);
  FichierResultat f;
  const Statut s = ouvreResultat(f, nom);
  EXPECT_FALSE(s);
  EXPECT_EQ(s.message(), "Erreur d'ecriture sur fichier " + nom + ".\nArret du programme!\n" + nom +
                              ": Is a directory\n");
}

TEST_F(ResultFile, MissingDestinationDirectoryIsReported) {
  const std::string nom = (dossier / "absent" / "r.csv").string();
  FichierResultat f;
  const Statut s = ouvreResultat(f, nom);
  EXPECT_FALSE(s);
  // Only the start of the message is checked, leaving the system's own error text free.
  EXPECT_NE(s.message().find("Erreur d'ecriture sur fichier " + nom), std::string::npos);
}

}  // namespace
}  // namespace brumex
